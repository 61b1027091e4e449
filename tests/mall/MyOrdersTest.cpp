/*
 * Runs the page that lists an employee's orders, from the query it sends to the pages its cards
 * and buttons open: payment, code, comment, order detail, refund and draw. Each test sets the
 * server's answer first, opens the list with a state tag, then reads the rendered text or taps a
 * target named by its text. The answers are not filtered by that tag, so one list can hold orders
 * in several states, and a card's text and button follow the order's own state. Paging, sorting,
 * pull-down and the date's time zone are checked on the same list.
 */
#include <gtest/gtest.h>

#include "mall/draw/DrawDetailViewController.h"
#include "mall/order/CommentFormViewController.h"
#include "mall/order/CouponCodeViewController.h"
#include "mall/order/MyOrdersViewController.h"
#include "mall/order/OrderDetailViewController.h"
#include "mall/order/PaymentCodeViewController.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/TableView.h"
#include "tests/mall/OrderFixture.h"

namespace {

using hv::Json;

class MyOrdersTest : public hv::test::OrderFixture {
protected:
    std::shared_ptr<MyOrdersViewController> openList(const char* tag) {
        return open<MyOrdersViewController>("Mine", "myOrders", Json{{"tag", tag}});
    }
    std::string screen() { return driver().render(true).text; }
};

TEST_F(MyOrdersTest, EachStateShowsItsTextAndOnlyItsOwnButton) {
    struct Case {
        const char* state;
        bool ware;
        const char* text;
        const char* button;  // "" : a bordered button without title; nullptr: no button row
    };
    // State 3 appears twice because its button depends on the kind of order: a 套餐 order can be
    // commented on, while the other kind has no button row. States 7 and 8 keep a button, but
    // without a title.
    const Case cases[] = {
        {"1", true, "待付款", "付款"},   {"2", false, "待消費", "查看券碼"}, {"3", true, "已消費", "評價"},
        {"3", false, "已消費", nullptr}, {"4", true, "已評價", nullptr},     {"5", true, "退款中", nullptr},
        {"6", true, "已退款", "退款詳情"}, {"7", false, "已取消", ""},       {"8", true, "已失效", ""},
    };
    for (const Case& c : cases) {
        // The answer is replaced before each opening, so a pass sees just the one order in the
        // state under test.
        answerPaged(kOrders, "orders", {order("1", c.state, c.ware)});
        auto vc = openList(c.state);
        ASSERT_TRUE(vc);
        const std::string shown = screen();
        const std::string name = c.ware ? "套餐1" : "保溫杯1";
        // One joined line is searched for, so the name, state, date, quantity and total must stand
        // together on the same card.
        EXPECT_NE(shown.find(name + " · " + c.text + " · 訂購日期:2026-03-09 · 數量:1 · 總價:12.50"), std::string::npos)
            << c.state << "\n" << shown;
        // The bare prefix also matches a button without a title, which tells an empty title apart
        // from no button row.
        const bool buttonShown = shown.find("button:") != std::string::npos;
        EXPECT_EQ(buttonShown, c.button != nullptr) << c.state << "\n" << shown;
        if (c.button && *c.button) EXPECT_NE(shown.find(std::string("button: ") + c.button), std::string::npos) << shown;
        for (const char* other : {"button: 付款", "button: 查看券碼", "button: 評價"})
            if (!c.button || std::string("button: ") + c.button != other)
                EXPECT_EQ(shown.find(other), std::string::npos) << c.state << " " << other;
    }
    // The last pass opened state 8, so the latest query must carry "8" and start at page 1.
    const Json body = sent(kOrders).back().json().value_or(Json());
    EXPECT_EQ(body, (Json{{"page", 1}, {"pageSize", 10}, {"state", "8"}})) << body.dump();
    EXPECT_EQ(sent(kOrders).back().header("token"), "test-token");
}

TEST_F(MyOrdersTest, TheOrderDateIsTheServersDayInAnyZone) {
    // The destructor puts the old zone back even when the test ends early, so later tests do not
    // run in Los Angeles. The old name is read before the constructor body changes the zone.
    struct Zone {
        std::string previous = hv::TimeZone::device().name();
        Zone() { hv::TimeZone::setDevice("America/Los_Angeles"); }
        ~Zone() { hv::TimeZone::setDevice(previous); }
    } zone;
    // Half past midnight is the telling time: moved from a zone further east to Los Angeles, it
    // would fall on March 8.
    answerPaged(kOrders, "orders", {order("1", "2", true, "2026-03-09T00:30:00")});
    openList("2");
    EXPECT_NE(screen().find("訂購日期:2026-03-09"), std::string::npos) << screen();
}

TEST_F(MyOrdersTest, PagesThatInterleaveInTimeShowNewestFirstAndAFailedPageIsAskedAgain) {
    std::vector<Json> rows;
    // The server's pages are not in time order: the second holds the newest order.
    for (int i = 0; i < 12; ++i) {
        char date[32];
        // Orders 0 to 10 get March 1 to 11, and order 11 gets March 28. Page 1 therefore holds
        // days 1 to 10, and page 2 holds days 11 and 28.
        std::snprintf(date, sizeof date, "2026-03-%02dT10:00:00", i == 11 ? 28 : 1 + i);
        rows.push_back(order(std::to_string(i), "2", i % 2 == 0, date));
    }
    answerPaged(kOrders, "orders", rows);
    auto vc = openList("2");
    ASSERT_EQ(vc->results().size(), 10u);
    // The server sent March 1 first, so seeing March 10 in front shows that the page sorts even a
    // single page.
    EXPECT_EQ(vc->results().front().orderDate, "2026-03-10T10:00:00");

    server().answerOnce("POST", "/vlhb/" + std::string(kOrders), 500, Json{{"errormessage", "系統繁忙"}});
    driver().loadMore(vc->tableView());
    settle();
    EXPECT_EQ(vc->results().size(), 10u);
    clock().advance(hv::Seconds(3));
    settle();
    driver().loadMore(vc->tableView());
    settle();
    const auto asked = sent(kOrders);
    // The first page, the failed second page and its retry.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].json().value_or(Json())["page"], 2);
    EXPECT_EQ(asked[2].json().value_or(Json())["page"], 2);
    ASSERT_EQ(vc->results().size(), 12u);
    std::vector<std::string> dates;
    for (const auto& o : vc->results()) dates.push_back(o.orderDate);
    // Read backwards the dates must rise, so the list runs newest first. Dates in this fixed
    // format sort as text in time order. Adding page 2 at the end unsorted would leave March 28
    // last.
    EXPECT_TRUE(std::is_sorted(dates.rbegin(), dates.rend()));
    EXPECT_EQ(dates.front(), "2026-03-28T10:00:00");
    // Everything is loaded: a further pull-up asks nothing.
    driver().loadMore(vc->tableView());
    settle();
    EXPECT_EQ(sent(kOrders).size(), 3u);
}

TEST_F(MyOrdersTest, TheCardButtonsOpenThePaymentTheCodeAndTheCommentOfTheirOwnOrder) {
    // The last two arguments are the unit price and the quantity: order 8 is 3 x 19.90 = 59.70.
    // The other two keep the defaults.
    answerPaged(kOrders, "orders",
                {order("7", "1", true, "2026-03-09T09:00:00"), order("8", "2", true, "2026-03-08T09:00:00", 19.9, "3"),
                 order("9", "3", true, "2026-03-07T09:00:00")});
    openList("1");
    struct Case {
        const char* button;
        const char* shown;
    };
    // The code page's total is quantity x unit price to the cent.
    const Case cases[] = {{"付款", "消費碼：PN7"}, {"查看券碼", "消費碼:PN8"}, {"評價", "訂單號:NO9"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(driver().tap(hv::Driver::Target::parse(c.button)).ok) << c.button;
        settle();
        EXPECT_NE(driver().screen().find(c.shown), std::string::npos) << c.button << "\n" << driver().screen();
        if (std::string(c.button) == "查看券碼") EXPECT_NE(driver().screen().find("總價:59.70"), std::string::npos);
        // Back to the list, where the next case's button is.
        ASSERT_TRUE(driver().goBack().ok);
        settle();
    }
    // A tap on the card itself, away from its button, opens the order's detail.
    ASSERT_TRUE(driver().tap(hv::Driver::Target::parse("套餐8")).ok);
    settle();
    auto* detail = dynamic_cast<OrderDetailViewController*>(top());
    ASSERT_TRUE(detail) << driver().screen();
    EXPECT_EQ(detail->ticketList(), std::vector<std::string>{"PN8"});
}

}  // namespace

namespace {

TEST_F(MyOrdersTest, APullAsksTheFirstPageAgain) {
    answerPaged(kOrders, "orders", {order("1", "1", true), order("2", "1", false)});
    auto vc = openList("1");
    ASSERT_EQ(vc->results().size(), 2u);
    // The server now has one order fewer. A pull must replace the rows, giving 1; appending would
    // give 3.
    answerPaged(kOrders, "orders", {order("2", "1", false)});
    clock().advance(hv::Seconds(3));
    settle();
    ASSERT_TRUE(driver().pull(vc->tableView()).ok);
    settle();
    clock().advance(hv::Seconds(3));
    settle();
    EXPECT_EQ(sent(kOrders).size(), 2u);
    EXPECT_EQ(vc->results().size(), 1u);
}

// A draw order not paid while its code showed is found again under 待付款, with its
// code; one that lapsed stays there saying so.
TEST_F(MyOrdersTest, AnUnpaidDrawOrderIsFoundAgainWithItsCodeAndALapsedOneSaysSo) {
    Json draw{{"orderNo", "D00000001"},   {"paymentNo", "480215573906"}, {"sourceType", "C"},
              {"sourceId", "901"},        {"waresName", "智能手錶"},     {"quantity", "2"},
              {"singlePrice", 1},         {"totalPrice", 2},             {"orderDate", "2026-03-09T09:00:00"},
              {"state", "1"},             {"bonusGoodsInfo", {{"bonusGoodsId", 901}, {"bonusGoodsName", "智能手錶"}}}};
    // The copy keeps the name and differs in its numbers, its state and its day. Being a day
    // older, it comes after the unpaid one.
    Json lapsed = draw;
    lapsed["orderNo"] = "D00000002";
    lapsed["paymentNo"] = "480215570000";
    lapsed["state"] = "8";
    lapsed["orderDate"] = "2026-03-08T09:00:00";
    answerPaged(kOrders, "orders", {draw, lapsed});
    openList("1");
    const std::string shown = screen();
    // Two shares at 1 each, shown with two decimals as 2.00.
    EXPECT_NE(shown.find("智能手錶 · 待付款 · 訂購日期:2026-03-09 · 數量:2 · 總價:2.00"), std::string::npos) << shown;
    EXPECT_NE(shown.find("智能手錶 · 已失效 · 訂購日期:2026-03-08"), std::string::npos) << shown;
    // The lapsed order's button has no title, so this text can only hit the unpaid order.
    ASSERT_TRUE(driver().tap(hv::Driver::Target::parse("付款")).ok) << shown;
    settle();
    // The code is the order's paymentNo, not its orderNo.
    EXPECT_NE(driver().screen().find("消費碼：480215573906"), std::string::npos) << driver().screen();
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    // Its detail opens the draw it buys shares of.
    ASSERT_TRUE(driver().tap(hv::Driver::Target::parse("智能手錶 · 待付款")).ok);
    settle();
    ASSERT_TRUE(dynamic_cast<OrderDetailViewController*>(top())) << driver().screen();
    // The detail shows the price of one share, 1.00, and not the total of 2.00.
    ASSERT_TRUE(driver().tap(hv::Driver::Target::parse("智能手錶 · ¥1.00")).ok) << driver().screen();
    settle();
    EXPECT_TRUE(dynamic_cast<DrawDetailViewController*>(top())) << driver().screen();
    EXPECT_NE(driver().screen().find("進行中 智能手錶"), std::string::npos) << driver().screen();
}

// A refunded order opens its refund's detail: the amount, back the way it was paid, on
// the day the till refunded it.
TEST_F(MyOrdersTest, ARefundedOrderOpensItsRefundWithItsDay) {
    // 3 x 19.90 gives the 59.70 refunded. The refund day is set one day after the order day, so
    // showing the wrong date would be noticed.
    Json refunded = order("6", "6", true, "2026-03-09T09:00:00", 19.9, "3");
    refunded["payBackDate"] = "2026-03-10T16:20:00";
    answerPaged(kOrders, "orders", {refunded});
    // The tag is 5 while the order is in state 6; the refund button comes from the order's state.
    openList("5");
    ASSERT_TRUE(driver().tap(hv::Driver::Target::parse("退款詳情")).ok) << screen();
    settle();
    const std::string shown = driver().screen();
    for (const char* text : {"退款詳情", "退款金額 · 59.70元", "退款方式 · 原路退回", "退款日期 · 2026年03月10日"})
        EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
}

}  // namespace
