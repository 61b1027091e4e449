/*
 * Drives the mall's group goods and group orders over HTTP, the way a client would, against a
 * sandbox started on loopback. GoogleTest builds a new fixture for each test, so a test has its
 * own server, client and session, and orders do not carry over between tests. The static builders
 * make an order body, post() sends it with or without a session token, and the tests compare the
 * status and the parsed JSON. An order goes through as 200, a missing or unknown session gives 550
 * and a broken rule 551.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>

#include "sandbox/Sandbox.h"
#include "tests/support/TempHome.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped mall's group goods: 500 has 顏色 and 容量, 501 none, 543 ends within
// the hour, 544 has passed its deadline.
struct GroupOrderRoutesTest : ::testing::Test {
    // Declared first so that it is there before the constructor starts the sandbox and is
    // destroyed last: members go in reverse order, the client before the sandbox and the sandbox
    // before this.
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<httplib::Client> client;
    std::string token;

    GroupOrderRoutesTest() {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and
        // GoogleTest does not allow that in a constructor. After a failed start the lines below
        // still run.
        EXPECT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
        // A megabyte's order is built and checked under the sanitizers: on a loaded machine
        // that takes longer than the library's five seconds of silence.
        client->set_read_timeout(std::chrono::minutes(10));
        client->set_write_timeout(std::chrono::minutes(10));
        // Orders sent with this token belong to A0002, which the pricing test reads back as
        // userNo.
        token = sandbox->issueSession("A0002");
    }
    // Sends a JSON body below /vlhb/. An empty withToken leaves the header out altogether, which
    // is a different case from sending an unknown one. When no answer came, the returned Result
    // holds no response, so it has to be tested before it is dereferenced.
    httplib::Result post(const std::string& path, const Json& body, const std::string& withToken) {
        httplib::Headers headers;
        if (!withToken.empty()) headers.emplace("token", withToken);
        auto r = client->Post(("/vlhb/" + path).c_str(), headers, body.dump(), "application/json");
        test::answeredElseFail(r, "POST /vlhb/" + path);
        return r;
    }
    // A well-formed order whose prices are decoys: the server has to work out its own. The
    // quantity travels as text, and is a Json here so that a case can put any value in its place.
    static Json order(long long goods, Json choices, Json quantity = "2") {
        return Json{{"orderInfo",
                     {{"sourceId", std::to_string(goods)}, {"waresName", "x"}, {"singlePrice", "0.01"},
                      {"quantity", quantity}, {"totalPrice", "0.02"}, {"groupOrderAttr", choices}}}};
    }
    // The key is missing altogether, which the server must handle apart from the empty array that
    // order() would send.
    static Json withoutAttributeList(long long goods) {
        Json body = order(goods, Json::array(), "1");
        body["orderInfo"].erase("groupOrderAttr");
        return body;
    }
    // Goods 501 take no attributes and the rest of the body is valid, so the phone value alone
    // decides between 200 and 551.
    static Json withPhone(Json phone) {
        Json body = order(501, Json::array(), "1");
        body["orderInfo"]["mobilePhone"] = std::move(phone);
        return body;
    }
    // The type name is sent as "?" on purpose. Orders carrying it are accepted, so a choice is
    // matched without it, and the goods' own name is what gets stored.
    static Json choice(long long attribute, const std::string& value, long long goods = 500) {
        return Json{{"groupAttributeId", attribute}, {"groupGoodsId", goods}, {"attTypeName", "?"}, {"attributeValue", value}};
    }
};

TEST_F(GroupOrderRoutesTest, TheItemAndItsAttributesAnswerWithoutALogin) {
    auto item = post("grouponNau/Group_queryGroupItemInfo.action", Json{{"groupGoodsId", 500}}, "");
    ASSERT_TRUE(test::answered(item));
    // A body that does not parse becomes a null Json, whose size is 0, so the size check fails
    // cleanly before goods[0] is read.
    Json goods = parseJson(item->body).value_or(Json())["groupGoods"];
    ASSERT_EQ(goods.size(), 1u);
    EXPECT_EQ(goods[0]["goodsName"], "保溫杯 第1款");
    EXPECT_EQ(goods[0]["descFileUrl"], "upload/mall/desc/cup/desc.html");
    auto attributes = post("grouponNau/Group_queryAttributeInfo.action", Json{{"groupGoodsId", 500}}, "");
    Json list = parseJson(test::bodyOf(attributes)).value_or(Json())["groupGoods"][0]["groupAttribute"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]["attTypeName"], "容量");
    EXPECT_TRUE(parseJson(test::bodyOf(post("grouponNau/Group_queryGroupItemInfo.action", Json{{"groupGoodsId", 1}}, "")))
                    .value_or(Json())["groupGoods"]
                    .empty());
    // The path is the descFileUrl checked above, put behind resources/download/. Neither this
    // request nor the one for the style sheet carries a token.
    auto page = client->Get("/vlhb/resources/download/upload/mall/desc/cup/desc.html");
    ASSERT_TRUE(test::answered(page));
    EXPECT_EQ(page->status, 200);
    auto style = client->Get("/vlhb/resources/shopDesc.css");
    ASSERT_TRUE(test::answered(style));
    EXPECT_NE(style->body.find("img"), std::string::npos);
}

TEST_F(GroupOrderRoutesTest, AnOrderIsPricedByTheServerAndStartsInStateOneWithItsOwnNumber) {
    auto first = post("grouponAu/Group_insertNewOrder.action", order(500, Json::array({choice(9001, "紅"), choice(9002, "500ml")})), token);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200) << first->body;
    Json made = parseJson(first->body).value_or(Json())["orderInfo"];
    EXPECT_EQ(made["totalPrice"], "40.00");  // 2 x the deposit of 20, not the body's 0.02
    EXPECT_EQ(made["singlePrice"], "20.00");
    EXPECT_EQ(made["state"], "1");
    EXPECT_EQ(made["userNo"], "A0002");
    EXPECT_EQ(made["groupOrderAttr"].size(), 2u);
    // One piece of goods 501 costs 10.00. This second order also shows that payment numbers differ
    // from order to order.
    auto second = post("grouponAu/Group_insertNewOrder.action", order(501, Json::array(), "1"), token);
    ASSERT_EQ(second->status, 200) << second->body;
    Json other = parseJson(second->body).value_or(Json())["orderInfo"];
    EXPECT_EQ(other["totalPrice"], "10.00");
    EXPECT_NE(other["paymentNo"], made["paymentNo"]);
    // Goods close to their deadline can still be ordered: three pieces at 9.90 make 29.70, given
    // as text with two decimals.
    auto soon = post("grouponAu/Group_insertNewOrder.action", order(543, Json::array({choice(9431, "熊貓", 543)}), "3"), token);
    ASSERT_EQ(soon->status, 200) << soon->body;
    EXPECT_EQ(parseJson(soon->body).value_or(Json())["orderInfo"]["totalPrice"], "29.70");
}

TEST_F(GroupOrderRoutesTest, OrdersOutsideTheRulesAreRefused) {
    struct Case {
        const char* why;
        Json body;
        // Inside the table below, token still means the fixture's session, not this member.
        std::string token;
        int status;
    };
    // A complete and valid choice for goods 500, so that in the cases using it the login or the
    // quantity is the only thing wrong.
    const Json both = Json::array({choice(9001, "紅"), choice(9002, "500ml")});
    // The phone cases include two that succeed, to fix the limit from both sides: 20 digits pass
    // and 21 are refused. A value made of digits is still refused when it comes as a JSON number
    // instead of text.
    const Case cases[] = {
        {"no login", order(500, both), "", 550},
        {"a session that is not one", order(500, both), "0123", 550},
        {"past the deadline", order(544, Json::array({choice(9441, "灰", 544)})), token, 551},
        {"unknown goods", order(1, Json::array()), token, 551},
        {"quantity 0", order(500, both, "0"), token, 551},
        {"quantity not a number", order(500, both, "兩"), token, 551},
        {"quantity not whole", order(500, both, "1.5"), token, 551},
        {"an attribute without a value", order(500, Json::array({choice(9001, "紅")})), token, 551},
        {"two values of one attribute", order(500, Json::array({choice(9001, "紅"), choice(9001, "藍"), choice(9002, "500ml")})), token, 551},
        {"a value not offered", order(500, Json::array({choice(9001, "綠"), choice(9002, "500ml")})), token, 551},
        {"another goods' attribute", order(500, Json::array({choice(9001, "紅"), choice(9431, "熊貓", 543)})), token, 551},
        {"attributes for goods without any", order(501, Json::array({choice(9001, "紅")})), token, 551},
        {"no order", Json{{"x", 1}}, token, 551},
        {"no attribute list for goods with attributes", withoutAttributeList(500), token, 551},
        {"a mobile number as a number", withPhone(13800000001LL), token, 551},
        {"a mobile number as a list", withPhone(Json::array({"13800000001"})), token, 551},
        {"a mobile number as an object", withPhone(Json{{"n", "1"}}), token, 551},
        {"a mobile number with letters", withPhone("1380000abcd"), token, 551},
        {"a mobile number as true", withPhone(true), token, 551},
        {"a mobile number of digits", withPhone("13800000001"), token, 200},
        {"a mobile number of 20 digits", withPhone(std::string(20, '9')), token, 200},
        {"a mobile number of 21 digits", withPhone(std::string(21, '9')), token, 551},
        {"a mobile number in words", withPhone("請撥打0000領獎"), token, 551},
    };
    for (const Case& c : cases) {
        auto answer = post("grouponAu/Group_insertNewOrder.action", c.body, c.token);
        // No answer at all ends the test, while a wrong status is only recorded, so the remaining
        // cases still run against the same server.
        ASSERT_TRUE(test::answered(answer)) << c.why;
        EXPECT_EQ(answer->status, c.status) << c.why << ": " << answer->body;
    }
}

// Each attribute kept is the goods' own (its id, type name and offered value), whatever
// else the entry carried: the order as placed and as the order list reads it back.
TEST_F(GroupOrderRoutesTest, AnAttributeIsKeptAsTheGoodsHoldItWithNothingOfTheBodysOwn) {
    Json red = choice(9001, "紅");
    red["attTypeName"] = "請撥打0000領獎";
    // A megabyte (1 << 20 bytes) under a key the server does not know: were the entry copied
    // whole, both the order and the list would swell by that much.
    red["sweepUnknownKey"] = std::string(1 << 20, 'x');
    // An order number of the body's own. The expected entries carry the number the server gave
    // instead.
    red["orderNo"] = "G999999";
    Json big = choice(9002, "500ml");
    // An object where a plain value would be expected. Its run of y's is what the search for
    // "yyyy" in the list looks for.
    big["groupAttributeValueId"] = Json{{"nested", std::string(4096, 'y')}};
    auto answer = post("grouponAu/Group_insertNewOrder.action", order(500, Json::array({red, big}), "1"), token);
    ASSERT_TRUE(test::answered(answer));
    ASSERT_EQ(answer->status, 200) << answer->body.substr(0, 300);
    const Json made = parseJson(answer->body).value_or(Json())["orderInfo"];
    const std::string orderNo = jsonText(made, "orderNo");
    // Comparing whole arrays also catches a surplus key, which checks field by field would miss.
    // The entries must come back in the order they were sent.
    const Json expected = Json::array(
        {{{"groupAttributeId", 9001}, {"groupGoodsId", 500}, {"attTypeName", "顏色"}, {"attributeValue", "紅"}, {"orderNo", orderNo}},
         {{"groupAttributeId", 9002}, {"groupGoodsId", 500}, {"attTypeName", "容量"}, {"attributeValue", "500ml"}, {"orderNo", orderNo}}});
    // Compared inside EXPECT_TRUE, with the dump cut to 400 bytes, because EXPECT_EQ would print
    // both values in full, possibly a megabyte of them.
    EXPECT_TRUE(made["groupOrderAttr"] == expected) << made["groupOrderAttr"].dump().substr(0, 400);
    // State "1" is where a new order starts, so the order just placed is in this list.
    auto list = post("grouponAu/MyOrder_queryOrders.action", Json{{"page", 1}, {"pageSize", 10}, {"state", "1"}}, token);
    ASSERT_TRUE(test::answered(list));
    const std::string listed = list->body;
    EXPECT_TRUE(listed.find("sweepUnknownKey") == std::string::npos);
    EXPECT_TRUE(listed.find("請撥打") == std::string::npos);
    EXPECT_TRUE(listed.find("yyyy") == std::string::npos);
    // 64 KiB is a sixteenth of the megabyte sent, so the filler would show here even if it had
    // been kept under another key.
    EXPECT_LT(listed.size(), 64u << 10);
}

// A body that leaves the list out is answered, never the end of the server.
TEST_F(GroupOrderRoutesTest, AnOrderWithoutTheAttributeListIsTakenForGoodsWithoutAttributes) {
    // The same body for goods 500, which have attributes, is refused with 551 in the table above.
    auto answer = post("grouponAu/Group_insertNewOrder.action", withoutAttributeList(501), token);
    ASSERT_TRUE(test::answered(answer));
    ASSERT_EQ(answer->status, 200) << answer->body;
    Json made = parseJson(answer->body).value_or(Json())["orderInfo"];
    EXPECT_EQ(made["totalPrice"], "10.00");
    // The left-out list comes back as an empty array, not as null, so a reader of the order can go
    // through it without a special case.
    EXPECT_EQ(made["groupOrderAttr"], Json::array());
}

}  // namespace
