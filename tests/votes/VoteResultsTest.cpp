/*
 * Drives the vote results screen against a fake server answer and checks what its rows draw. Each
 * test builds report rows, opens the screen from its storyboard through the fixture, waits for it
 * to settle and then reads the table. Item bars sit in section 2 and the paper's title in section
 * 0. Bar length and label use different bases: length is the share of the highest count, the
 * label's percentage the share of all votes.
 */
#include "votes/results/VoteResultsViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/ShapeView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/votes/VoteTestSupport.h"
#include "ui/chart/BarChartView.h"
#include "ui/chart/ChartBar.h"
#include "ui/placeholders/NoDataCell.h"
#include "votes/results/VoteBarChart.h"

namespace hv::test {
namespace {

using R = VoteResultsViewController;

Json reportRow(long long id, const std::string& text, long long votes, const std::string& type = "單選題") {
    return Json{{"paperBodyId", id}, {"questionDesc", text}, {"ansACount", votes}, {"qustionTyp", type}};
}

class VoteResultsTest : public AppFixture {
protected:
    // The paper's fields are set before `show`, and `settle` runs before any check, so the tests
    // read the table after the answer has been handled. Calling it again replaces `screen` and
    // `window` with new ones.
    void open(Json rows) {
        answer(R::kReportPath, Json{{"paperHead", {{"attendance", "3"}}}, {"paperAnsReports", std::move(rows)}});
        screen = std::dynamic_pointer_cast<R>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("votesResultsTVC"));
        screen->paperNo = "V1";
        screen->paperTitle = "食堂新菜評選";
        screen->paperReaders = "3份";
        window = show(screen);
        settle();
    }
    // The bar of item row `row`.
    std::shared_ptr<ChartBar> bar(std::size_t row) {
        auto cell = screen->tableView()->cellForRowAtIndexPath({2, row});
        // The chart is found by type among the cell's subviews, so its position there doesn't
        // matter. A cell without a chart, or a chart without bars, gives nullptr.
        for (const auto& part : cell->contentView()->subviews())
            if (auto chart = std::dynamic_pointer_cast<VoteBarChart>(part))
                return chart->chart()->bars().empty() ? nullptr : chart->chart()->bars()[0];
        return nullptr;
    }
    std::shared_ptr<R> screen;
    std::shared_ptr<Window> window;
};

TEST_F(VoteResultsTest, TheMostVotedFillsTheBarAndEachBarTellsItsShare) {
    open(Json::array({reportRow(1, "拔河", 3), reportRow(2, "接力跑", 5), reportRow(9, "建議", 7, "簡答題"),
                      reportRow(3, "跳大繩", 0)}));
    EXPECT_EQ(screen->maxNum(), 5);
    EXPECT_EQ(screen->totalNum(), 8);  // the short answer counts for neither
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(2), 3u);
    struct Case { std::size_t row; double share; const char* label; };
    // With counts 3, 5 and 0, row 0 is 3/5 = 0.6 long but labelled 3/8 = 37.5%. An item without
    // votes still gets a label here, because other items have some.
    for (Case c : {Case{0, 0.6, "3票 37.5%"}, Case{1, 1.0, "5票 62.5%"}, Case{2, 0.0, "0票 0.0%"}}) {
        auto shown = bar(c.row);
        ASSERT_TRUE(shown) << c.row;
        EXPECT_DOUBLE_EQ(shown->barProgress(), c.share);
        ASSERT_EQ(shown->texts().size(), 1u);
        EXPECT_EQ(shown->texts()[0].text, c.label);
        EXPECT_EQ(shown->barAnimation(), (ChartBar::Animation{"strokeEnd", 0, 1, 1.0}));
        EXPECT_EQ(shown->texts()[0].fade, (ChartBar::Animation{"opacity", 0, 1, 2.0}));
        // The bar is stroked 20 thick along the middle of its 30-point view, 10 lower.
        EXPECT_EQ(shown->barLayer()->lineWidth, 20);
        const double w = shown->frame().width();
        // The path ends 25 down, which is half of 30 plus the 10. At a share of 0.6 it ends at
        // 0.6w and the text's x is 1.1w + 2.
        EXPECT_EQ(shown->barLayer()->path.back().point, (Point{w * c.share, 25}));
        EXPECT_EQ(shown->texts()[0].position, (Point{w * (c.share + 0.5) + 2, 30}));
    }
    EXPECT_EQ(bar(0)->frame().y(), 15 + 4);

    // Again: the same totals, not added to the first.
    screen->viewWillAppear(false);
    settle();
    EXPECT_EQ(screen->totalNum(), 8);
    EXPECT_EQ(screen->maxNum(), 5);
}

TEST_F(VoteResultsTest, NoVotesYetLeaveEveryBarEmptyAndUnlabelled) {
    open(Json::array({reportRow(1, "拔河", 0), reportRow(2, "接力跑", 0)}));
    // Both the maximum and the total are 0 here, so neither share has a divisor.
    for (std::size_t row : {0u, 1u}) {
        EXPECT_EQ(bar(row)->barProgress(), 0);
        EXPECT_TRUE(bar(row)->texts().empty());
    }
}

TEST_F(VoteResultsTest, AReportWithoutItemsShowsTheNoDataRowAndAReusedRowOnlyItsItem) {
    open(Json::array({reportRow(9, "建議", 7, "簡答題")}));
    auto empty = std::dynamic_pointer_cast<NoDataCell>(screen->tableView()->cellForRowAtIndexPath({2, 0}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->noDataStrLabel()->text(), "親，還沒有人參加，好桑心～");
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({2, 0}).height(), 50);

    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "項";
    open(Json::array({reportRow(1, longText, 2), reportRow(2, "接力跑", 1)}));
    // A taller item text makes a taller row and moves its bar down with it.
    double x = screen->tableView()->rectForRowAtIndexPath({2, 0}).height() - 46;
    // The one-line row below is 61 high, which is 46 of fixed height and 15 of text, so more than
    // 15 means the long text wrapped.
    EXPECT_GT(x, 15);
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({2, 1}).height(), 61);
    // Every row's cell carries one item text and one chart, however often it was used.
    for (int pass = 0; pass < 3; ++pass) screen->tableView()->reloadData();
    for (std::size_t row : {0u, 1u}) {
        auto cell = screen->tableView()->cellForRowAtIndexPath({2, row});
        std::size_t charts = 0, labels = 0;
        for (const auto& part : cell->contentView()->subviews()) {
            // Each comparison adds 0 or 1, so a reused cell that kept an earlier chart or label
            // would count 2.
            charts += std::dynamic_pointer_cast<VoteBarChart>(part) != nullptr;
            labels += std::dynamic_pointer_cast<Label>(part) != nullptr;
        }
        EXPECT_EQ(charts, 1u) << row;
        EXPECT_EQ(labels, 1u) << row;
    }
    auto title = screen->tableView()->cellForRowAtIndexPath({0, 0});
    EXPECT_EQ(title->contentView()->subviews().size(), 2u);
}

}  // namespace
}  // namespace hv::test
