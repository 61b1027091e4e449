/*
 * Connects a table to a record list that shows one section per day. attach creates the source and
 * its list, then supplies the callbacks for title, cell and height; results and setResults go
 * through that same list, so a source is usable only after attach.
 */
#include "attendance/daily/AttendanceDaysSource.h"

#include "attendance/daily/AttendanceCell.h"
#include "core/ServerDate.h"

std::shared_ptr<AttendanceDaysSource> AttendanceDaysSource::attach(const std::shared_ptr<hv::TableView>& table) {
    auto source = std::make_shared<AttendanceDaysSource>();
    // A reference, so the assignment below fills the source's own member.
    auto& list = source->list_;
    list = RecordList<AttendanceDayEvaluation>::handed(
        table, {.emptyText = kEmptyText, .emptyRowHeight = 44, .layout = ListModel::Layout::SectionPerRecord}, source);
    list->title = [](const AttendanceDayEvaluation& day) { return ServerDate(day.attDate).dayTitle(); };
    list->cell = [](hv::TableView& table, const AttendanceDayEvaluation& day) {
        auto cell = AttendanceCell::AttendanceCellWithTableView(table);
        cell->setAttendanceDayStr(day);
        return cell;
    };
    list->height = [](const AttendanceDayEvaluation&) { return AttendanceCell::cellRowHeight(); };
    return source;
}
