#include <gtest/gtest.h>

#include "platform/foundation/Text.h"

using namespace hv;

namespace {
// Sample characters: a flag (two code points, four UTF-16 units), a family joined by
// zero-width joiners, "e" with a combining acute accent, and a non-BMP Chinese character.
const std::string kFlag = "\U0001F1E8\U0001F1F3";
const std::string kFamily = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
const std::string kEAcute = "e\u0301";
const std::string kRareHan = "\U00020000";
}  // namespace

TEST(TextTest, Utf16LengthCountsCodeUnits) {
    struct Case {
        std::string text;
        std::size_t length;
    };
    const Case cases[] = {
        {"", 0},      {"abc", 3},   {"中文", 2},   {"中a文b", 4},        {"😀", 2},
        {kFlag, 4},   {kFamily, 8}, {kEAcute, 2}, {kRareHan + "a", 3}, {"密碼abc😀", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text::utf16Length(c.text), c.length);
    }
}

TEST(TextTest, ComposedCharactersKeepClustersWhole) {
    EXPECT_EQ(Text::composedCharacters("a" + kFlag + "中" + kEAcute + kFamily),
              (std::vector<std::string>{"a", kFlag, "中", kEAcute, kFamily}));
    EXPECT_TRUE(Text::composedCharacters("").empty());
}

TEST(TextTest, TruncationNeverSplitsAComposedCharacter) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const Case cases[] = {
        {"abcdef", 3, "abc"},
        {"ab", 5, "ab"},
        {"ab😀", 3, "ab"},  // the emoji needs two units
        {"ab😀", 4, "ab😀"},
        {"a" + kFlag, 4, "a"},
        {"a" + kFamily + "b", 8, "a"},
        {"caf" + kEAcute, 4, "caf"},
        {"caf" + kEAcute, 5, "caf" + kEAcute},
        {"一二三四五六七八九十一二三四", 13, "一二三四五六七八九十一二三"},
        {"😀", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.limit));
        EXPECT_EQ(Text::truncateUtf16(c.text, c.limit), c.expected);
    }
}

// A field cut to a byte count keeps whole characters: a date the server sent in Chinese
// ("二〇二四年五月" is three bytes a character) loses the one the tenth byte falls in.
TEST(TextTest, LeadingBytesEndBetweenCharacters) {
    struct Case {
        const char* text;
        std::size_t bytes;
        const char* expected;
    } cases[] = {
        {"2024-05-01T08:00:00", 10, "2024-05-01"},
        {"二〇二四年五月", 10, "二〇二"},  // the tenth byte opens the fourth character
        {"二〇二四年五月", 9, "二〇二"},   // a cut right after a character
        {"二〇二四年五月", 11, "二〇二"},  // within the fourth
        {"二〇二四年五月", 12, "二〇二四"},
        {"2024年", 5, "2024"},
        {"2024年", 7, "2024年"},  // the whole text
        {"年", 2, ""},
        {"", 10, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Text::leadingBytes(c.text, c.bytes), c.expected) << c.text << " " << c.bytes;
}

TEST(TextTest, Utf16RangesForSubstringAndReplace) {
    const std::string text = "中😀ab";  // units: 中=0, 😀=1..2, a=3, b=4
    EXPECT_EQ(Text::substringUtf16(text, 1, 2), "😀");
    EXPECT_EQ(Text::substringUtf16(text, 3, 100), "ab");
    EXPECT_EQ(Text::substringUtf16(text, 10, 2), "");
    EXPECT_EQ(Text::replaceUtf16(text, 1, 2, "-"), "中-ab");
    EXPECT_EQ(Text::replaceUtf16(text, 5, 0, "c"), "中😀abc");
    EXPECT_EQ(Text::replaceUtf16(text, 4, 9, ""), "中😀a");
    EXPECT_EQ(Text::replaceUtf16("", 3, 1, "x"), "x");
}

TEST(TextTest, TrimRemovesUnicodeSpaceAndLineBreaks) {
    EXPECT_EQ(Text::trim("  \t\n abc def \r\n"), "abc def");
    EXPECT_EQ(Text::trim("\u3000中文\u00A0\u2028"), "中文");  // ideographic space, no-break space, line separator
    EXPECT_EQ(Text::trim(" \n\t "), "");
    EXPECT_EQ(Text::trim("x"), "x");
}

TEST(TextTest, ContainsIgnoresCaseAndDiacritics) {
    struct Case {
        const char* haystack;
        const char* needle;
        bool found;
    };
    const Case cases[] = {
        {"Hello World", "WORLD", true}, {"Crème Brûlée", "creme brulee", true}, {"resume", "RÉSUMÉ", true},
        {"工會活動通知", "活動", true},   {"工會活動通知", "公告", false},       {"abc", "", false},
        {"", "a", false},               {"Straße", "STRASSE", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.haystack) + " / " + c.needle);
        EXPECT_EQ(Text::containsInsensitive(c.haystack, c.needle), c.found);
    }
}

TEST(TextTest, CharacterSetConversions) {
    auto gb = Text::toGB18030("工會abc");
    ASSERT_TRUE(gb.has_value());
    EXPECT_EQ(*gb, "\xB9\xA4\x95\xFE" "abc");
    EXPECT_EQ(Text::fromGB18030(*gb), "工會abc");
    auto emoji = Text::toGB18030("😀");  // GB18030 reaches every code point
    ASSERT_TRUE(emoji.has_value());
    EXPECT_EQ(Text::fromGB18030(*emoji), "😀");
    EXPECT_FALSE(Text::fromGB18030("\x81").has_value());  // a lead byte with nothing after it

    EXPECT_EQ(Text::toLatin1("café"), "caf\xE9");
    EXPECT_EQ(Text::fromLatin1("caf\xE9"), "café");
    EXPECT_FALSE(Text::toLatin1("密碼").has_value());
    EXPECT_FALSE(Text::toLatin1("abc\xFF").has_value());  // not UTF-8 to begin with
    EXPECT_EQ(Text::toLatin1(""), "");
    EXPECT_EQ(Text::fromGB18030(""), "");
}

TEST(TextTest, PercentEscapeEscapesEverythingButUnreserved) {
    EXPECT_EQ(Text::percentEscape("aB3+/=", TextEncoding::Latin1), "aB3%2B%2F%3D");
    EXPECT_EQ(Text::percentEscape("a b-._~é", TextEncoding::Latin1), "a%20b-._~%E9");
    EXPECT_EQ(Text::percentEscape("中", TextEncoding::UTF8), "%E4%B8%AD");
    EXPECT_FALSE(Text::percentEscape("中", TextEncoding::Latin1).has_value());
    EXPECT_EQ(Text::percentEscape(""), "");
}
