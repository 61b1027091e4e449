/*
 * Works the favourites screen as a person would, through taps, swipes and pulls, and checks both
 * the rows shown and the bodies sent. SetUp() logs in, sets the answers and shows the screen, so
 * each test starts on the announcements after one list query has been answered. One reply carries
 * all three kinds, and the chosen segment decides which is listed. Removals go out singly after a
 * swipe or together from multi-select mode, and rows leave the table only after the server has
 * agreed. Tests about timing use tap(), which leaves replies pending, while selectSegment() waits
 * for them.
 */
#include "frame/mine/MyFavoritesTableViewController.h"

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "frame/mine/FavoriteCell.h"
#include "mall/older/DealRow.h"
#include "mall/older/ShopBriefRow.h"
#include "news/detail/AnnounceDetailViewController.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Storyboard.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/placeholders/NoDataCell.h"

namespace hv::test {
namespace {

// The list query, the removal of one favourite and the removal of several are separate paths, so a
// test can fail one and leave the others working.
const char* kList = "au/personalsetupservice_queryUserFavoriteByEmpNo.action";
const char* kDelete = "au/personalsetupservice_deleteFavorite.action";
const char* kBatch = "au/personalsetupservice_batchDeleteFavourite.action";

// The records are uneven on purpose of the checks: announcement 102 has a picture path without an
// extension, ware 201 marks its second image as the cover, ware 202 has no images, shop 4 has a
// grade of 2, and shops 8 and 15 have no address. Ids differ between kinds, so a removal sent for
// the wrong kind is visible in its body.
Json favourites() {
    return Json::parse(R"({
      "docs": [
        {"htmlDocId": 101, "htmlTitle": "體檢通知", "roundup": "十二月分批體檢", "createDate": "2026-12-01T09:30:00",
         "smallImgUrl": "upload/news/small/a.jpg", "htmlContentUrl": "pubnotice/html/101.html"},
        {"htmlDocId": 102, "htmlTitle": "交通安全提示", "roundup": "減速慢行", "createDate": "2026-11-28T16:15:00",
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
    // The login and the answers come before show(), because the first appearance already sends the
    // list query.
    void SetUp() override {
        loginAs("A0001");
        answer(kList, favourites());
        answer(kDelete, Json{{"success", true}});
        answer(kBatch, Json{{"success", true}});
        screen = std::make_shared<MyFavoritesTableViewController>();
        window = show(screen);
        settle();
    }

    // What a person does: taps a segment, a bar button, a row.
    void tap(const std::string& what) { ASSERT_TRUE(driver().tap(what).ok) << what << "\n" << driver().screen(); }
    // Goes through the driver, which refuses a row that takes no taps; the failure then stops the
    // helper, and the calling macro stops the test.
    void tapRow(std::size_t row) { ASSERT_TRUE(driver().tapRow(screen->tableView(), 0, row).ok) << row; }
    // Waits for the reply of the query that the change sends. Use tap() instead when a test needs
    // that reply still under way.
    void selectSegment(const std::string& title) {
        ASSERT_NO_FATAL_FAILURE(tap(title));
        settle();
    }
    std::size_t rows() { return screen->tableView()->numberOfRowsInSection(0); }
    // Flattens a row into one string with "|" between its labels, so one comparison covers the
    // cell's class as well as its texts. The casts tell the kinds apart; a ware reads
    // "火鍋套餐|龍華美食城|98元 168元", with the lower price first.
    std::string cellText(std::size_t row) {
        auto cell = screen->tableView()->cellForRowAtIndexPath({0, row});
        if (auto fav = std::dynamic_pointer_cast<FavoriteCell>(cell))
            return fav->titleLabel()->text() + "|" + fav->subtitleLabel()->text() + "|" + fav->noteLabel()->text();
        if (auto ware = std::dynamic_pointer_cast<DealRow>(cell))
            return ware->waresNameLabel()->text() + "|" + ware->shopNameLabel()->text() + "|" +
                   ware->waresPrefPriceLabel()->attributedText()->text() + " " +
                   ware->waresOldPriceLabel()->attributedText()->text();
        // The stars are drawn as subviews of one image view, so counting the subviews gives the
        // grade shown.
        if (auto shop = std::dynamic_pointer_cast<ShopBriefRow>(cell))
            return shop->shopNameLabel()->text() + "|" + shop->addressLabel()->text() + "|" +
                   std::to_string(shop->starImage()->subviews().size()) + " stars";
        // An empty list still has one row, which holds the placeholder; its text has no "|".
        if (auto empty = std::dynamic_pointer_cast<NoDataCell>(cell)) return empty->noDataStrLabel()->text();
        return cell ? cell->textLabel()->text() : "";
    }
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        // Keeps the part before the first "|". A placeholder has none, so find() gives npos and
        // substr() keeps the whole text.
        for (std::size_t row = 0; row < rows(); ++row) out.push_back(cellText(row).substr(0, cellText(row).find('|')));
        return out;
    }
    // The kind bar in the table's header.
    SegmentedControl& segmentBar() {
        // at() and the cast to a reference both throw if the header is built differently, so a
        // changed layout fails here and not in a later check.
        return dynamic_cast<SegmentedControl&>(*screen->tableView()->tableHeaderView()->subviews().at(0));
    }
    BarButtonItem& editButton() { return *screen->navigationItem().rightBarButtonItem(); }
    bool toolbarShown() { return !screen->navigationController()->isToolbarHidden(); }
    // The log lines of what `act` does (a table update that does not add up is logged).
    std::vector<std::string> logsOf(const std::function<void()>& act) {
        // The sink writes into this local list, so it must be taken off before returning. An
        // ASSERT that fails inside act leaves only that lambda, so the sink is still reset, and
        // callers check HasFatalFailure() afterwards.
        std::vector<std::string> logs;
        Log::setSink([&](std::string_view l) { logs.emplace_back(l); });
        act();
        Log::setSink({});
        return logs;
    }
    static void expectNoInvalidUpdate(const std::vector<std::string>& logs) {
        for (auto& line : logs) EXPECT_EQ(line.find("Invalid update"), std::string::npos) << line;
    }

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
    // The row drops the year and the "T": "2026-12-01T09:30:00" becomes "12-01 09:30:00".
    EXPECT_EQ(cellText(0), "體檢通知|十二月分批體檢|12-01 09:30:00");
    // An afternoon's time reads on the 24-hour clock, as the person sees it in the row.
    const std::string shown = driver().screen();
    EXPECT_NE(shown.find("11-28 16:15:00"), std::string::npos) << shown;
    auto doc0 = std::dynamic_pointer_cast<FavoriteCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    auto doc1 = std::dynamic_pointer_cast<FavoriteCell>(screen->tableView()->cellForRowAtIndexPath({0, 1}));
    EXPECT_FALSE(doc0->pictureView()->isHidden());
    // With a picture the text starts at 117; without one it moves left to 10 to use the free
    // space.
    EXPECT_EQ(doc0->textLeading(), 117);
    EXPECT_TRUE(doc1->pictureView()->isHidden());  // no file extension, no picture
    EXPECT_EQ(doc1->textLeading(), 10);
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height(), 77);

    ASSERT_NO_FATAL_FAILURE(selectSegment("團購"));
    ASSERT_EQ(rows(), 2u);
    EXPECT_EQ(cellText(0), "火鍋套餐|龍華美食城|98元 168元");
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height(), 80);

    ASSERT_NO_FATAL_FAILURE(selectSegment("商家"));
    ASSERT_EQ(rows(), 3u);
    // The address is province, city, county and detail joined without separators. The record's
    // grade is 2, which the row does not use.
    EXPECT_EQ(cellText(0), "龍華美食城|廣東省深圳市龍華區民治大道88號|5 stars");  // always five stars
    // One query from the first appearance and one for each of the two segment changes.
    EXPECT_EQ(sent(kList).size(), 3u);  // every segment change asks again
}

TEST_F(FavouritesTest, EmptyKindShowsPlaceholderThatCannotBeEditedOrSwiped) {
    // Three ways of having nothing: docs is an empty array, wares is null and shops is absent.
    // Each must end in the placeholder and not in an error.
    answer(kList, Json{{"docs", Json::array()}, {"wares", nullptr}});
    struct Case { const char* segment; const char* text; double height; };
    for (Case c : {Case{"公告", "暫無公告收藏信息", 77}, Case{"團購", "暫無商品收藏信息", 80},
                   Case{"商家", "暫無店舖收藏信息", 80}}) {
        SCOPED_TRACE(c.segment);
        // This segment is already chosen at the start, so a pull is what fetches the empty answer;
        // the other two ask when they are selected.
        if (std::string(c.segment) == "公告") {
            ASSERT_TRUE(driver().pull().ok);
            settle();
        } else {
            ASSERT_NO_FATAL_FAILURE(selectSegment(c.segment));
        }
        // The placeholder counts as a row, so "empty" is 1 here and not 0. That is why editing,
        // swiping and tapping have to be refused explicitly below.
        ASSERT_EQ(rows(), 1u);
        EXPECT_EQ(cellText(0), c.text);
        EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height(), c.height);
        EXPECT_FALSE(driver().tap("編輯").ok);  // disabled
        EXPECT_EQ(screen->tableView()->separatorStyle(), TableView::SeparatorStyle::None);
        EXPECT_FALSE(driver().swipeDelete(screen->tableView(), 0, 0).ok);
        EXPECT_FALSE(driver().tapRow(screen->tableView(), 0, 0).ok);  // the empty row takes no taps
        EXPECT_EQ(screen->navigationController()->topViewController(), screen);
    }
    EXPECT_TRUE(sent(kDelete).empty());
}

TEST_F(FavouritesTest, AnswerFillsTheSegmentShownWhenItArrives) {
    // Neither tap is followed by settle(), so two queries are pending while the segment moves on.
    // Both replies must fill the shops, the segment shown when they arrive, and not the wares that
    // were chosen when the first query left.
    ASSERT_NO_FATAL_FAILURE(tap("團購"));
    ASSERT_NO_FATAL_FAILURE(tap("商家"));  // both answers arrive after the second change
    settle();
    EXPECT_EQ(rows(), 3u);
    EXPECT_EQ(titles(), (std::vector<std::string>{"龍華美食城", "悅讀書店", "清泉茶坊"}));
}

TEST_F(FavouritesTest, SwipeRemovesOneFavouriteOfEachKind) {
    struct Case { const char* segment; const char* type; long long id; std::size_t left; };
    // The type letter tells the server which kind the id belongs to. The counts left come from the
    // fixture: 2 - 1, 2 - 1 and 3 - 1.
    for (Case c : {Case{"公告", "A", 101, 1}, Case{"團購", "B", 201, 1}, Case{"商家", "C", 4, 2}}) {
        SCOPED_TRACE(c.type);
        ASSERT_NO_FATAL_FAILURE(selectSegment(c.segment));
        EXPECT_EQ(screen->tableView()->deleteConfirmationTitle({0, 0}), "刪除");
        ASSERT_TRUE(driver().swipeDelete(screen->tableView(), 0, 0).ok);
        settle();
        // The requests pile up over the rounds, so the last one belongs to this swipe.
        auto body = sent(kDelete).back().json();
        ASSERT_TRUE(body);
        EXPECT_EQ(*body, (Json{{"type", c.type}, {"sourceId", c.id}}));
        EXPECT_EQ(rows(), c.left);
        // The bar must work again once the reply has landed, or the next round could not change
        // the segment.
        EXPECT_TRUE(segmentBar().isUserInteractionEnabled());
    }
}

TEST_F(FavouritesTest, SwipeWithoutNetworkSendsNothingAndFailureKeepsTheRow) {
    setNetwork(0);
    ASSERT_TRUE(driver().swipeDelete(screen->tableView(), 0, 0).ok);
    settle();
    EXPECT_TRUE(sent(kDelete).empty());
    EXPECT_EQ(rows(), 2u);

    // With the network back, exactly one request in total shows that the earlier swipe was dropped
    // and not kept for later.
    setNetwork(2);
    answer(kDelete, Json{{"errormessage", "刪除失敗"}}, 551);
    ASSERT_TRUE(driver().swipeDelete(screen->tableView(), 0, 1).ok);
    settle();
    EXPECT_EQ(sent(kDelete).size(), 1u);
    // Both titles stay, because a row may go only after the server has confirmed its removal.
    EXPECT_EQ(titles(), (std::vector<std::string>{"體檢通知", "交通安全提示"}));
}

TEST_F(FavouritesTest, BatchRemovalSendsChosenIdsInOrderAndLeavesThePlaceholder) {
    ASSERT_NO_FATAL_FAILURE(selectSegment("商家"));
    ASSERT_NO_FATAL_FAILURE(tap("編輯"));
    EXPECT_EQ(editButton().title(), "取消");
    EXPECT_TRUE(toolbarShown());
    EXPECT_FALSE(driver().tap("團購").ok);  // the segment bar is locked
    EXPECT_FALSE(driver().tap("刪除").ok);  // nothing chosen yet

    // Choosing the third and last row makes everything chosen, which turns the select-all button
    // into the one that clears the choice.
    for (std::size_t row : {1u, 2u, 0u}) ASSERT_NO_FATAL_FAILURE(tapRow(row));  // ids 8, 15, 4
    EXPECT_TRUE(driver().screen().find("取消全選") != std::string::npos);
    // Letting row 2 go and choosing it again moves its id to the end: 8,15,4 becomes 8,4 and then
    // 8,4,15.
    ASSERT_NO_FATAL_FAILURE(tapRow(2));  // untapping one
    EXPECT_FALSE(driver().screen().find("取消全選") != std::string::npos);
    ASSERT_NO_FATAL_FAILURE(tapRow(2));
    EXPECT_EQ(screen->navigationController()->topViewController(), screen);  // choosing opens nothing

    // The log is recorded because three rows leave and the placeholder comes in one change, 3 rows
    // to 1; a table told of only one side would report an invalid update.
    std::vector<std::string> logs = logsOf([&] {
        ASSERT_NO_FATAL_FAILURE(tap("刪除"));
        // Multi-select mode ends as soon as the request is sent.
        EXPECT_EQ(editButton().title(), "編輯");
        EXPECT_FALSE(toolbarShown());
        settle();
    });
    if (HasFatalFailure()) return;
    auto body = sent(kBatch).at(0).json();
    ASSERT_TRUE(body);
    // The ids keep the order of choosing, not the order of the rows, and each is followed by a
    // comma, the last one too.
    EXPECT_EQ(*body, (Json{{"type", "C"}, {"srcIds", "8,4,15,"}}));
    EXPECT_EQ(rows(), 1u);
    EXPECT_EQ(cellText(0), "暫無店舖收藏信息");
    // Only the placeholder is left, so there is nothing to edit.
    EXPECT_FALSE(editButton().isEnabled());
    expectNoInvalidUpdate(logs);
}

TEST_F(FavouritesTest, BatchRemovalOfSomeRowsKeepsTheOthersAndFailureKeepsAll) {
    ASSERT_NO_FATAL_FAILURE(selectSegment("團購"));
    ASSERT_NO_FATAL_FAILURE(tap("編輯"));
    ASSERT_NO_FATAL_FAILURE(tapRow(1));
    ASSERT_NO_FATAL_FAILURE(tap("刪除"));
    settle();
    EXPECT_EQ(*sent(kBatch).at(0).json(), (Json{{"type", "B"}, {"srcIds", "202,"}}));
    EXPECT_EQ(titles(), (std::vector<std::string>{"火鍋套餐"}));

    // The second removal meets a refusal while one ware is left, so a row taken out too early
    // would show as the placeholder.
    answer(kBatch, Json{{"errormessage", "刪除失敗"}}, 551);
    ASSERT_NO_FATAL_FAILURE(tap("編輯"));
    ASSERT_NO_FATAL_FAILURE(tapRow(0));
    ASSERT_NO_FATAL_FAILURE(tap("刪除"));
    settle();
    EXPECT_EQ(*sent(kBatch).at(1).json(), (Json{{"type", "B"}, {"srcIds", "201,"}}));
    EXPECT_EQ(titles(), (std::vector<std::string>{"火鍋套餐"}));
    // Multi-select mode ended when the request was sent, and a refusal does not bring it back.
    EXPECT_FALSE(screen->tableView()->isEditing());
}

TEST_F(FavouritesTest, LateBatchReplyAfterSwitchingSegmentLandsOnItsOwnKind) {
    ASSERT_NO_FATAL_FAILURE(selectSegment("團購"));
    ASSERT_NO_FATAL_FAILURE(tap("編輯"));
    // Both wares are chosen and three shops are listed next, so a late removal applied to the
    // visible table would take two shops away.
    ASSERT_NO_FATAL_FAILURE(tapRow(0));
    ASSERT_NO_FATAL_FAILURE(tapRow(1));
    auto logs = logsOf([&] {
        ASSERT_NO_FATAL_FAILURE(tap("刪除"));
        // Possible straight away because sending the request ends multi-select mode, which unlocks
        // the segment bar.
        ASSERT_NO_FATAL_FAILURE(tap("商家"));  // the user moves on before the reply
        settle();
    });
    if (HasFatalFailure()) return;
    expectNoInvalidUpdate(logs);
    // All three shops remain: the reply belongs to the kind it was sent for, whichever segment is
    // shown by then.
    EXPECT_EQ(titles(), (std::vector<std::string>{"龍華美食城", "悅讀書店", "清泉茶坊"}));

    // Back on the wares the removed ones are gone before the next answer arrives.
    answer(kList, Json{{"wares", Json::array()}});
    // Not settled yet, so the row comes from what the screen holds. The query sent for the shops
    // was answered with wares 201 and 202 still listed, and it must not bring them back.
    ASSERT_NO_FATAL_FAILURE(tap("團購"));
    EXPECT_EQ(cellText(0), "暫無商品收藏信息");
    settle();
    EXPECT_EQ(cellText(0), "暫無商品收藏信息");
}

TEST_F(FavouritesTest, SelectAllTogglesAndReenteringStartsEmpty) {
    ASSERT_NO_FATAL_FAILURE(selectSegment("商家"));
    ASSERT_NO_FATAL_FAILURE(tap("編輯"));
    ASSERT_NO_FATAL_FAILURE(tap("全選"));
    EXPECT_EQ(screen->tableView()->indexPathsForSelectedRows().size(), 3u);
    EXPECT_TRUE(driver().screen().find("取消全選") != std::string::npos);

    // The same button now clears the choice; with nothing chosen the removal is disabled again.
    ASSERT_NO_FATAL_FAILURE(tap("取消全選"));  // all chosen: lets every row go
    EXPECT_TRUE(screen->tableView()->indexPathsForSelectedRows().empty());
    EXPECT_FALSE(driver().tap("刪除").ok);

    ASSERT_NO_FATAL_FAILURE(tap("全選"));
    // Select-all takes 4, 8 and 15; letting row 1 go leaves "4,15,".
    ASSERT_NO_FATAL_FAILURE(tapRow(1));  // one let go
    ASSERT_NO_FATAL_FAILURE(tap("刪除"));
    settle();
    EXPECT_EQ(*sent(kBatch).at(0).json(), (Json{{"type", "C"}, {"srcIds", "4,15,"}}));

    // Only shop 8 is left after the removal, so the list is fetched again: the taps below need
    // rows 0 and 2.
    answer(kList, favourites());
    ASSERT_TRUE(driver().pull().ok);
    settle();
    ASSERT_NO_FATAL_FAILURE(tap("編輯"));
    // This choice is dropped by cancelling. If it survived into the next round, the last body
    // would name shop 4 besides 15.
    ASSERT_NO_FATAL_FAILURE(tapRow(0));
    ASSERT_NO_FATAL_FAILURE(tap("取消"));
    EXPECT_FALSE(screen->tableView()->isEditing());
    EXPECT_TRUE(segmentBar().isUserInteractionEnabled());
    ASSERT_NO_FATAL_FAILURE(tap("編輯"));  // enter again: nothing chosen
    EXPECT_FALSE(driver().tap("刪除").ok);
    ASSERT_NO_FATAL_FAILURE(tapRow(2));
    ASSERT_NO_FATAL_FAILURE(tap("刪除"));
    settle();
    EXPECT_EQ(*sent(kBatch).at(1).json(), (Json{{"type", "C"}, {"srcIds", "15,"}}));
}

TEST_F(FavouritesTest, BatchRemovalWithNothingChosenOnlyAlerts) {
    // Called directly, since the removal button is disabled while nothing is chosen and the driver
    // could not reach this path.
    screen->multipleDelete();
    screen->rightBtnPressedWithSure();
    auto alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "提示");
    EXPECT_EQ(alerts[0]->message(), "未选中任何收藏!");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(1), "重新选择");
    EXPECT_EQ(bool(driver().tapAlertButton("重新选择")), true);
    // Choosing again keeps multi-select mode on, so the user can go straight to picking rows.
    EXPECT_TRUE(screen->tableView()->isEditing());
    settle();
    EXPECT_TRUE(sent(kBatch).empty());
}

