/*
 * Drives the leave screen, which holds two pages side by side in one scroll view: a table of leave
 * records and a table of balances, with a segmented control that follows the page. Showing the
 * screen sends one GET for the records of the clock's year and one for the balances, and each page
 * fills from its own answer. SetUp makes the screen without showing it, so a test can still change
 * the answers or the network before open(). Another viewDidAppear loads both pages again.
 */
#include "attendance/leave/LeaveOverviewViewController.h"

#include "core/BusyOverlay.h"
#include "ui/placeholders/OfflineCover.h"
#include "attendance/leave/LeaveViewCell.h"
#include "ui/lists/SalaryDetailCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"
#include "tests/attendance/AttendanceTestSupport.h"
#include "ui/bars/FlatSegmentedControl.h"
#include "ui/placeholders/NoNetworkView.h"

namespace hv::test {
namespace {

using L = LeaveOverviewViewController;

// The code "X" is what the cell shows as sick leave. The times carry a year and seconds, which the
// cell's text drops.
Json sickLeave() {
    return Json{{"lavHld", "X"},
                {"lavBegtime", "2016-03-01T08:00:00"},
                {"lavEndtime", "2016-03-02T17:00:00"},
                {"lavDays", 2},
                {"lavCause", "感冒"}};
}

class LeaveScreenTest : public AppFixture {
protected:
    void SetUp() override {
        setToday(clock(), dayAt(2016, 5, 20));
        loginAs("A0001");
        answer(L::kDetailsPath, Json{{"lavdetaillist", Json::array({sickLeave()})}}, 200, "GET");
        // Numbers come here both as strings ("10") and as a number (26.5), and several keys are
        // absent, so the balances are tested with each form.
        answer(L::kHolidayPath,
               Json{{"employeeHoliday", {{"annualLeaveDaysRights", "10"}, {"annualLeaveDaysSurplus", "4"},
                                         {"sickLeaveDaysSurplus", 26.5}, {"annualLeaveDaysPastRights", "3"}}}},
               200, "GET");
        ASSERT_NO_FATAL_FAILURE(makeScreen());
    }
    // Also called inside a test to replace the screen, where a new one is needed for another clock
    // and zone.
    void makeScreen() {
        screen = std::dynamic_pointer_cast<L>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("Holiday"));
        ASSERT_TRUE(screen);
    }
    void open() {
        window = show(screen);
        settle();
    }
    std::string balance(std::size_t section, std::size_t row) {
        auto table = screen->staTableView();
        table->scrollToRowAtIndexPath({section, row}, TableViewScrollPosition::Middle, false);
        auto cell = std::dynamic_pointer_cast<SalaryDetailCell>(table->cellForRowAtIndexPath({section, row}));
        return cell ? cell->keyLabel->text() + "|" + cell->valueLabel->text() : "<none>";
    }

