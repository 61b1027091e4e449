/*
 * Tests the attendance statistics screen in its month and year modes. The main concern is the date
 * range in the last request: the fixture fixes the clock, a test changes the month, year or mode,
 * settles, and compares the start and end dates sent. Other checks read the four groups of rows,
 * the notices for empty groups, and the offline and failure paths. Settling between steps matters,
 * since the range is taken from whichever request arrived last.
 */
#include "attendance/stats/StatisticViewController.h"

#include "ui/placeholders/OfflineCover.h"
#include "attendance/stats/LeaveTypeTable.h"
#include "ui/lists/SalaryDetailCell.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"
#include "tests/attendance/AttendanceTestSupport.h"
#include "ui/placeholders/NoDataCell.h"

namespace hv::test {
namespace {

using S = StatisticViewController;

class StatisticScreenTest : public AppFixture {
protected:
    void SetUp() override {
        // February of a leap year, so a month's end worked out wrongly shows up as something other
        // than the 29th.
        setToday(clock(), dayAt(2016, 2, 17));
        loginAs("A0001");
        answer(S::kCountPath, Json::object(), 200, "GET");
        ASSERT_NO_FATAL_FAILURE(makeScreen());
    }
    // Kept apart from SetUp so that a test can start again with a new screen after moving the
    // clock.
    void makeScreen() {
        screen = std::dynamic_pointer_cast<S>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("statistic"));
        ASSERT_TRUE(screen);
    }
    void open() {
        window = show(screen);
        settle();
    }
    // Needs at least one request to have been sent. Works on a copy of the last one, where a
    // parameter that is absent reads as an empty string.
    std::pair<std::string, std::string> range() {
        auto r = sent(S::kCountPath).back();
        return {r.query["startDateStr"], r.query["endDateStr"]};
    }
    // Caption and value of a row, or the empty-list text.
    std::string row(std::size_t section, std::size_t r) {
        // The table gives no cell for a row that is out of view; both casts then fail and the text
        // says so. Rows far down therefore need a scroll before they are read.
        auto cell = screen->tableView()->cellForRowAtIndexPath({section, r});
        if (auto pair = std::dynamic_pointer_cast<SalaryDetailCell>(cell))
            return pair->keyLabel->text() + "|" + pair->valueLabel->text();
        if (auto none = std::dynamic_pointer_cast<NoDataCell>(cell)) return "none:" + none->noDataStrLabel()->text();
        return "<off screen>";
    }

    // A year chosen on the bar's picker in year mode.
    void pickYear(int year) {
        // The picker is set by row, so the year is first looked up in the bar's first column.
        // Selecting alone is not enough: btnDown confirms the choice. A year that is not offered
        // ends the helper early, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        auto bar = screen->toolBar();
        const auto& years = bar->yearMonthArray()[0];
        auto it = std::find(years.begin(), years.end(), year);
        ASSERT_NE(it, years.end());
        bar->pickerView()->selectRow(int(it - years.begin()), 0, false);
        bar->btnDown();
    }

