/*
 * Exercises hv::Regex: options, whole-text matching, searching, capture groups, replacement and
 * patterns that do not compile. A Regex is built once from a pattern and then asked through its
 * matching and replacing methods. A pattern that fails to compile still gives a usable object:
 * isValid is false, lookups find nothing and replaceAll returns its input.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Regex.h"

using namespace hv;

TEST(RegexTest, WholeTextMatchTable) {
    struct Case {
        const char* pattern;
        unsigned options;
        const char* text;
        bool matches;
    };
    // The bounds count characters, not bytes: in the table 20 characters pass and 21 fail.
    const char* name = "^[一-龥]{2,20}$";
    // A listed prefix is followed by seven or eight digits, so 189 with seven more passes and 189
    // with five fails.
    const char* phone = "^(?:133|1349|153|180|181|189)\\d{7,8}$";
    const Case cases[] = {
        {name, Regex::None, "張三", true},
        {name, Regex::None, "張", false},
        {name, Regex::None, "張三a", false},
        {name, Regex::None, "一二三四五六七八九十一二三四五六七八九十", true},
        {name, Regex::None, "一二三四五六七八九十一二三四五六七八九十一", false},
        {phone, Regex::None, "13312345678", true},
        {phone, Regex::None, "134912345678", true},
        {phone, Regex::None, "13812345678", false},
        {phone, Regex::None, "1891234567", true},
        {phone, Regex::None, "18912345", false},
        {"^\\p{Han}+$", Regex::None, "漢字", true},
        {"^\\p{Lu}\\p{Ll}+$", Regex::None, "Élan", true},
        {"^abc$", Regex::CaseInsensitive, "ABC", true},
        {"^abc$", Regex::None, "ABC", false},
        {"^[a-z]+$", Regex::CaseInsensitive, "ÀB", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.text);
        Regex re(c.pattern, c.options);
        ASSERT_TRUE(re.isValid());
        EXPECT_EQ(re.matches(c.text), c.matches);
    }
}

TEST(RegexTest, MatchesOnlyTheWholeTextWhileSearchFindsParts) {
    Regex digits("\\d+");
    EXPECT_FALSE(digits.matches("ab12"));
    EXPECT_TRUE(digits.search("ab12"));
    EXPECT_FALSE(digits.search("abc"));
}

TEST(RegexTest, GroupsRangesAndReplace) {
    Regex re("(\\d{4})-(\\d{2})(?:-(\\d{2}))?");
    auto m = re.firstMatch("日期：2016-05 和 2017-06-07");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->group(0), "2016-05");
    EXPECT_EQ(m->group(1), "2016");
    EXPECT_EQ(m->group(2), "05");
    EXPECT_EQ(m->group(3), "");
    // Only ranges tells an optional group that took no part from one that matched empty text.
    EXPECT_FALSE(m->ranges[3].has_value());
    ASSERT_TRUE(m->ranges[0].has_value());
    // The three characters before the match take one unit each; counted in UTF-8 bytes the
    // location would be 9.
    EXPECT_EQ(m->ranges[0]->location, 3u);  // UTF-16 units
    EXPECT_EQ(m->ranges[0]->length, 7u);
    EXPECT_EQ(m->group(9), "");

    auto all = re.allMatches("日期：2016-05 和 2017-06-07");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].group(3), "07");

    // The optional day belongs to the match, so it disappears even though the template names only
    // groups 1 and 2.
    EXPECT_EQ(re.replaceAll("2016-05 / 2017-06-07", "$2/$1"), "05/2016 / 06/2017");
    EXPECT_EQ(Regex("\\s+").replaceAll(" a  b ", ""), "ab");
    EXPECT_EQ(Regex("X", Regex::CaseInsensitive).replaceAll("axbX", "\\$"), "a$b$");
}

TEST(RegexTest, AnInvalidPatternMatchesNothing) {
    for (const char* bad : {"([a-z", "*abc", "[z-a]", "\\p{NoSuchProperty}"}) {
        SCOPED_TRACE(bad);
        Regex re(bad);
        EXPECT_FALSE(re.isValid());
        EXPECT_FALSE(re.matches("abc"));
        EXPECT_FALSE(re.search("abc"));
        EXPECT_FALSE(re.firstMatch("abc").has_value());
        EXPECT_TRUE(re.allMatches("abc").empty());
        EXPECT_EQ(re.replaceAll("abc", "x"), "abc");
    }
}
