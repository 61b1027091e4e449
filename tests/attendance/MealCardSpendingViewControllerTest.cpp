/*
 * Drives the meal card screen through its panes: one day's purchases with month and year totals, a
 * list for a month, and a range picked on a calendar. Showing the screen asks for the clock's day
 * and its two totals; the month and range panes use a common path with a start and an end date.
 * The tests check the dates sent, the sums shown, the heights the panes reserve for their rows,
 * and the busy overlay that parallel requests share. Screens are made in SetUp but shown only by
 * open(), so answers can be replaced in between.
 */
#include "attendance/card/MealCardSpendingViewController.h"

#include "attendance/card/CardByWeekMonthTableView.h"
#include "attendance/card/ConsumeDetailCell.h"
#include "core/BusyOverlay.h"
#include "platform/ui/Label.h"
#include "platform/testing/Driver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"
#include "tests/attendance/AttendanceTestSupport.h"
#include "ui/bars/FlatSegmentedControl.h"
#include "ui/placeholders/NoDataCell.h"

namespace hv::test {
namespace {

using C = MealCardSpendingViewController;

// Takes the two amounts apart because they may differ: rows and totals use xfusemoney and fall
// back to money when it is empty.
Json purchase(const std::string& when, const std::string& money, const std::string& used) {
    return Json{{"date", when}, {"money", money}, {"xfusemoney", used}};
}

class CardScreenTest : public AppFixture {
protected:
    // The defaults describe a day without purchases. The year total is an empty object on purpose,
    // to show that a missing sum reads as "0.00元".
    void SetUp() override {
        setToday(clock(), dayAt(2016, 2, 17));
        loginAs("A0001");
        answer(C::kDayPath, Json{{"recs", Json::array()}}, 200, "GET");
        answer(C::kMonthTotalPath, Json{{"monthPayCount", 123.4}}, 200, "GET");
        answer(C::kYearTotalPath, Json::object(), 200, "GET");
        answer(C::kRangePath, Json{{"days", Json::array()}}, 200, "GET");
        ASSERT_NO_FATAL_FAILURE(makeScreen());
    }
    void makeScreen() {
        screen = std::dynamic_pointer_cast<C>(
            Storyboard::storyboardWithName("Direct")->instantiateViewControllerWithIdentifier("CardNewViewController"));
        ASSERT_TRUE(screen);
    }
    void open() {
        window = show(screen);
        settle();
    }
    std::string query(const RecordedRequest& r, const char* name) {
        auto it = r.query.find(name);
        return it == r.query.end() ? "<none>" : it->second;
    }

