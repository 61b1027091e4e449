#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Json.h"
#include "platform/testing/JsonFailureText.h"

namespace {

// The message of the one failure `check` reports.
template <class Check>
std::string failureOf(Check check) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        check();
    }
    if (results.size() != 1) return std::to_string(results.size()) + " failures";
    return results.GetTestPartResult(0).message();
}

// A JSON value compared with a text: both sides read as text, whichever side the text is
// on and however it is held, never as the text's address.
TEST(JsonFailureText, BothSidesOfAJsonAndTextComparisonPrintAsText) {
    hv::Json answer{{"state", "2"}};
    const char* expected = "X";
    char held[] = "X";
    char* pointer = held;
    struct Case {
        const char* check;
        std::string message;
        const char* shown;
    };
    const Case cases[] = {
        {"json == pointer", failureOf([&] { EXPECT_EQ(answer["state"], expected); }), "expected\n    Which is: \"X\""},
        {"pointer == json", failureOf([&] { EXPECT_EQ(expected, answer["state"]); }), "expected\n    Which is: \"X\""},
        {"json == literal", failureOf([&] { EXPECT_EQ(answer["state"], "X"); }), "Which is: \"2\"\n  \"X\""},
        {"json == array", failureOf([&] { EXPECT_EQ(answer["state"], held); }), "held\n    Which is: \"X\""},
        {"json == char*", failureOf([&] { EXPECT_EQ(answer["state"], pointer); }), "pointer\n    Which is: \"X\""},
        {"json != literal", failureOf([&] { EXPECT_NE(answer["state"], "2"); }), "actual: \"2\" vs \"2\""},
    };
    for (const Case& c : cases) {
        EXPECT_NE(c.message.find(c.shown), std::string::npos) << c.check << ":\n" << c.message;
        EXPECT_EQ(c.message.find("0x"), std::string::npos) << c.check << ":\n" << c.message;
    }
}

}  // namespace
