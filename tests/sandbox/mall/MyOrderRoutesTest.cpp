#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <set>

#include "platform/core/Clock.h"
#include "platform/media/ImageEncoding.h"
#include "sandbox/Sandbox.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/LoopbackSandboxTest.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped orders: A0001 has orders in all eight states, twelve of them paid and
// unused (two pages); A0002 has one paid and one used ware order.
struct MyOrderRoutesTest : test::LoopbackSandboxTest {
    static constexpr const char* kList = "grouponAu/MyOrder_queryOrders.action";
    static constexpr const char* kComment = "grouponAu/MyOrder_insertWaresCommets.action";
    std::pair<int, Json> post(const std::string& path, const Json& body, const std::string& token) {
        return postJson(path, body, token);
    }
    Json orders(const std::string& state, int page, const std::string& token) {
        return post(kList, Json{{"page", page}, {"pageSize", 10}, {"state", state}}, token).second["orders"];
    }
    std::string till(const std::string& act, const std::string& code) {
        return sandbox->operate("till", {act, code}).value_or("(none)");
    }
    Json get(const std::string& pathAndQuery) {
        auto r = client->Get(("/vlhb/" + pathAndQuery).c_str());
        return test::answeredElseFail(r, "GET /vlhb/" + pathAndQuery) ? parseJson(r->body).value_or(Json()) : Json();
    }
    Json ware(long long id) {
        return post("grouponNau/Shop_queryWaresInfo.action", Json{{"shopWaresId", id}}, "").second["shopWares"];
    }
    Json goods(long long id) {
        const Json list = post("grouponNau/Group_queryGroupItemInfo.action", Json{{"groupGoodsId", id}}, "").second["groupGoods"];
        return list.is_array() && !list.empty() ? list[0] : Json();
    }
    // Places an order of a ware (with a coupon, or -1) and gives what the server made.
    Json orderWare(long long wareId, int pieces, long long coupon, const std::string& token) {
        return post("grouponAu/Shop_insertNewOrder.action",
                    Json{{"orderInfo",
                          {{"sourceId", std::to_string(wareId)}, {"quantity", std::to_string(pieces)}, {"userCouponId", coupon},
                           {"consigneeAddress", "王小明/13800000001/廣東省深圳市龍華區宿舍C棟"}}}},
                    token)
            .second["orderInfo"];
    }
    Json orderGoods(long long goodsId, int pieces, const std::string& token) {
        return post("grouponAu/Group_insertNewOrder.action",
                    Json{{"orderInfo", {{"sourceId", goodsId}, {"quantity", std::to_string(pieces)}, {"groupOrderAttr", Json::array()}}}},
                    token)
            .second["orderInfo"];
    }
    std::vector<long long> usableCoupons(long long shop, const std::string& token) {
        std::vector<long long> ids;
        Json answer = post("grouponAu/coupon_queryUserCouponList.action", Json{{"keyword", shop}}, token).second;
        for (const Json& c : answer["couponList"]) ids.push_back(jsonInt(c, "userCouponId"));
        return ids;
    }
    long long couponsInState(const std::string& state, const std::string& token) {
        return jsonInt(post("grouponAu/coupon_queryUserCouponListByState.action",
                            Json{{"keyword", state}, {"page", 1}, {"pageSize", 100}}, token)
                           .second,
                       "total");
    }
    Json orderNamed(const std::string& orderNo, const std::string& state, const std::string& token) {
        for (int page = 1; page <= 3; ++page)
            for (Json& order : orders(state, page, token))
                if (order["orderNo"] == orderNo) return order;
        return Json();
    }
    Json comment(const std::string& orderNo, Json grade, const std::string& text) {
        return Json{{"waresCommets",
                     {{"fiveStarGrade", grade}, {"orderNo", orderNo}, {"shopWaresId", 3001}, {"commentContent", text}}}};
    }
};

