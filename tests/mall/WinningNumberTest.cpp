/*
 * Checks how a draw's winning number is worked out and shown, first on the bare calculation and
 * then on the screen that displays it. The screen tests share one path: a canned server answer is
 * set, openFor builds the screen from a draw item, and the labels, the record area and the sent
 * requests are read back. The answer has to be set before the screen opens, because opening sends
 * the request. The server's own number, 10000099 in these cases, is the fallback when the sum or
 * the total is unusable.
 */
#include <gtest/gtest.h>

#include "mall/draw/DrawFigures.h"
#include "mall/draw/WinningNumberViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/mall/DrawFixture.h"

namespace {

using hv::Json;

TEST(DrawFigures, TheWinningNumberIsTheSumsRemainderInSixtyFourBitsElseTheServers) {
    struct Case {
        const char* sum;
        long long total;
        const char* shown;
    };
    // The remainder of sum by total is added to 10000001: 12345 % 100 is 45, which gives 10000046,
    // and 12300 leaves 0, which gives 10000001 itself. The total 1000 exposes a 32-bit cap, since
    // 2147483647 would end in 648 instead of 649.
    for (const Case& c : {Case{"12345", 100, "10000046"}, Case{"12300", 100, "10000001"}, Case{"0", 100, "10000001"},
                          // Sums of a few hundred pay numbers pass 2^31; nothing is clamped.
                          Case{"9922681535", 100, "10000036"}, Case{"2147483648", 1000, "10000649"},
                          Case{"9223372036854775807", 97, "10000079"},
                          // What cannot be worked out keeps the server's number.
                          Case{"12345", 0, "10000099"}, Case{"12345", -5, "10000099"}, Case{"", 100, "10000099"},
                          Case{"12a45", 100, "10000099"}, Case{"-45", 100, "10000099"},
                          Case{"99999999999999999999", 100, "10000099"}}) {
        SCOPED_TRACE(std::string(c.sum) + " / " + std::to_string(c.total));
        EXPECT_EQ(DrawFigures::winningNumber(c.sum, c.total, "10000099"), c.shown);
    }
    // The "T" between date and time becomes a blank; text that already has the blank, or is empty,
    // comes back unchanged.
    EXPECT_EQ(DrawFigures::shownMoment("2026-01-02T20:30:15"), "2026-01-02 20:30:15");
    EXPECT_EQ(DrawFigures::shownMoment("2026-01-02 20:30"), "2026-01-02 20:30");
    EXPECT_EQ(DrawFigures::shownMoment(""), "");
}

class WinningNumberTest : public hv::test::DrawFixture {
protected:
    std::shared_ptr<WinningNumberViewController> openFor(const Json& item) {
        return open<WinningNumberViewController>("Business", "calculate",
                                                 Json{{"bonusGoodsInfo", item}, {"winNo", hv::jsonText(item, "winNo")}});
    }
};

TEST_F(WinningNumberTest, ShowsTheSumTheNumberItGivesAndThePurchasesCountedUpToTheDrawTime) {
    answer(kCounted, Json{{"payNoSum", 12345}, {"bonusOrderInfo", Json::array({purchase(1, "A1101", 3), purchase(2, "A0001", 1)})}});
    auto vc = openFor(draw(940, "電動牙刷", 100, 100));
    ASSERT_TRUE(vc);
    ASSERT_EQ(sent(kCounted).size(), 1u);
    // The draw time as the server wrote it, with a blank for the "T".
    EXPECT_EQ(sent(kCounted)[0].json().value_or(Json()), (Json{{"exceptDate", "2026-01-02 20:30:15"}}));
    EXPECT_EQ(vc->plusResult()->text(), "12345");
    EXPECT_EQ(vc->lucyNum()->text(), "中獎號碼:10000046");
    const std::string screen = driver().screen();
    for (const char* shown : {"A1101", "2026-01-02 10:20:30", "參與了3人次", "展開全部記錄"})
        EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n" << screen;
}

TEST_F(WinningNumberTest, ASumPastThirtyTwoBitsIsTakenWholeAndNoSharesKeepTheServersNumber) {
    struct Case {
        Json sum;
        double total;
        const char* shown;
    };
    // The sum may arrive as a JSON number or as a string of the same digits. A null sum or a total
    // of 0 leaves the server's number standing.
    for (const Case& c : {Case{9922681535LL, 100, "中獎號碼:10000036"}, Case{"9922681535", 100, "中獎號碼:10000036"},
                          Case{12345, 0, "中獎號碼:10000099"}, Case{Json(), 100, "中獎號碼:10000099"}}) {
        SCOPED_TRACE(c.sum.dump());
        answer(kCounted, Json{{"payNoSum", c.sum}, {"bonusOrderInfo", Json::array()}});
        auto vc = openFor(draw(940, "電動牙刷", c.total, c.total));
        EXPECT_EQ(vc->lucyNum()->text(), c.shown);
        // winNo holds the bare number, so the label's prefix is cut off by its length in bytes,
        // not in characters.
        EXPECT_EQ(vc->winNo(), std::string(c.shown).substr(std::string("中獎號碼:").size()));
        EXPECT_TRUE(shows("暫無用戶信息記錄"));
    }
}

TEST_F(WinningNumberTest, TheRecordAreaFoldsOpenAndShutAndShowingAgainFoldsItVisible) {
    answer(kCounted, Json{{"payNoSum", 5}, {"bonusOrderInfo", Json::array({purchase(1, "A1101", 3)})}});
    auto vc = openFor(draw(940, "電動牙刷", 100, 100));
    auto area = vc->tableViewRecord();
    EXPECT_EQ(area->frame().height(), WinningNumberViewController::kFoldedHeight);
    // The second round starts with the area hidden, so opening has to unhide it as well as give it
    // the open height.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(driver().tap("展開全部記錄").ok);
        EXPECT_EQ(area->frame().height(), WinningNumberViewController::kOpenHeight);
        EXPECT_FALSE(area->isHidden());
        ASSERT_TRUE(driver().tap("收回全部記錄").ok);
        EXPECT_EQ(area->frame().height(), WinningNumberViewController::kFoldedHeight);
        EXPECT_TRUE(area->isHidden());
    }
    // The area is hidden at this point, so finding it visible after the screen has gone and come
    // back proves that showing again resets it.
    vc->beginAppearanceTransition(false, false);
    vc->endAppearanceTransition();
    vc->beginAppearanceTransition(true, false);
    vc->endAppearanceTransition();
    settle();
    EXPECT_FALSE(area->isHidden());
    EXPECT_EQ(vc->checkBtn()->currentTitle(), "展開全部記錄");
    // One request comes from opening the screen and one from showing it again.
    EXPECT_EQ(sent(kCounted).size(), 2u);
}

}  // namespace
