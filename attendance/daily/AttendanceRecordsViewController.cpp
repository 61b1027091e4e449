/*
 * Runs the attendance screen: it builds the three panes, receives their date choices as their
 * delegate, and sends the day or range requests. Each answer is parsed into day records and handed
 * back to the pane that needs it. On appearing, a pending message id takes precedence over the
 * selected segment and is used up once. Day requests end in the day view, while range requests end
 * in the table or the section view, depending on a flag.
 */
#include "attendance/daily/AttendanceRecordsViewController.h"

#include "core/BusyOverlay.h"
#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "attendance/common/AttendancePeriod.h"
#include "attendance/daily/AttendanceByWeekMonthTableView.h"
#include "attendance/records/AttendanceDayEvaluation.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "ui/bars/FlatSegmentedControl.h"

namespace {
// Day and range answers are both read from this key.
constexpr const char* kAttendanceDaysKey = "attendanceDayStrs";
}  // namespace

AttendanceRecordsViewController::AttendanceRecordsViewController() : PeriodRecordsViewController("考勤") {}

PeriodRecordsViewController::Panes AttendanceRecordsViewController::makePanes(hv::Rect dayFrame, hv::Rect listFrame) {
    auto self = hv::sharedFrom(this);
    auto day = AttendanceByDayView::attendanceByDayView();
    day->setFrame(dayFrame);
    day->delegate = self;
    // Only a weak reference is kept; the returned Panes carry the shared ones to the caller.
    dayView_ = day;

    auto list = AttendanceByWeekMonthTableView::attendanceByWeekMonthTableViewFrame(listFrame);
    attendanceTableView_ = list;

    auto range = AttendanceBySectionView::attendanceBySectionView();
    range->setFrame(listFrame);
    range->delegate = self;
    attendanceSectionView_ = range;
    return {day, list, range};
}

hv::Date AttendanceRecordsViewController::shownDay() const { return dayView()->currentDate(); }

void AttendanceRecordsViewController::viewDidAppear(bool) {
    showTabBar(false);
    if (!msgId_.empty()) {
        openMessageDay();
        // Returning here keeps the selected segment's own query from running on top of the
        // message's day.
        return;
    }
    runSelectedSegment();
}

void AttendanceRecordsViewController::openMessageDay() {
    sgc()->setSelectedSegmentIndex(0);
    // Without a '-', find gives npos and the whole id is taken; "2024/05/06-12" gives
    // "2024/05/06".
    std::string dayPart = msgId_.substr(0, msgId_.find('-'));
    // Cleared before the date is read, so even an unreadable id is tried once and the next
    // appearance runs the selected segment. dayPart is a copy and survives this.
    msgId_.clear();
    auto date = AttendancePeriod::readDay(dayPart);
    if (!date) {
        // Never ask for a day without a date: the screen opens on the calendar's day,
        // and the person is told why it is not the message's day.
        HV_LOG("attendance: message id without a day (" + dayPart + "); showing " +
               AttendancePeriod::dayText(dayView()->currentDate()));
        hv::Log::notice("消息未注明日期，顯示" + AttendancePeriod::dayText(dayView()->currentDate()) + "的記錄");
        queryDay(dayView()->currentDate());
        MixUtil::showError(kMessageWithoutDayText + AttendancePeriod::dayText(dayView()->currentDate()));
        return;
    }
    dayView()->setCurrentDate(*date);
    // The calendar is moved first, so the date it shows matches the day being asked for.
    queryDay(*date);
}

void AttendanceRecordsViewController::attendanceByDayView(AttendanceByDayView&, hv::Date date) { queryDay(date); }

void AttendanceRecordsViewController::queryDay(hv::Date date) {
    ServerRequest::get(kDayPath)
        .query("attendenceStr", AttendancePeriod::dayText(date))
        .busy(BusyOverlay::kQueryText)
        .needsNetwork()
        .loginOnExpiry()
        .send(this, [this](const hv::Json& answer) {
            auto days = hv::recordsAt<AttendanceDayEvaluation>(answer, kAttendanceDaysKey);
            // The day view shows a single record: the first one is used, and an empty answer
            // passes nullopt so that the previous day's lines do not remain.
            if (days.empty()) dayView()->setAttendanceDayStr(std::nullopt);
            else dayView()->setAttendanceDayStr(days.front());
        });
}

void AttendanceRecordsViewController::attendanceBySectionView(AttendanceBySectionView&, const std::string& start,
                                                          const std::string& end) {
    // The flag sends the answer back to the range view that asked, not to the week and month
    // table.
    queryRange(start, end, true);
}

void AttendanceRecordsViewController::queryRange(const std::string& start, const std::string& end, bool forSectionView) {
    ServerRequest::get(kRangePath)
        .query("startDateStr", start)
        .query("endDateStr", end)
        .busy(BusyOverlay::kQueryText)
        .needsNetwork(NetworkCheck::kMessageExclaimed)
        .loginOnExpiry()
        .send(this, [this, forSectionView](const hv::Json& answer) {
            auto days = hv::recordsAt<AttendanceDayEvaluation>(answer, kAttendanceDaysKey);
            if (forSectionView) attendanceSectionView()->setResults(std::move(days));
            else attendanceTableView()->setResults(std::move(days));
        });
}
