/*
 * Checks the page where a buyer confirms an order: quantity, coupon, address, login and the order
 * finally sent. The fixture answers for one address and two coupons, pushes the page over a base
 * screen, and works the stepper and coupon panel by taps. Subtotal is price times quantity, and a
 * coupon holds only while the subtotal reaches its limit, so each change of quantity may also drop
 * the coupon and change the total. Answers are set before open(), and a logged-out buyer is sent
 * to the login before the page asks the server for anything.
 */
#include <gtest/gtest.h>

#include "account/LoginViewController.h"
#include "core/Navigator.h"
#include "mall/order/AddressChooserViewController.h"
#include "mall/order/AddressService.h"
#include "mall/order/CouponChooserView.h"
#include "mall/order/OrderConfirmViewController.h"
#include "mall/order/PaymentCodeViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/fixtures/AppFixture.h"

namespace {

using hv::Json;

// Takes face off the total once the subtotal reaches limit. The shop's coupon id is kept 100 above
// the user's, so an order that sent the wrong one of the two would show it.
Json coupon(long long id, double limit, double face) {
    return Json{{"userCouponId", id},       {"shopCouponId", id + 100},      {"couponName", "滿減" + std::to_string(id)},
                {"shopInfoId", 101},        {"couponType", "B"},             {"moneyLimit", limit},
                {"faceValue", face},        {"validDateStart", "2026-01-01T00:00:00"},
                {"validDateEnd", "2027-01-01T00:00:00"}};
}

// The district sits under addressCountry. Province, city, district and detail are later expected
// joined without separators, as 廣東省深圳市寶安區西鄉大道 168 號.
const Json kAddress = Json{{"userAddressId", 11},      {"consignee", "陳小明"},     {"phone", "13800138000"},
                           {"addressProvince", "廣東省"}, {"addressCity", "深圳市"},   {"addressCountry", "寶安區"},
                           {"addressDetail", "西鄉大道 168 號"}, {"isDefault", "Y"}};

// The page pushed over a screen of the shop, as the ware page pushes it.
class OrderConfirmTest : public hv::test::AppFixture {
protected:
    // The usual answers for a buyer who can order: 10 off from 50, and 20 off from 100. A test
    // that needs others sets them again for the same path before it opens the page.
    OrderConfirmTest() {
        answer(AddressService::kDefaultAddressPath, Json{{"data", kAddress}});
        answerCoupons({coupon(1, 50, 10), coupon(2, 100, 20)});
        answer(OrderConfirmViewController::kOrderPath, Json{{"orderInfo", {{"paymentNo", "P20261214001"}}}});
    }
    void answerCoupons(std::vector<Json> coupons) {
        answer(CouponChooserView::kPath, Json{{"couponList", Json(std::move(coupons))}}, 200, "GET");
    }
    // Pushes the page over a plain base screen, which gives a step back somewhere to land.
    // Settling on both sides of half a second of clock time also finishes what the push leaves to
    // a timer within that time.
    std::shared_ptr<OrderConfirmViewController> open(double price = 30) {
        base_ = std::make_shared<hv::ViewController>();
        window_ = show(base_);
        auto page = Navigator::push<OrderConfirmViewController>(
            *base_, "Business", "BuyActionTabVC",
            Json{{"ware", {{"shopWaresId", 3001}, {"waresName", "家常雙人套餐"}, {"waresPrefPrice", price}}},
                 {"shop", {{"shopInfoId", 101}, {"shopName", "北門家常菜館"}}}});
        settle();
        clock().advance(hv::Seconds(0.5));
        settle();
        return page;
    }
    // A bare pointer for comparing and casting; the navigation controller keeps the ownership.
    hv::ViewController* top() const { return base_->navigationController()->topViewController().get(); }
    // Ticks the coupon at `row` in the panel, as a finger does.
    void tick(OrderConfirmViewController& page, std::size_t row) {
        // An ASSERT in a helper ends only the helper. Callers therefore wrap it in
        // ASSERT_NO_FATAL_FAILURE, which ends the test as well.
        ASSERT_TRUE(driver().tap("使用優惠券").ok) << driver().screen();
        clock().advance(hv::Seconds(0.7));
        // Aimed at the panel's own table, because the order page behind it is a table with rows
        // too. The clock is moved on first so that the panel has time to open.
        ASSERT_TRUE(driver().tapRow(hv::Driver::Target(page.popView()->tab()), 0, row).ok) << driver().screen();
        clock().advance(hv::Seconds(0.7));
        settle();
    }
    // A row without a cell counts as not ticked.
    bool ticked(OrderConfirmViewController& page, std::size_t row) {
        auto cell = page.popView()->tab()->cellForRowAtIndexPath({0, row});
        return cell && cell->accessoryType() == hv::TableViewCell::AccessoryType::Checkmark;
    }
    bool told(const std::string& text) {
        auto texts = overlayTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Does not settle, so the caller decides when the order's answer is let in.
    void submit() {
        auto r = driver().tap("提交訂單");
        ASSERT_TRUE(r.ok) << r.message << driver().screen();
    }
    // Row 1 of section 2 is the card of the coupon in use. It stays in the table without a coupon,
    // with its height at 0.
    double cardHeight(OrderConfirmViewController& page) { return page.table()->rectForRowAtIndexPath({2, 1}).height(); }

    std::shared_ptr<hv::ViewController> base_;
    std::shared_ptr<hv::Window> window_;
};

TEST_F(OrderConfirmTest, TheStepperMovesQuantitySubtotalAndTotalTogether) {
    loginAs("A0001");
    auto page = open(12.5);
    EXPECT_EQ(page->goodsNumLab()->text(), "X1");
    EXPECT_EQ(page->goodsTotalLab()->text(), "共1件商品 合計");
    EXPECT_EQ(page->totalLab()->text(), "￥12.50");
    // Below one the minus does nothing.
    ASSERT_TRUE(driver().tap("-").ok);
    EXPECT_EQ(page->goodsNumLab()->text(), "X1");
    // From one piece to three: 3 x 12.50 = 37.50. With no coupon the total equals the subtotal.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(driver().tap("+").ok);
    EXPECT_EQ(page->goodsNumLab()->text(), "X3");
    EXPECT_EQ(page->goodsTotalLab()->text(), "共3件商品 合計");
    EXPECT_EQ(page->priceTotalLab()->text(), "￥37.50");
    EXPECT_EQ(page->totalLab()->text(), "￥37.50");
    EXPECT_NE(page->addrLab()->text().find("寶安區西鄉大道"), std::string::npos);
}

TEST_F(OrderConfirmTest, ACouponTheSubtotalNoLongerReachesIsDroppedAndTheTotalWorkedOutAgain) {
    loginAs("A0001");
    auto page = open(30);
    // Two pieces make 60.00, enough for the coupon that needs 50; the total is then 60 − 10 =
    // 50.00.
    ASSERT_TRUE(driver().tap("+").ok);
    ASSERT_NO_FATAL_FAILURE(tick(*page, 0));  // 滿50減10 on 60.00
    EXPECT_TRUE(ticked(*page, 0));
    EXPECT_EQ(page->totalLab()->text(), "￥50.00");
    EXPECT_EQ(cardHeight(*page), OrderConfirmViewController::kCardHeight);

    // Back to 30.00: the coupon no longer applies, rather than 30 − 10 being asked.
    ASSERT_TRUE(driver().tap("-").ok);
    EXPECT_TRUE(told(OrderConfirmViewController::kBelowThreshold));
    EXPECT_EQ(page->priceTotalLab()->text(), "￥30.00");
    EXPECT_EQ(page->totalLab()->text(), "￥30.00");
    // Held coupon, tick and card have to go together. If one stayed behind, the page would show a
    // reduction that the total no longer contains.
    EXPECT_FALSE(page->currentCoupon());
    EXPECT_FALSE(ticked(*page, 0));
    EXPECT_EQ(cardHeight(*page), 0);
}

// 滿50減10 against subtotals about its threshold, reached by ticking it or by stepping
// down from three pieces to two after it was ticked.
TEST_F(OrderConfirmTest, ACouponHoldsFromExactlyItsThreshold) {
    struct Case {
        double price;
        int pieces;
        bool held;
        const char* total;
    };
    const Case cases[] = {
        {30, 2, true, "￥50.00"},   // 60 of 50
        {25, 2, true, "￥40.00"},   // exactly 50
        {24.99, 2, false, "￥49.98"},
        {30, 1, false, "￥30.00"},
    };
    loginAs("A0001");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " x " + std::to_string(c.pieces));
        auto page = open(c.price);
        // Counts from 1 because the page opens with one piece.
        for (int i = 1; i < c.pieces; ++i) ASSERT_TRUE(driver().tap("+").ok);
        ASSERT_NO_FATAL_FAILURE(tick(*page, 0));
        EXPECT_EQ(bool(page->currentCoupon()), c.held);
        // The message must come exactly when the coupon is refused, so a held coupon also proves
        // that nothing was said.
        EXPECT_EQ(told(OrderConfirmViewController::kBelowThreshold), !c.held);
        EXPECT_EQ(page->totalLab()->text(), c.total);
        // Gives the message time to go; left on screen, it would be taken for the next case's.
        clock().advance(hv::Seconds(3));
        settle();
    }
    for (const Case& c : cases) {
        // The case with one piece is left out, as a single step down from three ends at two.
        if (c.pieces != 2) continue;
        SCOPED_TRACE("stepping down from three of " + std::to_string(c.price));
        auto page = open(c.price);
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(driver().tap("+").ok);
        ASSERT_NO_FATAL_FAILURE(tick(*page, 0));
        // At three pieces the cheapest case still reaches the limit, 3 x 24.99 = 74.97, so the
        // coupon is taken everywhere here and the step down alone decides.
        ASSERT_TRUE(page->currentCoupon());
        ASSERT_TRUE(driver().tap("-").ok);
        EXPECT_EQ(bool(page->currentCoupon()), c.held);
        EXPECT_EQ(told(OrderConfirmViewController::kBelowThreshold), !c.held);
        EXPECT_EQ(page->totalLab()->text(), c.total);
        clock().advance(hv::Seconds(3));
        settle();
    }
}

