#include <gtest/gtest.h>

#include <algorithm>

#include "core/records/ShopInfo.h"
#include "mall/front/DevicePosition.h"
#include "mall/front/ShopListView.h"
#include "mall/front/ShopRow.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/mall/MallFixture.h"
#include "ui/menus/ConditionDoubleTableView.h"
#include "ui/menus/DropdownButton.h"
#include "ui/menus/DropdownItem.h"

namespace {

using hv::Json;

class ShopListTest : public hv::test::MallFixture {
protected:
    std::shared_ptr<ShopListView> openShops() {
        auto vc = open();
        return vc ? vc->specialView() : nullptr;
    }
    // Opens menu `menu` and taps the left row, then the right one (when given); the panel
    // has slid away when it returns.
    void choose(ShopListView& shops, long menu, std::optional<std::size_t> left, std::optional<std::size_t> right) {
        auto& dropdown = *shops.dropdownMenu();
        ASSERT_TRUE(driver().tap(dropdown.dropdownButton()->item(menu)).ok);
        if (left) ASSERT_TRUE(driver().tapRow(dropdown.showList()->firstTableView(), 0, *left).ok);
        if (right) ASSERT_TRUE(driver().tapRow(dropdown.showList()->secondTableView(), 0, *right).ok);
        settle();
        clock().advance(hv::Seconds(0.5));
        settle();
    }
    std::map<std::string, std::string> lastQuery() {
        auto sent = sentGet(ShopListView::kShopsPath);
        return sent.empty() ? std::map<std::string, std::string>{} : sent.back().query;
    }
};

TEST_F(ShopListTest, FirstQueryAsksEverythingWithoutPositionOrHeaders) {
    // A position stored before does not travel until a filter is chosen.
    DevicePosition::store({22.5, 114.25});
    auto shops = openShops();
    ASSERT_TRUE(shops);
    auto sent = sentGet(ShopListView::kShopsPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].query, (std::map<std::string, std::string>{{"category", "all"}, {"keyword", "all"},
                                                                  {"message", "all"}, {"page", "1"}, {"pageSize", "10"}}));
    EXPECT_FALSE(sent[0].header("token"));
    EXPECT_FALSE(sent[0].header("x-requested-with"));
    EXPECT_EQ(sentGet(ShopListView::kCategoryPath).size(), 1u);
    EXPECT_EQ(sentGet(ShopListView::kCirclePath).size(), 1u);
    ASSERT_EQ(shops->list().rows().size(), 3u);
    auto row = std::dynamic_pointer_cast<ShopRow>(shops->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->shopNameLabel()->text(), "第1項");
    EXPECT_EQ(row->countCommetsLabel()->text(), "12評價");
    EXPECT_EQ(row->lowPriceLabel()->text(), "18起");
    EXPECT_EQ(row->empDiscountLabel()->text(), "憑廠牌可優惠 8.5折");
    EXPECT_EQ(row->detailLabel()->text(), "中餐 北門商業街1號");
    // The shop has no position: no distance rather than one from 0°, 0°.
    EXPECT_EQ(row->distanceLabel()->text(), "");
}

TEST_F(ShopListTest, EachFilterChoiceSendsItsNumberAndStartsAgain) {
    struct Case {
        const char* name;
        long menu;
        std::optional<std::size_t> left, right;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"全部 under a category sends the category", 0, 0, 0, "category", "01"},
        {"a sub-category sends its own number", 0, 0, 1, "category", "0101"},
        {"a category without children sends at once", 0, 1, std::nullopt, "category", "03"},
        {"全部 under a circle sends the circle", 1, 0, 0, "keyword", "C1"},
        {"a sub-circle sends its own number", 1, 0, 1, "keyword", "C101"},
        {"nearest first", 2, std::nullopt, 1, "message", "001"},
        {"best graded", 2, std::nullopt, 3, "message", "003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearRequests();
        auto shops = openShops();
        ASSERT_TRUE(shops);
        ASSERT_NO_FATAL_FAILURE(choose(*shops, c.menu, c.left, c.right));
        auto query = lastQuery();
        EXPECT_EQ(query[c.key], c.value);
        EXPECT_EQ(query["page"], "1");
        EXPECT_EQ(sentGet(ShopListView::kShopsPath).size(), 2u);
        // The trees are asked again after the choice.
        EXPECT_EQ(sentGet(ShopListView::kCategoryPath).size(), 2u);
    }
}

