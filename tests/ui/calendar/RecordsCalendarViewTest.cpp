/*
 * Runs the records calendar against a fixed date, time zone and manual clock, so that grids,
 * titles and heights can be compared with literal values. Tests act through taps, the mode and
 * today buttons or the date picker, then read the result from the described grid and from a
 * recording delegate. Changes of height reach the delegate only after the clock has been moved on,
 * so the mode tests advance it before looking.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/MonthCalendarContentView.h"
#include "platform/ui/MonthCalendarManager.h"
#include "platform/ui/MonthCalendarMenuView.h"
#include "ui/calendar/RecordsCalendarView.h"

namespace {

struct CalendarRecorder : RecordsCalendarViewDelegate {
    // Stands for a delegate that does not supply events: while false, the even-day rule below must
    // leave no marks on the grid.
    bool answersEvents = false;
    std::vector<std::string> chosen;
    int changes = 0;
    std::vector<double> heights;
    void calendarViewDidDateSelected(RecordsCalendarView&, hv::Date d) override {
        chosen.push_back(hv::DateFormatter("yyyy-MM-dd").format(d));
    }
    bool answersHaveEvent() const override { return answersEvents; }
    bool calendarHaveEvent(RecordsCalendarView&, hv::Date d) override {
        return hv::Calendar().components(d).day % 2 == 0;
    }
    void calendarviewChanged(RecordsCalendarView& v) override {
        ++changes;
        // Reads the height inside the callback, which proves the view already has its new height
        // when it reports.
        heights.push_back(v.viewHeight());
    }
};

// "Now" is Tuesday 2016-03-15 10:00 in Shanghai.
class RecordsCalendarViewTest : public ::testing::Test {
protected:
    hv::ManualClockScope clock;
    // Member initialisers run before the constructor body, so this keeps the zone from before the
    // switch to Shanghai, and the destructor can restore it.
    std::string zone = hv::TimeZone::device().name();
    std::shared_ptr<CalendarRecorder> recorder = std::make_shared<CalendarRecorder>();
    std::shared_ptr<RecordsCalendarView> view;

    RecordsCalendarViewTest() {
        hv::TimeZone::setDevice("Asia/Shanghai");
        clock.clock().setWallNow(hv::WallTime(std::chrono::seconds(1458007200)));
        view = RecordsCalendarView::fromInterfaceFile(hv::Rect(0, 0, 375, 390));
        view->delegate = recorder;
        view->layoutIfNeeded();
        clock.clock().advance(hv::Seconds(0.5));
    }
    ~RecordsCalendarViewTest() override { hv::TimeZone::setDevice(zone); }

    // Nine o'clock lies before the fixed "now" of ten, so even today's date would not be in the
    // future. Dates compare with their time, so expected values must come from this helper too.
    static hv::Date day(int y, int m, int d) {
        hv::DateComponents c;
        c.year = y, c.month = m, c.day = d, c.hour = 9;
        return hv::Calendar().dateFromComponents(c);
    }
    std::vector<hv::ContentDescription::Line> grid() const { return view->calendarContentView()->describeContent(); }
    // The part of the grid named `date` ("2016-03-15").
    std::string dayCell(const std::string& date) const {
        for (const auto& line : grid())
            for (const auto& part : line)
                if (part.name == date) return part.text;
        return "(absent)";
    }
    // activatePart counts actionable parts only, across the whole grid, so the index skips the
    // others, and the name is compared only after that check. FAIL returns from this helper alone;
    // the calling test carries on.
    void tapDay(const std::string& date) {
        std::size_t index = 0;
        for (const auto& line : grid())
            for (const auto& part : line) {
                if (!part.actionable) continue;
                if (part.name == date) {
                    view->calendarContentView()->activatePart(index);
                    return;
                }
                ++index;
            }
        FAIL() << date << " is not on the grid";
    }
};

TEST_F(RecordsCalendarViewTest, MonthGridStartsOnMondayAndTappedDaysReachTheDelegate) {
    EXPECT_EQ(view->calendarMenuView()->text(), "2016年3月");
    auto lines = grid();
    ASSERT_GE(lines.size(), 3u);
    std::string header;
    for (auto& p : lines[1]) header += p.text;
    EXPECT_EQ(header, "一二三四五六日");
    EXPECT_EQ(lines[2].front().name, "2016-02-29");  // the Monday before March the 1st
    // Two heading lines, then five weeks: Monday 29 February to Sunday 3 April.
    EXPECT_EQ(lines.size(), 2u + 5u);

    tapDay("2016-03-08");
    EXPECT_EQ(recorder->chosen, std::vector<std::string>{"2016-03-08"});
    // Asterisks enclose the chosen day, and a one-digit day is padded with a space.
    EXPECT_EQ(dayCell("2016-03-08"), "* 8*");
}

TEST_F(RecordsCalendarViewTest, EventMarksOnlyWhenTheDelegateAnswers) {
    view->calendar()->reloadData();
    EXPECT_EQ(dayCell("2016-03-10"), "10");
    recorder->answersEvents = true;
    // The marks are checked after a reload, since the answer changed when the grid was already
    // filled.
    view->calendar()->reloadData();
    EXPECT_EQ(dayCell("2016-03-10"), "10•");
    EXPECT_EQ(dayCell("2016-03-11"), "11");
}

TEST_F(RecordsCalendarViewTest, WeekModeAndBackReportHeights) {
    view->modeButton()->tap();
    EXPECT_EQ(view->modeButton()->currentTitle(), "月模式");
    // The content shrinks from 300 to 75, and the total falls by the same 225: 390 - 225 = 165.
    // The new height can be read at once, while the delegate hears of it half a second later.
    EXPECT_EQ(view->viewHeight(), 165);
    EXPECT_EQ(recorder->changes, 0);
    clock.clock().advance(hv::Seconds(0.5));
    EXPECT_EQ(recorder->heights, std::vector<double>{165});
    EXPECT_EQ(view->calendarContentView()->frame().height(), 75);
    EXPECT_EQ(grid().size(), 2u + 1u);  // one week

    view->modeButton()->tap();
    clock.clock().advance(hv::Seconds(0.5));
    EXPECT_EQ(view->modeButton()->currentTitle(), "周模式");
    EXPECT_EQ(recorder->heights, (std::vector<double>{165, 390}));
    EXPECT_EQ(view->toolbar()->frame().y(), 44 + 300);
}

TEST_F(RecordsCalendarViewTest, WeekModeShowsTheChosenDaysWeek) {
    tapDay("2016-03-24");  // today is the 15th
    view->modeButton()->tap();
    clock.clock().advance(hv::Seconds(0.5));
    ASSERT_EQ(grid().size(), 3u);
    // The 24th is a Thursday, so its week starts on Monday the 21st; the week of today would start
    // on the 14th.
    EXPECT_EQ(grid()[2].front().name, "2016-03-21");
    EXPECT_EQ(dayCell("2016-03-24"), "*24*");
}

TEST_F(RecordsCalendarViewTest, TodayIsReportedEvenWhenAlreadyChosen) {
    view->setCurrentDate(day(2016, 1, 20));
    view->todayButton()->tap();
    view->todayButton()->tap();
    // Two entries for two taps: the second counts though the day was already chosen, and
    // setCurrentDate itself reports nothing.
    EXPECT_EQ(recorder->chosen, (std::vector<std::string>{"2016-03-15", "2016-03-15"}));
    EXPECT_EQ(view->calendarMenuView()->text(), "2016年3月");
}

TEST_F(RecordsCalendarViewTest, PickerPanelOpensClosesAndStopsAtTheMomentItWasMade) {
    view->setCurrentDate(day(2016, 2, 3));
    auto menu = view->calendarMenuView();
    ASSERT_TRUE(hv::simulateTaps(*menu, 1));
    ASSERT_TRUE(view->topView());
    EXPECT_EQ(view->topView()->superview(), view.get());
    EXPECT_EQ(view->datePicker()->date(), day(2016, 2, 3));
    // A second tap on the title closes the panel without choosing: the date stays and the delegate
    // hears nothing.
    hv::simulateTaps(*menu, 1);
    EXPECT_EQ(view->topView()->superview(), nullptr);
    EXPECT_EQ(view->calendar()->currentDateSelected(), day(2016, 2, 3));
    EXPECT_TRUE(recorder->chosen.empty());

    hv::simulateTaps(*menu, 1);
    view->datePicker()->pickDate(day(2017, 1, 1));
    // A later date is pulled back to the present moment. The exact comparison holds because the
    // manual clock stands still between the opening and this check.
    EXPECT_EQ(view->datePicker()->date(), hv::Date::now());
    view->datePicker()->pickDate(day(2015, 12, 24));
    view->pickerDone();
    EXPECT_EQ(recorder->chosen, std::vector<std::string>{"2015-12-24"});
    EXPECT_EQ(view->calendarMenuView()->text(), "2015年12月");
    // The panel is detached but not dropped, so topView() is still there to be asked.
    EXPECT_EQ(view->topView()->superview(), nullptr);
}

TEST_F(RecordsCalendarViewTest, MadeInCodeItIsLaidOutAtOnceAndItsTitleTakesNoTap) {
    auto coded = RecordsCalendarView::withFrame(hv::Rect(0, 0, 320, 390));
    // No layoutIfNeeded and no clock step here, unlike in the fixture. The frames stack up as 44 +
    // 300 = 344, where the toolbar begins.
    EXPECT_EQ(coded->calendarContentView()->frame(), hv::Rect(0, 44, 320, 300));
    EXPECT_EQ(coded->toolbar()->frame(), hv::Rect(0, 344, 320, 44));
    EXPECT_FALSE(hv::simulateTaps(*coded->calendarMenuView(), 1));
}

}  // namespace
