#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>

#include "platform/core/Clock.h"
#include "sandbox/Sandbox.h"
#include "tests/support/TempHome.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The sandbox with the mall as shipped, asked without a login, on a clock the test moves
// (from 08:00 at the campus).
struct MallRoutesTest : ::testing::Test {
    ManualClockScope clock;
    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<httplib::Client> client;

    MallRoutesTest() {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        EXPECT_TRUE(sandbox->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
    }
    Json get(const std::string& path, const httplib::Params& params = {}) {
        auto res = client->Get(("/vlhb/grouponNau/" + path).c_str(), params, httplib::Headers{});
        if (!test::answeredElseFail(res, "GET /vlhb/grouponNau/" + path) || res->status != 200) return nullptr;
        return parseJson(res->body).value_or(Json());
    }
    std::vector<std::string> shopNames(const httplib::Params& params) {
        std::vector<std::string> names;
        Json answer = get("Shop_queryShopsWithConditions.action", params);
        for (const Json& shop : answer["shopInfoList"]) names.push_back(jsonText(shop, "shopName"));
        return names;
    }
};

TEST_F(MallRoutesTest, ShopsFilterByCategoryAndCircleAndSortByDistanceOrGrade) {
    Json all = get("Shop_queryShopsWithConditions.action", {{"category", "all"}, {"keyword", "all"}, {"message", "all"}});
    ASSERT_TRUE(all.is_object());
    EXPECT_EQ(all["total"], 12);
    EXPECT_EQ(all["shopInfoList"].size(), 10u);

    // A parent category takes in its children; a child only itself.
    auto food = shopNames({{"category", "01"}, {"pageSize", "20"}});
    auto hotpot = shopNames({{"category", "0102"}});
    EXPECT_EQ(food.size(), 8u);
    EXPECT_EQ(hotpot, (std::vector<std::string>{"老街重慶火鍋", "麻辣香鍋"}));
    EXPECT_EQ(shopNames({{"keyword", "C3"}}), (std::vector<std::string>{"站前麵館"}));

    // Nearest to the campus first; the shop without a position last.
    auto nearest = shopNames({{"message", "001"}, {"locationX", "22.653000"}, {"locationY", "114.041000"}, {"pageSize", "20"}});
    ASSERT_EQ(nearest.size(), 12u);
    EXPECT_EQ(nearest.front(), "甜心奶茶鋪");
    EXPECT_EQ(nearest.back(), "新開小吃攤");
    EXPECT_EQ(shopNames({{"message", "003"}}).front(), "園區影城");
}

TEST_F(MallRoutesTest, GoodsAndDrawsComeInPagesWithTheirTotalInEachRow) {
    Json page3 = get("Group_queryAllGroupItem.action", {{"page", "3"}, {"pageSize", "10"}});
    ASSERT_EQ(page3["groupGoods"].size(), 6u);
    EXPECT_EQ(page3["groupGoods"][0]["totalCount"], 26);
    EXPECT_FALSE(page3["groupGoods"][0]["goodsExpireDate"].get<std::string>().empty());
    EXPECT_TRUE(get("Group_queryComingGroupItem.action")["groupGoods"].empty());

    // Twenty on sale in the seed, five of them sold out and so announced.
    Json draws = get("BonusGoods_queryBonusGoodsInfo.action", {{"page", "2"}, {"pageSize", "8"}});
    ASSERT_EQ(draws["bonusGoodsInfo"].size(), 7u);
    EXPECT_EQ(draws["bonusGoodsInfo"][0]["totalCount"], 15);
    Json announced = get("BonusGoods_queryAnnounceBonusGoods.action", {{"page", "2"}, {"pageSize", "8"}});
    EXPECT_NE(jsonText(announced["bonusGoodsInfo"][0], "runTime").find("T20:30:00"), std::string::npos);
}

}  // namespace

namespace {

// The older front page's lists: a category takes in its children, a term matches names,
// "B" sorts by price and every row carries the whole count.
TEST_F(MallRoutesTest, OlderListsFilterSortAndCarryTheirTotal) {
    auto post = [&](const std::string& path, const Json& body) {
        auto res = client->Post(("/vlhb/nau/" + path).c_str(), body.dump(), "application/json");
        return test::answeredElseFail(res, "POST /vlhb/nau/" + path) && res->status == 200 ? parseJson(res->body).value_or(Json()) : Json();
    };
    Json front = post("groupon_queryGrouponInfos.action", Json{{"page", 1}, {"pageSize", 10}});
    ASSERT_TRUE(front.is_object());
    EXPECT_FALSE(front["categorys"][0]["childs"].empty());
    EXPECT_EQ(jsonInt(front["shops"][0], "totalCount"), 12);
    Json page2 = post("groupon_queryShopByCategoryNo.action", Json{{"categoryNo", ""}, {"page", 2}, {"pageSize", 10}});
    EXPECT_EQ(page2["shops"].size(), 2u);
    Json food = post("groupon_queryWaresByCategoryNo.action", Json{{"categoryNo", "01"}, {"sortManner", "B"}, {"page", 1}});
    ASSERT_FALSE(food["wares"].empty());
    for (std::size_t i = 1; i < food["wares"].size(); ++i)
        EXPECT_LE(jsonDouble(food["wares"][i - 1], "waresPrefPrice"), jsonDouble(food["wares"][i], "waresPrefPrice"));
    EXPECT_EQ(jsonText(food["wares"][0]["shop"], "shopInfoId").empty(), false);
    Json named = post("groupon_queryShopByCategoryNo.action", Json{{"condition", "北門"}, {"page", 1}});
    ASSERT_EQ(named["shops"].size(), 1u);
    EXPECT_EQ(jsonText(named["shops"][0], "shopName"), "北門家常菜館");
    EXPECT_EQ(post("groupon_queryShopById.action", Json{{"id", 4242}})["shop"], Json());
}

}  // namespace