    // Declared first so that it outlives the screen and the window, which are destroyed before the
    // zone is restored.
    CampusZone zone;
    std::shared_ptr<C> screen;
    std::shared_ptr<Window> window;
};

TEST_F(CardScreenTest, ADayAsksForItsPurchasesAndBothTotals) {
    open();
    ASSERT_FALSE(sent(C::kDayPath).empty());
    // The day is sent with zero-padded parts, the month of the total without: "2016/02/17" but
    // "2".
    EXPECT_EQ(query(sent(C::kDayPath).back(), "day"), "2016/02/17");
    EXPECT_EQ(query(sent(C::kMonthTotalPath).back(), "month"), "2");
    EXPECT_EQ(query(sent(C::kYearTotalPath).back(), "year"), "2016");
    auto day = screen->dayView();
    // The answer's 123.4 is shown with two decimals.
    EXPECT_EQ(day->monthPayLabel->text(), "123.40元");
    EXPECT_EQ(day->yearPayLabel->text(), "0.00元");
    // No purchases: the one empty row in a 44-point table.
    EXPECT_EQ(day->tableHeight.constant(), 44);
    auto empty = std::dynamic_pointer_cast<NoDataCell>(day->dailyTableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->noDataStrLabel()->text(), "您本日暫無消費記錄");
    EXPECT_TRUE(overlayTexts().empty());
    // Each total is shown with what it adds up.
    const std::string shown = driver().render(true).text;
    for (const char* text : {"本月消費:", "123.40元", "本年消費:"})
        EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
}

// The day, its month and year totals and this month are the campus's on a device in any
// zone: from 16:00 GMT on 2026-12-31 it is 2027 at the campus.
TEST_F(CardScreenTest, TheDayItsTotalsAndThisMonthAreTheCampussInEveryZone) {
    onEachPickingDevice(clock(), "2026-12-31", [&](const DeviceMoment& moment) {
        const bool newYear = moment.gmtHour >= 16;
        // A new screen per moment, because the one from SetUp belongs to the clock of 2016-02-17.
        ASSERT_NO_FATAL_FAILURE(makeScreen());
        open();
        EXPECT_EQ(query(sent(C::kDayPath).back(), "day"), newYear ? "2027/01/01" : "2026/12/31");
        EXPECT_EQ(query(sent(C::kMonthTotalPath).back(), "year"), newYear ? "2027" : "2026");
        EXPECT_EQ(query(sent(C::kMonthTotalPath).back(), "month"), newYear ? "1" : "12");
        EXPECT_EQ(query(sent(C::kYearTotalPath).back(), "year"), newYear ? "2027" : "2026");
        ASSERT_TRUE(driver().tap("本月").ok);
        settle();
        // This month means its first to its last day, not up to today: on 1 January 2027 the range
        // already ends on 31 January.
        EXPECT_EQ(query(sent(C::kRangePath).back(), "startDateStr"), newYear ? "2027/01/01" : "2026/12/01");
        EXPECT_EQ(query(sent(C::kRangePath).back(), "endDateStr"), newYear ? "2027/01/31" : "2026/12/31");
    });
}

// A day without purchases keeps its blank row (44 points) in the range pane's height.
TEST_F(CardScreenTest, TheRangeAndDayPanesLayOutEveryRowAlsoOfADayWithoutPurchases) {
    // Two purchases on the 15th and none on the 16th: the second day has an empty list but must
    // still take up one row.
    Json days = Json::array({
        {{"day", "2016-02-15T00:00:00"},
         {"child", Json::array({purchase("2016-02-15T07:30:00", "5.00", "5.00"),
                                purchase("2016-02-15T12:05:00", "12.50", "12.50")})}},
        {{"day", "2016-02-16T00:00:00"}, {"child", Json::array()}},
    });
    answer(C::kRangePath, Json{{"days", days}}, 200, "GET");
    answer(C::kDayPath, Json{{"recs", Json::array({purchase("2016-02-17T07:30:00", "5.00", "5.00"),
                                                   purchase("2016-02-17T12:00:00", "8.00", "8.00"),
                                                   purchase("2016-02-17T18:00:00", "9.00", "9.00")})}},
           200, "GET");
    open();
    auto day = screen->dayView();
    ASSERT_EQ(day->dailyTableView->numberOfRowsInSection(0), 3u);
    // Checks more than the row count: a table left at its one-row height would have three rows and
    // hide two of them.
    expectRowsLaidOut(*day, *day->dailyTableView);

    screen->sgc()->tapSegment(3);
    auto range = screen->cardSectionView();
    // The range needs two picks, first its start and then its end; the request is answered in
    // settle() after both.
    range->calendarViewDidDateSelected(*range->calendarView, dayAt(2016, 2, 15));
    range->calendarViewDidDateSelected(*range->calendarView, dayAt(2016, 2, 16));
    settle();
    // Rows take 44 points and each day adds 31: 88 + 31 for the 15th and 44 + 31 for the 16th's
    // blank row, 194 in all.
    EXPECT_EQ(range->height(), 44 * 2 + 31 + 44 * 1 + 31);
    ASSERT_EQ(range->tableView->numberOfSections(), 2u);
    ASSERT_EQ(range->tableView->numberOfRowsInSection(1), 1u);
    expectRowsLaidOut(*range, *range->tableView);
}

TEST_F(CardScreenTest, ParallelRequestsShareOneOverlayThatHidesWithTheLast) {
    open();
    auto busy = BusyOverlay::make();
    // Each begin() hands out a ticket, and the overlay stays while at least one is open. If the
    // repeated end() below counted twice, running() would drop to 0 and the overlay would vanish
    // under the second request.
    auto first = busy->begin();
    auto second = busy->begin();
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{BusyOverlay::kQueryText});
    first->end();
    first->end();  // a second end of one ticket counts once
    EXPECT_EQ(busy->running(), 1);
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{BusyOverlay::kQueryText});
    second.reset();  // a dropped ticket ends too
    clock().advance(Seconds(1));
    EXPECT_TRUE(overlayTexts().empty());

