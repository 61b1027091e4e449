#include <gtest/gtest.h>
#include <httplib.h>

#include "sandbox/Sandbox.h"
#include "tests/support/TempHome.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shop page's routes against the mall as shipped.
struct ShopRoutesTest : ::testing::Test {
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<httplib::Client> client;

    ShopRoutesTest() {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        EXPECT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
    }
    std::pair<int, Json> post(const std::string& path, const Json& body, const std::string& token = {}) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("token", token);
        auto res = client->Post(("/vlhb/" + path).c_str(), headers, body.dump(), "application/json");
        if (!test::answeredElseFail(res, "POST /vlhb/" + path)) return {0, nullptr};
        return {res->status, parseJson(res->body).value_or(Json())};
    }
    std::pair<int, Json> take(const std::string& token, long long offer, const Json& extra = Json::object()) {
        Json copy{{"shopCouponId", offer}, {"shopInfoId", 101}, {"singleAmountLimit", 1}};
        copy.update(extra);
        return post("grouponAu/coupon_saveUserCoupon.action", Json{{"userCoupon", copy}}, token);
    }
    long long given(long long shop, long long offer) {
        Json answer = post("grouponNau/queryShopCouponList.action", {{"keyword", shop}}).second;
        for (const Json& o : answer["shopCouponList"])
            if (jsonInt(o, "shopCouponId") == offer) return jsonInt(o, "haveSendAmount");
        return -1;
    }
};

TEST_F(ShopRoutesTest, AShopsDataAndWares) {
    auto [status, shop] = post("grouponNau/Shop_queryShopInfoById.action", {{"id", 101}});
    EXPECT_EQ(status, 200);
    EXPECT_EQ(jsonText(shop["shopInfo"], "shopName"), "北門家常菜館");
    EXPECT_EQ(shop["shopInfo"]["imgInfo"].size(), 2u);
    EXPECT_EQ(post("grouponNau/Shop_queryWaresByShopId.action", {{"shopInfoId", 101}}).second["shopWaresList"].size(), 3u);
    EXPECT_TRUE(post("grouponNau/Shop_queryWaresByShopId.action", {{"shopInfoId", 108}}).second["shopWaresList"].empty());
}

TEST_F(ShopRoutesTest, OffersAreOpenWithOrWithoutAToken) {
    const std::string token = sandbox->issueSession("A0001");
    for (const std::string& t : {std::string(), token}) {
        auto [status, answer] = post("grouponNau/queryShopCouponList.action", {{"keyword", 101}}, t);
        EXPECT_EQ(status, 200);
        EXPECT_EQ(answer["shopCouponList"].size(), 3u);
    }
}

// A copy goes to the token's employee, under the offer's own limit, while the offer is
// valid and while copies remain; what the body says of user and limit changes nothing.
TEST_F(ShopRoutesTest, TakingFollowsTheOffersRules) {
    const std::string a = sandbox->issueSession("A0001"), b = sandbox->issueSession("A0002");
    EXPECT_EQ(take("", 401).first, 550);

    // A0001 holds one of offer 401 (two a person): one more, then refused, whatever the
    // body claims.
    EXPECT_EQ(take(a, 0, {{"shopCouponId", 401.5}}).first, 551);  // a fraction names no offer
    auto [status, copy] = take(a, 401, {{"userNo", "A0002"}, {"creater", "A0002"}});
    EXPECT_EQ(status, 200);
    EXPECT_EQ(jsonText(copy["userCoupon"], "userNo"), "A0001");
    EXPECT_EQ(take(a, 401, {{"singleAmountLimit", 5}}).first, 551);
    EXPECT_EQ(take(b, 401).first, 200);
    EXPECT_EQ(take(b, 401).first, 200);
    EXPECT_EQ(take(b, 401).first, 551);

    // Offer 402 has its last copy: one employee gets it, the next finds none left, and the
    // count never passes the amount handed out.
    EXPECT_EQ(take(b, 402).first, 200);
    EXPECT_EQ(take(a, 402).first, 552);
    EXPECT_EQ(given(101, 402), 50);

    EXPECT_EQ(take(a, 403).first, 551);  // expired
    EXPECT_EQ(take(a, 999).first, 551);  // no such offer
}

}  // namespace
