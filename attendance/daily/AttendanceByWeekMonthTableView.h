#pragma once
#include <memory>
#include <vector>

#include "attendance/daily/AttendanceDaysSource.h"
#include "platform/ui/TableView.h"

// Segments 1 and 2 of the attendance screen: the days of the week or the month, in
// the grouped style.
class AttendanceByWeekMonthTableView : public hv::TableView {
public:
    static std::shared_ptr<AttendanceByWeekMonthTableView> attendanceByWeekMonthTableViewFrame(hv::Rect frame);

    const char* kind() const override { return "AttendanceByWeekMonthTableView"; }
    const std::vector<AttendanceDayEvaluation>& results() const { return source_->results(); }
    void setResults(std::vector<AttendanceDayEvaluation> results);

    explicit AttendanceByWeekMonthTableView(hv::Rect frame);

private:
    std::shared_ptr<AttendanceDaysSource> source_;
};
