/*
 * Declares a pane for picking a date range, and the interface through which it asks for the days.
 * The pane sends no request itself: it hands the two dates to its delegate and waits for
 * setResults. Objects come from attendanceBySectionView, since the constructor leaves the
 * calendar, the table and `source_` null.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "attendance/common/AttendancePeriod.h"
#include "attendance/daily/AttendanceDaysSource.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScrollView.h"
#include "ui/calendar/RecordsCalendarView.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv
class AttendanceBySectionView;

class AttendanceBySectionViewDelegate {
public:
    virtual ~AttendanceBySectionViewDelegate() = default;
    // The dates come in tapping order: the 20th and then the 5th give a start later than the end.
    virtual void attendanceBySectionView(AttendanceBySectionView& view, const std::string& start,
                                         const std::string& end) = 0;
};

// Segment 3 of the attendance screen: a calendar on which the employee taps a start
// and an end date, and the days of that range.
class AttendanceBySectionView : public hv::ScrollView, public RecordsCalendarViewDelegate {
public:
    static std::shared_ptr<AttendanceBySectionView> attendanceBySectionView();

    const char* kind() const override { return "AttendanceBySectionView"; }
    const std::vector<AttendanceDayEvaluation>& results() const { return source_->results(); }
    void setResults(std::vector<AttendanceDayEvaluation> results);
    // An odd count means a start is chosen and its end still awaited.
    int clickNum() const { return taps_.clickNum(); }

    void calendarViewDidDateSelected(RecordsCalendarView& view, hv::Date date) override;
    void calendarviewChanged(RecordsCalendarView& view) override;
    void layoutSubviews() override;

    std::shared_ptr<RecordsCalendarView> calendarView;
    std::shared_ptr<hv::TableView> tableView;
    std::shared_ptr<hv::Label> startLbl, endLbl;
    // `viewHeight` is the sum of calendar, date band and table, so a change to either height must
    // update it too.
    hv::LayoutConstraint calendarHeight, tableViewHeight, viewWidth, viewHeight;
    // Weak, so the pane does not keep its delegate alive.
    std::weak_ptr<AttendanceBySectionViewDelegate> delegate;

    AttendanceBySectionView();

private:
    std::shared_ptr<AttendanceDaysSource> source_;
    RangeTap taps_;
};
