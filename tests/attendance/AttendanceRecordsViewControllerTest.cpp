/*
 * Runs the attendance screen against the fake server and checks both the requests it sends and
 * what it shows. The fixture fixes the campus day, signs a user in and registers empty answers; a
 * test replaces an answer, opens the screen and moves between its segments. Segment 0 is the day
 * view, 1 the week, 2 the month and 3 the free range. The day view asks one path with a single
 * date, the other three ask the range path with a start and an end.
 */
#include "attendance/daily/AttendanceRecordsViewController.h"

#include "attendance/daily/AttendanceCell.h"
#include "attendance/daily/AttendanceByWeekMonthTableView.h"
#include "platform/ui/Label.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MonthCalendarMenuView.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"
#include "tests/attendance/AttendanceTestSupport.h"
#include "ui/bars/FlatSegmentedControl.h"
#include "ui/placeholders/NoDataCell.h"

namespace hv::test {
namespace {

const char* kDay = AttendanceRecordsViewController::kDayPath;
const char* kRange = AttendanceRecordsViewController::kRangePath;

// An ordinary working day. Fields in `extra` replace those of the same name and add the others, so
// a test spells out only what differs.
Json day(const std::string& date, Json extra = Json::object()) {
    Json d = {{"attDate", date + "T00:00:00"}, {"attStr", "08:00-17:30"}, {"altStr", "正常,"}, {"mark", "N"},
              {"abnormal", false}};
    d.update(extra);
    return d;
}

// An empty vector still gives the key with an empty array. Tests that answer Json::object() cover
// the other empty case, where the key is absent.
Json daysAnswer(std::vector<Json> days) { return Json{{"attendanceDayStrs", days}}; }

class AttendanceScreenTest : public AppFixture {
protected:
    // Both paths get an answer here because opening the screen already sends a request. A later
    // answer for the same path takes over from these.
    void SetUp() override {
        setToday(clock(), dayAt(2016, 5, 4));  // a Wednesday
        loginAs("A0001");
        answer(kDay, daysAnswer({}), 200, "GET");
        answer(kRange, daysAnswer({}), 200, "GET");
    }
    void open(const std::string& msgId = {}) {
        screen = std::dynamic_pointer_cast<AttendanceRecordsViewController>(
            Storyboard::storyboardWithName("Direct")->instantiateViewControllerWithIdentifier(
                "AttendenceNewViewController"));
        ASSERT_TRUE(screen);
        // The id has to be set before the screen is shown, since its first appearance already uses
        // it up.
        if (!msgId.empty()) screen->setMsgId(msgId);
        window = show(screen);
        settle();
    }
    void selectSegment(int index) {
        screen->sgc()->tapSegment(std::size_t(index));
        settle();
    }
    std::string query(const RecordedRequest& r, const char* name) {
        auto it = r.query.find(name);
        return it == r.query.end() ? "<none>" : it->second;
    }
    // `alt` must occur in the label. The search gives a byte offset, while attributes are indexed
    // in UTF-16 units, so the text before the match is measured again: in "無數據 曠工" the match
    // starts at byte 10 but at unit 4. A run without a colour reads as clear.
    Color colourOfAlt(const Label& label, const std::string& alt) {
        const auto& text = label.attributedText();
        auto at = text->text().find(alt);
        return text->attributesAt(Text::utf16Length(text->text().substr(0, at))).color.value_or(Color::clear());
    }

