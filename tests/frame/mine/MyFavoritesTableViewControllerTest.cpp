#include "frame/mine/MyFavoritesTableViewController.h"

#include "frame/mine/FavoriteCell.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Storyboard.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {
namespace {

const char* kList = "au/personalsetupservice_queryUserFavoriteByEmpNo.action";
const char* kDelete = "au/personalsetupservice_deleteFavorite.action";
const char* kBatch = "au/personalsetupservice_batchDeleteFavourite.action";

Json favourites() {
    return Json::parse(R"({
      "docs": [
        {"htmlDocId": 101, "htmlTitle": "體檢通知", "roundup": "十二月分批體檢", "createDate": "2026-12-01T09:30:00",
         "smallImgUrl": "upload/news/small/a.jpg"},
        {"htmlDocId": 102, "htmlTitle": "交通安全提示", "roundup": "減速慢行", "createDate": "2026-11-28T08:15:00",
         "smallImgUrl": "upload/news/small/noext"}
      ],
      "wares": [
        {"shopWaresId": 201, "waresName": "火鍋套餐", "waresOldPrice": 168, "waresPrefPrice": 98,
         "shop": {"shopName": "龍華美食城"},
         "imgInfos": [{"smallImgUrl": "w/1.jpg", "isCoverImg": "N"}, {"smallImgUrl": "w/2.jpg", "isCoverImg": "Y"}]},
        {"shopWaresId": 202, "waresName": "小說組合", "waresOldPrice": 120, "waresPrefPrice": 79,
         "shop": {"shopName": "悅讀書店"}}
      ],
      "shops": [
        {"shopInfoId": 4, "shopName": "龍華美食城", "addressProvince": "廣東省", "addressCity": "深圳市",
         "addressCounty": "龍華區", "addressDetail": "民治大道88號", "fiveStarGrade": 2},
        {"shopInfoId": 8, "shopName": "悅讀書店"},
        {"shopInfoId": 15, "shopName": "清泉茶坊"}
      ]
    })");
}

class FavouritesTest : public AppFixture {
protected:
    void SetUp() override {
        loginAs("A0001");
        answer(kList, favourites());
        answer(kDelete, Json{{"success", true}});
        answer(kBatch, Json{{"success", true}});
        screen = std::make_shared<MyFavoritesTableViewController>();
        window = show(screen);
        settle();
    }

    void selectSegment(int index) {
        screen->segControl()->tapSegment(std::size_t(index));
        settle();
    }
    std::size_t rows() { return screen->tableView()->numberOfRowsInSection(0); }
    std::string cellText(std::size_t row) {
        auto cell = screen->tableView()->cellForRowAtIndexPath({0, row});
        if (auto fav = std::dynamic_pointer_cast<FavoriteCell>(cell))
            return fav->titleLabel()->text() + "|" + fav->subtitleLabel()->text() + "|" + fav->noteLabel()->text();
        return cell ? cell->textLabel()->text() : "";
    }
    void tapRow(std::size_t row) { screen->tableView()->tapRow({0, row}); }

    std::shared_ptr<MyFavoritesTableViewController> screen;
    std::shared_ptr<Window> window;
};

TEST_F(FavouritesTest, EachSegmentListsItsKindFromOneQuery) {
    auto first = sent(kList);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].header("token"), "test-token");
    EXPECT_EQ(first[0].header("x-requested-with"), "XMLHttpRequest");
    EXPECT_TRUE(first[0].body.empty());

    ASSERT_EQ(rows(), 2u);
    EXPECT_EQ(cellText(0), "體檢通知|十二月分批體檢|12-01 09:30:00");
    auto doc0 = std::dynamic_pointer_cast<FavoriteCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    auto doc1 = std::dynamic_pointer_cast<FavoriteCell>(screen->tableView()->cellForRowAtIndexPath({0, 1}));
    EXPECT_FALSE(doc0->pictureView()->isHidden());
    EXPECT_EQ(doc0->textLeading(), 117);
    EXPECT_TRUE(doc1->pictureView()->isHidden());  // no file extension, no picture
    EXPECT_EQ(doc1->textLeading(), 10);
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height(), 77);

    selectSegment(1);
    ASSERT_EQ(rows(), 2u);
    EXPECT_EQ(cellText(0), "火鍋套餐|龍華美食城|¥98.00  原價¥168.00");
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height(), 80);

    selectSegment(2);
    ASSERT_EQ(rows(), 3u);
    EXPECT_EQ(cellText(0), "龍華美食城|廣東省深圳市龍華區民治大道88號|★★★★★");  // always five stars
    EXPECT_EQ(sent(kList).size(), 3u);  // every segment change asks again
}