TEST_F(OrderConfirmTest, ComingBackFromThePaymentCodeKeepsTheQuantityAndCouponAndSaysNothing) {
    loginAs("A0001");
    auto page = open(30);
    ASSERT_TRUE(driver().tap("+").ok);
    ASSERT_NO_FATAL_FAILURE(tick(*page, 0));  // 滿50減10 on 60.00
    ASSERT_NO_FATAL_FAILURE(submit());
    settle();
    ASSERT_TRUE(dynamic_cast<PaymentCodeViewController*>(top())) << driver().screen();
    // Clears old messages before going back, so the check below judges what the return itself
    // says.
    clock().advance(hv::Seconds(3));
    settle();
    ASSERT_TRUE(driver().goBack().ok);
    clock().advance(hv::Seconds(0.5));
    settle();
    ASSERT_EQ(top(), page.get());
    // A page that started again from one piece on its return would find 30.00 under the limit of
    // 50 and show the message here.
    EXPECT_FALSE(told(OrderConfirmViewController::kBelowThreshold)) << driver().screen();
    EXPECT_EQ(page->goodsNumLab()->text(), "X2");
    EXPECT_EQ(page->priceTotalLab()->text(), "￥60.00");
    EXPECT_EQ(page->totalLab()->text(), "￥50.00");
    EXPECT_TRUE(page->currentCoupon());
}

