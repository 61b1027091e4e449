/*
 * Checks a printf-like formatter that also knows %@ and takes its arguments with their types. The
 * tables cover normal placeholders, then arguments whose type doesn't fit the placeholder, then
 * broken or unmatched formats, where the output must still be defined.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/foundation/Format.h"

using namespace hv;

TEST(FormatTest, PlaceholderTable) {
    const std::optional<std::string> none;
    struct Case {
        std::string got;
        const char* expected;
    };
    // Width and precision on text count characters, not bytes: "%5@" puts three spaces before 中文,
    // although it takes six bytes. Short types wrap as in C, so "%hhd" makes 300 into 300 - 256 =
    // 44.
    const Case cases[] = {
        {hv::format("數據加載中...\n共%zi頁,第%zi頁", std::size_t(3), 1), "數據加載中...\n共3頁,第1頁"},
        {hv::format("%@share.jsp?id=%@", std::string("http://h/vlhb/"), "42"), "http://h/vlhb/share.jsp?id=42"},
        {hv::format("剩余%d秒", 59), "剩余59秒"},
        {hv::format("%i|%ld|%li|%lld|%zd|%lu|%zu|%u", 1, 2L, -3L, 4LL, -5, 6UL, std::size_t(7), 8u), "1|2|-3|4|-5|6|7|8"},
        {hv::format("%.2f|%f|%.1f|%0.2f|%.0f", 3.14159, 2.5, 0.05, 1.0, 2.5), "3.14|2.500000|0.1|1.00|2"},
        {hv::format("%02d:%02li|%03d|%2zi|%4zi|%-4d|", 7, 5L, 9, 3, 12, 1), "07:05|009| 3|  12|1   |"},
        {hv::format("%0.2li|%+d|% d|%x|%X|%02x|%o", 5L, 3, 4, 255, 255, 10, 8), "05|+3| 4|ff|FF|0a|10"},
        {hv::format("100%%"), "100%"},
        {hv::format("%s and %@", "a", std::string_view("b")), "a and b"},
        {hv::format("%5@|%-5@|", "中文", "ab"), "   中文|ab   |"},
        {hv::format("%.2@", "中文字"), "中文"},
        {hv::format("%c%C", 'A', 0x4E2D), "A中"},
        {hv::format("%*d|%-*d|", 4, 7, 3, 8), "   7|8  |"},
        {hv::format("%e", 12345.678), "1.234568e+04"},
        {hv::format("%@", none), "(null)"},
        {hv::format("%@", std::optional<int>(5)), "5"},
        {hv::format("%hhd|%hu", 300, -1), "44|65535"},
        {hv::format("%lld", INT64_MIN), "-9223372036854775808"},
        {hv::format("%llu", UINT64_MAX), "18446744073709551615"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(FormatTest, ArgumentsOfAnotherKindAreConverted) {
    struct Case {
        std::string got;
        const char* expected;
    };
    // Text gives its leading number, so "2.9" becomes 2 and "abc" becomes 0. Fractions are cut
    // toward zero, and 1e300 stops at the largest long long instead of overflowing.
    const Case cases[] = {
        {hv::format("%@|%@|%@|%@", 42, 2.5, 3.0, -7LL), "42|2.5|3|-7"},
        {hv::format("%@|%s", true, 12), "1|12"},
        {hv::format("%d|%d|%d|%d", "17", " 8 ", "2.9", "abc"), "17|8|2|0"},
        {hv::format("%.1f|%f", "2.25", 3), "2.2|3.000000"},
        {hv::format("%d|%zi", 2.9, -2.9), "2|-2"},
        {hv::format("%d", 1e300), "9223372036854775807"},
        {hv::format("%@", static_cast<const char*>(nullptr)), "(null)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(FormatTest, MissingArgumentsAndStrayPercentSignsNeverCrash) {
    EXPECT_EQ(hv::format("a%@b%dc%fd"), "abcd");
    EXPECT_EQ(hv::format("%@ %@", "only"), "only ");
    // The star uses up the 5 as its width, so no value is left and nothing is printed, not even
    // padding.
    EXPECT_EQ(hv::format("%*d", 5), "");
    EXPECT_EQ(hv::format("50%"), "50%");
    EXPECT_EQ(hv::format("50%l"), "50%l");
    // An unknown placeholder is copied as it stands and uses up no argument, so x is still there
    // for %@. The same goes for %n, which never writes through an argument.
    EXPECT_EQ(hv::format("%k|%@", "x"), "%k|x");
    EXPECT_EQ(hv::format("%n%p", 1, 2), "%n%p");
    // A huge width is cut to 4096, so a format can't demand unbounded memory.
    EXPECT_EQ(hv::format("%99999999999d", 1).size(), 4096u);
    EXPECT_EQ(hv::format("extra", 1, "two"), "extra");
}
