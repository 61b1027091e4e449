/*
 * Drives a screen of three attendance panes: day, list and range. Panes report chosen dates
 * through the delegate methods, which lead to queryDay or queryRange; these check the network,
 * send the request and pass the parsed days to the matching pane. When the screen appears with a
 * message id, openMessageDay selects segment 0 and queries that day instead of running the
 * selected segment.
 */
#include "attendance/daily/AttendenceNewViewController.h"

#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "attendance/common/AttendancePeriod.h"
#include "attendance/daily/AttendenceByWMTableView.h"
#include "attendance/records/AttendanceDayStr.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "ui/bars/HVSegmentControl.h"

namespace {
constexpr const char* kAttendanceDaysKey = "attendanceDayStrs";
}  // namespace

AttendenceNewViewController::AttendenceNewViewController() : PeriodRecordsViewController("考勤") {}

PeriodRecordsViewController::Panes AttendenceNewViewController::makePanes(hv::Rect dayFrame, hv::Rect listFrame) {
    auto self = hv::sharedFrom(this);
    auto day = AttendenceByDayView::attendenceByDayView();
    day->setFrame(dayFrame);
    day->delegate = self;
    dayView_ = day;

    auto list = AttendenceByWMTableView::attendenceByWMTableViewFrame(listFrame);
    // The list gets no delegate, unlike its neighbours: it reports no dates and only receives
    // results.
    attendenceTableView_ = list;

    auto range = AttendenceBySectionView::attendenceBySectionView();
    range->setFrame(listFrame);
    range->delegate = self;
    attendenceSectionView_ = range;
    return {day, list, range};
}

hv::Date AttendenceNewViewController::shownDay() const { return dayView()->currentDate(); }

void AttendenceNewViewController::viewDidAppear(bool) {
    showTabBar(false);
    if (!msgId_.empty()) {
        openMessageDay();
        return;
    }
    runSelectedSegment();
}

void AttendenceNewViewController::openMessageDay() {
    sgc()->setSelectedSegmentIndex(0);
    // Everything before the first '-' is the date; an id without one is used whole, since npos
    // takes the full string.
    std::string dayPart = msgId_.substr(0, msgId_.find('-'));
    // The id is consumed here, whether or not its date can be read, so coming back to the screen
    // does not reopen the message's day.
    msgId_.clear();
    auto date = MixUtil::convertStringToDate(dayPart, "yyyy/MM/dd");
    if (!date) {
        // Never ask for a day without a date: the screen opens on the calendar's day.
        HV_LOG("attendance: message id without a day (" + dayPart + "); showing " +
               AttendancePeriod::dayText(dayView()->currentDate()));
        queryDay(dayView()->currentDate());
        return;
    }
    // Setting the date does not tell the delegate, so the query has to be started explicitly on
    // the next line.
    dayView()->setCurrentDate(*date);
    queryDay(*date);
}

void AttendenceNewViewController::attendenceByDayView(AttendenceByDayView&, hv::Date date) { queryDay(date); }

void AttendenceNewViewController::queryDay(hv::Date date) {
    // When the check fails nothing is sent, and the pane keeps the day it was showing.
    if (!NetworkCheck::isReachable(NetworkCheck::kMessage)) return;
    query(kDayPath, {{"attendenceStr", AttendancePeriod::dayText(date)}}, [this](const hv::Json& answer) {
        auto days = RecordQuery::listOf<AttendanceDayStr>(answer, kAttendanceDaysKey);
        // Passing nullopt brings up the placeholders; otherwise only the first record is shown.
        if (days.empty()) dayView()->setAttendanceDayStr(std::nullopt);
        else dayView()->setAttendanceDayStr(days.front());
    });
}

void AttendenceNewViewController::attendenceBySectionView(AttendenceBySectionView&, const std::string& start,
                                                          const std::string& end) {
    queryRange(start, end, true);
}

void AttendenceNewViewController::queryRange(const std::string& start, const std::string& end, bool forSectionView) {
    // Leaves the current list untouched when the check fails.
    if (!NetworkCheck::isReachable(NetworkCheck::kMessageExclaimed)) return;
    query(kRangePath, {{"startDateStr", start}, {"endDateStr", end}}, [this, forSectionView](const hv::Json& answer) {
        auto days = RecordQuery::listOf<AttendanceDayStr>(answer, kAttendanceDaysKey);
        // The choice was fixed when the query was made, so a segment change before the answer does
        // not redirect it.
        if (forSectionView) attendenceSectionView()->setResults(std::move(days));
        else attendenceTableView()->setResults(std::move(days));
    });
}
