/*
 * Fills and lays out a table cell that shows one day as four stacked lines. A list first obtains a
 * recycled or new cell from the factory, then setAttendanceDayStr overwrites all four texts, so
 * nothing of the previous day stays behind. The wording comes from AttendanceDayLines; this code
 * only assigns and places it.
 */
#include "attendance/daily/AttendanceCell.h"

#include "attendance/common/RecordLabel.h"
#include "attendance/daily/AttendanceDayLines.h"
#include "attendance/records/AttendanceDayEvaluation.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

AttendanceCell::AttendanceCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    setUserInteractionEnabled(false);
    // The list holds the addresses of the members, so each assignment fills the field itself and
    // not a copy.
    for (auto* label : {&attendanceLabel, &overworkLabel, &leaveLabel, &workTypeLabel}) *label = recordLabel(*contentView(), 15);
}

std::shared_ptr<AttendanceCell> AttendanceCell::AttendanceCellWithTableView(hv::TableView& tableView) {
    auto cell = std::dynamic_pointer_cast<AttendanceCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    // The cast gives null both for an empty reuse queue and for a cell of another type.
    if (!cell) cell = std::make_shared<AttendanceCell>();
    cell->setUserInteractionEnabled(false);
    return cell;
}

void AttendanceCell::setAttendanceDayStr(const AttendanceDayEvaluation& day) {
    attendanceLabel->setAttributedText(
        AttendanceDayLines::attendanceLine(day, AttendanceDayLines::rowIsExceptional(day)));
    overworkLabel->setText(AttendanceDayLines::overtimeLine(day));
    leaveLabel->setText(AttendanceDayLines::leaveLine(day));
    workTypeLabel->setText(AttendanceDayLines::workTypeLine(day));
}

void AttendanceCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    double width = contentView()->bounds().width() - 30;
    double y = 4;
    for (const auto& label : {attendanceLabel, overworkLabel, leaveLabel, workTypeLabel}) {
        label->setFrame(hv::Rect(15, y, width, 29));
        y += 29;
    }
}
