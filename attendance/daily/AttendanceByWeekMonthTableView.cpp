#include "attendance/daily/AttendanceByWeekMonthTableView.h"

AttendanceByWeekMonthTableView::AttendanceByWeekMonthTableView(hv::Rect frame) : hv::TableView(frame, Style::Grouped) {
    setDataSource(source_);
    setDelegate(source_);
}

std::shared_ptr<AttendanceByWeekMonthTableView> AttendanceByWeekMonthTableView::attendenceByWMTableViewFrame(hv::Rect frame) {
    return std::make_shared<AttendanceByWeekMonthTableView>(frame);
}

void AttendanceByWeekMonthTableView::setResults(std::vector<AttendanceDayEvaluation> results) {
    source_->results = std::move(results);
    reloadData();
}
