/*
 * Drives the pages of a draw, on sale and announced, against a fake server: an item goes in as
 * JSON under bonusGoodsInfo, the page asks for the employee's numbers, and the tests read the
 * screen and the recorded requests. Answers must be set before the page opens, because opening
 * with a login already asks for the numbers. The login tests follow entryPoint, which notes what
 * sent the user to the login and so where the way back leads. One page object may serve several
 * items, so nothing of one item may reach the next.
 */
#include <gtest/gtest.h>

#include "account/LoginViewController.h"
#include "core/AppDelegate.h"
#include "core/Navigator.h"
#include "mall/draw/AnnouncedDrawViewController.h"
#include "mall/draw/DrawDetailViewController.h"
#include "mall/draw/DrawNumbersPopupViewController.h"
#include "mall/draw/DrawParticipantsViewController.h"
#include "mall/draw/DrawPaymentViewController.h"
#include "mall/draw/WinningNumberViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Window.h"
#include "tests/mall/DrawFixture.h"

namespace {

using hv::Json;

class DrawPageTest : public hv::test::DrawFixture {
protected:
    std::shared_ptr<DrawDetailViewController> openDetail(const Json& item) {
        return open<DrawDetailViewController>("Groupon", "treasureDetails", Json{{"bonusGoodsInfo", item}});
    }
    std::shared_ptr<AnnouncedDrawViewController> openAnnounced(const Json& item) {
        return open<AnnouncedDrawViewController>("Groupon", "publishingDetails", Json{{"bonusGoodsInfo", item}});
    }
    // The page leaves and comes back, as when the front page pushes it for another item.
    void showAgain(DrawPageViewController& page, const Json& item) {
        // The order matters: the page has to be off the stack before it takes its new item, and
        // the push that follows makes it appear again and ask for that item's numbers.
        root_->navigationController()->popToViewController(root_.get(), false);
        settle();
        page.setBonusGoodsInfo(hv::recordFromJson<BonusGoodsInfo>(item));
        Navigator::pushAgain(*root_, page.shared_from_this());
    }
    // Skips the typing: loginAs sets the session, then the login screen's delegate is told to go
    // back, as it would be after a real login. It uses ASSERT, which leaves only this function, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void logInThroughTheScreen() {
        auto* login = dynamic_cast<LoginViewController*>(top());
        ASSERT_TRUE(login) << driver().screen();
        loginAs("A0001");
        login->delegate()->backAndSkip(*login);
        settle();
    }
};

TEST_F(DrawPageTest, ADrawOnSaleShowsItsSharesAndTheEmployeesNumbersInThePopup) {
    loginAs("A0001");
    answer(kNumbers, numbers(7));
    // With 37 of 100 shares sold, 63 are left and the bar stands at 0.37.
    auto vc = openDetail(draw(901, "智能手錶", 100, 37));
    ASSERT_TRUE(vc);
    for (const char* shown : {"進行中 智能手錶", "期號 20160901", "總需100人次", "剩餘63人次", "本商品你參與了7人次"})
        EXPECT_TRUE(shows(shown)) << shown << "\n" << driver().screen();
    EXPECT_FLOAT_EQ(vc->processView()->progress(), 0.37f);
    ASSERT_EQ(sent(kNumbers).size(), 1u);
    EXPECT_EQ(sent(kNumbers)[0].json().value_or(Json()), (Json{{"bonusGoodsId", 901}}));
    EXPECT_EQ(sent(kNumbers)[0].header("token"), "test-token");

    ASSERT_TRUE(driver().tap(DrawPageViewController::kNumbersTitle).ok);
    auto* popup = dynamic_cast<DrawNumbersPopupViewController*>(vc->popup().popup().get());
    // The cast gives null for a missing popup as well as for one of another type, so this stops
    // the test before the grid is used.
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->grid()->numberOfItemsInSection(0), 7u);
    // Three to a line of the 270-point grid.
    EXPECT_EQ(popup->grid()->frameForItemAtIndexPath({0, 3}).y(), popup->grid()->frameForItemAtIndexPath({0, 0}).y() + 25);
    EXPECT_TRUE(shows("10000007")) << driver().screen();
    EXPECT_TRUE(vc->popup().backdrop()->superview());
    ASSERT_TRUE(driver().tap("關閉").ok);
    EXPECT_FALSE(vc->popup().isShown());
    EXPECT_FALSE(shows("10000007"));
}

