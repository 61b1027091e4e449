/*
 * Follows the purchase of shares in a draw from the opener's values to the order and the payment
 * code. The total, the shares sold and those held by unpaid orders go in, the page works out how
 * many are left, and the stepper and the pay button keep to that limit. The tests then read the
 * order the fake server recorded. A login and a good order answer are set up for each test; one
 * that needs a failure replaces the answer before it pays.
 */
#include <gtest/gtest.h>

#include "core/Navigator.h"
#include "mall/draw/DrawPaymentViewController.h"
#include "mall/order/PaymentCodeViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "tests/mall/DrawFixture.h"
#include "ui/controls/StepperField.h"

namespace {

using hv::Json;

class DrawPaymentTest : public hv::test::DrawFixture {
protected:
    DrawPaymentTest() {
        loginAs("A0001");
        // An unpaid order: its payment number is what the till takes.
        answer(kOrder, Json{{"bonusOrder", {{"orderNo", "D00000123"}, {"paymentNo", "480215573906"}, {"quantity", 1},
                                            {"state", "1"}}}});
    }
    // "Last" carries the shares already sold, not those remaining: 100 and 97 make a page with 3
    // left.
    static Json values(double total, double sold, double held = 0) {
        return Json{{"Total", total}, {"Last", sold}, {"Held", held}, {"TreasureNo", "期號 20160001"},
                    {"Name", "進行中 智能手錶"}, {"BonusGoodsIDInt", 901}, {"imgPath", ""}};
    }
    // `held`: shares unpaid orders hold.
    std::shared_ptr<DrawPaymentViewController> openPayment(double total, double sold, double held = 0) {
        return open<DrawPaymentViewController>("Business", "TreasurePayment", values(total, sold, held));
    }
    // The field is emptied first because typing adds to what it holds, and return is what commits
    // the text. The ASSERTs leave only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void typeQuantity(DrawPaymentViewController& vc, const std::string& text) {
        auto field = vc.cell()->stepper()->showField();
        ASSERT_TRUE(driver().clear(field).ok);
        ASSERT_TRUE(driver().type(field, text).ok);
        ASSERT_TRUE(driver().pressReturn(field).ok);
    }
    // An order that was never sent gives a null value, so a comparison fails cleanly and does not
    // index past the end.
    Json sentOrder(std::size_t i) {
        auto orders = sent(kOrder);
        return orders.size() > i ? orders[i].json().value_or(Json()) : Json();
    }
};

TEST_F(DrawPaymentTest, AnUntouchedQuantityOrdersOneShareUnderTheToken) {
    auto vc = openPayment(100, 97);
    ASSERT_TRUE(vc);
    for (const char* shown : {"進行中 智能手錶", "期號 20160001", "剩餘3人次|總需100人次", "已參與1件商品", "1元"})
        EXPECT_TRUE(shows(shown)) << shown << "\n" << driver().screen();
    ASSERT_TRUE(driver().tap("付款").ok);
    settle();
    ASSERT_EQ(sent(kOrder).size(), 1u);
    // The quantity travels as text and the id as a number, and a quantity nobody touched counts as
    // one.
    EXPECT_EQ(sentOrder(0), (Json{{"bonusOrder", {{"quantity", "1"}, {"bonusGoodsId", 901}}}}));
    EXPECT_EQ(sent(kOrder)[0].header("token"), "test-token");
}

TEST_F(DrawPaymentTest, TheQuantityRunsFromOneToTheSharesLeftAndTypingOutsideIsRefused) {
    auto vc = openPayment(100, 95);
    auto stepper = vc->cell()->stepper();
    // At one the minus button refuses; plus goes up to the five left and no further.
    EXPECT_FALSE(driver().tap(stepper->minusBtn()).ok);
    ASSERT_NO_FATAL_FAILURE(typeQuantity(*vc, "4"));
    EXPECT_TRUE(shows("已參與4件商品")) << driver().screen();
    EXPECT_TRUE(shows("4元"));
    ASSERT_TRUE(driver().tap(stepper->addBtn()).ok);
    EXPECT_EQ(stepper->showField()->text(), "5");
    EXPECT_FALSE(driver().tap(stepper->addBtn()).ok);
    ASSERT_TRUE(driver().tap(stepper->minusBtn()).ok);
    EXPECT_TRUE(shows("已參與4件商品"));

    struct Refused {
        const char* typed;
        const char* said;
    };
    // Text that is no number is refused like 0, as too few. The twenty nines do not fit into 64
    // bits and must still be read as too many, not wrap round to something small. Each refusal
    // falls back to the 4 accepted before.
    for (const Refused& c : {Refused{"0", "購買數量至少為1人次！"}, Refused{"6", "剩餘5人次，不能超過剩餘人次！"},
                             Refused{"三", "購買數量至少為1人次！"}, Refused{"99999999999999999999", "剩餘5人次，不能超過剩餘人次！"}}) {
        SCOPED_TRACE(c.typed);
        ASSERT_NO_FATAL_FAILURE(typeQuantity(*vc, c.typed));
        EXPECT_NE(driver().screen().find(c.said), std::string::npos) << driver().screen();
        EXPECT_EQ(stepper->showField()->text(), "4");
        EXPECT_EQ(vc->quantityText(), "4");
        // Gives the message time to go, so that the next case is not satisfied by the one before
        // it.
        clock().advance(hv::Seconds(3));
        settle();
    }
    ASSERT_TRUE(driver().tap("付款").ok);
    settle();
    EXPECT_EQ(sentOrder(0)["bonusOrder"]["quantity"], "4");
}

