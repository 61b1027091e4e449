#include <gtest/gtest.h>
#include <httplib.h>

#include "sandbox/Sandbox.h"
#include "sandbox/mall/MallBook.h"
#include "sandbox/CampusClock.h"
#include "sandbox/mall/OrderCodes.h"
#include "sandbox/mall/WareOrderBook.h"
#include "tests/support/TempHome.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped mall's wares: 3001 with two sets (3 and 1 items), 25 comments and a
// description; 3002 with nothing; 3003 a set without items; 3005 past its validity.
struct WareRoutesTest : ::testing::Test {
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<httplib::Client> client;
    std::string token;

    WareRoutesTest() {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        EXPECT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
        // A busy machine may take longer than the library's five seconds over a large body.
        client->set_read_timeout(60, 0);
        client->set_write_timeout(60, 0);
        token = sandbox->issueSession("A0002");
    }
    std::pair<int, Json> post(const std::string& path, const Json& body, const std::string& withToken = "") {
        httplib::Headers headers;
        if (!withToken.empty()) headers.emplace("token", withToken);
        auto result = client->Post(("/vlhb/" + path).c_str(), headers, body.dump(), "application/json");
        if (!test::answeredElseFail(result, "POST /vlhb/" + path)) return {0, Json()};
        return {result->status, parseJson(result->body).value_or(Json())};
    }
    Json comments(int page) {
        auto result = client->Get(("/vlhb/grouponNau/Shop_queryAllCommets.action?pageSize=10&page=" + std::to_string(page) +
                                   "&shopWaresId=3001").c_str());
        return test::answeredElseFail(result, "the comments") ? parseJson(result->body).value_or(Json()) : Json();
    }
    static Json order(Json quantity, long long ware = 3001) {
        return Json{{"orderInfo",
                     {{"sourceId", std::to_string(ware)}, {"waresName", "x"}, {"singlePrice", "0.01"}, {"quantity", quantity},
                      {"totalPrice", "0.01"}, {"userNo", "A0001"}}}};
    }
};

TEST_F(WareRoutesTest, AWareComesWithItsSetsNewestCommentsAndShopToAnyone) {
    auto [status, answer] = post("grouponNau/Shop_queryWaresInfo.action", {{"shopWaresId", 3001}});
    ASSERT_EQ(status, 200);
    Json ware = answer["shopWares"];
    ASSERT_EQ(ware["types"].size(), 2u);
    EXPECT_EQ(ware["types"][0]["details"].size(), 3u);
    EXPECT_EQ(ware["types"][1]["details"].size(), 1u);
    EXPECT_EQ(ware["waresCommets"][0]["waresCommetsId"], 5000);
    EXPECT_EQ(ware["validDateEnd"].get<std::string>().substr(10), "T18:30:00");
    EXPECT_EQ(answer["shopInfo"]["shopName"], "北門家常菜館");
    EXPECT_TRUE(post("grouponNau/Shop_queryWaresInfo.action", {{"shopWaresId", 3002}}).second["shopWares"]["waresCommets"].empty());
    EXPECT_TRUE(post("grouponNau/Shop_queryWaresInfo.action", {{"shopWaresId", 1}}).second["shopWares"].is_null());

    EXPECT_EQ(comments(1)["waresCommets"].size(), 10u);
    EXPECT_EQ(comments(3)["waresCommets"].size(), 5u);
    EXPECT_EQ(comments(3)["total"], 25);
    auto page = client->Get("/vlhb/resources/download/upload/mall/desc/ware3001/desc.html");
    ASSERT_TRUE(test::answered(page));
    EXPECT_EQ(page->status, 200);
}