namespace {

// Every goods of a tab, page after page.
std::vector<Json> wholeTab(MallRoutesTest& t, const std::string& path) {
    std::vector<Json> rows;
    for (int page = 1; page <= 10; ++page) {
        Json answer = t.get(path, {{"page", std::to_string(page)}, {"pageSize", "10"}});
        if (!answer.is_object() || answer["groupGoods"].empty()) break;
        for (const Json& row : answer["groupGoods"]) rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> namesOf(const std::vector<Json>& rows) {
    std::vector<std::string> names;
    for (const Json& row : rows) names.push_back(jsonText(row, "goodsName"));
    return names;
}

// No seed has more buyers than pieces sold; popular goods come most bought first; the
// goods past their deadline are still found among all goods.
TEST_F(MallRoutesTest, EveryTabSellsNoLessThanItsBuyersAndPopularGoodsComeMostBoughtFirst) {
    for (const char* path : {"Group_queryAllGroupItem.action", "Group_queryAllGroupItemOrderByQuantity.action",
                             "Group_queryWillFinishGroupItem.action", "Group_queryComingGroupItem.action"})
        for (const Json& row : wholeTab(*this, path))
            EXPECT_GE(jsonInt(row, "saleNum"), jsonInt(row, "payNum")) << path << " " << jsonText(row, "goodsName");
    const auto hot = wholeTab(*this, "Group_queryAllGroupItemOrderByQuantity.action");
    EXPECT_EQ(namesOf(hot), (std::vector<std::string>{"保溫飯盒 熱賣款", "電飯煲 熱賣款", "檯燈 熱賣款", "行李箱 熱賣款",
                                                     "電風扇 熱賣款", "雨傘 熱賣款"}));
    const auto all = namesOf(wholeTab(*this, "Group_queryAllGroupItem.action"));
    EXPECT_NE(std::find(all.begin(), all.end(), "摺疊椅 已截止"), all.end());
}

// The goods ending soon, as the campus clock moves on: every goods on sale, whichever list
// shows it, the soonest to end first (the warmer 45 minutes from the start, the suitcase
// and the rice cooker at the next midnight, the lamp at the one after, the cup of the
// default list at the third); a goods is gone at its deadline.
TEST_F(MallRoutesTest, EndingSoonListsTheGoodsEndingSoonestFirstAndNoneWhoseDeadlineHasCome) {
    struct Case {
        long long secondsOn;
        std::vector<std::string> first;
        std::size_t total;
    };
    const Case cases[] = {
        {0, {"暖手寶 最後一小時", "行李箱 最後幾天", "電飯煲 最後幾天", "檯燈 最後幾天", "保溫杯 第1款", "運動毛巾 第2款"}, 36},
        {45 * 60 - 10, {"暖手寶 最後一小時", "行李箱 最後幾天", "電飯煲 最後幾天", "檯燈 最後幾天", "保溫杯 第1款"}, 36},
        {45 * 60, {"行李箱 最後幾天", "電飯煲 最後幾天", "檯燈 最後幾天", "保溫杯 第1款"}, 35},
        {2 * 86400, {"保溫杯 第1款", "運動毛巾 第2款"}, 32},
    };
    long long moved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.secondsOn) + " s on");
        sandbox->operate("clock", {"advance", std::to_string(c.secondsOn - moved)});
        moved = c.secondsOn;
        const auto rows = wholeTab(*this, "Group_queryWillFinishGroupItem.action");
        ASSERT_EQ(rows.size(), c.total);
        const auto names = namesOf(rows);
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + long(c.first.size())), c.first);
        EXPECT_EQ(jsonInt(rows[0], "totalCount"), static_cast<long long>(c.total));
        for (std::size_t i = 1; i < rows.size(); ++i)
            EXPECT_LE(jsonText(rows[i - 1], "goodsExpireDate"), jsonText(rows[i], "goodsExpireDate")) << names[i];
        EXPECT_EQ(std::find(names.begin(), names.end(), "摺疊椅 已截止"), names.end());
    }
}

}  // namespace