TEST_F(MyOrderRoutesTest, AnEmployeeSeesOnlyOwnOrdersOfTheStateNewestFirstTenAPageWithTheirItemAndShop) {
    Json first = orders("2", 1, a0001), second = orders("2", 2, a0001);
    ASSERT_EQ(first.size(), 10u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(first[0]["totalCount"], 12);
    std::string previous = "9999";
    for (const Json& list : {first, second})
        for (Json order : list) {
            EXPECT_EQ(order["userNo"], "A0001");
            EXPECT_EQ(order["state"], "2");
            EXPECT_LE(jsonText(order, "orderDate"), previous);
            previous = jsonText(order, "orderDate");
            const bool ware = order["sourceType"] == "A";
            Json item = order[ware ? "wares" : "groupGoods"];
            ASSERT_TRUE(item.is_object()) << order.dump();
            EXPECT_TRUE(item["shopInfo"].is_object());
            EXPECT_TRUE(item[ware ? "imgInfoWares" : "imgInfos"].is_array());
        }
    ASSERT_EQ(orders("2", 1, a0002).size(), 1u);
    EXPECT_EQ(jsonText(orders("2", 1, a0002)[0], "orderNo"), "A620001");
    // The used list holds the commented orders too, the refund list the refunded ones.
    EXPECT_EQ(orders("3", 1, a0001).size(), 3u);
    EXPECT_EQ(orders("5", 1, a0001).size(), 2u);
    for (const char* state : {"1", "7", "8"}) EXPECT_FALSE(orders(state, 1, a0001).empty()) << state;
    EXPECT_EQ(post(kList, Json{{"page", 1}, {"state", "2"}}, "").first, 550);
}

// A seeded refunded order tells the day of its refund, as one the till refunds does: after
// the order and not after now.
TEST_F(MyOrderRoutesTest, ASeededRefundedOrderNamesItsRefundDay) {
    const Json refunded = orderNamed("A560001", "5", a0001);
    ASSERT_EQ(jsonText(refunded, "state"), "6") << refunded.dump();
    const std::string day = jsonText(refunded, "payBackDate");
    EXPECT_FALSE(day.empty()) << refunded.dump();
    EXPECT_GT(day, jsonText(refunded, "orderDate"));
    EXPECT_LE(day, sandbox->clock().text());
}

// A0001's seeded unpaid orders were placed minutes before the sandbox started (A510001
// five, G510002 twelve) and stay there: each may be paid for half an hour from its own
// time, so G510002 lapses 18 minutes into the run and A510001 only at 25.
TEST_F(MyOrderRoutesTest, ASeededUnpaidOrderLapsesHalfAnHourAfterItsOwnTime) {
    auto stateOf = [&](const char* orderNo) { return jsonText(orderNamed(orderNo, "1", a0001), "state"); };
    const std::string placed = jsonText(orderNamed("G510002", "1", a0001), "orderDate");
    EXPECT_LT(placed, jsonText(orderNamed("A510001", "1", a0001), "orderDate"));
    EXPECT_LT(jsonText(orderNamed("A510001", "1", a0001), "orderDate"), sandbox->clock().text());
    // (The process clock runs on meanwhile: half a minute either side of the moment.)
    sandbox->operate("clock", {"advance", std::to_string(18 * 60 - 30)});
    EXPECT_EQ(stateOf("G510002"), "1");
    sandbox->operate("clock", {"advance", "60"});
    EXPECT_EQ(stateOf("G510002"), "8");
    EXPECT_EQ(stateOf("A510001"), "1");
    EXPECT_EQ(jsonText(orderNamed("G510002", "1", a0001), "orderDate"), placed) << "placed once, not moved";
    sandbox->operate("clock", {"advance", std::to_string(7 * 60)});
    EXPECT_EQ(stateOf("A510001"), "8");
}

TEST_F(MyOrderRoutesTest, TheTillPaysUsesAndRefundsOnlyFromTheRightState) {
    // The seeded orders' codes are given as the sandbox starts: the orders name them.
    const std::string unpaid = jsonText(orderNamed("A510001", "1", a0001), "paymentNo");
    const std::string paidGoods = jsonText(orderNamed("G520002", "2", a0001), "paymentNo");
    ASSERT_FALSE(unpaid.empty());
    ASSERT_FALSE(paidGoods.empty());
    struct Step {
        const char* act;
        std::string code;
        const char* said;
    };
    const Step steps[] = {
        {"use", unpaid, "in state 1 cannot use"},  {"pay", unpaid, "1 -> 2"},
        {"pay", unpaid, "in state 2 cannot pay"},  {"refund", unpaid, "2 -> 5"},
        {"use", unpaid, "in state 5 cannot use"},  {"refund", unpaid, "5 -> 6"},
        {"refund", unpaid, "in state 6 cannot"},   {"use", paidGoods, "2 -> 3"},
        {"refund", paidGoods, "in state 3 cannot"}, {"pay", "W5100001", "no order has"},
    };
    for (const Step& step : steps)
        EXPECT_NE(till(step.act, step.code).find(step.said), std::string::npos) << step.act << " " << step.code;
    const Json refunds = orders("5", 1, a0001);
    bool refunded = false;
    for (const Json& order : refunds)
        if (jsonText(order, "paymentNo") == unpaid && jsonText(order, "state") == "6") {
            refunded = true;
            EXPECT_FALSE(jsonText(order, "payBackDate").empty()) << "the refund's day, for its detail";
        }
    EXPECT_TRUE(refunded) << refunds.dump();
    EXPECT_FALSE(sandbox->operate("drawer", {}).has_value());
}

// A comment's text is at most 500 characters, Chinese ones too.
TEST_F(MyOrderRoutesTest, OneCommentPerUsedWareOrderOfTheEmployeeGradedAboveZeroUpToFive) {
    auto chinese = [](std::size_t n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i) text += "好";
        return text;
    };
    struct Case {
        const char* orderNo;
        Json grade;
        std::string text;
        int status;
    };
    const Case cases[] = {
        {"A530001", 0, "好吃", 551},        {"A530001", 5.5, "好吃", 551},  {"A530001", 4.5, " \u3000 ", 551},
        {"A630001", 4, "不是我的", 551},    {"A520001", 4, "還沒用", 551},  {"G530002", 4, "團購", 551},
        {"A530001", 4.5, chinese(501), 551}, {"A530001", "4.5", chinese(500), 200}, {"A530001", 4.5, "再評一次", 551},
    };
    for (const Case& c : cases) {
        const auto [status, answer] = post(kComment, comment(c.orderNo, c.grade, c.text), a0001);
        EXPECT_EQ(status, c.status) << c.orderNo << " " << c.text.substr(0, 30) << " " << answer.dump();
    }
    bool commented = false;
    for (Json& order : orders("3", 1, a0001)) commented = commented || (order["orderNo"] == "A530001" && order["state"] == "4");
    EXPECT_TRUE(commented);
    // A0002's used order stays for A0002 to comment.
    EXPECT_EQ(post(kComment, comment("A630001", 3, "不錯"), a0002).first, 200);
}

