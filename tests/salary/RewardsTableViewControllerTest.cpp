/*
 * Drives the rewards list and its detail screen through canned server answers, checking what a
 * person sees and which requests go out. The fixture logs in, queues a list of two decisions and
 * builds the list screen; a test then shows it, settles and reads the table. Tests change the
 * queued answer or the network state between steps, so the order of those calls decides what the
 * screen meets. Request counts add up over a test, which is how a refused or repeated query is
 * noticed. The last test checks the row height rule without a screen.
 */
#include "salary/rewards/RewardsTableViewController.h"

#include "ui/placeholders/OfflineCover.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "salary/rewards/RewardsDetailTableViewController.h"
#include "tests/salary/SalaryTestSupport.h"
#include "ui/placeholders/NoDataCell.h"
#include "ui/placeholders/NoNetworkView.h"

namespace hv::test {
namespace {

using R = RewardsTableViewController;
using D = RewardsDetailTableViewController;

Json decision(const std::string& reportNo, const std::string& inureDate, const std::string& resume,
              const std::string& result) {
    return Json{{"reportNo", reportNo}, {"inureDate", inureDate}, {"termResume", resume}, {"dealResultDesc", result}};
}

class RewardsScreenTest : public AppFixture {
protected:
    // The login and the list answer are in place before a test shows the screen, because showing
    // it starts the query.
    void SetUp() override {
        loginAs("A0001", "test-token", Json{{"userName", "王小明"}, {"deptNo", "D100"}});
        answer(R::kListPath, Json{{"disReportPubs", Json::array({decision("R1", "2016-05-12T00:00:00", "及時排除隱患", "嘉獎兩次"),
                                                                 decision("R2", "2016-02-03T00:00:00", "未佩戴識別證", "警告一次")})}});
        // The cast gives null if the storyboard builds another class. The fatal check below then
        // fails in SetUp, so the test body does not run on a null screen.
        screen = std::dynamic_pointer_cast<R>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("Rewards"));
        ASSERT_TRUE(screen);
    }
    std::shared_ptr<ViewController> top() { return screen->navigationController()->topViewController(); }

    // Members are destroyed in reverse order: the window goes first, then the screen, then the
    // zone.
    CampusZone zone;
    std::shared_ptr<R> screen;
    std::shared_ptr<Window> window;
};

TEST_F(RewardsScreenTest, EachDecisionIsASectionUnderItsDateAndOpensItsDetail) {
    window = show(screen);
    settle();
    auto table = screen->tableView();
    ASSERT_EQ(table->numberOfSections(), 2u);
    EXPECT_EQ(table->headerTitleForSection(0), "2016年05月12日");
    EXPECT_EQ(table->headerTitleForSection(1), "2016年02月03日");
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 0})->textLabel()->text(), "未佩戴識別證(警告一次)");

    // The detail answer is queued before the tap that asks for it. It carries no name or
    // department, so those two labels must be filled from the login data.
    answer(R::kDetailPath,
           Json{{"disReportDetail", {{"empNo", "A0001"}, {"proDesc", "未佩戴識別證進入車間。"}, {"termTypeDesc", "懲處"},
                                     {"termOrder", "第四章第五條"}, {"termContent", "進入車間未佩戴識別證者，予以警告一次。"},
                                     {"dealResultDesc", "警告一次"}}}});
    // A decision is a whole section, so the section number picks the record and the row is 0.
    // Section 1 is R2, the number expected in the request body.
    ASSERT_TRUE(driver().tapRow(table, 1, 0).ok);
    settle();
    ASSERT_EQ(sent(R::kDetailPath).size(), 1u);
    EXPECT_EQ(bodyOf(sent(R::kDetailPath)[0]), (Json{{"reportNo", "R2"}}));
    auto detail = std::dynamic_pointer_cast<D>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->empNoLabel->text(), "A0001");
    EXPECT_EQ(detail->empNameLabel->text(), "王小明");
    EXPECT_EQ(detail->deptNoLabel->text(), "D100");
    EXPECT_EQ(detail->descLabel->text(), "未佩戴識別證進入車間。");
    EXPECT_EQ(detail->typeLabel->text(), "懲處");
    EXPECT_EQ(detail->clauseDescLabel->text(), "第四章第五條");
    EXPECT_EQ(detail->clauseContentLabel->text(), "進入車間未佩戴識別證者，予以警告一次。");
    EXPECT_EQ(detail->resultLabel->text(), "警告一次");
    // The clause wording needs two lines at 220 points: its row grows, the others stay 44.
    auto dt = detail->tableView();
    EXPECT_EQ(dt->rectForHeaderInSection(1).height(), 40);
    EXPECT_EQ(dt->rectForRowAtIndexPath({1, 0}).height(), 44);
    // Two lines of 18 take 36 of the 59 points, leaving 23. The same margin round one line would
    // give 41, which is under the 44 minimum.
    EXPECT_EQ(dt->rectForRowAtIndexPath({1, 3}).height(), 59);
    EXPECT_EQ(dt->rectForRowAtIndexPath({1, 4}).height(), 44);
}