    CampusZone zone;
    std::shared_ptr<L> screen;
    std::shared_ptr<Window> window;
};

TEST_F(LeaveScreenTest, ShowsTheYearsLeavesAndTheBalances) {
    open();
    ASSERT_EQ(sent(L::kDetailsPath).size(), 1u);
    EXPECT_EQ(sent(L::kDetailsPath).back().query.at("year"), "2016");
    EXPECT_EQ(sent(L::kHolidayPath).size(), 1u);

    auto cell = std::dynamic_pointer_cast<LeaveViewCell>(screen->lavTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->leavetimeLabel->text(), "03月01日08時00分 -- 03月02日17時00分");
    EXPECT_EQ(cell->leaveDaysLabel->text(), "請假2天 | (病假)");
    EXPECT_EQ(cell->leaveReasonLabel->text(), "請假原因: 感冒");
    EXPECT_EQ(screen->lavTableView()->rectForRowAtIndexPath({0, 0}).height(), 88);
    // The records' page has one untitled section; the balances' titles stay on their page.
    EXPECT_EQ(screen->lavTableView()->numberOfSections(), 1u);
    EXPECT_EQ(screen->lavTableView()->headerTitleForSection(0), "");

    EXPECT_EQ(screen->staTableView()->headerTitleForSection(3), "去年延期年假");
    EXPECT_EQ(balance(0, 0), "享有天數|10");
    EXPECT_EQ(balance(0, 1), "剩餘天數|4");
    // The answer has no key for this balance: the caption stays and the value is blank, not zero.
    EXPECT_EQ(balance(1, 0), "享有天數|");
    EXPECT_EQ(balance(2, 1), "剩餘天數|26.5");
    EXPECT_EQ(balance(3, 0), "享有天數|3");
    EXPECT_TRUE(overlayTexts().empty());
    EXPECT_TRUE(rowsToTap().empty()) << driver().screen();  // records and balances to read
}

// The leave records are this year's at the campus, on a device in any zone: from 16:00
// GMT on 2026-12-31 it is 2027 there.
TEST_F(LeaveScreenTest, TheRecordsAreOfThisCampusYearInEveryZone) {
    onEachPickingDevice(clock(), "2026-12-31", [&](const DeviceMoment& moment) {
        // The screen from SetUp was made under the 2016 clock, so each moment gets its own.
        // Requests add up over the moments, which is why only the newest is read.
        ASSERT_NO_FATAL_FAILURE(makeScreen());
        open();
        ASSERT_FALSE(sent(L::kDetailsPath).empty());
        EXPECT_EQ(sent(L::kDetailsPath).back().query["year"], moment.gmtHour >= 16 ? "2027" : "2026");
    });
}

TEST_F(LeaveScreenTest, AnEmptyAnswerEmptiesThePageItReplaces) {
    open();
    ASSERT_EQ(screen->results().size(), 1u);
    answer(L::kDetailsPath, Json{{"lavdetaillist", Json::array()}}, 200, "GET");
    answer(L::kHolidayPath, Json{{"employeeHoliday", Json::object()}}, 200, "GET");
    screen->viewDidAppear(false);
    settle();
    EXPECT_TRUE(screen->results().empty());
    EXPECT_EQ(screen->lavTableView()->numberOfRowsInSection(0), 0u);
    // An empty object counts as no balances at all, so the values of the first load must not
    // linger in the cells.
    EXPECT_FALSE(screen->empHoliday());
    EXPECT_EQ(balance(0, 0), "享有天數|");
}

TEST_F(LeaveScreenTest, TheSegmentFollowsOnlyAFullyReachedPage) {
    open();
    auto scroll = screen->scrollView();
    auto seg = screen->segControl();
    double width = scroll->bounds().width();
    // Half a page keeps the segment where it was in both directions: 0 on the way out, 1 on the
    // way back. It changes only when the offset reaches 0 or the full width.
    scroll->setContentOffset({width / 2, 0});
    EXPECT_EQ(seg->selectedSegmentIndex(), 0);
    scroll->setContentOffset({0, 0});
    scroll->setContentOffset({width, 0});
    EXPECT_EQ(seg->selectedSegmentIndex(), 1);
    scroll->setContentOffset({width / 2, 0});
    EXPECT_EQ(seg->selectedSegmentIndex(), 1);
    scroll->setContentOffset({0, 0});
    EXPECT_EQ(seg->selectedSegmentIndex(), 0);

    seg->tapSegment(1);
    // Gives the scroll started by the tap time to arrive before the offset is read.
    clock().advance(Seconds(1));
    EXPECT_EQ(scroll->contentOffset().x, width);
    // Scrolling a table does not move the bar.
    screen->lavTableView()->setContentOffset({0, 10});
    EXPECT_EQ(seg->selectedSegmentIndex(), 1);
}

TEST_F(LeaveScreenTest, OfflineCoversOnceAndReloadLoadsBothPages) {
    setNetwork(0);
    open();
    // A second appearance while offline must reuse the cover already there; the loop below counts
    // how often that same view is among the subviews.
    screen->viewDidAppear(false);
    EXPECT_TRUE(sent(L::kDetailsPath).empty());
    EXPECT_TRUE(sent(L::kHolidayPath).empty());
    int covers = 0;
    for (const auto& sub : screen->view()->subviews()) covers += sub == screen->netView().view();
    EXPECT_EQ(covers, 1);

    setNetwork(2);
    screen->netView().view()->reloadBtnClick();
    // Read before settle(): both requests are running, yet one query text is shown for the two.
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{BusyOverlay::kQueryText});
    settle();
    clock().advance(Seconds(1));
    EXPECT_FALSE(screen->netView().isShown());
    // Exactly one request per page: the two offline appearances left nothing behind to be sent
    // later.
    EXPECT_EQ(sent(L::kDetailsPath).size(), 1u);
    EXPECT_EQ(sent(L::kHolidayPath).size(), 1u);
    EXPECT_TRUE(overlayTexts().empty());
}

TEST_F(LeaveScreenTest, OneFailureReportsWhileTheOtherPageStillFills) {
    // Only the records fail. The balances keep the good answer from SetUp, so one error text and
    // filled balances must go together.
    answer(L::kDetailsPath, Json{{"errormessage", "x"}}, 500, "GET");
    open();
    clock().advance(Seconds(1));
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"未知異常！"});
    EXPECT_TRUE(screen->empHoliday());
}

}  // namespace
}  // namespace hv::test
