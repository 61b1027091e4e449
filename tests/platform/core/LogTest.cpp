#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace {

TEST(Log, ControlCharactersFromServerTextAreWrittenVisibly) {
    std::vector<std::string> lines;
    hv::Log::setSink([&](std::string_view line) { lines.emplace_back(line); });
    const struct {
        std::string raw, written;
    } cases[] = {
        {"標題\x1b]0;pwned\x07", "標題\\x1b]0;pwned\\x07"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"one\nforged line\r", "one\\x0aforged line\\x0d"},
        {"tab\there\x7f", "tab\\x09here\\x7f"},
        {"\xc2\x9b" "31m", "\\u009b31m"},
        {"正常的文字 ok", "正常的文字 ok"},
    };
    for (const auto& c : cases) HV_LOG(c.raw);
    hv::Log::setSink({});
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], cases[i].written) << i;
}

}  // namespace
