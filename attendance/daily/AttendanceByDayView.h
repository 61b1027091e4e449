#pragma once
#include <memory>
#include <optional>

#include "platform/foundation/Date.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScrollView.h"
#include "ui/calendar/RecordsCalendarView.h"

namespace hv {
class Label;
}
struct AttendanceDayEvaluation;
class AttendanceByDayView;

class AttendanceByDayViewDelegate {
public:
    virtual ~AttendanceByDayViewDelegate() = default;
    virtual void attendanceByDayView(AttendanceByDayView& view, hv::Date date) = 0;
};

// Segment 0 of the attendance screen: a calendar and the four lines of its day.
class AttendanceByDayView : public hv::ScrollView, public RecordsCalendarViewDelegate {
public:
    static std::shared_ptr<AttendanceByDayView> attendanceByDayView();

    const char* kind() const override { return "AttendanceByDayView"; }
    // The calendar's date; writing it does not tell the delegate.
    hv::Date currentDate() const;
    void setCurrentDate(hv::Date date);
    // No record shows the placeholders.
    void setAttendanceDayStr(const std::optional<AttendanceDayEvaluation>& day);

    void calendarViewDidDateSelected(RecordsCalendarView& view, hv::Date date) override;
    void calendarviewChanged(RecordsCalendarView& view) override;
    void layoutSubviews() override;

    std::shared_ptr<RecordsCalendarView> calendarView;
    std::shared_ptr<hv::Label> attendanceLbl, overtimeLbl, leaveLbl, workTypeLbl;
    hv::LayoutConstraint calendarViewHeight, viewWidth, viewHeight;
    std::weak_ptr<AttendanceByDayViewDelegate> delegate;

    AttendanceByDayView();
};
