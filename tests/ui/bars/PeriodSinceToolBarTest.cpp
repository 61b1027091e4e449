/*
 * Drives a PeriodSinceToolBar through its buttons and picker with the clock and device zone
 * pinned, so the newest period is always June 2016. Each test builds a bar with make(), taps it,
 * then compares the title, the enabled arrows and the calls gathered by the recorder. The zone is
 * global state, so the fixture puts it back afterwards.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Button.h"
#include "ui/bars/PeriodSinceToolBar.h"

namespace {

struct BarRecorder : PeriodSinceToolBarDelegate {
    std::vector<std::pair<int, int>> changes;
    std::vector<double> heights;
    std::vector<int> years;
    void whDateToolBarChange(PeriodSinceToolBar&, int year, int month) override { changes.push_back({year, month}); }
    void whDateToolBarFrameChange(PeriodSinceToolBar&, double h) override { heights.push_back(h); }
    void whDateToolBarYearChange(PeriodSinceToolBar&, int year) override { years.push_back(year); }
};

// "Now" is 2016-06-15 noon in the device's zone.
class PeriodSinceToolBarTest : public ::testing::Test {
protected:
    hv::ManualClockScope clock;
    std::shared_ptr<BarRecorder> recorder = std::make_shared<BarRecorder>();
    // Initialised before the constructor body runs, so it holds the machine's own zone for the
    // destructor to restore.
    std::string zone = hv::TimeZone::device().name();

    PeriodSinceToolBarTest() {
        hv::TimeZone::setDevice("Asia/Shanghai");
        clock.clock().setWallNow(hv::WallTime(std::chrono::seconds(static_cast<long>(day(2016, 6, 15).timeIntervalSince1970()))));
    }
    ~PeriodSinceToolBarTest() override { hv::TimeZone::setDevice(zone); }

    static hv::Date day(int y, int m, int d) {
        hv::DateComponents c;
        c.year = y, c.month = m, c.day = d, c.hour = 12;
        return hv::Calendar().dateFromComponents(c);
    }
    // The type, start year and delegate are set after the factory returns, so a layout pass is
    // forced before a test reads the bar.
    std::shared_ptr<PeriodSinceToolBar> make(const std::string& type, hv::Date start, int startYear) {
        auto bar = PeriodSinceToolBar::whDateToolBar(type, start);
        bar->type = type;
        bar->startYear = startYear;
        bar->toolDelegate = recorder;
        bar->setNeedsLayout();
        bar->layoutIfNeeded();
        return bar;
    }
    static std::string title(const PeriodSinceToolBar& bar) { return bar.labelButton()->currentTitle(); }
};

TEST_F(PeriodSinceToolBarTest, YearTypeOffersYearsFromNowBackToTheStart) {
    auto bar = make("Y", day(2014, 3, 1), 2014);
    EXPECT_EQ(bar->frame().height(), 44);
    EXPECT_EQ(title(*bar), "2016年");
    EXPECT_EQ(bar->yearMonthArray()[0], (std::vector<int>{2016, 2015, 2014}));
    EXPECT_EQ(bar->pickerView()->numberOfRowsInComponent(0), 3u);
    EXPECT_FALSE(bar->rightBtn()->isEnabled());
    EXPECT_TRUE(bar->leftBtn()->isEnabled());

    bar->leftBtn()->tap();
    bar->leftBtn()->tap();
    EXPECT_EQ(title(*bar), "2014年");
    EXPECT_FALSE(bar->leftBtn()->isEnabled());
    EXPECT_TRUE(bar->rightBtn()->isEnabled());
    // A year step keeps the month, so both changes carry June, the month of the pinned clock.
    EXPECT_EQ(recorder->changes, (std::vector<std::pair<int, int>>{{2015, 6}, {2014, 6}}));

    bar->labelButton()->tap();
    // Row 1 of the years 2016, 2015, 2014 is 2015. Done reports it through the year callback,
    // whereas the arrows report through the change callback.
    bar->pickerView()->pickRow(1, 0);
    bar->btnDone()->tap();
    EXPECT_EQ(recorder->years, std::vector<int>{2015});
    EXPECT_EQ(title(*bar), "2015年");
    EXPECT_EQ(recorder->heights, (std::vector<double>{244, 44}));
}

// With the start in the current year the list holds just 2016, so both ends of the range meet and
// neither arrow is enabled.
TEST_F(PeriodSinceToolBarTest, YearTypeStartingThisYearHasNowhereToGo) {
    auto bar = make("Y", day(2016, 1, 10), 2016);
    EXPECT_FALSE(bar->leftBtn()->isEnabled());
    EXPECT_FALSE(bar->rightBtn()->isEnabled());
    EXPECT_EQ(bar->pickerView()->numberOfRowsInComponent(0), 1u);
}

TEST_F(PeriodSinceToolBarTest, MonthTypeStepsDownToJanuaryOfLastYear) {
    auto bar = make("M", day(2015, 1, 1), 2015);
    EXPECT_EQ(title(*bar), "2016年6月");
    EXPECT_FALSE(bar->rightBtn()->isEnabled());
    // Five steps lead from June to January 2016, the sixth crosses into December 2015, and eleven
    // more reach January 2015, the start.
    for (int i = 0; i < 5; ++i) bar->leftBtn()->tap();
    EXPECT_EQ(title(*bar), "2016年1月");
    bar->leftBtn()->tap();
    EXPECT_EQ(title(*bar), "2015年12月");
    for (int i = 0; i < 11; ++i) bar->leftBtn()->tap();
    EXPECT_EQ(title(*bar), "2015年1月");
    EXPECT_FALSE(bar->leftBtn()->isEnabled());
    EXPECT_EQ(recorder->changes.back(), (std::pair<int, int>{2015, 1}));

    // Setting the fields directly places the bar at December without eleven taps, so one step
    // forward checks the carry into the next year.
    bar->year = 2015, bar->month = 12;
    bar->rightBtn()->tap();
    EXPECT_EQ(title(*bar), "2016年1月");
}

// The title button toggles the picker: the first tap grows the bar from 44 to 244 and shows the
// done button, and the second undoes both. The delegate hears each new height in that order.
TEST_F(PeriodSinceToolBarTest, OpeningAndClosingThePickerReportsTheHeights) {
    auto bar = make("Y", day(2014, 1, 1), 2014);
    bar->labelButton()->tap();
    EXPECT_EQ(bar->frame().height(), 244);
    EXPECT_FALSE(bar->btnDone()->isHidden());
    bar->labelButton()->tap();
    EXPECT_EQ(bar->frame().height(), 44);
    EXPECT_TRUE(bar->btnDone()->isHidden());
    EXPECT_EQ(recorder->heights, (std::vector<double>{244, 44}));
}

}  // namespace