    // A day's three look-ups show one overlay between them.
    screen->cardByDayView(*screen->dayView(), dayAt(2016, 2, 10));
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{BusyOverlay::kQueryText});
    settle();
    clock().advance(Seconds(1));
    EXPECT_TRUE(overlayTexts().empty());

    // A failed month total still ends its part; the answers of the others hide the overlay.
    answer(C::kMonthTotalPath, Json{{"errormessage", "x"}}, 500, "GET");
    // The day and year look-ups succeed while the month's fails. The query text must be gone and
    // only the error left, which needs the failed request to end its ticket as well.
    screen->cardByDayView(*screen->dayView(), dayAt(2016, 2, 3));
    settle();
    clock().advance(Seconds(1));
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"未知異常！"});
}

TEST_F(CardScreenTest, ListsAndRangesAddTheAmountsTheirRowsShow) {
    // The amounts are chosen so that a wrong field shows. The third purchase has 0.10 in money but
    // 0.20 in xfusemoney, and the fourth has only money. The sum is 5.00 + 12.50 + 0.20 + 0.10 =
    // 17.80; adding money throughout would give 17.70.
    Json days = Json::array({
        {{"day", "2016-02-15T00:00:00"},
         {"child", Json::array({purchase("2016-02-15T07:30:00", "5.00", "5.00"),
                                purchase("2016-02-15T12:05:00", "12.50", "12.50"),
                                purchase("2016-02-15T18:10:00", "0.10", "0.20")})}},
        {{"day", "2016-02-16T00:00:00"}, {"child", Json::array({purchase("2016-02-16T12:00:00", "0.10", "")})}},
    });
    answer(C::kRangePath, Json{{"days", days}}, 200, "GET");
    open();
    screen->sgc()->tapSegment(2);
    settle();
    EXPECT_EQ(query(sent(C::kRangePath).back(), "startDateStr"), "2016/02/01");
    // February 2016 has 29 days, so the month's end must come from the calendar.
    EXPECT_EQ(query(sent(C::kRangePath).back(), "endDateStr"), "2016/02/29");
    auto list = screen->cardTableView();
    ASSERT_EQ(list->numberOfSections(), 2u);
    EXPECT_EQ(list->headerTitleForSection(1), "2016年02月16日");
    auto row = std::dynamic_pointer_cast<ConsumeDetailCell>(list->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->constimeLabel->text(), "18時10分");
    EXPECT_EQ(row->consMoneyLabel->text(), "0.20");  // the amount the total adds
    // The total over all days hangs below the last section only; the first day has no footer.
    auto footer = list->footerViewForSection(1);
    ASSERT_TRUE(footer);
    EXPECT_EQ(std::dynamic_pointer_cast<Label>(footer->subviews().at(0))->text(), "合計:17.80元");
    EXPECT_FALSE(list->footerViewForSection(0));

    screen->sgc()->tapSegment(3);
    auto range = screen->cardSectionView();
    // Picked in reverse, the later day first. The start sent is the first pick, 2016/02/16, so the
    // two dates are not sorted.
    range->calendarViewDidDateSelected(*range->calendarView, dayAt(2016, 2, 16));
    range->calendarViewDidDateSelected(*range->calendarView, dayAt(2016, 2, 15));
    settle();
    EXPECT_EQ(query(sent(C::kRangePath).back(), "startDateStr"), "2016/02/16");
    // Three rows and one row with 31 points for each day: 132 + 31 + 44 + 31 = 238.
    EXPECT_EQ(range->height(), 44 * 3 + 31 + 44 * 1 + 31);
    EXPECT_EQ(range->totalPaidLabel->text(), "17.80元");
    // The range's total reads with its caption, as the lists' totals do.
    const std::string shown = driver().render(true).text;
    EXPECT_NE(shown.find("合計: · 17.80元"), std::string::npos) << shown;

    // An answer without "days" must clear the earlier range: the height falls to one blank row, 44
    // + 31 = 75, the total to zero, and the section loses its title.
    answer(C::kRangePath, Json::object(), 200, "GET");
    range->calendarViewDidDateSelected(*range->calendarView, dayAt(2016, 2, 1));
    range->calendarViewDidDateSelected(*range->calendarView, dayAt(2016, 2, 2));
    settle();
    EXPECT_EQ(range->height(), 75);
    EXPECT_EQ(range->totalPaidLabel->text(), "0.00元");
    EXPECT_EQ(range->tableView->headerTitleForSection(0), "");
}

}  // namespace
}  // namespace hv::test
