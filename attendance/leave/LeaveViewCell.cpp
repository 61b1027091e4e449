/*
 * Builds and fills a three-line table cell for one leave record. A table gets a cell from
 * LeaveViewCellWithTableView and hands it a record through setLavDetails; layoutSubviews then
 * places the labels by the current width.
 */
#include "attendance/leave/LeaveViewCell.h"

#include "attendance/common/RecordLabel.h"
#include "core/ServerDate.h"
#include "attendance/stats/LeaveTypeTable.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

LeaveViewCell::LeaveViewCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    // Goes through the members' addresses, so each new label is kept in the cell as well as shown.
    for (auto* label : {&leavetimeLabel, &leaveDaysLabel, &leaveReasonLabel}) {
        *label = recordLabel();
        contentView()->addSubview(*label);
    }
}

std::shared_ptr<LeaveViewCell> LeaveViewCell::LeaveViewCellWithTableView(hv::TableView& tableView) {
    auto cell = std::dynamic_pointer_cast<LeaveViewCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    // The cast yields null both for no reusable cell and for one of another type.
    return cell ? cell : std::make_shared<LeaveViewCell>();
}

void LeaveViewCell::setLavDetails(LeaveRecord record) {
    lavDetails_ = std::move(record);
    leaveStartStr = lavDetails_.lavBegtime;
    leaveEndStr = lavDetails_.lavEndtime;
    leaveDays = lavDetails_.lavDays;
    leaveReason = lavDetails_.lavCause;
    // An unknown code gives an empty text, and the line below then ends in "()".
    leaveStates = LeaveTypeTable::text(lavDetails_.lavHld);
    // The leave's two moments, without the year.
    const char* moment = "MM月dd日HH時mm分";
    leavetimeLabel->setText(ServerDate::reformat(leaveStartStr, moment) + " -- " + ServerDate::reformat(leaveEndStr, moment));
    leaveDaysLabel->setText("請假" + leaveDays + "天 | (" + leaveStates + ")");
    leaveReasonLabel->setText("請假原因: " + leaveReason);
}

void LeaveViewCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    double width = contentView()->bounds().width();
    // Lines are 24 high at steps of 26, so the last one ends at 82.
    leavetimeLabel->setFrame(hv::Rect(15, 6, width - 30, 24));
    leaveDaysLabel->setFrame(hv::Rect(15, 32, width - 30, 24));
    leaveReasonLabel->setFrame(hv::Rect(15, 58, width - 30, 24));
}
