/*
 * Drives the announcement tab and its search screen with simulated taps, drags and pulls, and
 * compares what is shown with the requests a fake server received and with the column files kept
 * for logged-out use. Server answers are registered before the action that asks for them, because
 * opening a screen already sends requests. Each helper that opens, taps or searches ends with
 * settle(), so results are read after the resulting work has run. A one-time answer is used up by
 * the next matching request, after which the standing answer applies again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/AppDelegate.h"
#include "news/columns/AnnounceColumnFiles.h"
#include "news/columns/AnnounceMenuView.h"
#include "news/columns/AnnounceView.h"
#include "news/columns/AnnounceViewController.h"
#include "news/columns/AnnounceListView.h"
#include "news/columns/ColumnMenuBar.h"
#include "news/columns/ScrollPageView.h"
#include "news/detail/AnnounceDetailViewController.h"
#include "news/search/AnnounceSearchViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/Storyboard.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/carousel/CarouselView.h"
#include "ui/lists/PagedList.h"
#include "ui/placeholders/NoNetworkView.h"

namespace {

// The menuId is the same for every column made here, so only menuNo and the name tell columns
// apart.
hv::Json tabColumn(const char* no, const char* name) { return {{"menuId", 1}, {"menuNo", no}, {"menuName", name}}; }

// Builds one entry of the server's check of stored columns; userMenu says whether the column
// belongs among the user's own.
hv::Json checkedColumn(const char* no, const char* name, bool chosen) {
    hv::Json c = tabColumn(no, name);
    c["userMenu"] = chosen;
    return c;
}

// The total is repeated in each row, as the list takes its count from the rows themselves: five
// rows that each say 25 stand for a list of 25, not of five.
hv::Json tabDoc(int id, const std::string& menuNo, const char* isTop, long long total) {
    return {{"htmlDocId", id},      {"menuNo", menuNo},    {"htmlTitle", "公告" + std::to_string(id)},
            {"isTop", isTop},       {"totalCount", total}, {"createDate", "2016-06-01T09:00:00"}};
}

// Keeps the order of the entries, so comparing the result checks the column order as well as which
// columns are there.
std::vector<std::string> menuNosOf(const hv::Json& menus) {
    std::vector<std::string> out;
    for (const auto& m : menus) out.push_back(hv::jsonText(m, "menuNo"));
    return out;
}

class AnnounceTabTest : public hv::test::AppFixture {
protected:
    // Gives the same columns to the logged-in and the logged-out request, so a test can tell the
    // two paths apart only by which request was sent. The newest column gets an empty list, so
    // rows that turn up belong to one of the other columns.
    AnnounceTabTest() {
        hv::Json columns = {{"userColumn", {tabColumn("A", "甲欄"), tabColumn("B", "乙欄")}},
                            {"optionalColumn", {tabColumn("C", "丙欄")}}};
        answer("au/queryUserAnnounceColumn.action", columns);
        answer("nau/announcement_queryUserWideColumn.action", columns, 200, "GET");
        answer("nau/announcement_queryNewestAnnounce.action", hv::Json::array(), 200, "GET");
        // Each column answers with its own rows, so a row tells which list asked.
        server().answer("GET", "/vlhb/nau/announcement_queryCategoryAnnounce.action", [](const auto& r) {
            // A request without a menuNo gets rows with an empty one, which then match no column
            // in the checks.
            std::string menu = r.query.count("menuNo") ? r.query.at("menuNo") : "";
            hv::Json rows = hv::Json::array();
            int page = r.query.count("page") ? std::stoi(r.query.at("page")) : 1;
            // Serves 25 rows in pages of ten: page 1 holds ids 100 to 109, page 2 holds 200 to
            // 209, page 3 stops after 300 to 304, and later pages are empty.
            for (int i = 0; i < 10 && (page - 1) * 10 + i < 25; ++i) rows.push_back(tabDoc(page * 100 + i, menu, "N", 25));
            return hv::test::FakeResponse{200, rows.dump(), "application/json"};
        });
    }

    // Register answers, login and stored files before calling this, since showing the controller
    // starts its requests. The cast is checked with EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    std::shared_ptr<AnnounceViewController> open() {
        auto vc = std::dynamic_pointer_cast<AnnounceViewController>(
            hv::Storyboard::storyboardWithName("Announcement")->instantiateViewControllerWithIdentifier("AnnounceViewController"));
        EXPECT_TRUE(vc);
        show(vc);
        settle();
        return vc;
    }
    // Reads the names from the menu bar's own columns in display order. The announce view must
    // exist already, which is not so after the column request has failed.
    static std::vector<std::string> barTitles(const AnnounceViewController& vc) {
        std::vector<std::string> out;
        for (const auto& m : vc.announceView()->menuBar()->webMenus()) out.push_back(m.menuName);
        return out;
    }
    // Index 0 is the newest column's list; the user's columns follow in bar order, so with the
    // standard answers 1 is A and 2 is B.
    AnnounceListView& page(const AnnounceViewController& vc, std::size_t i) {
        return *vc.announceView()->mScrollPageView()->contentItems().at(i);
    }
    // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore wrap
    // it in ASSERT_NO_FATAL_FAILURE, or the test would go on with a screen that never changed.
    void act(const hv::Driver::Target& target) {
        auto result = driver().tap(target);
        ASSERT_TRUE(result.ok) << result.message << "\n" << driver().screen();
        settle();
    }
};

TEST_F(AnnounceTabTest, LoggedInColumnsComeFromTheServerWithTheNewestFirst) {
    loginAs("A0001");
    auto vc = open();
    // The server named only A and B as user columns; the newest one is put in front by the app,
    // and the optional C stays off the bar.
    EXPECT_EQ(barTitles(*vc), (std::vector<std::string>{"最新", "甲欄", "乙欄"}));
    ASSERT_EQ(sent("au/queryUserAnnounceColumn.action").size(), 1u);
    EXPECT_EQ(sent("au/queryUserAnnounceColumn.action")[0].header("token"), "test-token");
    // The logged-out column request must stay unused once a user is logged in.
    EXPECT_TRUE(sent("nau/announcement_queryUserWideColumn.action").empty());
    // The newest column's list loads at once, and it has no carousel; the others do.
    EXPECT_EQ(sent("nau/announcement_queryNewestAnnounce.action").size(), 1u);
    EXPECT_FALSE(page(*vc, 0).homeTableView()->tableHeaderView());
    EXPECT_TRUE(std::dynamic_pointer_cast<CarouselView>(page(*vc, 1).homeTableView()->tableHeaderView()));
}

TEST_F(AnnounceTabTest, LoggedOutColumnFilesAreCheckedByTheServerAndLeftAsStored) {
    // The files must be in place before open(), which reads them to decide what to ask the server.
    AnnounceColumnFiles::write({WebMenu::newest(), hv::recordFromJson<WebMenu>(tabColumn("A", "甲欄")),
                                hv::recordFromJson<WebMenu>(tabColumn("B", "乙欄"))},
                               {hv::recordFromJson<WebMenu>(tabColumn("C", "丙欄"))});
    // The answer differs from the files on purpose: C becomes a user column, A stops being one,
    // and B is missing altogether.
    answer("nau/announcement_validLocalMenus.action",
           hv::Json{{"webMenus", hv::Json::array({checkedColumn("C", "丙欄", true), checkedColumn("A", "甲欄", false)})}});
    auto vc = open();
    // The bar follows the server's answer, so A and B are gone although the files still list them.
    EXPECT_EQ(barTitles(*vc), (std::vector<std::string>{"最新", "丙欄"}));
    ASSERT_EQ(sent("nau/announcement_validLocalMenus.action").size(), 1u);
    auto body = hv::Json::parse(sent("nau/announcement_validLocalMenus.action")[0].body);
    // Only the stored user columns are sent for checking, without the newest one and without the
    // optional C.
    EXPECT_EQ(menuNosOf(body["webMenus"]), (std::vector<std::string>{"A", "B"}));
    auto stored = AnnounceColumnFiles::read();
    ASSERT_TRUE(stored);
    // Still newest, A and B: the checked result is shown but not written back to the files.
    EXPECT_EQ(stored->userColumns.size(), 3u);

    // Without network: the no-network panel, and nothing sent.
    setNetwork(0);
    auto again = open();
    EXPECT_TRUE(again->noNetWorkView()->superview());
    // The count is still the one from the first opening, so the second opening sent nothing.
    EXPECT_EQ(sent("nau/announcement_validLocalMenus.action").size(), 1u);
}

TEST_F(AnnounceTabTest, AnEditLoggedOutGoesToTheFilesNewestFirst) {
    auto vc = open();
    EXPECT_FALSE(AnnounceColumnFiles::exist());  // nothing written before an edit
    // The same button is tapped before and after the edit, and the files are read only after the
    // second tap. Between the two, sorting mode has to be on before a column offers its delete
    // button.
    ASSERT_NO_FATAL_FAILURE(act("欄目"));
    ASSERT_NO_FATAL_FAILURE(act("排序刪除"));
    ASSERT_NO_FATAL_FAILURE(act("刪除甲欄"));
    ASSERT_NO_FATAL_FAILURE(act("完成"));
    ASSERT_NO_FATAL_FAILURE(act("欄目"));
    EXPECT_EQ(barTitles(*vc), (std::vector<std::string>{"最新", "乙欄"}));
    auto stored = AnnounceColumnFiles::read();
    ASSERT_TRUE(stored);
    // The newest column is stored in the files under its own number, although it is left out of
    // what goes to the server.
    EXPECT_EQ(stored->userColumns.front().menuNo, "Z9999");
    EXPECT_EQ(stored->userColumns.size(), 2u);
    // The deleted A is not lost: it joins the optional columns, ahead of C.
    EXPECT_EQ(menuNosOf(hv::Json(WebMenu::toServer(stored->optionalColumns))), (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(sent("au/updateUserMenus.action").empty());
}

TEST_F(AnnounceTabTest, AnEditLoggedInIsSentAndOfflineKeptForTheNextTryNotFiled) {
    loginAs("A0001");
    // Registered now but first needed by the retry below, since the edit itself is made offline.
    answer("au/updateUserMenus.action", {{"success", true}});
    auto vc = open();
    // The network is cut only after opening, so the columns are loaded and there is something to
    // edit.
    setNetwork(0);
    ASSERT_NO_FATAL_FAILURE(act("欄目"));
    ASSERT_NO_FATAL_FAILURE(act("丙欄"));  // an optional column moves up
    ASSERT_NO_FATAL_FAILURE(act("欄目"));
    // A logged-in user's edit must not reach the files, which serve the logged-out tab. It stays
    // on the controller as unsaved and the user is told that saving failed.
    EXPECT_FALSE(AnnounceColumnFiles::exist());
    EXPECT_TRUE(vc->hasUnsavedColumns());
    auto texts = overlayTexts();
    EXPECT_NE(std::ranges::find(texts, "欄目保存失敗"), texts.end());
    EXPECT_TRUE(sent("au/updateUserMenus.action").empty());

    setNetwork(2);
    // Coming back into view is what triggers the retry; restoring the network is not relied on to
    // send anything by itself.
    vc->viewWillAppear(false);
    settle();
    ASSERT_EQ(sent("au/updateUserMenus.action").size(), 1u);
    auto body = hv::Json::parse(sent("au/updateUserMenus.action")[0].body);
    // The column that was moved up comes last, after A and B, and the newest one is again left
    // out.
    EXPECT_EQ(menuNosOf(body["webMenus"]), (std::vector<std::string>{"A", "B", "C"}));
    // The mark is cleared once the server has confirmed the update; otherwise each later
    // appearance could send the same columns again.
    EXPECT_FALSE(vc->hasUnsavedColumns());
}

TEST_F(AnnounceTabTest, FirstPageGivesItsLeadingTopsToTheCarouselAndPagesFollow) {
    // Rows 1 to 3 are pinned in an unbroken run from the start and go to the carousel. Row 4 is
    // ordinary and ends the run, so row 5 stays in the table although it is pinned too.
    hv::Json first = {tabDoc(1, "A", "Y", 25), tabDoc(2, "A", "Y", 25), tabDoc(3, "A", "Y", 25),
                      tabDoc(4, "A", "N", 25), tabDoc(5, "A", "Y", 25)};
    // The one-time answer is still there when column A is tapped, because opening the tab loads
    // only the newest column, which uses another request.
    server().answerOnce("GET", "/vlhb/nau/announcement_queryCategoryAnnounce.action", 200, first);
    auto vc = open();
    ASSERT_NO_FATAL_FAILURE(act("甲欄"));
    AnnounceListView& list = page(*vc, 1);
    ASSERT_EQ(list.tableInfoArray().size(), 2u);
    EXPECT_EQ(list.tableInfoArray()[0].htmlDocId, 4);
    EXPECT_EQ(list.tableInfoArray()[1].htmlDocId, 5);  // pinned after an ordinary one: a row
    EXPECT_EQ(list.topAnnnounceCount(), 3);
    // The rows taken by the carousel are subtracted from the server's total: 25 - 3 = 22.
    EXPECT_EQ(list.totalCount(), 22);
    auto carousel = std::dynamic_pointer_cast<CarouselView>(list.homeTableView()->tableHeaderView());
    ASSERT_TRUE(carousel);
    ASSERT_EQ(carousel->items().size(), 3u);
    EXPECT_EQ(carousel->items()[2].uniqueId, "3");

    ASSERT_TRUE(driver().loadMore().ok);
    settle();
    EXPECT_EQ(list.currentPage(), 2u);
    // The two rows left from page 1 plus ten from page 2. The rows of page 2 say 25 again, yet the
    // total must stay at 22.
    EXPECT_EQ(list.tableInfoArray().size(), 12u);
    EXPECT_EQ(list.totalCount(), 22);

    // Tapping the carousel's stand-by picture does nothing.
    auto fresh = page(*vc, 2).homeTableView()->tableHeaderView();
    std::dynamic_pointer_cast<CarouselView>(fresh)->singleTapGestureRecognizer();
    settle();
    EXPECT_TRUE(sent("nau/announcement_queryAnnounceById.action").empty());
}

TEST_F(AnnounceTabTest, EachAnswerLandsInItsOwnListAndAFailedLaterPageStopsTheFooter) {
    auto vc = open();
    auto& pages = *vc->announceView()->mScrollPageView();
    // Both lists ask before either answer is handled, so an answer credited to whichever list is
    // current would put the wrong menuNo in one of them.
    pages.freshContentTableAtIndex(1);
    pages.freshContentTableAtIndex(2);
    settle();
    EXPECT_EQ(page(*vc, 1).tableInfoArray().front().menuNo, "A");
    EXPECT_EQ(page(*vc, 2).tableInfoArray().front().menuNo, "B");

    server().answerOnce("GET", "/vlhb/nau/announcement_queryCategoryAnnounce.action", 500, "{}");
    page(*vc, 1).loadMoreData();
    settle();
    // After the failure the rows and the page number stay at page 1. Had the number moved on to 2,
    // the next try would ask for page 3 and skip ten rows.
    EXPECT_EQ(page(*vc, 1).tableInfoArray().size(), 10u);
    EXPECT_EQ(page(*vc, 1).currentPage(), 1u);
    // The list and its footer must both leave the loading state, even though no rows arrived.
    EXPECT_FALSE(page(*vc, 1).reloading());
    EXPECT_NE(page(*vc, 1).pagedList().footer()->state(), hv::RefreshState::Refreshing);
}

// A column's list says when it has shown everything and asks no more; its pull goes
// out even offline and a failure is told without the login screen.
TEST_F(AnnounceTabTest, AColumnSaysItsEndPullsOfflineAndFailsWithoutTheLoginScreen) {
    const char* path = "nau/announcement_queryCategoryAnnounce.action";
    auto vc = open();
    ASSERT_NO_FATAL_FAILURE(act("甲欄"));
    AnnounceListView& list = page(*vc, 1);
    auto table = list.homeTableView();
    // Two further pages complete the list: 10 + 10 + 5 = 25 rows.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(driver().loadMore(table).ok);
        settle();
    }
    EXPECT_EQ(list.tableInfoArray().size(), 25u);
    EXPECT_EQ(hv::RefreshFooter::of(*table)->state(), hv::RefreshState::NoMoreData);
    std::size_t asked = sent(path).size();
    // The driver's result is ignored here, as there may be nothing left to trigger; what counts is
    // that the number of requests stays the same.
    driver().loadMore(table);
    settle();
    EXPECT_EQ(sent(path).size(), asked);

    setNetwork(0);
    ASSERT_TRUE(driver().pull(table).ok);
    settle();
    EXPECT_EQ(sent(path).size(), asked + 1);
    setNetwork(2);

    server().answerOnce("GET", std::string("/vlhb/") + path, 550, hv::Json{{"errormessage", "登錄超時"}});
    ASSERT_TRUE(driver().pull(table).ok);
    settle();
    // The message speaks of an expired login, yet the tab must remain the top controller.
    EXPECT_EQ(vc->navigationController()->topViewController(), vc);
    // The earlier pull brought the 25 rows back to page 1's ten, and the failed pull leaves those
    // in place instead of emptying the list.
    EXPECT_EQ(list.tableInfoArray().size(), 10u);
}

TEST_F(AnnounceTabTest, DraggingReordersColumnsButNeverOntoTheNewestPlace) {
    loginAs("A0001");
    answer("au/updateUserMenus.action", {{"success", true}});
    auto vc = open();
    ASSERT_NO_FATAL_FAILURE(act("欄目"));
    ASSERT_NO_FATAL_FAILURE(act("排序刪除"));
    // The drop on the newest column has no effect, so the order stays newest, A, B as the next two
    // checks show.
    ASSERT_TRUE(driver().drag("乙欄", "最新").ok);
    auto& editor = *vc->announceView()->menuView();
    // Columns are counted from subview 1 here: the newest is 1, A is 2 and B is 3. The index must
    // point at a menu button, since the cast result is used without a check.
    auto nameAt = [&](std::size_t i) {
        return std::dynamic_pointer_cast<MenuButton>(editor.menuOperationView->subviews().at(i))->itemName();
    };
    EXPECT_EQ(nameAt(1), "最新");
    EXPECT_EQ(nameAt(3), "乙欄");
    ASSERT_TRUE(driver().drag("乙欄", "甲欄").ok);
    EXPECT_EQ(nameAt(2), "乙欄");
    EXPECT_EQ(nameAt(3), "甲欄");
    ASSERT_NO_FATAL_FAILURE(act("完成"));
    ASSERT_NO_FATAL_FAILURE(act("欄目"));
    EXPECT_EQ(barTitles(*vc), (std::vector<std::string>{"最新", "乙欄", "甲欄"}));
    // Closing the editor sends the final order once, not one request for each drag.
    ASSERT_EQ(sent("au/updateUserMenus.action").size(), 1u);
    auto body = hv::Json::parse(sent("au/updateUserMenus.action")[0].body);
    EXPECT_EQ(menuNosOf(body["webMenus"]), (std::vector<std::string>{"B", "A"}));
}

// A tab whose columns did not come offers to ask again; a person taps it once the
// server is back and gets the columns. A later failure leaves shown columns alone.
TEST_F(AnnounceTabTest, FailedColumnsOfferARetryThatBuildsTheTab) {
    loginAs("A0001");
    // Only the first request fails; the retry gets the columns registered by the fixture.
    server().answerOnce("POST", "/vlhb/au/queryUserAnnounceColumn.action", 500, "{}");
    auto vc = open();
    // Without columns no announce view is built, so barTitles() must not be called until the retry
    // has succeeded.
    EXPECT_FALSE(vc->announceView());
    EXPECT_NE(driver().screen().find("重新加載"), std::string::npos) << driver().screen();
    // The network is up: the panel says the server failed, not that the network did.
    EXPECT_EQ(vc->noNetWorkView()->messageLabel()->text(), "未知異常！");
    EXPECT_EQ(driver().screen().find("請檢查網絡設置"), std::string::npos) << driver().screen();

    ASSERT_NO_FATAL_FAILURE(act("重新加載"));
    ASSERT_TRUE(vc->announceView());
    EXPECT_EQ(barTitles(*vc), (std::vector<std::string>{"最新", "甲欄", "乙欄"}));
    // One request for the failed opening and one for the retry.
    EXPECT_EQ(sent("au/queryUserAnnounceColumn.action").size(), 2u);
    EXPECT_EQ(driver().screen().find("重新加載"), std::string::npos) << driver().screen();

    server().answerOnce("POST", "/vlhb/au/queryUserAnnounceColumn.action", 500, "{}");
    // The flag makes the tab ask for its columns again when it reappears, so the test leaves
    // through the search screen and comes back.
    AppDelegate::shared().needReLoadAnnounceMenu = true;  // as after a login elsewhere
    ASSERT_NO_FATAL_FAILURE(act("搜索"));
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    // The third request shows that the reload was really tried and failed, which gives the next
    // two checks their meaning: the old columns stay and no retry panel covers them.
    EXPECT_EQ(sent("au/queryUserAnnounceColumn.action").size(), 3u);
    EXPECT_EQ(barTitles(*vc), (std::vector<std::string>{"最新", "甲欄", "乙欄"}));
    EXPECT_EQ(driver().screen().find("重新加載"), std::string::npos) << driver().screen();
}

// The search screen needs none of the column answers, so it has its own fixture with a result list
// of two announcements.
class AnnounceSearchTest : public hv::test::AppFixture {
protected:
    std::shared_ptr<AnnounceSearchViewController> open() {
        // A test may register another answer for the same request after opening, as long as it
        // does so before it searches.
        answerPaged("nau/announcement_queryConditionAnnounce.action", "",
                    {tabDoc(1, "A", "N", 0), tabDoc(2, "A", "N", 0)}, "GET");
        auto vc = std::dynamic_pointer_cast<AnnounceSearchViewController>(
            hv::Storyboard::storyboardWithName("Announcement")
                ->instantiateViewControllerWithIdentifier("AnnounceSearchViewController"));
        EXPECT_TRUE(vc);
        show(vc);
        settle();
        return vc;
    }
    // Sets the text and calls the search handler directly, without the keyboard. Use the driver's
    // typing instead where the input path itself is under test.
    void search(AnnounceSearchViewController& vc, const std::string& key) {
        vc.searchBar()->setText(key);
        vc.searchBarSearchButtonClicked();
        settle();
    }
};

TEST_F(AnnounceSearchTest, ResultsPageOnTheKeyEndAndOpenTheChosenAnnouncement) {
    auto vc = open();
    std::vector<hv::Json> docs;
    // Twelve results make one full page of ten and a second page of two, enough to reach the end
    // in one further load.
    for (int id = 1; id <= 12; ++id) docs.push_back(tabDoc(id, "A", "N", 0));
    answerPaged("nau/announcement_queryConditionAnnounce.action", "", docs, "GET");
    const char* path = "nau/announcement_queryConditionAnnounce.action";
    auto table = vc->customTableView()->homeTableView();

    ASSERT_TRUE(driver().type(vc->searchBar(), "園區").ok) << driver().screen();
    ASSERT_TRUE(driver().pressReturn(vc->searchBar()).ok) << driver().screen();
    settle();
    EXPECT_NE(driver().screen().find("公告1"), std::string::npos) << driver().screen();

    // Scrolling to the end asks for page 2 with the same key; then the list has ended.
    ASSERT_TRUE(driver().loadMore(table).ok) << driver().screen();
    settle();
    driver().loadMore(table);  // the end of the list: nothing more is asked
    settle();
    auto asked = sent(path);
    ASSERT_EQ(asked.size(), 2u);
    for (std::size_t i = 0; i < asked.size(); ++i) {
        // The key travels as %u followed by four hex digits for each character: 園 is U+5712 and 區
        // is U+5340.
        EXPECT_EQ(asked[i].query["searchKey"], "%u5712%u5340") << i;
        EXPECT_EQ(asked[i].query["page"], std::to_string(i + 1)) << i;
    }
    EXPECT_EQ(table->numberOfRowsInSection(0), 12u);
    EXPECT_EQ(hv::RefreshFooter::of(*table)->state(), hv::RefreshState::NoMoreData);

    // A pull asks for page 1 of the same key again and keeps the rows to what it says.
    ASSERT_TRUE(driver().pull(table).ok);
    settle();
    ASSERT_EQ(sent(path).size(), 3u);
    EXPECT_EQ(sent(path)[2].query["page"], "1");
    EXPECT_EQ(sent(path)[2].query["searchKey"], "%u5712%u5340");
    // The pull replaces the twelve rows with page 1 alone; appending would give 22.
    EXPECT_EQ(table->numberOfRowsInSection(0), 10u);

    // Rows are counted from zero, so row 2 of section 0 is the announcement with id 3.
    ASSERT_TRUE(driver().tapRow(table, 0, 2).ok) << driver().screen();
    settle();
    auto detail = std::dynamic_pointer_cast<AnnounceDetailViewController>(vc->navigationController()->viewControllers().back());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->htmDoc());
    EXPECT_EQ(detail->htmDoc()->htmlDocId, 3);
}

TEST_F(AnnounceSearchTest, KeysAreKeptMostRecentFirstOnceEachAndTravelEscaped) {
    auto vc = open();
    // The surrounding spaces and the tab are cut off before the key is escaped, so they appear
    // neither in the request nor in the history.
    search(*vc, "  園區\t");
    ASSERT_EQ(sent("nau/announcement_queryConditionAnnounce.action").size(), 1u);
    auto query = sent("nau/announcement_queryConditionAnnounce.action")[0].query;
    EXPECT_EQ(query["searchKey"], "%u5712%u5340");
    EXPECT_EQ(query["page"], "1");
    EXPECT_EQ(vc->customTableView()->tableInfoArray().size(), 2u);

    search(*vc, "Notice");
    // Searching a kept key again moves it to the front and adds no second entry, but still sends a
    // request.
    search(*vc, "園區");
    search(*vc, "   ");  // stored as an empty key, nothing searched
    EXPECT_EQ(sent("nau/announcement_queryConditionAnnounce.action").size(), 3u);
    EXPECT_EQ(vc->history().searches(), (std::vector<std::string>{"", "園區", "Notice"}));
    // Matching ignores case: "NOT" finds "Notice".
    EXPECT_EQ(vc->history().matching("NOT"), (std::vector<std::string>{"Notice"}));

    // What was kept is read back by the next screen; the history stays bounded.
    auto history = AnnounceSearchViewController::makeHistory();
    // A new history starts from what is stored only after load().
    history.load();
    EXPECT_EQ(history.searches().size(), 3u);
    for (int i = 0; i < 30; ++i) history.add("key" + std::to_string(i));
    // Adding 30 keys to the three kept ones passes the limit of 20, so the oldest are dropped and
    // the latest, key29, is in front.
    EXPECT_EQ(history.searches().size(), 20u);
    EXPECT_EQ(history.searches().front(), "key29");
    EXPECT_TRUE(history.clear());
    // A second object is loaded to show that clearing also emptied the stored copy, not just the
    // list in memory.
    auto reread = AnnounceSearchViewController::makeHistory();
    reread.load();
    EXPECT_TRUE(reread.searches().empty());
}

}  // namespace
