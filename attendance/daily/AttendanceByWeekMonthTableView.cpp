/*
 * Shows attendance days in a grouped table whose rows come from an attached source.
 */
#include "attendance/daily/AttendanceByWeekMonthTableView.h"

AttendanceByWeekMonthTableView::AttendanceByWeekMonthTableView(hv::Rect frame) : hv::TableView(frame, Style::Grouped) {}

std::shared_ptr<AttendanceByWeekMonthTableView> AttendanceByWeekMonthTableView::attendanceByWeekMonthTableViewFrame(hv::Rect frame) {
    auto table = std::make_shared<AttendanceByWeekMonthTableView>(frame);
    // Attaching needs the shared pointer, so it happens here; a table made by the constructor
    // alone has a null `source_`.
    table->source_ = AttendanceDaysSource::attach(table);
    return table;
}

void AttendanceByWeekMonthTableView::setResults(std::vector<AttendanceDayEvaluation> results) {
    source_->setResults(std::move(results));
}
