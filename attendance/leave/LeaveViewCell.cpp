#include "attendance/leave/LeaveViewCell.h"

#include "core/MixUtil.h"
#include "attendance/stats/LeaveTypeTable.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {
std::string leaveMoment(const std::string& serverDate) {
    return MixUtil::convertDateToString(MixUtil::convertStringToDate(serverDate), "MM月dd日HH時mm分");
}
}  // namespace

LeaveViewCell::LeaveViewCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    for (auto* label : {&leavetimeLabel, &leaveDaysLabel, &leaveReasonLabel}) {
        *label = std::make_shared<hv::Label>();
        contentView()->addSubview(*label);
    }
}

std::shared_ptr<LeaveViewCell> LeaveViewCell::LeaveViewCellWithTableView(hv::TableView& tableView) {
    auto cell = std::dynamic_pointer_cast<LeaveViewCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<LeaveViewCell>();
}

void LeaveViewCell::setLavDetails(LeaveRecord record) {
    lavDetails_ = std::move(record);
    leaveStartStr = lavDetails_.lavBegtime;
    leaveEndStr = lavDetails_.lavEndtime;
    leaveDays = lavDetails_.lavDays;
    leaveReason = lavDetails_.lavCause;
    leaveStates = LeaveTypeTable::text(lavDetails_.lavHld);
    leavetimeLabel->setText(leaveMoment(leaveStartStr) + " -- " + leaveMoment(leaveEndStr));
    leaveDaysLabel->setText("請假" + leaveDays + "天 | (" + leaveStates + ")");
    leaveReasonLabel->setText("請假原因: " + leaveReason);
}

void LeaveViewCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    double width = contentView()->bounds().width();
    leavetimeLabel->setFrame(hv::Rect(15, 6, width - 30, 24));
    leaveDaysLabel->setFrame(hv::Rect(15, 32, width - 30, 24));
    leaveReasonLabel->setFrame(hv::Rect(15, 58, width - 30, 24));
}
