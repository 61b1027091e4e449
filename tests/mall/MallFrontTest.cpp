/*
 * Checks the mall front page as a whole: how segment bar and pager stay in step, which page a
 * tapped row opens and with which record, and when device positions are stored. The fixture
 * constructor adds goods and draws to the shops that the base fixture already answers. Most tests
 * open the page, act on it, settle, and then compare recorded requests, the navigation stack or
 * stored defaults. Location settings and storyboard replacements have to be in place before the
 * page opens.
 */
#include <gtest/gtest.h>

#include "mall/draw/AnnouncedDrawViewController.h"
#include "mall/draw/DrawPageViewController.h"
#include "mall/front/DevicePosition.h"
#include "mall/front/ShopListView.h"
#include "mall/goods/GroupGoodsDetailViewController.h"
#include "mall/goods/ShopPageViewController.h"
#include "mall/ware/WarePageViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ScrollView.h"
#include "tests/mall/MallFixture.h"
#include "ui/bars/FlatSegmentedControl.h"

namespace {

using hv::Json;

constexpr const char* kGoods = "grouponNau/Group_queryAllGroupItem.action";
constexpr const char* kDraws = "grouponNau/BonusGoods_queryBonusGoodsInfo.action";

class MallFrontTest : public hv::test::MallFixture {
protected:
    MallFrontTest() {
        answerPaged(kGoods, "groupGoods", rows(2, &goodsRow), "GET");
        answerPaged(kDraws, "bonusGoodsInfo", {drawRow(1, "一期", 10, 1)}, "GET");
    }
    // Empty when the key was never stored, which the test with services off relies on.
    static std::optional<std::string> stored(const char* key) { return hv::UserDefaults::standard().stringForKey(key); }
};

TEST_F(MallFrontTest, EachPageReloadsWhenThePagerRestsOnIt) {
    auto vc = open();
    // The tab's page is named by the tab, with its segments in the bar.
    EXPECT_NE(driver().screen().find("優惠 ==\nsegments: "), std::string::npos) << driver().screen();
    // Opening loads the shops alone; the goods wait until the pager first rests on their page.
    EXPECT_EQ(sentGet(ShopListView::kShopsPath).size(), 1u);
    EXPECT_TRUE(sentGet(kGoods).empty());
    auto& pager = *vc->mainScrollView();
    const double width = pager.bounds().width();

    ASSERT_TRUE(vc->segment()->tapSegment(2));
    settle();
    // Page n rests at n times the pager's width, so the third segment, index 2, lies at two
    // widths.
    EXPECT_EQ(pager.contentOffset().x, 2 * width);
    EXPECT_EQ(vc->segment()->selectedSegmentIndex(), 2);
    EXPECT_EQ(sentGet(kDraws).size(), 1u);

    // Between two pages nothing changes.
    pager.setContentOffset({1.5 * width, 0}, false);
    // At 1.5 widths the pager is on neither page, so index 2 stays selected and the goods are not
    // requested.
    settle();
    EXPECT_EQ(vc->segment()->selectedSegmentIndex(), 2);
    EXPECT_TRUE(sentGet(kGoods).empty());

    // Moved without a tap, to show that the pager's offset also drives the segment bar and the
    // load.
    pager.setContentOffset({width, 0}, false);
    settle();
    EXPECT_EQ(vc->segment()->selectedSegmentIndex(), 1);
    EXPECT_EQ(sentGet(kGoods).size(), 1u);
    // Resting on a page again reloads it, loaded or not.
    ASSERT_TRUE(vc->segment()->tapSegment(0));
    settle();
    // One load from opening and one from coming back.
    EXPECT_EQ(sentGet(ShopListView::kShopsPath).size(), 2u);
    ASSERT_TRUE(vc->segment()->tapSegment(1));
    settle();
    EXPECT_EQ(sentGet(kGoods).size(), 2u);
}

TEST_F(MallFrontTest, ATappedRowOpensItsPageWithItsRecord) {
    answerPaged("grouponNau/BonusGoods_queryAnnounceBonusGoods.action", "bonusGoodsInfo", {drawRow(7, "揭曉", 5, 5)}, "GET");
    // Shared with the factories below, so the record stays valid for as long as either of them is
    // registered.
    auto handed = std::make_shared<Json>();
    // The draw pages are the front page's own, made once and handed each item.
    for (const char* id : {"ShopInfoCon", "grouponDetails"})
        hv::Storyboard::registerController("Business", id,
                                           hv::Storyboard::ValuesFactory([handed](const Json& values) {
                                               *handed = values;
                                               return std::make_shared<hv::ViewController>();
                                           }));
    struct Case {
        int page;
        int drawTab;  // -1: not the draws
        const char* key;
        const char* idKey;
        long long id;
    };
    // The announced draw has id 7 and the running one id 1, so a record taken from the wrong draw
    // tab shows up.
    for (Case c : {Case{0, -1, "shop", "shopInfoId", 1}, Case{1, -1, "groupGoods", "groupGoodsId", 1},
                   Case{2, 0, "bonusGoodsInfo", "bonusGoodsId", 1}, Case{2, 1, "bonusGoodsInfo", "bonusGoodsId", 7}}) {
        // Names the round in a failure message, for example "shop0-1" for the first.
        SCOPED_TRACE(c.key + std::to_string(c.page) + std::to_string(c.drawTab));
        *handed = Json();
        // Each round opens a new front page, so its navigation stack starts with one controller.
        auto vc = open();
        // The shops are already shown on opening, so the result of tapping segment 0 does not
        // matter; the other taps must succeed.
        ASSERT_TRUE(vc->segment()->tapSegment(c.page) || c.page == 0);
        if (c.drawTab == 1) ASSERT_TRUE(vc->treasureView()->segment()->tapSegment(1));
        settle();
        std::shared_ptr<hv::TableView> table = c.page == 0   ? vc->specialView()->tableView()
                                               : c.page == 1 ? vc->groupView()->table(0)
                                                             : vc->treasureView()->table(std::size_t(c.drawTab));
        ASSERT_TRUE(driver().tapRow(table, 0, 0).ok);
        settle();
        // The front page plus the one page that the tap pushed.
        EXPECT_EQ(vc->navigationController()->viewControllers().size(), 2u);
        if (c.drawTab >= 0) {
            auto* page = dynamic_cast<DrawPageViewController*>(vc->navigationController()->topViewController().get());
            ASSERT_TRUE(page);
            EXPECT_EQ(page->bonusGoodsInfo().bonusGoodsId, c.id);
            // The announced page is a kind of draw page, so the cast above accepts both and this
            // one tells them apart: it must succeed for draw tab 1 and fail for tab 0.
            EXPECT_EQ(dynamic_cast<AnnouncedDrawViewController*>(page) != nullptr, c.drawTab == 1);
            // Draw pages never fill the recorded values, so the check after the loop's branch
            // applies to shops and goods only.
            continue;
        }
        // The record travels under its own key: for a shop, handed["shop"]["shopInfoId"] must be
        // 1.
        EXPECT_EQ(hv::jsonInt((*handed)[c.key], c.idKey), c.id);
    }
}

TEST_F(MallFrontTest, PositionsAreKeptAsSixDecimalTexts) {
    // Enabled and positioned before opening, because the page starts its updates as it opens.
    location_->setEnabled(true);
    location_->setPosition(hv::GeoPosition{10.5, 20.25});
    open();
    EXPECT_TRUE(location_->isUpdating());
    EXPECT_EQ(location_->request().distanceFilter, 10);
    EXPECT_TRUE(location_->request().pausesAutomatically);
    // The text is padded to six decimals, so 10.5 is kept as "10.500000".
    EXPECT_EQ(stored(DevicePosition::kLatitudeKey), "10.500000");
    EXPECT_EQ(stored(DevicePosition::kLongitudeKey), "20.250000");
    // The last position wins; a failure stores nothing.
    location_->deliver({22.653, 114.041});
    // Comes after a good position, so the checks below show that a failure neither clears nor
    // changes what was stored.
    location_->fail("no fix");
    settle();
    EXPECT_EQ(stored(DevicePosition::kLatitudeKey), "22.653000");
    EXPECT_EQ(stored(DevicePosition::kLongitudeKey), "114.041000");
}

TEST_F(MallFrontTest, WithServicesOffNothingIsStored) {
    // A position is ready but the service stays off, so the empty defaults come from the switch
    // and not from a lack of data.
    location_->setPosition(hv::GeoPosition{10.5, 20.25});
    open();
    EXPECT_FALSE(location_->isUpdating());
    EXPECT_FALSE(stored(DevicePosition::kLatitudeKey));
    EXPECT_FALSE(stored(DevicePosition::kLongitudeKey));
}

// The shop a person taps opens its real page, whose ware opens the ware's real page, and
// a group goods row opens the goods' page: each with the record tapped.
TEST_F(MallFrontTest, TapsLeadIntoTheShopWareAndGroupGoodsPages) {
    // The answers describe shop 2 and ware 32, second in their lists, so a page that took the
    // first entry instead of the tapped one would fail.
    answer(ShopPageViewController::kShopPath, Json{{"shopInfo", shopRow(2, "第2項")}});
    answer(ShopPageViewController::kWaresPath,
           Json{{"shopWaresList", Json::array({{{"shopWaresId", 31}, {"shopInfoId", 2}, {"waresName", "雙人套餐"}},
                                               {{"shopWaresId", 32}, {"shopInfoId", 2}, {"waresName", "午市套餐"}}})}});
    answer(WarePageViewController::kWarePath,
           Json{{"shopWares", {{"shopWaresId", 32}, {"shopInfoId", 2}, {"waresName", "午市套餐"}, {"waresPrefPrice", 38}}},
                {"shopInfo", shopRow(2, "第2項")}});
    answer("grouponNau/Group_queryGroupItemInfo.action", Json{{"groupGoods", Json::array({goodsRow(2, "第2項")})}});
    answer("grouponNau/Group_queryAttributeInfo.action", Json{{"groupGoods", Json::array()}});
    auto vc = open();
    auto nav = vc->navigationController();

    // Section 0, row 1: the second shop, whose id is 2.
    ASSERT_TRUE(driver().tapRow(vc->specialView()->tableView(), 0, 1).ok);
    settle();
    auto shop = std::dynamic_pointer_cast<ShopPageViewController>(nav->topViewController());
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->shop().shopInfoId, 2);
    EXPECT_NE(driver().screen().find("午市套餐"), std::string::npos);
    ASSERT_TRUE(driver().tap("午市套餐").ok);
    settle();
    auto ware = std::dynamic_pointer_cast<WarePageViewController>(nav->topViewController());
    ASSERT_TRUE(ware);
    EXPECT_EQ(ware->ware().shopWaresId, 32);
    // Guards the call to back() below, which needs at least one recorded request.
    ASSERT_FALSE(sent(WarePageViewController::kWarePath).empty());
    // The request body must name the tapped ware; a body without JSON falls back to an empty value
    // and fails the comparison.
    EXPECT_EQ(sent(WarePageViewController::kWarePath).back().json().value_or(Json())["shopWaresId"], 32);

    // Two steps back, ware to shop and shop to front page, each settled before the next begins.
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    // Compares pointers: the same front page object must be on top again, not a new one.
    ASSERT_EQ(nav->topViewController(), vc);
    ASSERT_TRUE(vc->segment()->tapSegment(1));
    settle();
    // Again the second row, so the goods page must hold id 2.
    ASSERT_TRUE(driver().tapRow(vc->groupView()->table(0), 0, 1).ok);
    settle();
    auto goods = std::dynamic_pointer_cast<GroupGoodsDetailViewController>(nav->topViewController());
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->groupGoods().groupGoodsId, 2);
    EXPECT_NE(driver().screen().find("立即付定金"), std::string::npos);
}

}  // namespace
