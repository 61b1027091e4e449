/*
 * Checks the paged list of party fee payments against a small fake server that really pages its
 * data. Requests carry a page number and a page size, and the reply's total tells the list when to
 * stop. Tests change the number of payments, load more pages or cut the network, then compare
 * rows, footer state and the requests sent. The fixture starts with 23 payments, which makes two
 * full pages and one of three.
 */
#include "salary/partyfee/PartyPayTableViewController.h"

#include "platform/ui/RefreshFooter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "salary/partyfee/PartyPayCell.h"
#include "tests/salary/SalaryTestSupport.h"
#include "ui/lists/PagedList.h"
#include "ui/placeholders/NoDataCell.h"

namespace hv::test {
namespace {

using P = PartyPayTableViewController;

// The `i`th payment, newest first: quarters back from the second of 2016.
Json payment(int i) {
    // Counting in quarters lets the year roll over by plain division. For i = 0, 8065 / 4 is 2016
    // with remainder 1, so season 2; for i = 2, 8063 gives 2015 with remainder 3, so season 4.
    int quarters = 2016 * 4 + 1 - i;  // the second quarter of 2016, counted from 0
    int year = quarters / 4, season = quarters % 4 + 1;
    // The id is 100 plus the position, so a row's id shows whether pages were joined in order,
    // without gaps or repeats.
    return Json{{"partyPaymentId", 100 + i}, {"empNo", "A0001"},     {"money", i == 0 ? 12.5 : 30},
                {"payYear", year},          {"paySeason", season},  {"duesDate", "2016-03-31T16:00:00"},
                {"createDate", "2016-04-10T00:00:00"}};
}

class PartyPayScreenTest : public AppFixture {
protected:
    void SetUp() override {
        loginAs("A0001");
        payments(23);
        screen = std::dynamic_pointer_cast<P>(
            Storyboard::storyboardWithName("Party")->instantiateViewControllerWithIdentifier("partyPayTVC"));
        ASSERT_TRUE(screen);
    }
    // The server holds `count` payments and pages them by the body's "page" and "pageSize".
    void payments(int count) {
        // Calling this again replaces the handler, which lets a test change the data during a run.
        // The count is captured by value because the handler outlives the call.
        server().answer("POST", std::string("/vlhb/") + P::kPath, [count](const RecordedRequest& r) {
            Json body = r.json().value_or(Json::object());
            long long page = jsonInt(body, "page", 1), size = jsonInt(body, "pageSize", 10);
            Json rows = Json::array();
            // Pages count from 1. Page 3 of 23 payments covers positions 20 to 22, since the end
            // is capped at the total; a page past the end is empty.
            for (long long i = (page - 1) * size; i < std::min<long long>(count, page * size); ++i)
                rows.push_back(payment(int(i)));
            FakeResponse answer;
            answer.body = Json{{"partyPaymentList", rows}, {"total", count}}.dump();
            return answer;
        });
    }
    std::size_t rows() { return screen->tableView()->numberOfRowsInSection(0); }
    RefreshState footerState() { return RefreshFooter::of(*screen->tableView())->state(); }

    std::shared_ptr<P> screen;
    std::shared_ptr<Window> window;
};

TEST_F(PartyPayScreenTest, PagesOfTenUntilTheTotalWithTheDuesMonthInTheTitle) {
    window = show(screen);
    settle();
    EXPECT_EQ(screen->title(), "黨費查詢");
    EXPECT_EQ(screen->tableView()->contentInset().top, -15);
    auto first = sent(P::kPath);
    ASSERT_EQ(first.size(), 1u);
    // Comparing the whole body fixes the employee number, the first page and the page size
    // together.
    EXPECT_EQ(bodyOf(first[0]), (Json{{"empNo", "A0001"}, {"page", 1}, {"pageSize", 10}}));
    EXPECT_EQ(first[0].header("token"), "test-token");
    EXPECT_EQ(rows(), 10u);
    // Ten of 23 payments are loaded, so the footer must still offer more.
    EXPECT_NE(footerState(), RefreshState::NoMoreData);
    // The dues date is read and written in GMT: 16:00 on 31 March stays in March.
    EXPECT_EQ(screen->tableView()->headerTitleForSection(0), "您好，您的黨費已繳至2016年03月，近期繳費明細如下:");

    auto cell = std::dynamic_pointer_cast<PartyPayCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->payQuarter->text(), "2016年2季度");
    EXPECT_EQ(cell->payMoney->text(), "12.5元");
    EXPECT_EQ(cell->payTime->text(), "2016年04月10日");
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height(), 96);
    EXPECT_TRUE(rowsToTap().empty()) << driver().screen();  // payments to read: nothing to tap

