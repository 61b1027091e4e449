/*
 * Checks MixUtil's text helpers with tables of inputs and expected results: escaping, hashing,
 * display length, colours and path joining. The helpers are called directly and no state is set up
 * between cases, so a row can be added without touching the others.
 */
#include <gtest/gtest.h>

#include "core/MixUtil.h"

TEST(MixUtilTextTest, EscapeWritesEveryUnitButLettersAndDigits) {
    // Units below 256 become % and two digits, larger ones %u and their hex digits without
    // padding, so U+0100 gives %u100 rather than %u0100.
    const std::pair<const char*, const char*> cases[] = {
        {"a b", "a%20b"},   {"中", "%u4e2d"},   {"é", "%e9"},        {"\n", "%0a"},
        {"Az09", "Az09"},   {"-_.*", "%2d%5f%2e%2a"}, {"Ā", "%u100"},
        {"😀", "%ud83d%ude00"},  // a character outside the basic plane is two UTF-16 units
    };
    for (auto [text, escaped] : cases) EXPECT_EQ(MixUtil::escape(text), escaped) << text;
    // Empty text gives no value, not an empty string.
    EXPECT_EQ(MixUtil::escape(""), std::nullopt);
}

TEST(MixUtilTextTest, Md5IsLowerCaseHexOfTheUtf8Bytes) {
    EXPECT_EQ(MixUtil::md532(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MixUtil::md532("123456"), "e10adc3949ba59abbe56e057f20f883e");
    EXPECT_EQ(MixUtil::md532("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
}

TEST(MixUtilTextTest, DisplayLength) {
    // Counts the non-zero bytes of the UTF-16 form and halves them, rounding up. "abc" has 3, so
    // (3 + 1) / 2 = 2; "中ab" has 2 + 1 + 1 = 4, which gives 2.
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"a", 1}, {"ab", 1}, {"abc", 2}, {"中文", 2}, {"中a", 2}, {"中ab", 2},
        {"Ā", 1},  // U+0100: one of its two bytes is zero
    };
    for (auto [text, length] : cases) EXPECT_EQ(MixUtil::convertToInt(text), length) << text;
}

TEST(MixUtilTextTest, HexColours) {
    // Digits are read until the first character that isn't hex, and the number is split into red,
    // green and blue. "#" stops the scan at once, leaving 0, which is black; "ff" is 0x0000ff,
    // pure blue.
    const std::pair<const char*, hv::Color> cases[] = {
        {"365898", hv::Color::rgb(0x36, 0x58, 0x98)},
        {"FFFFFF", hv::Color::white()},
        {"ffffff", hv::Color::white()},
        {"0x365898", hv::Color::rgb(0x36, 0x58, 0x98)},
        {"#365898", hv::Color::black()},
        {"", hv::Color::black()},
        {"zz", hv::Color::black()},
        {"ff", hv::Color::rgb(0, 0, 0xff)},
        {"36589g", hv::Color::rgb(0x03, 0x65, 0x89)},  // scanning stops at "g": 0x036589
        {"FFFFFFFFFF", hv::Color::white()},          // too large for 32 bits saturates
    };
    for (auto [text, colour] : cases) EXPECT_EQ(MixUtil::colorFromHexRGB(text), colour) << text;
}

TEST(MixUtilTextTest, PairColoursNeedSixDigits) {
    EXPECT_EQ(colorWithHexString("365898"), hv::Color::rgb(0x36, 0x58, 0x98));
    // Unlike colorFromHexRGB, five digits are refused here and not read as 0x036589.
    EXPECT_EQ(colorWithHexString("36589"), hv::Color::black());
}

TEST(MixUtilTextTest, PathComponentsJoinWithOneSlash) {
    // Slashes at the seam shrink to one and a trailing slash is dropped, even when the second part
    // is empty. A base of just "/" keeps its root slash.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"http://h/vlhb/", "au/queryUser.action", "http://h/vlhb/au/queryUser.action"},
        {"http://h/vlhb", "/au/x", "http://h/vlhb/au/x"},
        {"resources/download/", "", "resources/download"},
        {"", "a/b/", "a/b"},
        {"/", "a", "/a"},
        {"/tmp/c//", "//x.png", "/tmp/c/x.png"},
    };
    for (auto [base, part, joined] : cases) EXPECT_EQ(MixUtil::appendPathComponent(base, part), joined) << base;
}

TEST(MixUtilTextTest, MacAddressIsTwelveUpperCaseHexDigits) {
    auto mac = MixUtil::macaddress();
    ASSERT_TRUE(mac);
    // The address differs between machines, so only its form is checked: six bytes, two digits
    // each, no separators.
    EXPECT_EQ(mac->size(), 12u);
    EXPECT_EQ(mac->find_first_not_of("0123456789ABCDEF"), std::string::npos);
}