TEST_F(MyOrderRoutesTest, PaymentCodesAreTwelveRandomDigitsNeverTwiceAcrossWaresGoodsAndDraws) {
    std::set<std::string> codes;
    // The seeded orders' too.
    for (const char* state : {"1", "2", "3", "5", "7", "8"})
        for (int page = 1; page <= 2; ++page)
            for (const Json& order : orders(state, page, a0001)) codes.insert(jsonText(order, "paymentNo"));
    const std::size_t seeded = codes.size();
    EXPECT_EQ(seeded, 21u);
    for (int i = 0; i < 4; ++i) {
        codes.insert(jsonText(orderWare(3001, 1, -1, a0002), "paymentNo"));
        codes.insert(jsonText(orderGoods(501, 1, a0002), "paymentNo"));
        const std::string draw = jsonText(post("grouponAu/BonusGoods_insertOrder.action",
                                               Json{{"bonusOrder", {{"quantity", "1"}, {"bonusGoodsId", 902}}}}, a0002)
                                              .second["bonusOrder"],
                                          "paymentNo");
        codes.insert(draw);
        till("pay", draw);  // one unpaid order of a draw at a time
    }
    EXPECT_EQ(codes.size(), seeded + 12);
    for (const std::string& code : codes) {
        EXPECT_EQ(code.size(), 12u) << code;
        EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << code;
        // Every code is the till's.
        EXPECT_EQ(till("pay", code).find("no order has"), std::string::npos) << code;
    }
}

