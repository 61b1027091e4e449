/*
 * Checks that hv::TextReplacer replaces a set of patterns in one pass over the bytes of a text.
 * The match that ends first wins, then the longest of those ending at the same byte, then the
 * first added of equal patterns. Replacements are not searched again, and an empty pattern changes
 * nothing.
 */
#include <gtest/gtest.h>

#include "platform/foundation/TextReplacer.h"

namespace {

TEST(TextReplacer, ReplacesEveryPatternInOnePassFromTheLeft) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> patterns;
        std::string text, expected;
    } cases[] = {
        {"none", {}, "abc", "abc"},
        {"empty pattern", {{"", "x"}}, "abc", "abc"},
        {"several", {{"<!--IMG1-->", "[1]"}, {"<!--IMG2-->", "[2]"}}, "a<!--IMG2-->b<!--IMG1--><!--IMG2-->",
         "a[2]b[1][2]"},
        {"at both ends", {{"ab", "X"}}, "abcab", "XcX"},
        {"replacement not searched again", {{"a", "aa"}, {"aa", "b"}}, "a", "aa"},
        {"first to end wins", {{"abcd", "1"}, {"bc", "2"}}, "abcd", "a2d"},
        {"longest of those ending together", {{"c", "1"}, {"abc", "2"}}, "abc", "2"},
        {"overlap taken once", {{"aba", "X"}}, "ababa", "Xba"},
        {"failure link into another pattern", {{"abcx", "1"}, {"bcy", "2"}}, "abcy", "a2"},
        {"first of equal patterns", {{"k", "1"}, {"k", "2"}}, "kk", "11"},
        {"bytes of any value", {{std::string("\0\xff", 2), "Z"}}, std::string("a\0\xff", 3), "aZ"},
        {"chinese", {{"園區", "廠區"}}, "園區通知園區", "廠區通知廠區"},
    };
    for (const auto& c : cases) {
        hv::TextReplacer replacer;
        for (const auto& [from, to] : c.patterns) replacer.add(from, to);
        EXPECT_EQ(replacer.apply(c.text), c.expected) << c.name;
    }
}

TEST(TextReplacer, PatternsAddedAfterAUseCountToo) {
    hv::TextReplacer replacer;
    replacer.add("bc", "2");
    EXPECT_EQ(replacer.apply("abcd"), "a2d");
    replacer.add("abcd", "1");
    replacer.add("cd", "3");
    // The older bc still wins, since it ends at the third byte and abcd only at the fourth; xcd
    // below shows that the late patterns are in use.
    EXPECT_EQ(replacer.apply("abcd"), "a2d");
    EXPECT_EQ(replacer.apply("xcd"), "x3");
}

}  // namespace