TEST_F(RewardsScreenTest, AnEmptyListAndAnEmptyDetail) {
    window = show(screen);
    settle();
    // An answer with an empty detail object must give a message over the list instead of pushing a
    // blank detail screen.
    answer(R::kDetailPath, Json{{"disReportDetail", Json::object()}});
    ASSERT_TRUE(driver().tapRow(screen->tableView(), 0, 0).ok);
    settle();
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"無獎懲詳情！"});
    EXPECT_EQ(top(), screen);

    answer(R::kListPath, Json::object());
    // Calling the appearance hook directly makes the screen query again without leaving it, so the
    // new empty answer replaces the two decisions.
    screen->viewWillAppear(false);
    settle();
    auto table = screen->tableView();
    // With no records the table still has one section, holding the placeholder row under a blank
    // header.
    ASSERT_EQ(table->numberOfSections(), 1u);
    EXPECT_EQ(table->headerTitleForSection(0), "");
    auto empty = std::dynamic_pointer_cast<NoDataCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->noDataStrLabel()->text(), "暫無獎懲信息");
    driver().tapRow(table, 0, 0);  // the empty row opens nothing
    settle();
    // The one request is from the tap at the start of the test, so the count shows that the
    // placeholder row sent nothing.
    EXPECT_EQ(sent(R::kDetailPath).size(), 1u);
}

TEST_F(RewardsScreenTest, OfflineCoversTheListOnceAndItsButtonRetries) {
    window = show(screen);
    settle();
    setNetwork(0);
    // Repeated offline queries must reuse the one cover. Stacked copies would leave some behind
    // when the network returns.
    for (int i = 0; i < 3; ++i) screen->queryData();
    driver().tapRow(screen->tableView(), 0, 0);
    // Still the single request from the online load: neither the three queries nor the tap reached
    // the network.
    EXPECT_EQ(sent(R::kListPath).size(), 1u);
    EXPECT_TRUE(sent(R::kDetailPath).empty());
    ASSERT_TRUE(screen->netView().isShown());
    int covers = 0;
    // The comparison adds 1 for a match and 0 otherwise, so the sum is how often the cover sits in
    // the view.
    for (const auto& v : screen->view()->subviews()) covers += v == screen->netView().view();
    EXPECT_EQ(covers, 1);
    EXPECT_EQ(screen->rewardsArray().size(), 2u);

    setNetwork(2);
    screen->netView().view()->reloadBtn()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    settle();
    EXPECT_FALSE(screen->netView().isShown());
    // One request from the first load and one from the retry.
    EXPECT_EQ(sent(R::kListPath).size(), 2u);
}

// Opened offline, the list is covered: the person reads why and its reload, not an
// empty list, and the reload brings the records once the network is back.
TEST_F(RewardsScreenTest, OpenedOfflineThePersonSeesTheCoverAndReloads) {
    // The network goes down before the screen is shown, so even the first query meets it offline.
    setNetwork(0);
    window = show(screen);
    settle();
    std::string shown = driver().screen();
    EXPECT_NE(shown.find("請檢查網絡設置"), std::string::npos) << shown;
    EXPECT_NE(shown.find("button: 重新加載"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("暫無獎懲信息"), std::string::npos) << shown;
    EXPECT_TRUE(sent(R::kListPath).empty());

    ASSERT_TRUE(driver().tap("重新加載").ok);  // still offline: the cover stays
    settle();
    EXPECT_TRUE(sent(R::kListPath).empty());
    setNetwork(2);
    ASSERT_TRUE(driver().tap("重新加載").ok);
    settle();
    // Exactly one: the reload pressed while offline was dropped, not kept to be sent later.
    EXPECT_EQ(sent(R::kListPath).size(), 1u);
    shown = driver().screen();
    EXPECT_EQ(shown.find("重新加載"), std::string::npos) << shown;
    EXPECT_NE(shown.find("未佩戴識別證(警告一次)"), std::string::npos) << shown;
}

TEST_F(RewardsScreenTest, AFailedListKeepsWhatIsShown) {
    window = show(screen);
    settle();
    // The error answer is queued after a good load, so there are two records that the failure
    // could wrongly clear. The server's own message is what the overlay must show.
    answer(R::kListPath, Json{{"errormessage", "服務繁忙"}}, 551);
    screen->viewWillAppear(false);
    settle();
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"服務繁忙"});
    EXPECT_EQ(screen->rewardsArray().size(), 2u);
}

TEST(RewardsDetailHeightTest, LongTextsGrowTheirRowsFromFortyFour) {
    EXPECT_EQ(D::rowHeightFor(""), 44);
    EXPECT_EQ(D::rowHeightFor("警告一次"), 44);
    EXPECT_EQ(D::rowHeightFor("進入車間未佩戴識別證者，予以警告一次。"), 59);  // two lines of 18
}

}  // namespace
}  // namespace hv::test