TEST_F(MyOrderRoutesTest, APublishedCommentLeadsTheWaresCommentsWithItsWriterGradeAndPhotos) {
    const std::string upload = "/vlhb/hvAffix/uploadImgs.action";
    const std::string meal = test::samplePicture();
    httplib::MultipartFormDataItems parts{{"files", meal, "meal.jpg", "image/jpeg"}};
    httplib::Headers headers{{"token", a0001}};
    auto uploaded = client->Post(upload.c_str(), headers, parts);
    ASSERT_TRUE(test::answered(uploaded));
    const std::string group = jsonText(parseJson(uploaded->body).value_or(Json()), "affixGroupNo");
    ASSERT_FALSE(group.empty()) << uploaded->body;
    Json body = comment("A530001", 4.5, "菜很新鮮，分量足。");
    body["waresCommets"]["imgGroupNo"] = group;
    body["waresCommets"]["shopWaresId"] = 3002;  // the order's ware is the server's to know
    ASSERT_EQ(post(kComment, body, a0001).first, 200);

    Json listed = get("grouponNau/Shop_queryAllCommets.action?shopWaresId=3001&page=1&pageSize=10");
    EXPECT_EQ(jsonInt(listed, "total"), 26);
    ASSERT_TRUE(listed["waresCommets"].is_array() && !listed["waresCommets"].empty()) << listed.dump();
    Json newest = listed["waresCommets"][0];
    EXPECT_EQ(jsonText(newest, "commentContent"), "菜很新鮮，分量足。");
    EXPECT_EQ(jsonText(newest, "userNo"), "A0001");
    EXPECT_EQ(jsonDouble(newest, "fiveStarGrade"), 4.5);
    EXPECT_EQ(jsonText(newest, "orderNo"), "A530001");
    ASSERT_EQ(newest["imgInfoCommets"].size(), 1u) << newest.dump();
    auto picture = client->Get(("/vlhb/resources/download/" + jsonText(newest["imgInfoCommets"][0], "imgUrl")).c_str());
    ASSERT_TRUE(test::answered(picture));
    EXPECT_EQ(picture->body, meal);
    // The ware's page leads with it; the other ware has none of it; the order keeps it.
    Json page = ware(3001);
    ASSERT_TRUE(page["waresCommets"].is_array() && !page["waresCommets"].empty()) << page.dump();
    EXPECT_EQ(jsonText(page["waresCommets"][0], "commentContent"), "菜很新鮮，分量足。");
    EXPECT_EQ(jsonInt(get("grouponNau/Shop_queryAllCommets.action?shopWaresId=3002&page=1&pageSize=10"), "total"), 0);
    Json commented = orderNamed("A530001", "3", a0001);
    EXPECT_EQ(jsonText(commented["waresCommets"], "commentContent"), "菜很新鮮，分量足。") << commented.dump();
}