TEST_F(OrderConfirmTest, ARefusedCouponLeavesTheTickAndTheTotalOfTheOneHeld) {
    loginAs("A0001");
    auto page = open(30);
    ASSERT_TRUE(driver().tap("+").ok);
    ASSERT_NO_FATAL_FAILURE(tick(*page, 0));
    // The refusal must not disturb the first coupon: the page has to test the new one against the
    // subtotal before it lets go of the one it holds.
    ASSERT_NO_FATAL_FAILURE(tick(*page, 1));  // 滿100 on 60.00: refused
    EXPECT_TRUE(told(OrderConfirmViewController::kBelowThreshold));
    EXPECT_TRUE(ticked(*page, 0));
    EXPECT_FALSE(ticked(*page, 1));
    EXPECT_EQ(page->totalLab()->text(), "￥50.00");
    // The ticked one tapped again: no coupon, the whole subtotal.
    ASSERT_TRUE(driver().tapRow(hv::Driver::Target(page->popView()->tab()), 0, 0).ok);
    settle();
    EXPECT_FALSE(ticked(*page, 0));
    EXPECT_EQ(page->totalLab()->text(), "￥60.00");
}

TEST_F(OrderConfirmTest, ACouponWorthMoreThanTheOrderLeavesNothingToPayNotLessThanNothing) {
    // A limit of 0 lets every subtotal qualify. For one piece the sum is 30 − 50 = −20, which the
    // total has to stop at 0.00.
    answerCoupons({coupon(3, 0, 50)});
    loginAs("A0001");
    auto page = open(30);
    ASSERT_NO_FATAL_FAILURE(tick(*page, 0));
    EXPECT_EQ(page->totalLab()->text(), "￥0.00");
}