TEST_F(DrawPageTest, NoNumbersCountZeroAndThePopupSaysSo) {
    loginAs("A0001");
    answer(kNumbers, Json{{"bonusNoInfo", Json::array()}});
    auto vc = openDetail(draw(902, "藍牙音箱", 50, 0));
    EXPECT_TRUE(shows("本商品你參與了0人次"));
    ASSERT_TRUE(driver().tap(DrawPageViewController::kNumbersTitle).ok);
    auto* popup = dynamic_cast<DrawNumbersPopupViewController*>(vc->popup().popup().get());
    ASSERT_TRUE(popup);
    // The grid keeps one item for an empty list, which carries the notice that there are no
    // numbers; the count above it still says 0.
    EXPECT_EQ(popup->grid()->numberOfItemsInSection(0), 1u);
    EXPECT_TRUE(shows("暫無號碼")) << driver().screen();
}

TEST_F(DrawPageTest, LoggedOutTheNumbersRowAndTheBuyButtonGoThroughTheLogin) {
    answer(kNumbers, numbers(2));
    auto vc = openDetail(draw(901, "智能手錶", 100, 37));
    EXPECT_TRUE(shows(DrawPageViewController::kLoggedOut));
    // While logged out the row shows the login prompt in place of its usual title, so there is
    // nothing to tap under that title, and no numbers are asked for.
    EXPECT_FALSE(driver().tap(DrawPageViewController::kNumbersTitle).ok);
    EXPECT_TRUE(sent(kNumbers).empty());

    ASSERT_TRUE(driver().tap(DrawPageViewController::kLoggedOut).ok);
    settle();
    // "GT" marks a login asked for by the numbers row: afterwards the user stays on this page and
    // the numbers load. The buy button sets "Payment" instead, which leads on to the payment page.
    EXPECT_EQ(vc->entryPoint(), "GT");
    ASSERT_NO_FATAL_FAILURE(logInThroughTheScreen());
    EXPECT_EQ(top(), vc.get());
    EXPECT_TRUE(shows("本商品你參與了2人次")) << driver().screen();
    EXPECT_FALSE(vc->checkNoBtn()->isHidden());

    // Logging out and showing the same page again puts it back in its logged-out state, so the
    // second way through the login starts from the same object.
    AppDelegate::shared().setLogined(false);
    showAgain(*vc, draw(901, "智能手錶", 100, 37));
    settle();
    ASSERT_TRUE(driver().tap(DrawDetailViewController::kBuyTitle).ok);
    settle();
    EXPECT_EQ(vc->entryPoint(), "Payment");
    ASSERT_NO_FATAL_FAILURE(logInThroughTheScreen());
    // Straight on to the payment, with the labels as they are shown.
    auto* payment = dynamic_cast<DrawPaymentViewController*>(top());
    ASSERT_TRUE(payment) << driver().screen();
    for (const char* shown : {"進行中 智能手錶", "期號 20160901", "剩餘63人次|總需100人次"})
        EXPECT_TRUE(shows(shown)) << shown << "\n" << driver().screen();
}

