/*
 * Checks the description page of a vote: how dates and a vote already cast decide its state text,
 * its button and the page the button opens, when it asks for the participant count, and how its
 * texts and row height are made. open() builds the page from a paper's JSON, shows it and has its
 * one row built; the tests then read the page's label and button members or tap the button.
 */
#include "votes/description/VoteDescriptionViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/votes/VoteTestSupport.h"
#include "votes/results/VoteResultsViewController.h"
#include "votes/voting/VoteItemsViewController.h"

namespace hv::test {
namespace {

using D = VoteDescriptionViewController;

class VoteDescriptionTest : public AppFixture {
protected:
    std::shared_ptr<D> open(const Json& paper, bool hasAnswer) {
        auto page = std::dynamic_pointer_cast<D>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("votesDescTVC"));
        // Header and answered flag go in before the page is shown, as its first appearance already
        // acts on them.
        page->setOnePaperHeader(recordFromJson<PaperHeader>(paper));
        page->setHasAnswer(hasAnswer);
        window = show(page);
        settle();
        // The labels and the button belong to this row, so it is asked for before a test reads
        // them.
        page->tableView()->cellForRowAtIndexPath({0, 0});
        return page;
    }
    std::shared_ptr<ViewController> top(D& page) { return page.navigationController()->topViewController(); }
    std::shared_ptr<Window> window;
};

// The test clock stands at 2026-01-01 08:00 on the campus clock.
TEST_F(VoteDescriptionTest, TheStateDecidesTheButton) {
    // Both pages that the button can open get a reply, so that each case can follow its tap
    // through.
    answer(VoteItemsViewController::kItemsPath, Json{{"paperHead", votePaper("V1")}});
    answer(D::kReportPath, Json{{"paperHead", {{"attendance", "9"}}}, {"paperAnsReports", Json::array()}});
    struct Case { const char* start; const char* end; bool voted; const char* state; const char* title; bool enabled;
                  bool opensVoting; };
    // With the clock at 1 January, the second paper starts a day later and can't be opened, and
    // the third ended the day before and leads to the results. The last one is still running, but
    // a vote already cast leads to the results as well.
    for (const Case& c : {Case{"2025-12-31T00:00:00", "2026-01-02T00:00:00", false, "狀態:進行中", "立即開始", true, true},
                          Case{"2026-01-02T00:00:00", "2026-01-09T00:00:00", false, "狀態:未開始", "立即開始", false, false},
                          Case{"2025-12-01T00:00:00", "2025-12-31T00:00:00", false, "狀態:已結束", "投票結果查看", true, false},
                          Case{"2025-12-31T00:00:00", "2026-01-02T00:00:00", true, "狀態:進行中", "投票結果查看", true, false}}) {
        auto page = open(votePaper("V1", c.start, c.end), c.voted);
        EXPECT_EQ(page->stateLabel->text(), c.state);
        EXPECT_EQ(page->button1->currentTitle(), c.title);
        auto tapped = driver().tap(page->button1);
        // A tap on a disabled button is reported as failed, so its outcome shows whether the
        // button is enabled.
        EXPECT_EQ(tapped.ok, c.enabled) << c.state;
        settle();
        if (c.opensVoting) EXPECT_TRUE(std::dynamic_pointer_cast<VoteItemsViewController>(top(*page))) << c.state;
        else if (c.enabled) EXPECT_TRUE(std::dynamic_pointer_cast<VoteResultsViewController>(top(*page))) << c.state;
        else EXPECT_EQ(top(*page), page);
    }
}

TEST_F(VoteDescriptionTest, AVotedPageAsksForItsParticipantsAtEveryAppearance) {
    answer(D::kReportPath, Json{{"paperHead", {{"attendance", "9"}}}, {"paperAnsReports", Json::array()}});
    loginAs("A0001");
    auto page = open(votePaper("V1"), true);
    ASSERT_EQ(sent(D::kReportPath).size(), 1u);
    EXPECT_EQ(sent(D::kReportPath)[0].json().value_or(Json()), (Json{{"paperNo", "V1"}}));
    EXPECT_EQ(sent(D::kReportPath)[0].header("token"), "test-token");
    // The row is asked for again to show the count from the report, 9, in place of the paper's own
    // 8.
    page->tableView()->cellForRowAtIndexPath({0, 0});
    EXPECT_EQ(page->readersLabel->text(), "已參與人數:9人");

    driver().tap(page->button1);
    settle();
    auto results = std::dynamic_pointer_cast<VoteResultsViewController>(top(*page));
    ASSERT_TRUE(results);
    EXPECT_EQ(results->paperReaders, "9份");
    // The results page receives the dates as year, month and day text, not in the form the paper
    // carries.
    EXPECT_EQ(results->paperStartTime, "2025年12月20日");
    EXPECT_EQ(results->paperEndTime, "2026年01月10日");
    driver().goBack();
    settle();
    EXPECT_EQ(sent(D::kReportPath).size(), 3u);  // the page's two appearances and the results page's one
}

TEST_F(VoteDescriptionTest, TextsOfTheCellAndTheRowHeight) {
    auto page = open(votePaper("V1"), false);
    EXPECT_EQ(page->typeLabel->text(), "投票類型:評選[實名投票]");
    EXPECT_EQ(page->deptLabel->text(), "發起部門:D100-工會辦公室");
    EXPECT_EQ(page->readersLabel->text(), "已參與人數:8人");
    EXPECT_EQ(page->periodLabel->text(), "投票時間:2025-12-20 至 2026-01-10");
    // A page without a vote keeps the paper's own count and doesn't ask for a report.
    EXPECT_TRUE(sent(D::kReportPath).empty());
    // One line: 21 + 10 + 213 = 244.
    EXPECT_EQ(D::rowHeight("一行的目的"), 244);
    std::string three;
    // Twenty characters take 340 points and a 21st would need 357, so 60 of them make exactly
    // three lines and a height of 286.
    for (int i = 0; i < 20 * 3; ++i) three += "字";  // 20 characters of 17 points fill a line of 355
    EXPECT_EQ(D::rowHeight(three), 3 * 21 + 10 + 213);
}

}  // namespace
}  // namespace hv::test
