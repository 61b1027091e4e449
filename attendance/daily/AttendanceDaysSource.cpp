#include "attendance/daily/AttendanceDaysSource.h"

#include "core/ServerDate.h"
#include "attendance/daily/AttendanceCell.h"
#include "platform/ui/Label.h"
#include "ui/placeholders/NoDataCell.h"

std::size_t AttendanceDaysSource::numberOfSectionsInTableView(hv::TableView&) {
    return results.empty() ? 1 : results.size();
}

hv::TableViewCellPtr AttendanceDaysSource::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (results.empty()) {
        auto cell = NoDataCell::noDataCellWithTableView(table);
        cell->noDataStrLabel()->setText(kEmptyText);
        return cell;
    }
    auto cell = AttendanceCell::AttendanceCellWithTableView(table);
    cell->setAttendanceDayStr(results.at(path.section));
    return cell;
}

std::string AttendanceDaysSource::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    return results.empty() ? std::string() : ServerDate(results.at(section).attDate).dayTitle();
}

std::optional<double> AttendanceDaysSource::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    return results.empty() ? 44.0 : AttendanceCell::cellRowHeight();
}
