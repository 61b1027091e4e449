/*
 * Checks the mall's plain data types with fixed inputs: reading them from JSON and writing them
 * back, the sums that draws and group offers derive, and the short texts a shop row shows. No page
 * is opened and no server is asked; the tests build their own values and compare the results. Draw
 * sums, distances and position settings run through tables of cases, whose boundary rows fix the
 * rounding and what a missing value gives.
 */
#include <gtest/gtest.h>

#include "core/records/ImgInfo.h"
#include "core/records/ShopInfo.h"
#include "mall/front/ShopRow.h"
#include "mall/records/BonusGoodsInfo.h"
#include "mall/records/GroupGoods.h"
#include "mall/records/GroupOrderAttribute.h"
#include "mall/records/ShopOrderCondition.h"
#include "platform/services/StandInLocationService.h"

namespace {

using hv::Json;

TEST(MallRecordsTest, SortOrdersAreFourCodedByPosition) {
    auto orders = ShopOrderCondition::all();
    // An ASSERT, because the loop below indexes four entries and would read past the end of a
    // shorter list.
    ASSERT_EQ(orders.size(), 4u);
    const std::pair<const char*, const char*> expected[] = {
        {"000", "默認排序"}, {"001", "离我最近"}, {"002", "成交最多"}, {"003", "评分最高"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(orders[i].orderConditionNo, expected[i].first);
        EXPECT_EQ(orders[i].showName(), expected[i].second);
    }
}

TEST(MallRecordsTest, ANestedCategoryIsARecordWhileListsStayRaw) {
    // The id arrives as text and must come out as the number 12, and a key the record does not
    // know must not stop the read.
    auto shop = hv::recordFromJson<ShopInfo>(Json{
        {"shopInfoId", "12"},
        {"grouponCategory", {{"categoryNo", "01"}, {"categoryName", "美食"}}},
        {"shopWaresLists", Json::array({{{"shopWaresId", 3}}})},
        {"imgInfos", Json::array({{{"imgUrl", "a.jpg"}, {"isCoverImg", "N"}}})},
        {"latitude", 22.5},
        {"unknownKey", true}});
    EXPECT_EQ(shop.shopInfoId, 12);
    ASSERT_TRUE(shop.grouponCategory);
    EXPECT_EQ(shop.grouponCategory->showName(), "美食");
    EXPECT_EQ(shop.shopWaresLists, Json::array({{{"shopWaresId", 3}}}));
    // Pictures without a cover "Y" give no cover.
    EXPECT_FALSE(ImgInfo::coverOf(shop.imgInfos));
    // The JSON gave a latitude but no longitude; the absent one stays unset instead of becoming 0,
    // which would be a real position.
    EXPECT_FALSE(shop.longitude);
}

TEST(MallRecordsTest, AnOrderAttributeSendsOnlyItsSetFields) {
    GroupOrderAttribute chosen{.groupAttributeId = 4, .groupGoodsId = 9, .attTypeName = "顏色", .attributeValue = "紅"};
    // The whole object is compared, so an unset field written as null would fail as well.
    EXPECT_EQ(hv::recordToJson(chosen),
              (Json{{"groupAttributeId", 4}, {"groupGoodsId", 9}, {"attTypeName", "顏色"}, {"attributeValue", "紅"}}));
    GroupGoods goods;
    // 30 sold of 40 wanted is 30 / 40, or 75 %.
    goods.saleNum = 30;
    goods.targetPerson = 40;
    EXPECT_EQ(goods.reachedPercent(), 75.0);
}

TEST(MallRecordsTest, DrawProgressAndRemainder) {
    struct Case {
        std::optional<double> total, sold;
        int percent;
        double progress;
        long long remaining;
        std::optional<double> held = std::nullopt;  // shares unpaid orders hold
    };
    // The percent is cut, not rounded: 37 of 200 is 18.5 % and gives 18, while the bar keeps
    // 0.185. The remainder is the total less sold less held and stops at 0: 200 - 37 - 13 = 150,
    // but 10 - 4 - 9 gives 0. Without a total all three are 0.
    const Case cases[] = {
        {200, 37, 18, 0.185, 163},
        {50, 50, 100, 1.0, 0},
        {0, 0, 0, 0.0, 0},           // no shares: 0 %, an empty bar
        {10, 12, 100, 1.0, 0},       // oversold: the remainder stays at 0
        {std::nullopt, 5, 0, 0.0, 0},
        // Held shares are neither sold (the bar) nor for sale (the remainder).
        {200, 37, 18, 0.185, 150, 13},
        {10, 4, 40, 0.4, 1, 5},
        {10, 4, 40, 0.4, 0, 6},      // held up to the last share
        {10, 4, 40, 0.4, 0, 9},
        {10, 4, 40, 0.4, 6, -2},     // a negative hold frees nothing
    };
    for (const auto& c : cases) {
        BonusGoodsInfo item;
        item.totalNeedSell = c.total;
        item.haveSell = c.sold;
        item.heldSell = c.held;
        EXPECT_EQ(item.percent(), c.percent) << c.total.value_or(-1) << "/" << c.sold.value_or(-1);
        EXPECT_NEAR(item.progress(), c.progress, 1e-9);
        EXPECT_EQ(item.remaining(), c.remaining);
    }
}

TEST(MallRecordsTest, DistanceIsWholeKilometresAndNeedsBothPositions) {
    // A degree of latitude is 111,194.93 m on the mean sphere.
    const double metresPerDegree = 6371000.0 * 3.14159265358979323846 / 180;
    // Puts the shop due north of {0, 0} on the same meridian, so its distance is just the metres
    // passed in.
    auto shopAt = [&](double metresNorth) {
        ShopInfo shop;
        shop.latitude = metresNorth / metresPerDegree;
        shop.longitude = 0;
        return shop;
    };
    struct Case {
        const char* name;
        std::optional<hv::GeoPosition> device;
        ShopInfo shop;
        const char* text;
    };
    ShopInfo noPosition;
    // Kilometres are cut too: 12,800 m reads 12km, not 13km. The half metres keep the first two
    // cases clear of floating-point error at the 1,000 m boundary.
    const Case cases[] = {
        {"999 m", hv::GeoPosition{0, 0}, shopAt(999.5), "0km"},
        {"1,000 m", hv::GeoPosition{0, 0}, shopAt(1000.5), "1km"},
        {"12,800 m", hv::GeoPosition{0, 0}, shopAt(12800), "12km"},
        {"no stored position", std::nullopt, shopAt(5000), ""},
        {"a shop without position", hv::GeoPosition{0, 0}, noPosition, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ShopRow::distanceText(c.device, c.shop), c.text) << c.name;
    // On the equator a degree of longitude is as long as a degree of latitude, so the same figure
    // checks the other axis.
    EXPECT_NEAR(hv::distanceMeters({0, 0}, {0, 1}), metresPerDegree, 1e-6);
}

TEST(MallRecordsTest, AMissingNumberLeavesItsTextEmpty) {
    EXPECT_EQ(ShopRow::numberIn("%@評價", std::nullopt), "");
    EXPECT_EQ(ShopRow::numberIn("憑廠牌可優惠 %@折", 8.5), "憑廠牌可優惠 8.5折");
    // A whole number loses its decimals, 35.0 reading as 35, while 8.5 above keeps its own.
    EXPECT_EQ(ShopRow::numberIn("%@起", 35.0), "35起");
}

TEST(MallRecordsTest, PositionSettingsReadAsDegreesOrNothing) {
    struct Case {
        const char* text;
        std::optional<hv::GeoPosition> position;
    };
    // Spaces around either number are allowed. A single number, words, or a latitude beyond 90
    // degrees give no position at all.
    const Case cases[] = {{"22.653,114.041", hv::GeoPosition{22.653, 114.041}},
                          {" -33.5 , 151.25 ", hv::GeoPosition{-33.5, 151.25}},
                          {"", std::nullopt},
                          {"22.6", std::nullopt},
                          {"north,east", std::nullopt},
                          {"91,10", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(hv::StandInLocationService::parsePosition(c.text), c.position) << c.text;
}

}  // namespace