TEST_F(OrderConfirmTest, TheOrderCarriesTheFiguresShownAndEndsOnThePaymentCode) {
    // The account's phone differs from the one in the address, so the order shows which of them
    // went into which field.
    loginAs("A0001", "tok", Json{{"mobilePhone", "13900000000"}});
    auto page = open(30);
    ASSERT_TRUE(driver().tap("+").ok);
    ASSERT_NO_FATAL_FAILURE(tick(*page, 0));
    ASSERT_NO_FATAL_FAILURE(submit());
    settle();
    // The local variable takes the name of the fixture's method, so the method has to be reached
    // through this; otherwise the name would mean the variable being declared.
    auto sent = this->sent(OrderConfirmViewController::kOrderPath);
    ASSERT_EQ(sent.size(), 1u);
    Json order = (*sent[0].json())["orderInfo"];
    // Ware id, quantity and total travel as strings, while the coupon id is a number. The total is
    // the reduced one, 2 x 30 − 10, as shown on the page.
    EXPECT_EQ(order["sourceId"], "3001");
    EXPECT_EQ(order["quantity"], "2");
    EXPECT_EQ(order["totalPrice"], "50.00");
    EXPECT_EQ(order["userCouponId"], 1);
    EXPECT_EQ(order["mobilePhone"], "13900000000");
    // Name, phone and joined address are separated by slashes in a single field.
    EXPECT_EQ(order["consigneeAddress"], "陳小明/13800138000/廣東省深圳市寶安區西鄉大道 168 號");
    auto code = dynamic_cast<PaymentCodeViewController*>(top());
    ASSERT_TRUE(code) << driver().screen();
}

TEST_F(OrderConfirmTest, WithoutACouponTheOrderSaysMinusOneAndAFailureKeepsTheButtonOff) {
    loginAs("A0001");
    // Takes the place of the successful order answer set by the fixture.
    answer(OrderConfirmViewController::kOrderPath, Json{{"errormessage", "庫存不足"}}, 500);
    auto page = open(30);
    ASSERT_NO_FATAL_FAILURE(submit());
    settle();
    auto sent = this->sent(OrderConfirmViewController::kOrderPath);
    ASSERT_EQ(sent.size(), 1u);
    // The field is sent without a coupon too, with −1 in it, not left out.
    EXPECT_EQ((*sent[0].json())["orderInfo"]["userCouponId"], -1);
    EXPECT_EQ(top(), page.get());
    // The driver refuses the tap because the button stays off after the failure, unlike the
    // publish button of the comment form, which comes back on.
    EXPECT_FALSE(driver().tap("提交訂單").ok);
}

TEST_F(OrderConfirmTest, NoOrderGoesWithoutADeliveryAddress) {
    // No default address, and below both lists are empty, so the chooser cannot supply one either.
    answer(AddressService::kDefaultAddressPath, Json{{"data", nullptr}});
    answer(AddressService::kListPath, Json{{"datas", Json::array()}, {"adatas", Json::array()}});
    loginAs("A0002");
    auto page = open(30);
    EXPECT_EQ(page->addrLab()->text(), OrderConfirmViewController::kNoAddressText);
    ASSERT_NO_FATAL_FAILURE(submit());
    settle();
    // The tap both says what is missing and opens the address chooser, and no order has gone out
    // by then.
    EXPECT_TRUE(told(OrderConfirmViewController::kNeedsAddress));
    EXPECT_TRUE(sent(OrderConfirmViewController::kOrderPath).empty());
    EXPECT_TRUE(dynamic_cast<AddressChooserViewController*>(top())) << driver().screen();
}

TEST_F(OrderConfirmTest, ALoggedOutBuyerMeetsTheLoginOnceBeforeAnyRequest) {
    auto page = open(30);
    // Nobody is logged in when the page opens, so the login is already on top of it.
    auto login = std::dynamic_pointer_cast<LoginViewController>(base_->navigationController()->topViewController());
    ASSERT_TRUE(login) << driver().screen();
    EXPECT_TRUE(sent(AddressService::kDefaultAddressPath).empty());
    EXPECT_TRUE(sent(CouponChooserView::kPath).empty());

    // Logged in, the page carries on where it was.
    loginAs("A0001");
    // Stands in for the end of a successful login: the session is set first, because the page
    // checks it again when it comes back.
    page->backAndSkip(*login);
    settle();
    EXPECT_EQ(top(), page.get());
    // Exactly one request of each kind: none while the login was up, and no repeat when the page
    // came back on screen.
    EXPECT_EQ(sent(AddressService::kDefaultAddressPath).size(), 1u);
    EXPECT_EQ(sent(CouponChooserView::kPath).size(), 1u);
}

TEST_F(OrderConfirmTest, BackingOutOfTheLoginReturnsToTheOpenerNotIntoALoop) {
    auto page = open(30);
    ASSERT_TRUE(dynamic_cast<LoginViewController*>(top())) << driver().screen();
    // One step back has to pass over the order page as well. Landing on it while still logged out
    // would open the login again, and the buyer could not get out.
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    clock().advance(hv::Seconds(0.5));
    settle();
    // Checked after further clock time, so a login opened late by the order page would be caught
    // too.
    EXPECT_EQ(top(), base_.get()) << driver().screen();
    EXPECT_TRUE(sent(AddressService::kDefaultAddressPath).empty());
}

}  // namespace