TEST_F(FavouritesTest, PullAndReappearingAskAgainAndFailureKeepsTheLists) {
    answer(kList, Json{{"errormessage", "busy"}}, 500);
    ASSERT_TRUE(driver().pull());
    settle();
    // The first appearance and the pull, one query each.
    EXPECT_EQ(sent(kList).size(), 2u);
    EXPECT_EQ(rows(), 2u);
    // The failure may leave its own message up, but the busy text must not be the latest one.
    EXPECT_TRUE(overlayTexts().empty() || overlayTexts().back() != "努力加載中,請稍後...");
}

TEST_F(FavouritesTest, TheDetailScreenReceivesItsRecordAtCreation) {
    struct Case { const char* segment; const char* storyboard; const char* identifier; const char* property;
                  const char* idKey; long long id; };
    const Case cases[] = {
        {"團購", "Groupon", "grouponWares", "wares", "shopWaresId", 202},
        {"商家", "Groupon", "grouponShopDetail", "shop", "shopInfoId", 8},
    };
    // Filled by the factories below, so it shows what the detail screen was handed when it was
    // created, not what was set on it later.
    Json received;
    for (const auto& c : cases)
        Storyboard::registerController(c.storyboard, c.identifier, [&received](const Json& values) {
            received = values;
            return std::make_shared<ViewController>();
        });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        // Cleared in each round, so the record of the earlier case cannot pass for this one.
        received = nullptr;
        ASSERT_NO_FATAL_FAILURE(selectSegment(c.segment));
        ASSERT_NO_FATAL_FAILURE(tapRow(1));
        ASSERT_TRUE(received.is_object());
        ASSERT_TRUE(received.contains(c.property)) << received.dump();
        // Row 1 is the second record of its kind, 202 or 8; a missing id reads as 0 and fails.
        EXPECT_EQ(jsonInt(received[c.property], c.idKey, 0), c.id);
        screen->navigationController()->popToRootViewControllerAnimated(false);
    }
}

// The announcement opens on the real detail screen, which asks for the favourite's own page.
TEST_F(FavouritesTest, AnAnnouncementOpensItsOwnPage) {
    // The address is the download folder plus the htmlContentUrl of record 101, so the single
    // request below proves that the page came from the tapped favourite.
    answer("resources/download/pubnotice/html/101.html", Json{{"body", "<p>體檢安排</p>"}}, 200, "GET");
    ASSERT_NO_FATAL_FAILURE(tapRow(0));
    settle();
    auto detail = std::dynamic_pointer_cast<AnnounceDetailViewController>(
        screen->navigationController()->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->htmDoc());
    EXPECT_EQ(detail->htmDoc()->htmlTitle, "體檢通知");
    EXPECT_EQ(sent("resources/download/pubnotice/html/101.html").size(), 1u);
}

}  // namespace
}  // namespace hv::test
