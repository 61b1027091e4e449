/*
 * Checks how the log treats text from outside: control characters become visible escapes, and long
 * text is cut to an excerpt. The first test collects written lines through a sink of its own, the
 * second calls excerpt directly, and both compare a table of inputs with the exact text expected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace {

TEST(Log, ControlCharactersFromServerTextAreWrittenVisibly) {
    std::vector<std::string> lines;
    hv::Log::setSink([&](std::string_view line) { lines.emplace_back(line); });
    // The text with a zero byte is given its length, as a plain literal would end at that byte.
    // The literal before 31m is split because the hex escape would otherwise take in the digits.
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
    // The sink writes to a local vector, so it is taken out before the test can return.
    hv::Log::setSink({});
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], cases[i].written) << i;
}

// Outside text is shown whole up to its limit, else cut before a character (never inside
// one of Chinese text's three-byte characters) and followed by its length.
TEST(Log, AnExcerptKeepsALineALine) {
    const std::string nineHundred(900, 'a');
    // Limits count bytes, not characters: 路徑路徑 has 12, and a limit of 8 falls inside the third
    // character, so the cut moves back to 6.
    const struct {
        const char* what;
        std::string text;
        std::size_t most;
        std::string shown;
    } cases[] = {
        {"empty", "", 6, ""},
        {"at the limit", "路徑路", 9, "路徑路"},
        {"a byte past it, cut before the character it splits", "路徑路a", 9, "路徑路...(10 bytes)"},
        {"cut inside the third character", "路徑路徑", 8, "路徑...(12 bytes)"},
        {"cut right after the first byte", "路徑", 1, "...(6 bytes)"},
        {"200 KB of a path", "/" + std::string(200 * 1024, 'p'), 200, "/" + std::string(199, 'p') + "...(204801 bytes)"},
        {"the default limit", nineHundred, 200, std::string(200, 'a') + "...(900 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hv::Log::excerpt(c.text, c.most), c.shown);
    }
    EXPECT_EQ(hv::Log::excerpt(nineHundred), std::string(200, 'a') + "...(900 bytes)");
}

}  // namespace
