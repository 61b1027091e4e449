/*
 * Checks the dish search from typed text to paged rows, against a fake server that slices a
 * numbered list of dishes as the request asks. A search goes through the bar's field and the
 * return key; the tests then compare the request bodies with the row count, the footer state and
 * the cells. Cancelling, blank texts, an empty result and the return from a dish's detail are
 * covered as well. Answers are set before the search that needs them, and settle() lets the
 * request finish before the list is read.
 */
#include "campus/canteen/FoodSearchViewController.h"

#include "campus/canteen/FoodDetailViewController.h"
#include "campus/canteen/FoodSearchCell.h"
#include "core/Navigator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {
namespace {

using Search = FoodSearchViewController;

// `total` dishes named by their number, sliced by "page" and "pageSize", with the
// answer's "totalCount".
void answerDishes(FakeServer& server, int total) {
    // The handler runs when a request arrives, after this function has returned, so it captures
    // total by value.
    server.answer("POST", std::string("/vlhb/") + Search::kPath, [total](const RecordedRequest& r) {
        Json body = r.json().value_or(Json::object());
        const int page = int(jsonInt(body, "page", 1)), size = int(jsonInt(body, "pageSize", 10));
        Json rows = Json::array();
        // Page 3 of size 10 with 23 dishes runs i from 20 to 22 and gives 雞21 to 雞23. A page past
        // the end gives no rows, since the start is then not below min(total, page * size). Names
        // count from 1, while ids and praise counts follow i from 0.
        for (int i = (page - 1) * size; i < std::min(total, page * size); ++i)
            rows.push_back({{"dishInfoId", 500 + i}, {"dishName", "雞" + std::to_string(i + 1)}, {"dishType", "BD"},
                            {"restaName", "二食堂自選窗口"}, {"priseCount", i}});
        return FakeResponse{200, Json{{"dishes", rows}, {"totalCount", total}}.dump()};
    });
}

class FoodSearchTest : public AppFixture {
protected:
    void SetUp() override { loginAs("A0001"); }
    std::shared_ptr<Search> open() {
        auto screen = Navigator::make<Search>(Search::kStoryboard, Search::kIdentifier);
        window = show(screen);
        settle();
        return screen;
    }
    // Typing appends, so the field is cleared first. An empty text skips the typing and just
    // presses return.
    void search(Search& screen, const std::string& text) {
        driver().clear(screen.searchBar()->field());
        if (!text.empty()) ASSERT_TRUE(driver().type(screen.searchBar()->field(), text).ok);
        ASSERT_TRUE(driver().pressReturn(screen.searchBar()->field()).ok);
        settle();
    }
    // Keeps one entry for each request in the order sent, with a null value for an unreadable
    // body, so indexes match those of sent().
    std::vector<Json> bodies() {
        std::vector<Json> out;
        for (const auto& r : sent(Search::kPath)) out.push_back(r.json().value_or(Json()));
        return out;
    }
    // Null when the row is absent or is of another cell class, such as a row that only carries a
    // message.
    std::shared_ptr<FoodSearchCell> row(Search& screen, std::size_t r) {
        return std::dynamic_pointer_cast<FoodSearchCell>(screen.tableView()->cellForRowAtIndexPath({0, r}));
    }
    std::shared_ptr<Window> window;
};

TEST_F(FoodSearchTest, ATrimmedTextPagesByTenUntilTheTotalWithTheNextPageInTheFooter) {
    answerDishes(server(), 23);
    auto screen = open();
    // Nothing is asked and the empty list says nothing before a search.
    EXPECT_TRUE(sent(Search::kPath).empty());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0u);

    // The blank and the line break around the text must not reach the server as part of the
    // condition.
    ASSERT_NO_FATAL_FAILURE(search(*screen, " 雞\n"));
    ASSERT_EQ(bodies().size(), 1u);
    EXPECT_EQ(bodies()[0], (Json{{"condition", "雞"}, {"page", 1}, {"pageSize", 10}}));
    EXPECT_EQ(sent(Search::kPath)[0].header("token"), "test-token");
    EXPECT_EQ(screen->list().count(), 10u);
    auto footer = screen->list().paging().footer();
    // Three pages come from 23 dishes at ten a page, rounded up. The title is ready for the next
    // load, so after page 1 it already names page 2.
    EXPECT_EQ(footer->title(RefreshState::Refreshing), "數據加載中...\n共3頁,第2頁");
    auto first = row(*screen, 0);
    EXPECT_EQ(first->dishNameLabel->text(), "菜名：雞1");
    EXPECT_EQ(first->dishPositionLabel->text(), "售賣區域：二食堂自選窗口");
    // The letters of dishType are shown as meal names joined by a blank: BD gives 午餐 and 夜宵.
    EXPECT_EQ(first->dishTimeLabel->text(), "售賣時間：午餐 夜宵");
    EXPECT_EQ(first->dishZanLabel->text(), "贊：0");
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height(), 93);

    // The rows add up as 10 + 10 + 3, which reaches totalCount and ends the paging.
    for (int page : {2, 3}) {
        ASSERT_TRUE(driver().loadMore(screen->tableView()).ok);
        settle();
        EXPECT_EQ(bodies().back(), (Json{{"condition", "雞"}, {"page", page}, {"pageSize", 10}}));
    }
    EXPECT_EQ(screen->list().count(), 23u);
    EXPECT_EQ(footer->state(), RefreshState::NoMoreData);
    // Loading more may be refused here, so its result is not asserted; what counts is that the
    // number of requests stays at three.
    driver().loadMore(screen->tableView());
    settle();
    EXPECT_EQ(sent(Search::kPath).size(), 3u);
}