// A finger on the dimmed list beneath an open menu lands on the dimming mask: the menu
// closes, and neither the shop under the finger opens nor the list is asked again.
TEST_F(ShopListTest, ATapOnTheDimmedListClosesTheMenuAndOpensNoShop) {
    auto shops = openShops();
    ASSERT_TRUE(shops);
    auto& dropdown = *shops->dropdownMenu();
    ASSERT_TRUE(driver().tap(dropdown.dropdownButton()->item(2)).ok);
    ASSERT_FALSE(dropdown.mask()->isHidden());
    // The third shop's row lies below the sort panel, under the mask.
    const hv::Rect panel = dropdown.showList()->view()->frameInWindow();
    const auto third = shops->tableView()->cellForRowAtIndexPath({0, 2});
    ASSERT_TRUE(third);
    ASSERT_GT(third->frameInWindow().midY(), panel.maxY());
    auto* screen = window_->topViewController();
    const auto tapped = driver().tap("第3項");
    EXPECT_TRUE(tapped.ok) << tapped.message;
    settle();
    clock().advance(hv::Seconds(0.5));  // the panel slides away
    EXPECT_TRUE(dropdown.mask()->isHidden());
    EXPECT_TRUE(dropdown.showList()->view()->isHidden());
    EXPECT_EQ(window_->topViewController(), screen) << driver().screen();
    EXPECT_EQ(sentGet(ShopListView::kShopsPath).size(), 1u);
    // Closed, the list takes the tap itself.
    ASSERT_TRUE(driver().tap("第3項").ok);
    settle();
    EXPECT_NE(window_->topViewController(), screen);
}

// A finger on a shop beneath an open panel lands on the panel: on its row there, which is
// chosen, or on its list where it shows no row, which keeps the touch; no shop opens.
TEST_F(ShopListTest, ATapOnAShopUnderTheOpenPanelLandsOnThePanel) {
    auto shops = openShops();
    ASSERT_TRUE(shops);
    auto& dropdown = *shops->dropdownMenu();
    auto* screen = window_->topViewController();
    const auto first = shops->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(first);
    const hv::Point middle{first->frameInWindow().midX(), first->frameInWindow().midY()};

    // The sort panel's one list spans the screen: the sort under the finger is chosen.
    ASSERT_TRUE(driver().tap(dropdown.dropdownButton()->item(2)).ok);
    const auto sorts = dropdown.showList()->secondTableView();
    ASSERT_TRUE(sorts->frameInWindow().contains(middle)) << driver().screen();
    const auto under = sorts->indexPathForRowAtPoint(window_->convertPointToView(middle, sorts.get()));
    ASSERT_TRUE(under);
    auto tapped = driver().tap("第1項");
    EXPECT_TRUE(tapped.ok) << tapped.message;
    EXPECT_NE(tapped.message.find("lies under"), std::string::npos) << tapped.message;
    settle();
    clock().advance(hv::Seconds(0.5));  // the panel slides away
    settle();
    EXPECT_EQ(window_->topViewController(), screen) << driver().screen();
    EXPECT_EQ(lastQuery()["message"], "00" + std::to_string(under->row));
    EXPECT_TRUE(dropdown.mask()->isHidden());

    // The category panel's right list shows no row before a category is chosen: the
    // finger lands on it and nothing happens.
    const auto asked = sentGet(ShopListView::kShopsPath).size();
    ASSERT_TRUE(driver().tap(dropdown.dropdownButton()->item(0)).ok);
    const auto right = dropdown.showList()->secondTableView();
    ASSERT_TRUE(right->frameInWindow().contains(middle)) << driver().screen();
    ASSERT_FALSE(right->indexPathForRowAtPoint(window_->convertPointToView(middle, right.get())));
    tapped = driver().tap("第1項");
    EXPECT_FALSE(tapped.ok);
    EXPECT_NE(tapped.message.find("lies under another list"), std::string::npos) << tapped.message;
    settle();
    EXPECT_EQ(window_->topViewController(), screen);
    EXPECT_FALSE(dropdown.mask()->isHidden());
    EXPECT_EQ(sentGet(ShopListView::kShopsPath).size(), asked);
}