TEST_F(WareRoutesTest, AnOrderIsTheTokensEmployeesPricedByTheServerWithItsOwnNumber) {
    EXPECT_EQ(post("grouponAu/Shop_insertNewOrder.action", order("2")).first, 550);
    auto [status, answer] = post("grouponAu/Shop_insertNewOrder.action", order("2"), token);
    ASSERT_EQ(status, 200) << answer.dump();
    Json made = answer["orderInfo"];
    EXPECT_EQ(made["userNo"], "A0002");
    EXPECT_EQ(made["singlePrice"], "88.00");
    EXPECT_EQ(made["totalPrice"], "176.00");
    EXPECT_EQ(made["quantity"], "2");
    EXPECT_EQ(made["state"], "1");
    EXPECT_EQ(made["sourceType"], "A");
    auto second = post("grouponAu/Shop_insertNewOrder.action", order("3", 3002), token).second["orderInfo"];
    EXPECT_EQ(second["totalPrice"], "76.50");
    EXPECT_NE(second["paymentNo"], made["paymentNo"]);
}

TEST_F(WareRoutesTest, AnOrderOfNoWholeQuantityOrOfAWareNotOnSaleIsRefused) {
    struct Case {
        Json quantity;
        long long ware;
    };
    for (const Case& c : {Case{"0", 3001}, Case{"-1", 3001}, Case{"1.5", 3001}, Case{"兩", 3001}, Case{"", 3001},
                          Case{"10000", 3001}, Case{"1", 3005}, Case{"1", 9999}}) {
        auto [status, answer] = post("grouponAu/Shop_insertNewOrder.action", order(c.quantity, c.ware), token);
        EXPECT_EQ(status, 551) << c.quantity << " of " << c.ware;
        EXPECT_FALSE(answer.contains("orderInfo"));
    }
}

// The phone is checked as a group order's is: digits, at most 20, never anything else.
TEST_F(WareRoutesTest, AnOrdersPhoneIsATextOfAtMostTwentyDigits) {
    struct Case {
        const char* why;
        Json phone;
        int status;
    };
    const Case cases[] = {
        {"digits", "13800000001", 200},
        {"20 digits", std::string(20, '9'), 200},
        {"21 digits", std::string(21, '9'), 551},
        {"words", "請撥打0000領獎", 551},
        {"4 MB", std::string(4 << 20, '1'), 551},
        {"a number", 13800000001LL, 551},
        {"an object", Json{{"n", "1"}}, 551},
    };
    for (const Case& c : cases) {
        Json body = order("1");
        body["orderInfo"]["mobilePhone"] = c.phone;
        auto [status, answer] = post("grouponAu/Shop_insertNewOrder.action", body, token);
        EXPECT_EQ(status, c.status) << c.why << ": " << answer.dump().substr(0, 200);
        if (c.status == 200) EXPECT_TRUE(answer["orderInfo"]["mobilePhone"] == c.phone) << c.why;
        else EXPECT_EQ(answer.value("errormessage", ""), "手機號碼有誤！") << c.why;
    }
    // Nor is any refused phone among what her orders list shows.
    Json listed = post("grouponAu/MyOrder_queryOrders.action", Json{{"page", 1}, {"pageSize", 100}, {"state", "1"}}, token).second;
    EXPECT_TRUE(listed.dump().find("請撥打") == std::string::npos);
    EXPECT_TRUE(listed.dump().find(std::string(21, '9')) == std::string::npos);
}

}  // namespace

namespace {

// A0001's coupons in the shipped mall, at ware 3001 (shop 101, ¥88): 9001 of shop 101
// (from ¥100, ¥10 off), 9002 of kind "A" (from ¥50, ¥5 off), 9004 of shop 104, 9005
// already used; 9030 is A0002's.
TEST_F(WareRoutesTest, AnOrderUsesUpOnlyAnOwnUnusedCouponItsAmountReachesAndTheTotalIsTheServers) {
    const std::string a0001 = sandbox->issueSession("A0001");
    auto withCoupon = [](long long pieces, long long coupon) {
        Json body = order(std::to_string(pieces));
        body["orderInfo"]["userCouponId"] = coupon;
        body["orderInfo"]["totalPrice"] = "0.01";
        return body;
    };
    struct Case {
        long long pieces;
        long long coupon;
        int status;
        const char* total;
    };
    const Case cases[] = {
        {1, 9001, 551, nullptr},   // ¥88 does not reach the ¥100 threshold
        {2, 9001, 200, "166.00"},  // ¥176 − ¥10
        {2, 9001, 551, nullptr},   // used up by the order before
        {1, 9002, 200, "83.00"},   // kind "A" holds in any shop
        {3, 9004, 551, nullptr},   // another shop's coupon
        {3, 9005, 551, nullptr},   // used before
        {3, 9030, 551, nullptr},   // another employee's
        {1, -1, 200, "88.00"},     // no coupon
    };
    for (const Case& c : cases) {
        auto [status, answer] = post("grouponAu/Shop_insertNewOrder.action", withCoupon(c.pieces, c.coupon), a0001);
        EXPECT_EQ(status, c.status) << c.pieces << " with " << c.coupon;
        if (c.total) EXPECT_EQ(answer["orderInfo"]["totalPrice"], c.total) << c.pieces << " with " << c.coupon;
    }
}

}  // namespace