    ASSERT_TRUE(driver().loadMore().ok);
    settle();
    EXPECT_EQ(rows(), 20u);
    ASSERT_TRUE(driver().loadMore().ok);
    settle();
    EXPECT_EQ(rows(), 23u);
    // The third page brings the rows up to the total, which is what ends the paging.
    EXPECT_EQ(footerState(), RefreshState::NoMoreData);
    EXPECT_EQ(bodyOf(sent(P::kPath).back())["page"], 3);
    EXPECT_EQ(screen->partyPayArray()[22].partyPaymentId, 122);
}

TEST_F(PartyPayScreenTest, ExactlyOnePageAsksNoSecond) {
    payments(10);
    window = show(screen);
    settle();
    EXPECT_EQ(rows(), 10u);
    EXPECT_EQ(footerState(), RefreshState::NoMoreData);
    // Asks for more directly, without going through the footer. The list itself must refuse,
    // because the 10 rows it holds already equal the total.
    screen->pagedList().loadMoreData();
    settle();
    EXPECT_EQ(sent(P::kPath).size(), 1u);
}

TEST_F(PartyPayScreenTest, NoPaymentShowsOneScreenHighRowThatDoesNotScroll) {
    payments(0);
    window = show(screen);
    settle();
    auto table = screen->tableView();
    ASSERT_EQ(rows(), 1u);
    auto empty = std::dynamic_pointer_cast<NoDataCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->noDataStrLabel()->text(), "暫無繳費記錄");
    // The placeholder fills the screen height less 64, and scrolling is turned off as there is
    // nothing further to reach.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), Screen::mainSize().height - 64);
    EXPECT_EQ(table->headerTitleForSection(0), "");
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 1);
    EXPECT_FALSE(table->isScrollEnabled());
}

TEST_F(PartyPayScreenTest, AFailedLoadMoreAsksForTheSamePageAgain) {
    window = show(screen);
    settle();
    // This failure serves one request only; afterwards the paging handler answers again.
    server().answerOnce("POST", std::string("/vlhb/") + P::kPath, 500, "{}");
    ASSERT_TRUE(driver().loadMore().ok);
    settle();
    EXPECT_EQ(rows(), 10u);
    // The footer must leave its refreshing state after a failure, or the user could not try again.
    EXPECT_NE(footerState(), RefreshState::Refreshing);
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"未知異常！"});

    ASSERT_TRUE(driver().loadMore().ok);
    settle();
    auto all = sent(P::kPath);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(bodyOf(all[1])["page"], 2);
    // The page number advances only on success. Had the failure counted, the retry would ask for
    // page 3 and row 10 would hold id 120 instead of 110, losing ten payments.
    EXPECT_EQ(bodyOf(all[2])["page"], 2);
    EXPECT_EQ(rows(), 20u);
    EXPECT_EQ(screen->partyPayArray()[10].partyPaymentId, 110);
}

TEST_F(PartyPayScreenTest, OfflineKeepsTheShownPaymentsAndSendsNothing) {
    window = show(screen);
    settle();
    ASSERT_EQ(rows(), 10u);
    setNetwork(0);
    // Acts out a return to the screen, which normally reloads the list. Offline it must keep the
    // rows and send nothing.
    screen->viewWillAppear(false);
    settle();
    EXPECT_EQ(sent(P::kPath).size(), 1u);
    EXPECT_EQ(rows(), 10u);
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"無可用的網絡連結！"});

    // Back online, the next visit starts again from page 1.
    setNetwork(2);
    payments(3);
    screen->viewWillAppear(false);
    settle();
    // The new first page replaces the old rows; appending it would give 13.
    EXPECT_EQ(rows(), 3u);
    EXPECT_EQ(bodyOf(sent(P::kPath).back())["page"], 1);
}

}  // namespace
}  // namespace hv::test