    CampusZone zone;
    std::shared_ptr<AttendanceRecordsViewController> screen;
    std::shared_ptr<Window> window;
};

TEST_F(AttendanceScreenTest, OpensOnTodayAndShowsTheDaysLines) {
    // Replaces the empty answer from SetUp before the screen opens, so the first request already
    // gets this day.
    answer(kDay, daysAnswer({day("2016-05-04", {{"attStr", "(-)"}, {"altStr", ",曠工,"}, {"abnormal", true},
                                                {"omsStr", "18:00-20:00 加班2.0H"}})}),
           200, "GET");
    open();
    auto requests = sent(kDay);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(query(requests[0], "attendenceStr"), "2016/05/04");
    EXPECT_EQ(requests[0].header("token"), "test-token");
    EXPECT_EQ(screen->title(), "考勤");

    auto view = screen->dayView();
    // The "(-)" that stands for no times becomes the placeholder, and the commas around the status
    // are dropped.
    EXPECT_EQ(view->attendanceLbl->attributedText()->text(), "無數據 曠工");
    EXPECT_EQ(colourOfAlt(*view->attendanceLbl, "曠工"), Color::red());
    EXPECT_EQ(view->overtimeLbl->text(), "18:00-20:00 加班2.0H");
    // Real overtime text is set in size 13; the placeholder checked in the next test uses 17.
    EXPECT_EQ(view->overtimeLbl->font().size, 13);
    EXPECT_EQ(view->leaveLbl->text(), "未請假");
    EXPECT_EQ(view->workTypeLbl->text(), "暫無數據");
    // The screen has settled, so a busy overlay still listed here would be one that was never
    // taken down.
    EXPECT_TRUE(overlayTexts().empty());
}

TEST_F(AttendanceScreenTest, ANormalDayIsBlueAndAnEmptyAnswerShowsThePlaceholders) {
    answer(kDay, daysAnswer({day("2016-05-04", {{"lavStr", "事假 4.0H"}, {"workTypeStr", "A1 常日班"}})}), 200, "GET");
    open();
    auto view = screen->dayView();
    EXPECT_EQ(view->attendanceLbl->attributedText()->text(), "08:00-17:30 正常");
    EXPECT_EQ(colourOfAlt(*view->attendanceLbl, "正常"), Color::rgb(0, 0, 255));
    EXPECT_EQ(view->leaveLbl->text(), "事假 4.0H");
    EXPECT_EQ(view->workTypeLbl->text(), "A1 常日班");

    answer(kDay, Json::object(), 200, "GET");
    // Calls the handler directly with another day, so the reply without any days must replace the
    // texts of the day before it.
    screen->attendanceByDayView(*view, dayAt(2016, 5, 3));
    settle();
    EXPECT_EQ(query(sent(kDay).back(), "attendenceStr"), "2016/05/03");
    EXPECT_EQ(view->attendanceLbl->text(), "無數據");
    EXPECT_EQ(view->overtimeLbl->text(), "未提報加班");
    EXPECT_EQ(view->overtimeLbl->font().size, 17);
}

TEST_F(AttendanceScreenTest, AMessageOpensItsDayOnceAndABadIdOpensToday) {
    // The clock stands at 4 May, so a request for the 3rd can only come from the date in front of
    // the dash.
    open("2016/05/03-123");
    ASSERT_EQ(sent(kDay).size(), 1u);
    EXPECT_EQ(query(sent(kDay)[0], "attendenceStr"), "2016/05/03");
    EXPECT_EQ(AttendancePeriod::dayText(screen->dayView()->currentDate()), "2016/05/03");
    // The id is cleared once used; otherwise each later appearance would jump back to the
    // message's day.
    EXPECT_TRUE(screen->msgId().empty());

    // Next appearance: the calendar's date as usual.
    screen->viewDidAppear(false);
    settle();
    EXPECT_EQ(query(sent(kDay).back(), "attendenceStr"), "2016/05/03");

    EXPECT_TRUE(overlayTexts().empty());
    screen->setMsgId("none-of-a-date");
    screen->viewDidAppear(false);
    settle();
    // An id without a date falls back on the day the calendar already shows, still 3 May here, and
    // not on the clock's 4 May.
    EXPECT_EQ(query(sent(kDay).back(), "attendenceStr"), "2016/05/03");
    for (const auto& r : sent(kDay)) EXPECT_NE(query(r, "attendenceStr"), "");
    // The person is told the message named no day, and which day is shown instead.
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"消息中沒有考勤日期，顯示2016/05/03"});
}