    CampusZone zone;
    std::shared_ptr<S> screen;
    std::shared_ptr<Window> window;
};

// The size is fixed here too, so adding or removing a code means changing this number. An unknown
// code gives an empty text, not the code itself.
TEST(LeaveTypeTableTest, KnowsTheCodesAndNothingElse) {
    EXPECT_EQ(LeaveTypeTable::table().size(), 37u);
    EXPECT_EQ(LeaveTypeTable::text("J1"), "上年度剩餘年假");
    EXPECT_EQ(LeaveTypeTable::text("C9"), "產假(純母乳喂養)");
    EXPECT_EQ(LeaveTypeTable::text("Q"), "");
}

TEST_F(StatisticScreenTest, AMonthAsksForItsDaysAndShowsTheFourGroups) {
    // The values come both as strings and as numbers, "2" beside 4 and "6.5" beside 3, and the
    // rows must read the same either way.
    Json oms = Json::array({{{"typNo", "2"}, {"wkCount", "6.5"}}, {{"typNo", 4}, {"wkCount", "1"}}});
    Json lav = Json::array({{{"lavHld", "J1"}, {"lavCount", 3}}});
    Json att = Json::array({{{"alt", "遲到,"}, {"exceptionCount", "2"}}, {{"alt", "早退"}, {"exceptionCount", "1"}}});
    answer(S::kCountPath,
           Json{{"workDayCount", 12}, {"omsList90Dayslist", oms}, {"lavdetaillist", lav}, {"atteemploymentlist", att}},
           200, "GET");
    open();
    // A month's range has no leading zero in the month but two digits in the day, unlike the year
    // ranges further down, which send "01" for January.
    EXPECT_EQ(range(), std::make_pair(std::string("2016/2/01"), std::string("2016/2/29")));
    auto table = screen->tableView();
    ASSERT_EQ(table->numberOfSections(), 4u);
    EXPECT_EQ(table->headerTitleForSection(1), "加班統計");
    EXPECT_EQ(row(0, 0), "出勤統計|12天");
    EXPECT_EQ(row(1, 0), "G2|6.5小時");
    EXPECT_EQ(row(1, 1), "|1小時");  // a type the table does not know has no caption
    EXPECT_EQ(row(2, 0), "上年度剩餘年假|3天");
    // The fourth group lies below the visible rows, and row() reads only cells on screen.
    table->scrollToRowAtIndexPath({3, 1}, TableViewScrollPosition::Bottom, false);
    EXPECT_EQ(row(3, 0), "遲到|2次");
    EXPECT_EQ(row(3, 1), "|1次");  // no final comma: no caption
    EXPECT_TRUE(overlayTexts().empty());

    // December asks up to the 31st; an empty answer empties every group.
    answer(S::kCountPath, Json::object(), 200, "GET");
    // Calls the screen as the date bar does when another month is chosen.
    screen->hvDateToolBarChange(*screen->toolBar(), 2015, 12);
    settle();
    EXPECT_EQ(range(), std::make_pair(std::string("2015/12/01"), std::string("2015/12/31")));
    table->scrollToRowAtIndexPath({0, 0}, TableViewScrollPosition::Top, false);
    // The first group keeps its row and shows 0 when the count is absent; the other three put a
    // notice in place of their rows.
    EXPECT_EQ(row(0, 0), "出勤統計|0天");
    EXPECT_EQ(row(1, 0), "none:暫無加班信息！");
    EXPECT_EQ(row(2, 0), "none:暫無請假信息！");
    table->scrollToRowAtIndexPath({3, 0}, TableViewScrollPosition::Bottom, false);
    EXPECT_EQ(row(3, 0), "none:暫無考勤異常信息！");
}

TEST_F(StatisticScreenTest, YearModeAsksForWholeYearsAndMonthModeComesBackOnAFittingMonth) {
    open();
    // change() switches between the two modes and sends a new request for the mode it enters.
    screen->change();
    settle();
    EXPECT_EQ(screen->yearMonthType(), "Y");
    EXPECT_EQ(screen->title(), "年度出勤統計");
    // The button names the mode it leads to, not the one on show.
    EXPECT_EQ(screen->navigationItem().rightBarButtonItem()->title(), "月度");
    EXPECT_EQ(screen->toolBar()->labelButton()->currentTitle(), "2016年");
    EXPECT_EQ(range(), std::make_pair(std::string("2016/01/01"), std::string("2016/12/31")));

    ASSERT_NO_FATAL_FAILURE(pickYear(2015));
    settle();
    EXPECT_EQ(range(), std::make_pair(std::string("2015/01/01"), std::string("2015/12/31")));

    // Back to months in another year: its December; in this year: this month.
    screen->change();
    settle();
    // 2015 is over, so its last month is taken. For 2016 further down, December would lie in the
    // future, and the month becomes February, the fixture's current one.
    EXPECT_EQ(screen->currentMonth(), 12);
    EXPECT_EQ(screen->toolBar()->labelButton()->currentTitle(), "2015年12月");
    EXPECT_EQ(screen->title(), "月度出勤統計");
    EXPECT_EQ(range(), std::make_pair(std::string("2015/12/01"), std::string("2015/12/31")));
    // Into year mode again, since the year has to be picked on the bar while it lists years.
    screen->change();
    ASSERT_NO_FATAL_FAILURE(pickYear(2016));
    settle();  // the year's request lands first, so the last one the server sees is the month's
    screen->change();
    settle();
    EXPECT_EQ(screen->currentMonth(), 2);
    EXPECT_EQ(range(), std::make_pair(std::string("2016/2/01"), std::string("2016/2/29")));
}

// Back from the years, the months open on this month at the campus, the bar's last one,
// on a device in any zone: from 16:00 GMT on 2026-12-31 it is January 2027 there.
TEST_F(StatisticScreenTest, BackFromTheYearsItIsThisCampusMonthInEveryZone) {
    onEachPickingDevice(clock(), "2026-12-31", [&](const DeviceMoment& moment) {
        // Midnight at the campus is 16:00 GMT, eight hours behind, so from that hour both the year
        // and the month are new.
        const bool newYear = moment.gmtHour >= 16;
        // Made after the clock has moved and in month mode again, so neither the date nor the mode
        // of the round before is left over.
        ASSERT_NO_FATAL_FAILURE(makeScreen());
        open();
        ASSERT_TRUE(driver().tap("年度").ok);
        settle();
        EXPECT_EQ(range(), newYear ? std::make_pair(std::string("2027/01/01"), std::string("2027/12/31"))
                                   : std::make_pair(std::string("2026/01/01"), std::string("2026/12/31")));
        ASSERT_TRUE(driver().tap("月度").ok);
        settle();
        const std::string shown = driver().screen();
        EXPECT_NE(shown.find(newYear ? "2027年1月" : "2026年12月"), std::string::npos) << shown;
        EXPECT_EQ(range(), newYear ? std::make_pair(std::string("2027/1/01"), std::string("2027/1/31"))
                                   : std::make_pair(std::string("2026/12/01"), std::string("2026/12/31")));
        // The current month is the last one on offer, so the step forward cannot be tapped.
        EXPECT_FALSE(driver().tap(">").ok) << "no month after this one";
    });
}

TEST_F(StatisticScreenTest, OfflineSendsNothingUntilTheNetworkIsBack) {
    setNetwork(0);
    open();
    // Appearing again while offline must not send anything either.
    screen->viewDidAppear(false);
    EXPECT_TRUE(sent(S::kCountPath).empty());
    EXPECT_TRUE(screen->netView().isShown());
    setNetwork(2);
    // With the network back, it is the change of month that sends the request and takes the cover
    // away; January is asked for, not the month the screen opened on.
    screen->hvDateToolBarChange(*screen->toolBar(), 2016, 1);
    settle();
    EXPECT_FALSE(screen->netView().isShown());
    EXPECT_EQ(range(), std::make_pair(std::string("2016/1/01"), std::string("2016/1/31")));

    // The failure comes after a good answer, and the message shown is the general one, not the
    // server's "x".
    answer(S::kCountPath, Json{{"errormessage", "x"}}, 500, "GET");
    screen->viewDidAppear(false);
    settle();
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"未知異常！"});
}

}  // namespace
}  // namespace hv::test
