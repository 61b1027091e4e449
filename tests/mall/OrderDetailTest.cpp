/*
 * Puts made-up orders on the order detail page and checks what a user sees there and where the
 * page leads. Each test builds an order as Json, opens the page on it, then reads the rendered
 * text, adds up the row heights of a table section, or taps a button and looks at the page on top.
 * The tests call settle() between a tap and the look at its result, since the new page need not be
 * there as soon as the tap returns.
 */
#include <gtest/gtest.h>

#include "mall/front/DevicePosition.h"
#include "mall/order/CommentFormViewController.h"
#include "mall/order/OrderDetailViewController.h"
#include "mall/order/PaymentCodeViewController.h"
#include "mall/order/RefundRequestViewController.h"
#include "mall/ware/WarePageViewController.h"
#include "mall/goods/GroupGoodsDetailViewController.h"
#include "platform/ui/TableView.h"
#include "tests/mall/OrderFixture.h"

namespace {

using hv::Json;

class OrderDetailTest : public hv::test::OrderFixture {
protected:
    std::shared_ptr<OrderDetailViewController> openDetail(Json order) {
        // The state travels twice, inside the order and again as the tag; both come from the same
        // order, so they cannot disagree.
        return open<OrderDetailViewController>("Mine", "dealDetailTVC", Json{{"order", order}, {"tag", order["state"]}});
    }
    std::string screen() { return driver().render(true).text; }
    // Adds up the heights the page itself gives for the rows of one section. A row for which it
    // gives no height counts as 0, and a section without rows sums to 0.
    static double blockHeight(OrderDetailViewController& vc, std::size_t section) {
        double sum = 0;
        auto& table = *vc.tableView();
        for (std::size_t row = 0; row < vc.numberOfRowsInSection(table, section); ++row)
            sum += vc.heightForRowAtIndexPath(table, {section, row}).value_or(0);
        return sum;
    }
};

TEST_F(OrderDetailTest, TheCodeBlockFollowsTheStateOfTheOrder) {
    struct Case {
        const char* state;
        bool ware;
        const char* button;  // nullptr: no button row
        const char* code;    // nullptr: no code row
        double height;
    };
    // The heights come in steps of 44: state 1 has the button alone, state 2 the button and the
    // code, 88 together. State 7 reaches 88 without a button, so the height does not tell which
    // rows there are and the texts are checked as well. State 3 stands twice because the button
    // and the wording of the code both depend on whether the order is for a ware.
    const Case cases[] = {
        {"1", true, "付款", nullptr, 44},
        {"2", true, "申請退款", "券碼01:PN1 · 待消費", 88},
        {"3", true, "去評價", "券碼01:PN1 · 已使用", 88},
        {"3", false, nullptr, "券碼01:PN1 · 已消費", 44},
        {"4", true, nullptr, "券碼01:PN1 · 已消費", 44},
        {"5", true, "取消退款", "券碼01:PN1 · 退款中", 88},
        {"6", true, nullptr, "券碼01:PN1 · 退款已完成", 44},
        {"7", true, nullptr, "券碼01:PN1", 88},
    };
    for (const Case& c : cases) {
        auto vc = openDetail(order("1", c.state, c.ware));
        ASSERT_TRUE(vc);
        const std::string shown = screen();
        EXPECT_DOUBLE_EQ(blockHeight(*vc, OrderDetailViewController::Codes), c.height) << c.state;
        // All four titles are looked for in each case, so a button that belongs to another state
        // fails the test too. The prefix keeps the same words in plain text from counting as a
        // button.
        for (const char* title : {"付款", "申請退款", "去評價", "取消退款"}) {
            const bool wanted = c.button && std::string(c.button) == title;
            EXPECT_EQ(shown.find(std::string("button: ") + title) != std::string::npos, wanted) << c.state << " " << title;
        }
        if (c.code) EXPECT_NE(shown.find(c.code), std::string::npos) << c.state << "\n" << shown;
        else EXPECT_EQ(shown.find("券碼01"), std::string::npos) << shown;
    }
}

TEST_F(OrderDetailTest, AWareShowsItsSetMenusAndTheShopsDistanceFromTheStoredPositionOnly) {
    auto vc = openDetail(order("1", "2", true));
    // 264 is six times 44, which matches two set menu names plus the four dishes the fixture puts
    // under them.
    EXPECT_DOUBLE_EQ(blockHeight(*vc, OrderDetailViewController::SetMenus), 264);
    const std::string without = screen();
    for (const char* shown : {"訂單號:NO1", "下單時間:2026-03-09 08:30", "單價:12.50", "總價:12.50", "北門家常菜館", "熱菜", "白米飯"})
        EXPECT_NE(without.find(shown), std::string::npos) << shown << "\n" << without;
    EXPECT_EQ(without.find("306m"), std::string::npos);
    EXPECT_EQ(without.find("km"), std::string::npos);

    // The shop lies at 22.656, 114.02: the same longitude and 0.1 degree of latitude away, about
    // 11 km. The position is stored before the page is opened afresh.
    DevicePosition::store({22.556, 114.02});
    auto again = openDetail(order("1", "2", true));
    EXPECT_NE(screen().find("11km"), std::string::npos) << screen();
    auto goods = openDetail(order("2", "2", false));
    EXPECT_DOUBLE_EQ(blockHeight(*goods, OrderDetailViewController::SetMenus), 0);
}

TEST_F(OrderDetailTest, TheRefundReturnsWhatTheOrderCostWithItsQuantityAndCoupon) {
    struct Case {
        const char* what;
        double unit;
        const char* quantity;
        std::optional<double> paid;  // the order's total when a coupon came off it
        const char* cash;
    };
    // The first two totals are the fixture's unit times quantity, 88 * 2 = 176. The third takes
    // the coupon off: 176 - 10.6 = 165.4.
    const Case cases[] = {
        {"one piece", 25, "1", std::nullopt, "現金: 25.00元"},
        {"two pieces", 88, "2", std::nullopt, "現金: 176.00元"},
        {"two pieces less a coupon of 10.6", 88, "2", 165.4, "現金: 165.40元"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json made = order("1", "2", true, "2026-03-09T08:30:00", c.unit, c.quantity);
        // Price and quantity stay at 88 and 2, so an amount worked out from them again would read
        // 176.00 and fail.
        if (c.paid) made["totalPrice"] = *c.paid;
        openDetail(made);
        ASSERT_TRUE(driver().tap(hv::Driver::Target::parse("申請退款")).ok);
        settle();
        ASSERT_TRUE(dynamic_cast<RefundRequestViewController*>(top())) << driver().screen();
        EXPECT_NE(driver().screen().find(c.cash), std::string::npos) << driver().screen();
    }
}

TEST_F(OrderDetailTest, TheButtonsAndTheGoodsRowOpenTheirPages) {
    openDetail(order("1", "2", true, "2026-03-09T08:30:00", 25));
    ASSERT_TRUE(driver().tap(hv::Driver::Target::parse("申請退款")).ok);
    settle();
    ASSERT_TRUE(dynamic_cast<RefundRequestViewController*>(top())) << driver().screen();
    EXPECT_NE(driver().screen().find("現金: 25.00元"), std::string::npos);
    // The payment number PN1 must show masked, with nothing but its first letter readable.
    EXPECT_NE(driver().screen().find("密碼:P***"), std::string::npos) << driver().screen();

    openDetail(order("1", "3", true));
    ASSERT_TRUE(driver().tap(hv::Driver::Target::parse("去評價")).ok);
    settle();
    EXPECT_TRUE(dynamic_cast<CommentFormViewController*>(top()));

    openDetail(order("1", "1", true));
    ASSERT_TRUE(driver().tap(hv::Driver::Target::parse("付款")).ok);
    settle();
    auto* payment = dynamic_cast<PaymentCodeViewController*>(top());
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->paymentNo(), "PN1");

    // The pointer is kept for the comparison below: cancelling a refund must leave this same page
    // on top.
    auto refunding = openDetail(order("1", "5", true));
    ASSERT_TRUE(driver().tap(hv::Driver::Target::parse("取消退款")).ok);
    settle();
    EXPECT_EQ(top(), refunding.get());

    openDetail(order("1", "2", true));
    // The fixture names goods by kind and number, so 套餐1 is the row of a ware and 保溫杯2 further
    // down that of group goods; each leads to its own kind of page.
    ASSERT_TRUE(driver().tap(hv::Driver::Target::parse("套餐1")).ok);
    settle();
    EXPECT_TRUE(dynamic_cast<WarePageViewController*>(top())) << driver().screen();
    openDetail(order("2", "2", false));
    ASSERT_TRUE(driver().tap(hv::Driver::Target::parse("保溫杯2")).ok);
    settle();
    EXPECT_TRUE(dynamic_cast<GroupGoodsDetailViewController*>(top())) << driver().screen();
}

}  // namespace
