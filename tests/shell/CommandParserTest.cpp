/*
 * Feeds single script lines to the parser and compares the resulting command field by field. One
 * table covers the kind, target, text and number, with accepted and rejected forms side by side.
 * Fields the table has no column for, such as seconds, component and the values of an open
 * command, are checked after the loop.
 */
#include <gtest/gtest.h>

#include "shell/CommandParser.h"

using namespace hv::shell;
using K = Command::Kind;

TEST(CommandParser, ReadsEachCommandAndRejectsBadArguments) {
    struct Case {
        const char* line;
        K kind;
        // How much of the line becomes the target depends on the command: tap takes all the rest,
        // pick takes one word, and page takes everything before its last word, so a title with
        // spaces works there.
        std::string target;
        // Spaces inside the text survive, as in "hello  world" with its two spaces.
        std::string text;
        // The meaning varies by kind: the first number of a pick, 1 for mobile and 0 for off on
        // network, 1 for a hold ending in off, and 1 or -1 for page next or previous. A pick of
        // "20:00" leaves it 0, because only a whole number counts.
        int number;
    } cases[] = {
        {"tap 3", K::Tap, "3", "", 0},
        {"  tap 登 錄  ", K::Tap, "登 錄", "", 0},
        {"type 2 hello  world", K::Type, "2", "hello  world", 0},
        {"pick 4 7 1", K::Pick, "4", "", 7},
        {"pick 孩次 2", K::Pick, "孩次", "2", 2},
        {"pick 4 2016-12-31 20:00", K::Pick, "4", "2016-12-31 20:00", 0},
        {"pick 開始日期 20:00", K::Pick, "開始日期", "20:00", 0},
        {"show all", K::Show, "", "all", 0},
        {"show some", K::Invalid, "", "", 0},
        {"till refund W5100001", K::Till, "refund", "W5100001", 0},
        {"till steal W5100001", K::Invalid, "", "", 0},
        {"till pay", K::Invalid, "", "", 0},
        {"till pay W1 W2", K::Invalid, "", "", 0},
        {"drag 5 安全 生產", K::Drag, "5", "安全 生產", 0},
        {"drag 5", K::Invalid, "", "", 0},
        {"tab 12", K::Tab, "12", "", 0},
        {"tab 我的", K::Tab, "我的", "", 0},
        {"alert OK", K::Alert, "OK", "", 0},
        {"pull", K::Pull, "", "", 0},
        {"more 5", K::More, "5", "", 0},
        {"gallery", K::Gallery, "", "", 0},
        {"gallery  Line chart ", K::Gallery, "Line chart", "", 0},
        {"open Service Salary", K::Open, "Service", "Salary", 0},
        {"open Service", K::Invalid, "", "", 0},
        {"open Service questionListScrollVC paperNo=Q304 hasAnswer", K::Invalid, "", "", 0},
        {"# a comment", K::Empty, "", "", 0},
        {"", K::Empty, "", "", 0},
        {"back", K::Back, "", "", 0},
        {"back 2", K::Invalid, "", "", 0},
        {"type 2", K::Invalid, "", "", 0},
        {"tab", K::Invalid, "", "", 0},
        {"pick 4 x", K::Pick, "4", "x", 0},
        {"pick 開戶銀行 中國 銀行", K::Pick, "開戶銀行", "中國 銀行", 0},
        {"pick 4", K::Invalid, "", "", 0},
        {"wait soon", K::Invalid, "", "", 0},
        {"dance", K::Invalid, "", "", 0},
        {"slide 15 0.5", K::Slide, "15", "", 0},
        {"network mobile", K::Network, "", "", 1},
        {"network off", K::Network, "", "", 0},
        {"network 4g", K::Invalid, "", "", 0},
        {"slide 進度", K::Invalid, "", "", 0},
        {"slide 15 half", K::Invalid, "", "", 0},
        {"hold 按住說話 4.2", K::Hold, "按住說話", "", 0},
        {"hold 12 3 off", K::Hold, "12", "", 1},
        {"hold 12 3 away", K::Invalid, "", "", 0},
        {"hold 12", K::Invalid, "", "", 0},
        {"background 30", K::Background, "", "", 0},
        {"background", K::Invalid, "", "", 0},
        {"background -1", K::Invalid, "", "", 0},
        {"suspend 3600", K::Suspend, "", "", 0},
        {"suspend", K::Invalid, "", "", 0},
        {"page 5 next", K::Page, "5", "", 1},
        {"page 第四章 用電檢查卡 previous", K::Page, "第四章 用電檢查卡", "", -1},
        {"page next", K::Invalid, "", "", 0},
        {"page 5 sideways", K::Invalid, "", "", 0},
        {"tap 領取 in 滿100減10", K::Tap, "領取 in 滿100減10", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Command cmd = CommandParser::parse(c.line);
        EXPECT_EQ(cmd.kind, c.kind);
        // Rejected lines expect an empty target too: "drag 5" does not hand back the 5 it was
        // given.
        EXPECT_EQ(cmd.target, c.target);
        EXPECT_EQ(cmd.text, c.text);
        EXPECT_EQ(cmd.number, c.number);
        // The error text is filled exactly when the kind is Invalid, so blank lines and comments
        // carry none.
        EXPECT_EQ(cmd.error.empty(), c.kind != K::Invalid);
    }
    EXPECT_DOUBLE_EQ(CommandParser::parse("wait 1.5").seconds, 1.5);
    EXPECT_DOUBLE_EQ(CommandParser::parse("background 2.5").seconds, 2.5);
    EXPECT_DOUBLE_EQ(CommandParser::parse("slide 進度 0.75").seconds, 0.75);
    // With two numbers after the target, the first goes to number (7) and the second to component
    // (1).
    EXPECT_EQ(CommandParser::parse("pick 4 7 1").component, 1);
    Command open = CommandParser::parse("open Service questionListScrollVC paperNo=Q304  paperIsRealName=Y note=");
    EXPECT_EQ(open.text, "questionListScrollVC");
    // Pairs keep the order typed, extra spaces between them are ignored, and "note=" is a valid
    // pair with an empty value, whereas a word without "=" makes the line invalid.
    EXPECT_EQ(open.values, (std::vector<std::pair<std::string, std::string>>{
                               {"paperNo", "Q304"}, {"paperIsRealName", "Y"}, {"note", ""}}));
}