TEST_F(AttendanceScreenTest, WeekAndMonthListTheDaysAndAnEmptyAnswerReplacesThem) {
    open();
    // The two days differ in their status, so the list has one marked and one ordinary day to
    // show.
    answer(kRange, daysAnswer({day("2016-05-02", {{"mark", "T,"}, {"altStr", "遲到,"}}), day("2016-05-03")}), 200,
           "GET");
    selectSegment(2);
    auto month = sent(kRange).back();
    EXPECT_EQ(query(month, "startDateStr"), "2016/05/01");
    EXPECT_EQ(query(month, "endDateStr"), "2016/05/31");
    auto list = screen->attendanceTableView();
    EXPECT_FALSE(list->isHidden());
    EXPECT_TRUE(screen->dayView()->isHidden());
    // Each day is a section of its own, with the date as its header.
    ASSERT_EQ(list->numberOfSections(), 2u);
    EXPECT_EQ(list->headerTitleForSection(0), "2016年05月02日");
    EXPECT_EQ(list->rectForRowAtIndexPath({0, 0}).height(), 124);
    auto cell = std::dynamic_pointer_cast<AttendanceCell>(list->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    // This day's `abnormal` is still false, so the red does not come from that field.
    EXPECT_EQ(colourOfAlt(*cell->attendanceLabel, "遲到"), Color::red());

    answer(kRange, Json::object(), 200, "GET");
    selectSegment(1);
    auto week = sent(kRange).back();
    EXPECT_EQ(query(week, "startDateStr"), "2016/05/02");
    EXPECT_EQ(query(week, "endDateStr"), "2016/05/08");
    // `list` is the same table that showed the month. Its two sections must give way to a single
    // untitled one that holds the placeholder row.
    ASSERT_EQ(list->numberOfSections(), 1u);
    EXPECT_EQ(list->headerTitleForSection(0), "");
    auto empty = std::dynamic_pointer_cast<NoDataCell>(list->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->noDataStrLabel()->text(), "暫無考勤記錄！");
}

TEST_F(AttendanceScreenTest, TheRangeViewAsksOnEveryPairOfTapsAndSizesItsTable) {
    open();
    selectSegment(3);
    auto range = screen->attendanceSectionView();
    EXPECT_FALSE(range->isHidden());
    // Changing to this segment may itself have sent requests, so the taps are measured against the
    // count at this point.
    std::size_t before = sent(kRange).size();
    answer(kRange, daysAnswer({day("2016-05-03"), day("2016-05-04")}), 200, "GET");
    range->calendarViewDidDateSelected(*range->calendarView, dayAt(2016, 5, 10));
    settle();
    // One tap is only half a range: the start label changes, but nothing is sent.
    EXPECT_EQ(sent(kRange).size(), before);
    EXPECT_EQ(range->startLbl->text(), "2016/05/10");
    range->calendarViewDidDateSelected(*range->calendarView, dayAt(2016, 5, 3));
    settle();
    ASSERT_EQ(sent(kRange).size(), before + 1);
    // The later day was tapped first, and the request carries the bounds in that order, unsorted.
    EXPECT_EQ(query(sent(kRange).back(), "startDateStr"), "2016/05/10");
    EXPECT_EQ(query(sent(kRange).back(), "endDateStr"), "2016/05/03");
    EXPECT_EQ(range->tableViewHeight.constant(), 308);
    // The view's height follows the table's: 308 for the two days, plus the calendar and a fixed
    // 44.
    EXPECT_EQ(range->viewHeight.constant(), 308 + range->calendarHeight.constant() + 44);
    expectRowsLaidOut(*range, *range->tableView);

    answer(kRange, daysAnswer({}), 200, "GET");
    // Taps three and four form the second pair. Its empty answer shrinks the table to nothing,
    // where the week list would show a placeholder row.
    range->calendarViewDidDateSelected(*range->calendarView, dayAt(2016, 5, 1));
    range->calendarViewDidDateSelected(*range->calendarView, dayAt(2016, 5, 2));
    settle();
    EXPECT_EQ(range->tableViewHeight.constant(), 0);
    // Leaving and coming back keeps the range and its taps.
    selectSegment(0);
    selectSegment(3);
    // Still four taps: returning to the segment neither resets the count nor adds to it.
    EXPECT_EQ(range->clickNum(), 4);
    EXPECT_EQ(range->startLbl->text(), "2016/05/01");
}

// Today, this week and this month are the campus's on a device in any zone: 2026-05-31
// is a Sunday, and from 16:00 GMT it is Monday 1 June at the campus.
TEST_F(AttendanceScreenTest, TodayThisWeekAndThisMonthAreTheCampussInEveryZone) {
    onEachPickingDevice(clock(), "2026-05-31", [&](const DeviceMoment& moment) {
        // The campus is eight hours ahead of GMT, so 16:00 GMT is midnight there. Before it,
        // Sunday 31 May closes the week that began on the 25th; after it, Monday 1 June opens both
        // a new week and a new month, so all the expected bounds change at that hour.
        const bool june = moment.gmtHour >= 16;
        open();
        EXPECT_EQ(query(sent(kDay).back(), "attendenceStr"), june ? "2026/06/01" : "2026/05/31");
        // The calendar opens on that month with the day marked.
        const std::string shown = driver().screen();
        EXPECT_NE(shown.find(june ? "2026年6月" : "2026年5月"), std::string::npos) << shown;
        // The marked day stands between asterisks, and a one-digit day is padded to two places.
        EXPECT_NE(shown.find(june ? "* 1*" : "*31*"), std::string::npos) << shown;

        ASSERT_TRUE(driver().tap("本周").ok);
        settle();
        EXPECT_EQ(query(sent(kRange).back(), "startDateStr"), june ? "2026/06/01" : "2026/05/25");
        EXPECT_EQ(query(sent(kRange).back(), "endDateStr"), june ? "2026/06/07" : "2026/05/31");
        ASSERT_TRUE(driver().tap("本月").ok);
        settle();
        EXPECT_EQ(query(sent(kRange).back(), "startDateStr"), june ? "2026/06/01" : "2026/05/01");
        EXPECT_EQ(query(sent(kRange).back(), "endDateStr"), june ? "2026/06/30" : "2026/05/31");
    });
}

// The calendar's "今天", its days and its date panel are campus days on a device in any
// zone, and the panel stops at today at the campus.
TEST_F(AttendanceScreenTest, TheCalendarsDaysAndItsPanelAreCampusDaysInEveryZone) {
    onEachPickingDevice(clock(), "2026-11-30", [&](const DeviceMoment& moment) {
        // The same midnight at the campus moves today from 30 November to 1 December.
        const std::string today = moment.gmtHour >= 16 ? "2026/12/01" : "2026/11/30";
        open();
        auto calendar = screen->dayView()->calendarView;
        ASSERT_TRUE(driver().tap(calendar->calendarMenuView()).ok);
        // This day and the 10th tapped below both lie before either value of `today`, so each
        // request shows which control chose its date.
        ASSERT_TRUE(driver().pickDate(calendar->datePicker(), "2026-11-20").ok);
        ASSERT_TRUE(driver().tap("done").ok);
        settle();
        EXPECT_EQ(query(sent(kDay).back(), "attendenceStr"), "2026/11/20");
        ASSERT_TRUE(driver().tap("2026-11-10").ok) << driver().screen();
        settle();
        EXPECT_EQ(query(sent(kDay).back(), "attendenceStr"), "2026/11/10");
        ASSERT_TRUE(driver().tap("今天").ok);
        settle();
        EXPECT_EQ(query(sent(kDay).back(), "attendenceStr"), today);

        ASSERT_TRUE(driver().tap(calendar->calendarMenuView()).ok);
        // 20 December lies after either value of `today`, so the panel must hold the choice at
        // today. The result of the pick is not asserted, unlike the one above; the request sent
        // after "done" decides.
        driver().pickDate(calendar->datePicker(), "2026-12-20");  // past the panel's limit
        ASSERT_TRUE(driver().tap("done").ok);
        settle();
        EXPECT_EQ(query(sent(kDay).back(), "attendenceStr"), today);
    });
}

TEST_F(AttendanceScreenTest, OfflineSendsNothingAndAFailureEndsTheBusyOverlay) {
    open();
    // Counted before the network goes down, so the checks below can show that neither path was
    // asked again.
    std::size_t days = sent(kDay).size(), ranges = sent(kRange).size();
    setNetwork(0);
    screen->attendanceByDayView(*screen->dayView(), dayAt(2016, 5, 1));
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"網絡不給力"});
    // Lets the first message run out. The next check compares the whole list of overlays, so a
    // message left over would fail it.
    clock().advance(Seconds(5));
    selectSegment(1);
    // The range path's offline text ends in an exclamation mark; the day path's does not.
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"網絡不給力！"});
    EXPECT_EQ(sent(kDay).size(), days);
    EXPECT_EQ(sent(kRange).size(), ranges);

    clock().advance(Seconds(5));
    setNetwork(2);
    // The person sees a fixed text for this failure, not the "x" from the body.
    answer(kRange, Json{{"errormessage", "x"}}, 500, "GET");
    selectSegment(2);
    clock().advance(Seconds(1));
    // The list holds the failure message alone, which also shows that the busy overlay is gone.
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"未知異常！"});
}

}  // namespace
}  // namespace hv::test