// Ten rows of ten are complete although the page is full, so the end is judged by totalCount and
// not by a short page. An empty result has one row for its message, whereas a list before any
// search has none.
TEST_F(FoodSearchTest, AFullFirstPageEndsTheListAndNothingFoundSaysSo) {
    answerDishes(server(), 10);
    auto screen = open();
    ASSERT_NO_FATAL_FAILURE(search(*screen, "雞"));
    EXPECT_EQ(screen->list().count(), 10u);
    EXPECT_EQ(screen->list().paging().footer()->state(), RefreshState::NoMoreData);

    answerDishes(server(), 0);
    ASSERT_NO_FATAL_FAILURE(search(*screen, "龍蝦"));
    EXPECT_TRUE(screen->hasSearch());
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 1u);
    EXPECT_NE(driver().screen().find(Search::kNothingFound), std::string::npos) << driver().screen();
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height(), 93);
    // The empty row opens nothing.
    driver().tapRow(screen->tableView(), 0, 0);
    settle();
    // The root is the navigation controller, so a single child means that no detail was pushed.
    EXPECT_EQ(window->rootViewController()->childViewControllers().size(), 1u);
}

TEST_F(FoodSearchTest, BlankTextsAskNothingAndCancelEmptiesTheListAtOnce) {
    answerDishes(server(), 12);
    auto screen = open();
    ASSERT_NO_FATAL_FAILURE(search(*screen, " \n\t"));
    EXPECT_TRUE(sent(Search::kPath).empty());
    // Pulling to refresh has no search to repeat here, because the blank text did not count as
    // one.
    ASSERT_TRUE(driver().pull(screen->tableView()).ok);
    settle();
    EXPECT_TRUE(sent(Search::kPath).empty());

    ASSERT_NO_FATAL_FAILURE(search(*screen, "雞"));
    ASSERT_EQ(screen->list().count(), 10u);
    // The cancel button shows only while the bar is edited, titled in 14 pt.
    auto cancel = screen->searchBar()->cancelButton();
    EXPECT_FALSE(driver().tap(cancel).ok);
    ASSERT_TRUE(driver().type(screen->searchBar()->field(), "湯").ok);
    EXPECT_EQ(cancel->currentTitle(), "取消");
    EXPECT_EQ(cancel->titleLabel()->font().size, 14);
    // Counted just before the tap, so the comparison afterwards covers only what cancelling itself
    // would send.
    const auto asked = sent(Search::kPath).size();
    ASSERT_TRUE(driver().tap(cancel).ok) << driver().screen();
    settle();
    EXPECT_EQ(sent(Search::kPath).size(), asked);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0u);
    EXPECT_FALSE(screen->hasSearch());
    EXPECT_EQ(screen->searchBar()->text(), "雞湯");  // the typed text stays in the bar
}

// The answer is delayed by half a second and holds ten rows, which would fill the list if the
// screen still accepted it after the cancel.
TEST_F(FoodSearchTest, CancelWhileASearchIsUnderWayKeepsTheListEmptyWhenItsAnswerComes) {
    Json rows = Json::array();
    for (int i = 0; i < 10; ++i) rows.push_back({{"dishInfoId", 500 + i}, {"dishName", "雞" + std::to_string(i + 1)}});
    server().answer("POST", std::string("/vlhb/") + Search::kPath, 200, Json{{"dishes", rows}, {"totalCount", 12}},
                    Seconds(0.5));
    auto screen = open();
    auto field = screen->searchBar()->field();
    ASSERT_TRUE(driver().type(field, "雞").ok);
    ASSERT_TRUE(driver().pressReturn(field).ok);
    // Waits only until the request has arrived. Calling settle() here would let the answer in
    // before the cancel and miss the overlap under test.
    ASSERT_TRUE(server().waitForRequests(1));
    // The person starts editing again and cancels before the answer is in.
    ASSERT_TRUE(driver().type(field, "湯").ok);
    ASSERT_TRUE(driver().tap(screen->searchBar()->cancelButton()).ok);
    settle();
    EXPECT_EQ(sent(Search::kPath).size(), 1u);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0u) << driver().screen();
    EXPECT_FALSE(screen->hasSearch());
    // The bar holds 雞湯 by now, so looking for 雞1 finds only a dish row and not the typed text.
    EXPECT_EQ(driver().screen().find("雞1"), std::string::npos) << driver().screen();
}

TEST_F(FoodSearchTest, ADishOpensTheKeptDetailAndComingBackAsksPageOneAgain) {
    answerDishes(server(), 23);
    auto screen = open();
    ASSERT_NO_FATAL_FAILURE(search(*screen, "雞"));
    ASSERT_TRUE(driver().loadMore(screen->tableView()).ok);
    settle();
    // Two pages are loaded on purpose: with only ten rows, a later count of ten would not show
    // that the list started again.
    ASSERT_EQ(screen->list().count(), 20u);
    ASSERT_TRUE(driver().tapRow(screen->tableView(), 0, 1).ok);
    settle();
    auto nav = screen->navigationController();
    auto detail = std::dynamic_pointer_cast<FoodDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "雞2");
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    EXPECT_EQ(bodies().back(), (Json{{"condition", "雞"}, {"page", 1}, {"pageSize", 10}}));
    EXPECT_EQ(screen->list().count(), 10u);  // replaced, not appended
    // Rows count from zero, so row 2 is 雞3. The title must follow the new dish although the
    // controller is the one kept from before.
    ASSERT_TRUE(driver().tapRow(screen->tableView(), 0, 2).ok);
    settle();
    EXPECT_EQ(nav->topViewController(), detail);  // the same detail for every dish
    EXPECT_EQ(detail->title(), "雞3");
}

}  // namespace
}  // namespace hv::test
