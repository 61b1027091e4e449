#pragma once
// How a failed comparison of a JSON value with a C string reads. The test framework
// prints a `const char*` compared with anything but a std::string as an address, in
// case it is no text: `EXPECT_EQ(answer["state"], "2")` would show the JSON side and
// "0x559e1005fabe". Beside a JSON value it is always text, so it prints as text.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace testing::internal {

template <>
class FormatForComparison<const char*, nlohmann::ordered_json> {
public:
    static std::string Format(const char* value) { return ::testing::PrintToString(value); }
};
template <>
class FormatForComparison<char*, nlohmann::ordered_json> {
public:
    static std::string Format(char* value) { return ::testing::PrintToString(value); }
};
template <>
class FormatForComparison<const char*, nlohmann::json> {
public:
    static std::string Format(const char* value) { return ::testing::PrintToString(value); }
};
template <>
class FormatForComparison<char*, nlohmann::json> {
public:
    static std::string Format(char* value) { return ::testing::PrintToString(value); }
};

}  // namespace testing::internal