TEST_F(DrawPaymentTest, NothingLeftOffersNothingToBuy) {
    auto vc = openPayment(10, 10);
    // With 10 of 10 sold even a single share is out of range, so both plus and pay refuse.
    EXPECT_FALSE(driver().tap(vc->cell()->stepper()->addBtn()).ok);
    EXPECT_FALSE(driver().tap("付款").ok);
    EXPECT_TRUE(shows("剩餘0人次|總需10人次"));
    EXPECT_TRUE(sent(kOrder).empty());
}

// Shares unpaid orders hold are not for sale: held up to the last one, nothing is left.
TEST_F(DrawPaymentTest, SharesUnpaidOrdersHoldAreNotForSale) {
    struct Case {
        double held;
        const char* left;
        bool payable;
    };
    // Left is total less sold less held: 10 - 5 - 4 is 1 and 10 - 5 - 5 is 0. A negative held
    // count is taken as 0, so -3 leaves 5 and does not raise it to 8.
    for (const Case& c : {Case{4, "剩餘1人次|總需10人次", true}, Case{5, "剩餘0人次|總需10人次", false},
                          Case{-3, "剩餘5人次|總需10人次", true}}) {
        SCOPED_TRACE(c.held);
        auto vc = openPayment(10, 5, c.held);
        ASSERT_TRUE(vc);
        EXPECT_TRUE(shows(c.left)) << driver().screen();
        EXPECT_EQ(vc->payment()->isEnabled(), c.payable);
        if (!c.payable) EXPECT_FALSE(driver().tap("付款").ok);
    }
    EXPECT_TRUE(sent(kOrder).empty());
}

TEST_F(DrawPaymentTest, OneTapOneOrderAndAFailureGivesTheButtonBack) {
    // The delay keeps the first request open while the second tap is tried; an answer at once
    // could give the button back too early for that.
    server().answer("POST", "/vlhb/" + std::string(kOrder), 551, Json{{"errormessage", "剩餘人次不足！"}}, hv::Seconds(0.3));
    auto vc = openPayment(100, 97);
    ASSERT_TRUE(driver().tap("付款").ok);
    EXPECT_FALSE(driver().tap("付款").ok);
    settle();
    EXPECT_EQ(sent(kOrder).size(), 1u);
    EXPECT_NE(driver().screen().find("剩餘人次不足！"), std::string::npos) << driver().screen();
    EXPECT_EQ(top(), vc.get());
    EXPECT_TRUE(vc->payment()->isEnabled());
}

TEST_F(DrawPaymentTest, ThePaymentCodeShowsForTwoSecondsThenThePageReturnsToItsOpener) {
    // The opener is deeper than the second screen of the stack.
    root_ = std::make_shared<hv::ViewController>();
    window_ = show(root_);
    auto first = std::make_shared<hv::ViewController>();
    auto opener = std::make_shared<hv::ViewController>();
    root_->navigationController()->pushViewController(first, false);
    root_->navigationController()->pushViewController(opener, false);
    settle();
    auto vc = Navigator::push<DrawPaymentViewController>(*opener, "Business", "TreasurePayment", values(100, 97));
    ASSERT_TRUE(vc);
    // Lets the push finish before the page is used.
    clock().advance(hv::Seconds(1));
    settle();
    ASSERT_TRUE(driver().tap("付款").ok);
    settle();
    auto* code = dynamic_cast<PaymentCodeViewController*>(vc->presentedViewController());
    ASSERT_TRUE(code);
    EXPECT_TRUE(shows("消費碼：480215573906")) << driver().screen();
    // Past the two seconds the code is shown, so it must have closed by itself.
    clock().advance(hv::Seconds(2.5));
    settle();
    EXPECT_FALSE(vc->presentedViewController());
    // The way back to the opener is a step of its own after the code has closed, so it gets its
    // own time.
    clock().advance(hv::Seconds(2.5));
    settle();
    EXPECT_EQ(root_->navigationController()->topViewController(), opener);
}

}  // namespace
