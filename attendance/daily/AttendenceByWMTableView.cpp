/*
 * A grouped table whose source object serves as both data source and delegate; new days are stored
 * in it before reloadData, so the reload reads them.
 */
#include "attendance/daily/AttendenceByWMTableView.h"

AttendenceByWMTableView::AttendenceByWMTableView(hv::Rect frame) : hv::TableView(frame, Style::Grouped) {
    setDataSource(source_);
    setDelegate(source_);
}

std::shared_ptr<AttendenceByWMTableView> AttendenceByWMTableView::attendenceByWMTableViewFrame(hv::Rect frame) {
    return std::make_shared<AttendenceByWMTableView>(frame);
}

void AttendenceByWMTableView::setResults(std::vector<AttendanceDayStr> results) {
    source_->results = std::move(results);
    reloadData();
}
