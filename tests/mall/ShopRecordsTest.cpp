/*
 * Reads ware, coupon and telephone data without opening a page and checks the values derived from
 * them. JSON goes through recordFromJson into a record, and the tests then call the methods that
 * work out a cover address, set menus or dates when asked. The telephone test passes plain strings
 * to dialUrl, where an empty result means that the number cannot be dialled.
 */
#include <gtest/gtest.h>

#include "core/records/ShopWares.h"
#include "mall/goods/ShopTelephone.h"
#include "mall/records/Coupon.h"
#include "tests/fixtures/CoreFixture.h"

namespace {

using hv::Json;

class ShopRecordsTest : public hv::test::CoreFixture {};

// Without a cover argument the isCoverImg key is left out altogether, which is a different input
// from "N".
Json picture(const char* path, const char* cover = nullptr) {
    Json p{{"imgUrl", path}};
    if (cover) p["isCoverImg"] = cover;
    return p;
}

TEST_F(ShopRecordsTest, TheCoverIsTheMarkedPictureElseTheFirstElseNone) {
    struct Case {
        const char* name;
        Json ware;
        const char* coverPath;  // null: no address
    };
    // The first picture marked with a capital "Y" wins, so b.jpg is taken although c.jpg is marked
    // too. A small "y" does not count as a mark and the first picture is used. An imgUrl stored in
    // the record is ignored: without pictures the address is empty.
    const Case cases[] = {
        {"second marked", {{"imgInfoWares", {picture("a.jpg", "N"), picture("b.jpg", "Y"), picture("c.jpg", "Y")}}}, "b.jpg"},
        {"none marked", {{"imgInfoWares", {picture("a.jpg", "y"), picture("b.jpg")}}}, "a.jpg"},
        {"empty list", {{"imgInfoWares", Json::array()}, {"imgUrl", "stored.jpg"}}, nullptr},
        {"no list", {{"imgUrl", "stored.jpg"}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ware = hv::recordFromJson<ShopWares>(c.ware);
        const std::string url = ware.imgUrl();
        if (!c.coverPath) {
            EXPECT_EQ(url, "");
            continue;
        }
        EXPECT_NE(url.find("/vlhb/resources/download/"), std::string::npos) << url;
        // Compares just the end of the address; for "b.jpg" that is its last five characters.
        EXPECT_EQ(url.substr(url.size() - std::string(c.coverPath).size()), c.coverPath);
    }
    // The cover follows a replaced picture list at once.
    auto ware = hv::recordFromJson<ShopWares>(Json{{"imgInfoWares", {picture("a.jpg")}}});
    // The address is worked out from the list on each call, so a cached one would still end in
    // a.jpg here.
    ware.imgInfoWares = Json::array({picture("z.jpg")});
    EXPECT_NE(ware.imgUrl().find("z.jpg"), std::string::npos);
}

TEST_F(ShopRecordsTest, SetMenusReadWithTheirItemsInOrder) {
    // The second item has its quantity as the text "2" and has no price; the reader must accept
    // both forms of number and the absent key.
    const Json json{{"shopWaresId", 5},
                    {"shop", {{"shopInfoId", 101}, {"shopName", "北門"}}},
                    {"types",
                     {{{"waresSetTypeId", 1}, {"setTypeName", "熱菜"},
                       {"details", {{{"setDetailsName", "小炒肉"}, {"quantity", 1}, {"unit", "份"}, {"waresPrice", 38.5}},
                                    {{"setDetailsName", "米飯"}, {"quantity", "2"}, {"unit", "碗"}}}}},
                      {{"waresSetTypeId", 2}, {"setTypeName", "飲品"}, {"details", Json::array()}}}}};
    const auto ware = hv::recordFromJson<ShopWares>(json);
    EXPECT_EQ(ware.shop.shopInfoId, 101);
    EXPECT_TRUE(ware.types.is_array());  // kept raw until read
    const auto menus = ware.setMenus();
    ASSERT_EQ(menus.size(), 2u);
    ASSERT_EQ(menus[0].details.size(), 2u);
    EXPECT_EQ(menus[0].details[0].setDetailsName, "小炒肉");
    EXPECT_EQ(menus[0].details[0].waresPrice, 38.5);
    EXPECT_EQ(menus[0].details[1].quantity, 2);
    EXPECT_EQ(menus[1].setTypeName, "飲品");
    // A set with an empty details list is still returned as a menu, with no items.
    EXPECT_TRUE(menus[1].details.empty());
}

TEST_F(ShopRecordsTest, ACouponsValidityDaysAreReadWhereTheyAre) {
    const auto coupon = hv::recordFromJson<Coupon>(Json{{"validDateEnd", "2016-06-30T00:00:00"}});
    // An absent date gives an invalid value, which can be asked about with valid().
    EXPECT_FALSE(coupon.validDateStartDate().valid());
    EXPECT_EQ(coupon.validDateEndDate().shown("yyyy.MM.dd"), "2016.06.30");
}

TEST_F(ShopRecordsTest, OnlyADialStringBecomesATelephoneAddress) {
    struct Case {
        const char* number;
        const char* url;
    };
    for (Case c : {Case{"0755-28000001", "tel://0755-28000001"}, Case{"+86 755 2800 0001", "tel://+8675528000001"},
                   Case{"", ""}, Case{"---", ""}, Case{"0755;reboot", ""}, Case{"123/../x", ""}, Case{"電話0755", ""},
                   Case{"0755\n1", ""}}) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(ShopTelephone::dialUrl(c.number), c.url);
    }
}

}  // namespace