TEST_F(FavouritesTest, EmptyKindShowsPlaceholderThatCannotBeEditedOrSwiped) {
    answer(kList, Json{{"docs", Json::array()}, {"wares", nullptr}});
    struct Case { int segment; const char* text; };
    for (Case c : {Case{0, "暫無公告收藏信息"}, Case{1, "暫無商品收藏信息"}, Case{2, "暫無店舖收藏信息"}}) {
        SCOPED_TRACE(c.segment);
        if (c.segment == 0) screen->controlPressed(), settle();
        else selectSegment(c.segment);
        ASSERT_EQ(rows(), 1u);
        EXPECT_EQ(cellText(0), c.text);
        EXPECT_FALSE(screen->editBtn()->isEnabled());
        EXPECT_EQ(screen->tableView()->separatorStyle(), TableView::SeparatorStyle::None);
        EXPECT_FALSE(screen->tableView()->swipeToDelete({0, 0}));
    }
    EXPECT_TRUE(sent(kDelete).empty());
}

TEST_F(FavouritesTest, AnswerFillsTheSegmentShownWhenItArrives) {
    screen->controlPressed();
    screen->segControl()->setSelectedSegmentIndex(2);  // changed before the answer is in
    settle();
    EXPECT_EQ(screen->shopDetails().size(), 3u);
    EXPECT_EQ(rows(), 3u);
}

TEST_F(FavouritesTest, SwipeRemovesOneFavouriteOfEachKind) {
    struct Case { int segment; const char* type; long long id; std::size_t left; };
    for (Case c : {Case{0, "A", 101, 1}, Case{1, "B", 201, 1}, Case{2, "C", 4, 2}}) {
        SCOPED_TRACE(c.type);
        selectSegment(c.segment);
        EXPECT_EQ(screen->tableView()->deleteConfirmationTitle({0, 0}), "刪除");
        ASSERT_TRUE(screen->tableView()->swipeToDelete({0, 0}));
        settle();
        auto body = sent(kDelete).back().json();
        ASSERT_TRUE(body);
        EXPECT_EQ(*body, (Json{{"type", c.type}, {"sourceId", c.id}}));
        EXPECT_EQ(rows(), c.left);
        EXPECT_TRUE(screen->segControl()->isUserInteractionEnabled());
    }
}

TEST_F(FavouritesTest, SwipeWithoutNetworkSendsNothingAndFailureKeepsTheRow) {
    setNetwork(0);
    ASSERT_TRUE(screen->tableView()->swipeToDelete({0, 0}));
    settle();
    EXPECT_TRUE(sent(kDelete).empty());
    EXPECT_EQ(rows(), 2u);

    setNetwork(2);
    answer(kDelete, Json{{"errormessage", "刪除失敗"}}, 551);
    ASSERT_TRUE(screen->tableView()->swipeToDelete({0, 1}));
    settle();
    EXPECT_EQ(sent(kDelete).size(), 1u);
    EXPECT_EQ(screen->newestArray().size(), 2u);
}

TEST_F(FavouritesTest, BatchRemovalSendsChosenIdsInOrderAndLeavesThePlaceholder) {
    selectSegment(2);
    screen->editBtn()->press();  // "編輯"
    EXPECT_EQ(screen->editBtn()->title(), "取消");
    EXPECT_FALSE(screen->navigationController()->isToolbarHidden());
    EXPECT_FALSE(screen->segControl()->isUserInteractionEnabled());
    EXPECT_FALSE(screen->deleteBtn()->isEnabled());

    for (std::size_t row : {1u, 2u, 0u}) tapRow(row);  // ids 8, 15, 4
    EXPECT_EQ(screen->chooseBtn()->title(), "取消全選");
    tapRow(2);  // untapping one
    EXPECT_EQ(screen->chooseBtn()->title(), "全選");
    tapRow(2);
    EXPECT_TRUE(screen->deleteBtn()->isEnabled());

    std::vector<std::string> logs;
    Log::setSink([&](std::string_view l) { logs.emplace_back(l); });
    screen->deleteBtn()->press();
    // Multi-select mode ends as soon as the request is sent.
    EXPECT_EQ(screen->editBtn()->title(), "編輯");
    EXPECT_TRUE(screen->navigationController()->isToolbarHidden());
    EXPECT_EQ(screen->chooseBtn()->title(), "取消全選");  // keeps its text
    settle();
    Log::setSink({});

    auto body = sent(kBatch).at(0).json();
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, (Json{{"type", "C"}, {"srcIds", "8,4,15,"}}));
    EXPECT_TRUE(screen->shopDetails().empty());
    EXPECT_EQ(rows(), 1u);
    EXPECT_EQ(cellText(0), "暫無店舖收藏信息");
    EXPECT_TRUE(screen->tempArray().empty());
    for (auto& line : logs) EXPECT_EQ(line.find("Invalid update"), std::string::npos) << line;
}