namespace {

// A ware on sale from tomorrow (its first moment midnight) to five days on.
TEST(WareOrderBookTest, AWareIsNotSoldBeforeItsValidityBegins) {
    const Json seed{{"wares",
                     {{{"shopWaresId", 1}, {"shopInfoId", 101}, {"waresPrefPrice", 10}, {"validFromDays", 1},
                       {"validToDays", 5}}}}};
    auto clock = std::make_shared<CampusClock>();
    WareOrderBook book(std::make_shared<const MallBook>(seed, clock), nullptr, clock, std::make_shared<OrderCodes>());
    const WareOrderBook::Ask ask{"A0001", 1, 1, std::nullopt, std::nullopt, ""};
    const Answer early = book.placeFor(ask);
    EXPECT_EQ(early.status, 551);
    EXPECT_NE(early.body.find("該商品尚未開售！"), std::string::npos) << early.body;
    // A day on, it is past midnight of its first day.
    clock->advance(86400);
    EXPECT_EQ(book.placeFor(ask).status, 200);
}

}  // namespace

namespace {

// A ware's id is read once, as its column was checked: an id sent as a whole decimal is
// the ware of that number on either side of 1e15 (where a number's text turns to an
// exponent), and anything not whole and exact is no ware.
TEST(WareOrderBookTest, AWaresIdIsReadExactlyAsItWasChecked) {
    constexpr long long kJustUnder = 999999999999999, kAt = 1000000000000000;
    Json wares = Json::array();
    for (long long id : {kJustUnder, kAt})
        wares.push_back({{"shopWaresId", id}, {"shopInfoId", 101}, {"waresPrefPrice", 10}, {"validFromDays", -1},
                         {"validToDays", 5}});
    auto clock = std::make_shared<CampusClock>();
    WareOrderBook book(std::make_shared<const MallBook>(Json{{"wares", wares}}, clock), nullptr, clock,
                       std::make_shared<OrderCodes>());
    struct Case {
        const char* what;
        Json sourceId;
        int status;
        std::string ordered;  // the ware's number the order keeps
    } cases[] = {
        {"just under 1e15, as a decimal", Json(999999999999999.0), 200, std::to_string(kJustUnder)},
        {"1e15, as a decimal", Json(1e15), 200, std::to_string(kAt)},
        {"1e15, as its digits", Json(std::to_string(kAt)), 200, std::to_string(kAt)},
        {"1e15, as an integer", Json(kAt), 200, std::to_string(kAt)},
        {"1e15 and a half", Json(1000000000000000.5), 551, ""},
        {"1e15 in an exponent's text", Json("1e15"), 551, ""},
        {"past what a decimal holds exactly", Json(9.1e15), 551, ""},
        {"past the largest integer", Json(18446744073709551615ULL), 551, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Request r;
        r.method = "POST";
        r.userNo = "A0001";
        r.body = Json{{"orderInfo", {{"sourceId", c.sourceId}, {"quantity", "1"}}}}.dump();
        const Answer answer = book.place(r);
        EXPECT_EQ(answer.status, c.status) << answer.body;
        const Json placed = parseJson(answer.body).value_or(Json());
        if (c.status == 200) EXPECT_EQ(jsonText(placed.value("orderInfo", Json()), "sourceId"), c.ordered);
        else EXPECT_EQ(jsonText(placed, "errormessage"), "商品不存在！");
    }
}

}  // namespace