// A published review's photos are its own: A0001 reviews A530001 with a photo, then
// deletes it and uploads 40 more into its group in vain, and the ware's comment shows the
// photo still. A0002, reviewing A630001, empties her group before publishing: the review
// keeps no group, and the group is hers to fill again.
TEST_F(MyOrderRoutesTest, APublishedReviewsPhotosStayAsPublishedAndAnEmptiedGroupStaysHers) {
    const auto upload = [this](const std::string& token, const std::string& group) {
        httplib::MultipartFormDataItems parts{{"files", test::samplePicture(), "meal.jpg", "image/jpeg"}};
        if (!group.empty()) parts.push_back({"affixGroupNo", group, "", ""});
        auto answer = client->Post("/vlhb/hvAffix/uploadImgs.action", httplib::Headers{{"token", token}}, parts);
        return test::answered(answer) ? std::pair{answer->status, answer->body} : std::pair{0, std::string()};
    };
    const std::string group = jsonText(parseJson(upload(a0001, "").second).value_or(Json()), "affixGroupNo");
    ASSERT_FALSE(group.empty());
    Json body = comment("A530001", 5, "好吃");
    body["waresCommets"]["imgGroupNo"] = group;
    ASSERT_EQ(post(kComment, body, a0001).first, 200);
    EXPECT_EQ(test::removePictures(*sandbox, a0001, group), 0);
    int taken = 0;
    for (int i = 0; i < 40; ++i) taken += upload(a0001, group).first == 200;
    EXPECT_EQ(taken, 0);
    const Json shown = orderNamed("A530001", "3", a0001)["waresCommets"]["imgInfoCommets"];
    ASSERT_EQ(shown.size(), 1u) << shown.dump();
    auto picture = client->Get(("/vlhb/resources/download/" + jsonText(shown[0], "imgUrl")).c_str());
    ASSERT_TRUE(test::answered(picture));
    EXPECT_EQ(picture->status, 200);

    const std::string emptied = jsonText(parseJson(upload(a0002, "").second).value_or(Json()), "affixGroupNo");
    ASSERT_EQ(test::removePictures(*sandbox, a0002, emptied), 1);
    body = comment("A630001", 4, "不錯");
    body["waresCommets"]["imgGroupNo"] = emptied;
    ASSERT_EQ(post(kComment, body, a0002).first, 200);
    const Json review = orderNamed("A630001", "3", a0002)["waresCommets"];
    EXPECT_EQ(jsonText(review, "imgGroupNo"), "") << review.dump();
    EXPECT_TRUE(review["imgInfoCommets"].empty());
    const auto filled = upload(a0002, emptied);
    EXPECT_EQ(filled.first, 200) << filled.second;
    EXPECT_EQ(jsonText(parseJson(filled.second).value_or(Json()), "affixGroupNo"), emptied);
}

// A comment moves its ware's grade and its shop's count wherever they are shown: A0001
// gives the set meal (25 comments at 4.5) one star, A0002 the lunch set (none yet, 4)
// two; both are wares of shop 101 (126 comments); the hotpot shop keeps its 88.
TEST_F(MyOrderRoutesTest, PublishedCommentsMoveTheWaresGradeAndTheShopsCount) {
    ASSERT_EQ(post(kComment, comment("A530001", 1, "上菜太慢了。"), a0001).first, 200);
    ASSERT_EQ(post(kComment, comment("A630001", 2, "一般般。"), a0002).first, 200);
    EXPECT_EQ(jsonDouble(ware(3001), "fiveStarGrade"), 4.4);
    EXPECT_EQ(jsonDouble(ware(3002), "fiveStarGrade"), 2.0);

    auto shopIn = [](const Json& list, long long id) {
        for (const Json& shop : list)
            if (jsonInt(shop, "shopInfoId") == id) return shop;
        return Json();
    };
    auto olderShops = [&] {
        auto res = client->Post("/vlhb/nau/groupon_queryShopByCategoryNo.action",
                                Json{{"categoryNo", ""}, {"page", 1}, {"pageSize", 20}}.dump(), "application/json");
        return test::answeredElseFail(res, "the older shop list") ? parseJson(res->body).value_or(Json())["shops"] : Json();
    };
    Json shopList = get("grouponNau/Shop_queryShopsWithConditions.action?category=all&keyword=all&message=all&pageSize=20");
    const struct {
        const char* where;
        long long shop;
        Json record;
        long long count;
    } places[] = {
        {"shop page", 101, get("grouponNau/Shop_queryShopInfoById.action?id=101")["shopInfo"], 128},
        {"shop list", 101, shopIn(shopList["shopInfoList"], 101), 128},
        {"ware page", 101, post("grouponNau/Shop_queryWaresInfo.action", Json{{"shopWaresId", 3002}}, "").second["shopInfo"], 128},
        {"older shop list", 101, shopIn(olderShops(), 101), 128},
        {"other shop", 102, get("grouponNau/Shop_queryShopInfoById.action?id=102")["shopInfo"], 88},
    };
    for (const auto& place : places) {
        EXPECT_EQ(jsonInt(place.record, "countCommets"), place.count) << place.where << " " << place.record.dump();
        EXPECT_EQ(jsonDouble(place.record, "fiveStarGrade"), place.shop == 101 ? 4.5 : 4.0) << place.where;
    }
    // The older ware page carries the same grade.
    auto older = client->Post("/vlhb/nau/groupon_queryWaresById.action", Json{{"id", 3001}}.dump(), "application/json");
    ASSERT_TRUE(test::answered(older));
    EXPECT_EQ(jsonDouble(parseJson(older->body).value_or(Json())["wares"], "fiveStarGrade"), 4.4) << older->body;
}