TEST_F(DrawPageTest, AReusedPageStartsEachItemCleanAndDropsAnEarlierItemsAnswer) {
    loginAs("A0001");
    // The first item's numbers come late; the second item's at once.
    server().answer("POST", "/vlhb/" + std::string(kNumbers), [](const hv::test::RecordedRequest& r) {
        // The handler tells the two items apart by the id in the request. Only item 901 is
        // delayed, so its answer can arrive after the page has moved on to 902.
        const bool first = r.json().value_or(Json()).value("bonusGoodsId", 0) == 901;
        hv::test::FakeResponse response;
        response.body = numbers(first ? 5 : 0).dump();
        if (first) response.delay = hv::Seconds(0.5);
        return response;
    });
    auto vc = openDetail(draw(901, "智能手錶", 100, 37));  // waits for the first answer
    EXPECT_TRUE(shows("本商品你參與了5人次"));
    // This detour through the login leaves "GT" in entryPoint, which gives the reset checked
    // further down something to clear.
    AppDelegate::shared().setLogined(false);
    showAgain(*vc, draw(901, "智能手錶", 100, 37));
    settle();
    ASSERT_TRUE(driver().tap(DrawPageViewController::kLoggedOut).ok);
    settle();
    EXPECT_EQ(vc->entryPoint(), "GT");
    loginAs("A0001");
    root_->navigationController()->popToViewController(root_.get(), false);
    settle();

    // Item 901 is asked again and the page moves on to item 902 before the answer.
    Navigator::pushAgain(*root_, vc);
    // Waits for the second request for 901 to reach the server but not for its answer. A settle
    // here would let the delayed answer in and the overlap under test would be gone.
    ASSERT_TRUE(server().waitForRequests(2));
    root_->navigationController()->popToViewController(root_.get(), false);
    vc->setBonusGoodsInfo(hv::recordFromJson<BonusGoodsInfo>(draw(902, "藍牙音箱", 50, 0)));
    // Setting the item must clear the old state at once, before the page appears or any answer
    // comes.
    EXPECT_TRUE(vc->numArray().empty());
    EXPECT_EQ(vc->entryPoint(), "");
    Navigator::pushAgain(*root_, vc);
    // Both answers are in after this. The five numbers for 901 belong to an earlier item and must
    // be dropped, so the count stays at the 0 of item 902.
    settle();
    EXPECT_TRUE(shows("本商品你參與了0人次")) << driver().screen();
    EXPECT_TRUE(vc->numArray().empty());
}

TEST_F(DrawPageTest, AnAnnouncedDrawShowsItsTimeAndOpensItsCalculationAndParticipants) {
    loginAs("A0001");
    answer(kNumbers, numbers(1));
    // The sum 12345 leaves a remainder of 45 over the draw's 100 shares, and 10000001 + 45 gives
    // the winning number 10000046 expected below.
    answer(kCounted, Json{{"payNoSum", 12345}, {"bonusOrderInfo", Json::array()}});
    answerPaged(kParticipants, "bonusOrderInfo", {purchase(1, "A1101", 2)}, "GET");
    auto vc = openAnnounced(draw(940, "電動牙刷", 100, 100));
    ASSERT_TRUE(vc);
    for (const char* shown : {"已揭曉 電動牙刷", "期號 20160940", "2026-01-02 20:30:15", "本商品你參與了1人次"})
        EXPECT_TRUE(shows(shown)) << shown << "\n" << driver().screen();
    // An announced draw is over, so the button to take part must not be there.
    EXPECT_FALSE(shows("立即參與"));

    ASSERT_TRUE(driver().tap(AnnouncedDrawViewController::kCalculateTitle).ok);
    settle();
    ASSERT_TRUE(dynamic_cast<WinningNumberViewController*>(top()));
    EXPECT_TRUE(shows("中獎號碼:10000046")) << driver().screen();
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    ASSERT_TRUE(driver().tap(DrawPageViewController::kParticipantsTitle).ok);
    settle();
    ASSERT_TRUE(dynamic_cast<DrawParticipantsViewController*>(top()));
    EXPECT_EQ(sent(kParticipants).at(0).query.at("bonusGoodsId"), "940");
    EXPECT_TRUE(shows("參與了2人次")) << driver().screen();
}

}  // namespace