TEST_F(ShopListTest, AChoiceSendsTheStoredPositionAsStored) {
    auto shops = openShops();
    ASSERT_NO_FATAL_FAILURE(choose(*shops, 2, std::nullopt, 1));
    EXPECT_EQ(lastQuery().count("locationX"), 0u);
    DevicePosition::store({22.653, 114.041});
    ASSERT_NO_FATAL_FAILURE(choose(*shops, 2, std::nullopt, 2));
    auto query = lastQuery();
    EXPECT_EQ(query["locationX"], "22.653000");
    EXPECT_EQ(query["locationY"], "114.041000");
    EXPECT_EQ(query["message"], "002");
}

TEST_F(ShopListTest, TwentyFiveShopsComeInThreePagesThenNoMore) {
    answerShops(rows(25, &shopRow));
    auto shops = openShops();
    auto footer = shops->list().paging().footer();
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->title(hv::RefreshState::Refreshing), "數據加載中...\n共3頁,第2頁");
    ASSERT_TRUE(driver().loadMore(shops->tableView()).ok);
    settle();
    ASSERT_TRUE(driver().loadMore(shops->tableView()).ok);
    settle();
    EXPECT_EQ(shops->list().rows().size(), 25u);
    EXPECT_TRUE(footer->state() == hv::RefreshState::NoMoreData);
    driver().loadMore(shops->tableView());
    settle();
    auto sent = sentGet(ShopListView::kShopsPath);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].query.at("page"), "3");
}

TEST_F(ShopListTest, NoShopsShowOneRowThatDoesNothing) {
    answerShops({});
    auto shops = openShops();
    EXPECT_EQ(shops->tableView()->numberOfRowsInSection(0), 1u);
    EXPECT_EQ(shops->list().heightForRowAtIndexPath(*shops->tableView(), {0, 0}), 44);
    EXPECT_NE(driver().screen().find("暫無記錄"), std::string::npos);
    EXPECT_TRUE(rowsToTap().empty());
}

TEST_F(ShopListTest, AnAnswerOvertakenByALaterChoiceIsDropped) {
    auto shops = openShops();
    // The sort "000" answers late with other shops; the later choice's answer wins.
    std::vector<Json> late = {shopRow(90, "遲到的店")};
    server().answer("GET", std::string("/vlhb/") + ShopListView::kShopsPath, [&](const hv::test::RecordedRequest& r) {
        hv::test::FakeResponse response;
        const bool slow = r.query.at("message") == "000";
        response.body = Json{{"shopInfoList", Json::array({slow ? late[0] : shopRow(91, "準時的店")})}, {"total", 1}}.dump();
        if (slow) response.delay = hv::Seconds(0.3);
        return response;
    });
    ASSERT_NO_FATAL_FAILURE(choose(*shops, 2, std::nullopt, 0));  // goes out, answers late
    ASSERT_NO_FATAL_FAILURE(choose(*shops, 2, std::nullopt, 3));
    settle();
    ASSERT_EQ(shops->list().rows().size(), 1u);
    EXPECT_EQ(shops->list().rows()[0].shopName, "準時的店");
}

TEST_F(ShopListTest, OfflineNothingGoesOutAndAFailedPageIsAskedAgain) {
    answerShops(rows(25, &shopRow));
    auto shops = openShops();
    setNetwork(0);
    driver().loadMore(shops->tableView());
    driver().pull(shops->tableView());
    settle();
    EXPECT_EQ(sentGet(ShopListView::kShopsPath).size(), 1u);
    auto said = overlayTexts();
    EXPECT_NE(std::find(said.begin(), said.end(), "無可用的網絡連結！"), said.end());

    setNetwork(2);
    server().answerOnce("GET", std::string("/vlhb/") + ShopListView::kShopsPath, 500, "{}");
    driver().loadMore(shops->tableView());
    settle();
    driver().loadMore(shops->tableView());
    settle();
    auto sent = sentGet(ShopListView::kShopsPath);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].query.at("page"), "2");
    EXPECT_EQ(sent[2].query.at("page"), "2");
    EXPECT_EQ(shops->list().rows().size(), 20u);
}

}  // namespace