TEST_F(MyOrderRoutesTest, PaidOrdersCountAsSalesAndARefundTakesThemBack) {
    const long long wareSold = jsonInt(ware(3001), "saleNum");
    const Json before = goods(501);
    const Json wareOrder = orderWare(3001, 2, -1, a0002);
    const Json goodsOrder = orderGoods(501, 3, a0002);
    // Placed is not sold.
    EXPECT_EQ(jsonInt(ware(3001), "saleNum"), wareSold);
    EXPECT_EQ(jsonInt(goods(501), "payNum"), jsonInt(before, "payNum"));
    till("pay", jsonText(wareOrder, "paymentNo"));
    till("pay", jsonText(goodsOrder, "paymentNo"));
    EXPECT_EQ(jsonInt(ware(3001), "saleNum"), wareSold + 2);
    EXPECT_EQ(jsonInt(goods(501), "payNum"), jsonInt(before, "payNum") + 1);
    EXPECT_EQ(jsonInt(goods(501), "saleNum"), jsonInt(before, "saleNum") + 3);
    // The lists show the same figures as the page.
    Json tab = get("grouponNau/Group_queryAllGroupItem.action?page=1&pageSize=10");
    for (const Json& row : tab["groupGoods"])
        if (jsonInt(row, "groupGoodsId") == 501) EXPECT_EQ(jsonInt(row, "payNum"), jsonInt(before, "payNum") + 1);
    till("refund", jsonText(wareOrder, "paymentNo"));
    till("refund", jsonText(goodsOrder, "paymentNo"));
    EXPECT_EQ(jsonInt(ware(3001), "saleNum"), wareSold);
    EXPECT_EQ(jsonInt(goods(501), "saleNum"), jsonInt(before, "saleNum"));
}

// The popular goods follow what is paid: three buyers more put the rice cooker (28
// buyers) level with the lunch box (31) and, with more pieces sold, ahead of it.
TEST_F(MyOrderRoutesTest, PaidGroupOrdersMoveGoodsUpThePopularTab) {
    auto leader = [&] {
        Json tab = get("grouponNau/Group_queryAllGroupItemOrderByQuantity.action?page=1&pageSize=10");
        return tab["groupGoods"].empty() ? std::string() : jsonText(tab["groupGoods"][0], "goodsName");
    };
    const std::string buyers[] = {a0001, a0002, a0001};
    for (const std::string& buyer : buyers) {
        EXPECT_EQ(leader(), "保溫飯盒 熱賣款") << jsonInt(goods(534), "payNum") << " buyers";
        const Json order = orderGoods(534, 1, buyer);
        ASSERT_FALSE(jsonText(order, "paymentNo").empty()) << order.dump();
        till("pay", jsonText(order, "paymentNo"));
    }
    EXPECT_EQ(jsonInt(goods(534), "payNum"), 31);
    EXPECT_EQ(leader(), "電飯煲 熱賣款");
}

