/*
 * Declares a scrolling pane with a calendar, start and end labels and a table of days, plus the
 * interface through which it asks for a range. The view is the calendar's delegate and keeps the
 * tapping state in taps_; the chosen dates go to its own delegate, and the days come back through
 * setResults.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "attendance/common/AttendancePeriod.h"
#include "attendance/daily/AttendanceDaysSource.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScrollView.h"
#include "ui/calendar/HVCalendarView.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv
// Declared early because the delegate interface below takes the view by reference.
class AttendenceBySectionView;

class AttendenceBySectionViewDelegate {
public:
    virtual ~AttendenceBySectionViewDelegate() = default;
    // The dates travel as text, and the controller places them in its request unchanged.
    virtual void attendenceBySectionView(AttendenceBySectionView& view, const std::string& start,
                                         const std::string& end) = 0;
};

// Segment 3 of the attendance screen: a calendar on which the employee taps a start
// and an end date, and the days of that range.
class AttendenceBySectionView : public hv::ScrollView, public HVCalendarViewDelegate {
public:
    static std::shared_ptr<AttendenceBySectionView> attendenceBySectionView();

    const char* kind() const override { return "AttendenceBySectionView"; }
    const std::vector<AttendanceDayStr>& results() const { return source_->results; }
    void setResults(std::vector<AttendanceDayStr> results);
    int clickNum() const { return taps_.clickNum(); }

    void calendarViewDidDateSelected(HVCalendarView& view, hv::Date date) override;
    void calendarviewChanged(HVCalendarView& view) override;
    void layoutSubviews() override;

    std::shared_ptr<HVCalendarView> calendarView;
    std::shared_ptr<hv::TableView> tableView;
    std::shared_ptr<hv::Label> startLbl, endLbl;
    hv::LayoutConstraint calendarHeight, tableViewHeight, viewWidth, viewHeight;
    // Weak, so the pane does not keep alive the screen that registers itself here; it has to be
    // locked before use.
    std::weak_ptr<AttendenceBySectionViewDelegate> delegate;

    AttendenceBySectionView();

private:
    std::shared_ptr<AttendanceDaysSource> source_ = std::make_shared<AttendanceDaysSource>();
    RangeTap taps_;
};
