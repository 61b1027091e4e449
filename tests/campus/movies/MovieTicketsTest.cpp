/*
 * Checks the list of a person's movie sign-ups: paging, deletion by swipe, the empty state and
 * failed requests. The tests answer the list request with ticket rows, show the screen, act on its
 * table and then compare the screen's records with the requests the server saw. Answers can be
 * changed between steps, which is how a list that loaded well meets a failing reload or delete.
 */
#include <gtest/gtest.h>

#include "account/LoginViewController.h"
#include "campus/movies/MovieTicketsViewController.h"
#include "core/Navigator.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "tests/campus/movies/MovieTestSupport.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {
namespace {

using TicketList = MovieTicketsViewController;

class MovieTicketsTest : public AppFixture {
protected:
    void SetUp() override { loginAs("A0001"); }
    std::shared_ptr<TicketList> open(std::vector<Json> tickets) {
        answerPaged(TicketList::kListPath, "userMoviesList", std::move(tickets));
        auto screen = Navigator::make<TicketList>(TicketList::kStoryboard, TicketList::kIdentifier);
        EXPECT_TRUE(screen);
        window = show(screen);
        settle();
        return screen;
    }
    std::shared_ptr<Window> window;
};

// States repeat in steps of five: 9001 has status 1, 9005 has status 5, and 9006 starts again at
// 1.
std::vector<Json> ticketsInEveryState(int count) {
    const char* states[] = {"1", "2", "3", "4", "5"};
    std::vector<Json> rows;
    for (int i = 0; i < count; ++i) rows.push_back(testTicket(9001 + i, states[i % 5]));
    return rows;
}

TEST_F(MovieTicketsTest, PagesOfTenUntilTheTotal) {
    auto screen = open(ticketsInEveryState(23));
    EXPECT_EQ(screen->title(), "我的觀影記錄");
    EXPECT_NE(driver().screen().find("左滑可以刪除''已過期''和''等待付款''的表單"), std::string::npos) << driver().screen();
    // Opening loaded 10 of the 23, so the next two pages bring 10 and then 3 more.
    for (std::size_t loaded : {20u, 23u}) {
        ASSERT_TRUE(driver().loadMore(screen->tableView()).ok);
        settle();
        EXPECT_EQ(screen->records().size(), loaded);
    }
    // Whether this last attempt is accepted is left unchecked, because everything is loaded; what
    // counts is that the requests stay at three.
    driver().loadMore(screen->tableView());
    settle();
    EXPECT_EQ(sent(TicketList::kListPath).size(), 3u);
    EXPECT_EQ(RefreshFooter::of(*screen->tableView())->state(), RefreshState::NoMoreData);
}

TEST_F(MovieTicketsTest, OnlyAwaitingAndExpiredSignUpsGoAndEachByItsOwnId) {
    auto screen = open(ticketsInEveryState(5));
    answer(TicketList::kDeletePath, Json{{"success", true}});
    // Paid, confirmed and collected rows refuse the swipe.
    for (std::size_t row : {1u, 2u, 3u}) EXPECT_FALSE(driver().swipeDelete(screen->tableView(), 0, row).ok) << row;
    EXPECT_TRUE(sent(TicketList::kDeletePath).empty());
    // Row 4 goes first, so that row 0 keeps its place for the second swipe. The ids sent, 9005 and
    // 9001, show that the record's own id is used and not the row number.
    ASSERT_TRUE(driver().swipeDelete(screen->tableView(), 0, 4).ok);
    settle();
    ASSERT_TRUE(driver().swipeDelete(screen->tableView(), 0, 0).ok);
    settle();
    auto deletes = sent(TicketList::kDeletePath);
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_EQ(*deletes[0].json(), (Json{{"userMovieId", 9005}}));
    EXPECT_EQ(*deletes[1].json(), (Json{{"userMovieId", 9001}}));
    ASSERT_EQ(screen->records().size(), 3u);
    // Records 9002 to 9004 are left, the first of them with status 2.
    EXPECT_EQ(screen->records().front().status, "2");
}

TEST_F(MovieTicketsTest, DeletingTheLastSignUpLeavesTheEmptyRow) {
    auto screen = open({testTicket(9001, "1")});
    answer(TicketList::kDeletePath, Json{{"success", true}});
    ASSERT_TRUE(driver().swipeDelete(screen->tableView(), 0, 0).ok);
    settle();
    EXPECT_TRUE(screen->records().empty());
    EXPECT_NE(driver().screen().find(TicketList::kEmptyText), std::string::npos);
    EXPECT_EQ(rowsToTap(), std::vector<std::string>{});
}

TEST_F(MovieTicketsTest, AFailedLoadEndsThePullDown) {
    auto screen = open({});
    // Set after the first load, so the pull-down is the request that meets the error.
    server().answer("POST", std::string("/vlhb/") + TicketList::kListPath, 500, Json{{"errormessage", "忙碌"}});
    driver().pull(screen->tableView());
    settle();
    EXPECT_FALSE(RefreshHeader::of(*screen->tableView())->isRefreshing());
}

TEST_F(MovieTicketsTest, AnEndedSessionOpensTheLoginOnlyFromAFailedDelete) {
    // Built without open() because the test holds the navigation controller itself, to see which
    // screen ends on top.
    auto screen = Navigator::make<TicketList>(TicketList::kStoryboard, TicketList::kIdentifier);
    auto nav = std::make_shared<NavigationController>(screen);
    answer(TicketList::kListPath, Json{{"errormessage", "登錄已過期"}}, 550);
    window = show(nav);
    settle();
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_EQ(overlayTexts().front(), "登錄已過期");

    loginAs("A0001");
    answerPaged(TicketList::kListPath, "userMoviesList", {testTicket(9001, "1")});
    driver().pull(screen->tableView());
    settle();
    ASSERT_EQ(screen->records().size(), 1u);
    // The same answer that left the list in place on a load must open the login when it comes from
    // a delete.
    answer(TicketList::kDeletePath, Json{{"errormessage", "登錄已過期"}}, 550);
    ASSERT_TRUE(driver().swipeDelete(screen->tableView(), 0, 0).ok);
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(nav->topViewController()));
    // The refused delete must leave the record in the list.
    EXPECT_EQ(screen->records().size(), 1u);
}

}  // namespace
}  // namespace hv::test