// A0001's coupon 9002 (kind "A", from ¥50, ¥5 off) at ware 3001 (¥88). The pay deadline
// is stamped in whole seconds: the clock stands still at a whole second of the run's day,
// so a second before the half hour is within it however long the calls take.
TEST_F(MyOrderRoutesTest, ACouponIsHeldByAnUnpaidOrderUsedOnPaymentAndFreedByARefundOrALapse) {
    test::StillClockScope pinned;
    const long long unused = couponsInState("A", a0001), used = couponsInState("B", a0001);
    auto usable = [&] {
        const auto ids = usableCoupons(101, a0001);
        return std::find(ids.begin(), ids.end(), 9002) != ids.end();
    };
    ASSERT_TRUE(usable());
    const Json first = orderWare(3001, 1, 9002, a0001);
    ASSERT_EQ(jsonText(first, "totalPrice"), "83.00") << first.dump();
    EXPECT_FALSE(usable()) << "held by the unpaid order";
    // Still unused, and the gift cards say what holds it.
    Json cards = post("grouponAu/coupon_queryUserCouponListByState.action",
                      Json{{"keyword", "A"}, {"page", 1}, {"pageSize", 100}}, a0001).second;
    for (const Json& card : cards["couponList"])
        EXPECT_EQ(jsonText(card, "isHeld"), jsonInt(card, "userCouponId") == 9002 ? "Y" : "") << card.dump();
    EXPECT_TRUE(orderWare(3001, 1, 9002, a0001).is_null()) << "one order at a time";
    till("pay", jsonText(first, "paymentNo"));
    EXPECT_EQ(couponsInState("B", a0001), used + 1);
    till("refund", jsonText(first, "paymentNo"));
    EXPECT_TRUE(usable());
    EXPECT_EQ(couponsInState("B", a0001), used);
    EXPECT_EQ(couponsInState("A", a0001), unused);

    // An order left unpaid lapses after half an hour and lets its coupon go.
    const Json second = orderWare(3001, 1, 9002, a0001);
    ASSERT_EQ(jsonText(second, "totalPrice"), "83.00");
    sandbox->operate("clock", {"advance", "1799"});
    EXPECT_FALSE(usable());
    sandbox->operate("clock", {"advance", "2"});
    EXPECT_TRUE(usable());
    EXPECT_EQ(jsonText(orderNamed(jsonText(second, "orderNo"), "8", a0001), "state"), "8");
    // Where it waited for payment, it stays and says it lapsed.
    EXPECT_EQ(jsonText(orderNamed(jsonText(second, "orderNo"), "1", a0001), "state"), "8");
    EXPECT_NE(till("pay", jsonText(second, "paymentNo")).find("in state 8 cannot pay"), std::string::npos);
}

// Orders left unpaid lapse by the campus clock and stop counting against her; the lists
// show her latest twenty lapsed ones as lapsed, and the older go, however many she lets lapse.
TEST_F(MyOrderRoutesTest, LapsedOrdersStopCountingAndOnlyTheLatestTwentyStay) {
    test::StillClockScope pinned;
    auto listed = [&](const std::string& state) {
        std::vector<std::string> names;
        for (int page = 1; page <= 20; ++page) {
            const Json rows = orders(state, page, a0001);
            if (!rows.is_array() || rows.empty()) break;
            for (const Json& order : rows) names.push_back(jsonText(order, "orderNo"));
        }
        return names;
    };
    // (Her seeded orders among them: those unpaid lapse too.)
    const std::size_t seeded = listed("1").size();
    std::vector<std::string> placed;
    for (int round = 0; round < 3; ++round) {
        std::size_t made = 0;
        for (int i = 0; i < 25; ++i) {
            const Json order = orderWare(3001, 1, -1, a0001);
            if (order.is_null()) break;
            placed.push_back(jsonText(order, "orderNo"));
            ++made;
        }
        ASSERT_GT(made, 0u) << "round " << round;
        EXPECT_EQ(sandbox->ledger().count("A0001", "unpaid ware orders"), 20u) << "round " << round;
        sandbox->operate("clock", {"advance", "1801"});
        EXPECT_EQ(sandbox->ledger().count("A0001", "unpaid ware orders"), 0u) << "round " << round;
    }
    ASSERT_GE(placed.size(), 40u);
    const std::vector<std::string> lapsed = listed("8");
    EXPECT_LE(lapsed.size(), seeded + 20);
    const std::set<std::string> kept(lapsed.begin(), lapsed.end());
    for (std::size_t i = 0; i < placed.size(); ++i)
        EXPECT_EQ(kept.count(placed[i]), i + 20 >= placed.size() ? 1u : 0u) << placed[i] << ", order " << i;
    // The unpaid list shows the same as lapsed, and nothing waits for payment.
    EXPECT_EQ(listed("1"), lapsed);
}