TEST_F(FavouritesTest, BatchRemovalOfSomeRowsKeepsTheOthersAndFailureKeepsAll) {
    selectSegment(1);
    screen->multipleDelete();
    tapRow(1);
    screen->rightBtnPressedWithSure();
    settle();
    EXPECT_EQ(*sent(kBatch).at(0).json(), (Json{{"type", "B"}, {"srcIds", "202,"}}));
    ASSERT_EQ(screen->waresDetails().size(), 1u);
    EXPECT_EQ(screen->waresDetails()[0].shopWaresId, 201);

    answer(kBatch, Json{{"errormessage", "刪除失敗"}}, 551);
    screen->multipleDelete();
    tapRow(0);
    screen->rightBtnPressedWithSure();
    settle();
    EXPECT_EQ(screen->waresDetails().size(), 1u);
    EXPECT_FALSE(screen->tableView()->isEditing());
}

TEST_F(FavouritesTest, LateBatchReplyAfterSwitchingSegmentDoesNotAnimateTheOtherList) {
    selectSegment(1);
    screen->multipleDelete();
    tapRow(0);
    tapRow(1);
    std::vector<std::string> logs;
    Log::setSink([&](std::string_view l) { logs.emplace_back(l); });
    screen->rightBtnPressedWithSure();
    screen->segControl()->tapSegment(2);  // the user moves on before the reply
    settle();
    Log::setSink({});

    EXPECT_TRUE(screen->waresDetails().empty());  // removed from its own kind's list
    EXPECT_EQ(screen->shopDetails().size(), 3u);
    EXPECT_EQ(rows(), 3u);
    for (auto& line : logs) EXPECT_EQ(line.find("Invalid update"), std::string::npos) << line;
}

TEST_F(FavouritesTest, SelectAllTogglesAndReenteringStartsEmpty) {
    selectSegment(2);
    screen->multipleDelete();
    screen->allSelect();
    EXPECT_EQ(screen->tempObjArray(), (std::vector<long long>{4, 8, 15}));
    EXPECT_EQ(screen->tableView()->indexPathsForSelectedRows().size(), 3u);
    EXPECT_EQ(screen->chooseBtn()->title(), "取消全選");
    EXPECT_TRUE(screen->deleteBtn()->isEnabled());

    screen->allSelect();  // all chosen: deselects everything
    EXPECT_TRUE(screen->tempArray().empty());
    EXPECT_TRUE(screen->tableView()->indexPathsForSelectedRows().empty());
    EXPECT_EQ(screen->chooseBtn()->title(), "全選");
    EXPECT_FALSE(screen->deleteBtn()->isEnabled());

    tapRow(0);
    screen->editBtn()->press();  // cancel
    EXPECT_FALSE(screen->tableView()->isEditing());
    EXPECT_TRUE(screen->segControl()->isUserInteractionEnabled());
    screen->editBtn()->press();  // enter again
    EXPECT_TRUE(screen->tempArray().empty());
    tapRow(2);
    screen->rightBtnPressedWithSure();
    settle();
    EXPECT_EQ(*sent(kBatch).at(0).json(), (Json{{"type", "C"}, {"srcIds", "15,"}}));
}

TEST_F(FavouritesTest, BatchRemovalWithNothingChosenOnlyAlerts) {
    screen->multipleDelete();
    screen->rightBtnPressedWithSure();
    auto alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "提示");
    EXPECT_EQ(alerts[0]->message(), "未选中任何收藏!");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(1), "重新选择");
    EXPECT_EQ(bool(driver().tapAlertButton("重新选择")), true);
    EXPECT_TRUE(screen->tableView()->isEditing());
    settle();
    EXPECT_TRUE(sent(kBatch).empty());
}

TEST_F(FavouritesTest, PullAndReappearingAskAgainAndFailureKeepsTheLists) {
    answer(kList, Json{{"errormessage", "busy"}}, 500);
    ASSERT_TRUE(driver().pull());
    settle();
    EXPECT_EQ(sent(kList).size(), 2u);
    EXPECT_EQ(screen->newestArray().size(), 2u);
    EXPECT_TRUE(overlayTexts().empty() || overlayTexts().back() != "努力加載中,請稍後...");
}

TEST_F(FavouritesTest, TheDetailScreenReceivesItsRecordAtCreation) {
    struct Case { int segment; const char* storyboard; const char* identifier; const char* property; const char* idKey;
                  long long id; };
    const Case cases[] = {
        {0, "Announcement", "DetailViewController", "htmDoc", "htmlDocId", 102},
        {1, "Groupon", "grouponWares", "wares", "shopWaresId", 202},
        {2, "Groupon", "grouponShopDetail", "shop", "shopInfoId", 8},
    };
    Json received;
    for (const auto& c : cases)
        Storyboard::registerController(c.storyboard, c.identifier, [&received](const Json& values) {
            received = values;
            return std::make_shared<ViewController>();
        });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        received = nullptr;
        selectSegment(c.segment);
        tapRow(1);
        ASSERT_TRUE(received.is_object());
        ASSERT_TRUE(received.contains(c.property)) << received.dump();
        EXPECT_EQ(jsonInt(received[c.property], c.idKey, 0), c.id);
        screen->navigationController()->popToRootViewControllerAnimated(false);
    }
}

}  // namespace
}  // namespace hv::test
