#pragma once
#include <memory>
#include <optional>

#include "platform/foundation/Date.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScrollView.h"
#include "ui/calendar/HVCalendarView.h"

namespace hv {
class Label;
}
struct AttendanceDayStr;
class AttendenceByDayView;

class AttendenceByDayViewDelegate {
public:
    virtual ~AttendenceByDayViewDelegate() = default;
    virtual void attendenceByDayView(AttendenceByDayView& view, hv::Date date) = 0;
};

// Segment 0 of the attendance screen: a calendar and the four lines of its day.
class AttendenceByDayView : public hv::ScrollView, public HVCalendarViewDelegate {
public:
    static std::shared_ptr<AttendenceByDayView> attendenceByDayView();

    const char* kind() const override { return "AttendenceByDayView"; }
    // The calendar's date; writing it does not tell the delegate.
    hv::Date currentDate() const;
    void setCurrentDate(hv::Date date);
    // No record shows the placeholders.
    void setAttendanceDayStr(const std::optional<AttendanceDayStr>& day);

    void calendarViewDidDateSelected(HVCalendarView& view, hv::Date date) override;
    void calendarviewChanged(HVCalendarView& view) override;
    void layoutSubviews() override;

    std::shared_ptr<HVCalendarView> calendarView;
    std::shared_ptr<hv::Label> attendenceLbl, overtimeLbl, leaveLbl, workTypeLbl;
    hv::LayoutConstraint calendarViewHeight, viewWidth, viewHeight;
    std::weak_ptr<AttendenceByDayViewDelegate> delegate;

    AttendenceByDayView();
};