TEST_F(MyOrderRoutesTest, AnOrderKeepsItsDeliveryAddress) {
    const Json made = orderWare(3001, 1, -1, a0001);
    EXPECT_EQ(jsonText(made, "consigneeAddress"), "王小明/13800000001/廣東省深圳市龍華區宿舍C棟");
    EXPECT_EQ(jsonText(orderNamed(jsonText(made, "orderNo"), "1", a0001), "consigneeAddress"),
              "王小明/13800000001/廣東省深圳市龍華區宿舍C棟");
}

// A comment shows the pictures of its photo group that decode, four at most: A0001's
// group 1002 holds a picture, a text and a page of HTML; A0002 uploads five pictures.
TEST_F(MyOrderRoutesTest, ACommentShowsOnlyItsGroupsPicturesAndAtMostFour) {
    httplib::MultipartFormDataItems five;
    for (int i = 0; i < 5; ++i) five.push_back({"files", test::samplePicture(), "meal.jpg", "image/jpeg"});
    auto uploaded = client->Post("/vlhb/hvAffix/uploadImgs.action", httplib::Headers{{"token", a0002}}, five);
    ASSERT_TRUE(test::answered(uploaded));
    const std::string fiveGroup = jsonText(parseJson(uploaded->body).value_or(Json()), "affixGroupNo");
    ASSERT_FALSE(fiveGroup.empty()) << uploaded->body;
    struct Case {
        const char* what;
        std::string token, orderNo, group;
        std::size_t pictures;
    };
    const Case cases[] = {{"a picture, a text and a page", a0001, "A530001", "1002", 1},
                          {"five pictures", a0002, "A630001", fiveGroup, 4}};
    for (const Case& c : cases) {
        Json body = comment(c.orderNo, 5, "好吃");
        body["waresCommets"]["imgGroupNo"] = c.group;
        ASSERT_EQ(post(kComment, body, c.token).first, 200) << c.what;
        Json commented = orderNamed(c.orderNo, "3", c.token);
        Json pictures = commented["waresCommets"]["imgInfoCommets"];
        EXPECT_EQ(pictures.size(), c.pictures) << c.what << " " << pictures.dump();
        for (const Json& p : pictures) {
            auto file = client->Get(("/vlhb/resources/download/" + jsonText(p, "imgUrl")).c_str());
            ASSERT_TRUE(test::answered(file));
            EXPECT_TRUE(decodePicture(file->body)) << c.what << " " << jsonText(p, "imgUrl");
        }
    }
}

}  // namespace

// Wares and group goods are bounded apart, so the refusal says which of the two is full:
// the 待付款 list shows both together, and a person counts the kind the words name.
TEST_F(MyOrderRoutesTest, TheUnpaidOrdersRefusalNamesTheGoodsWhoseOrdersAreFull) {
    const auto place = [&](bool ware) {
        return ware ? post("grouponAu/Shop_insertNewOrder.action",
                           Json{{"orderInfo", {{"sourceId", "3001"}, {"quantity", "1"}, {"userCouponId", -1},
                                               {"consigneeAddress", "王小明/13800000001/廣東省深圳市龍華區宿舍C棟"}}}},
                           a0001)
                    : post("grouponAu/Group_insertNewOrder.action",
                           Json{{"orderInfo", {{"sourceId", 534}, {"quantity", "1"}, {"groupOrderAttr", Json::array()}}}},
                           a0001);
    };
    const struct {
        bool ware;
        const char* kind;
        const char* refusal;
    } cases[] = {{true, "unpaid ware orders", "待付款的商家商品訂單已達20筆，請先付款或待其失效後再下單！"},
                 {false, "unpaid group orders", "待付款的團購商品訂單已達20筆，請先付款或待其失效後再下單！"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        while (sandbox->ledger().count("A0001", c.kind) < 20) ASSERT_EQ(place(c.ware).first, 200);
        const auto [status, answer] = place(c.ware);
        EXPECT_EQ(status, 551);
        EXPECT_EQ(jsonText(answer, "errormessage"), c.refusal);
    }
}
