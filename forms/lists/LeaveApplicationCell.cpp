/*
 * Shows one leave application in six lines and writes a fuller status text back into its record.
 * The row and the form's state bar use different places in `FormStatusCode`, so one status can
 * read differently in each.
 */
#include "forms/lists/LeaveApplicationCell.h"

#include "core/ServerDate.h"
#include "forms/model/FormStatusCode.h"
#include "forms/model/LeaveApplication.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// The position of each caption is the index its label accessor uses.
LeaveApplicationCell::LeaveApplicationCell()
    : ApplicationRowCell(kIdentifier, {"表單編號:", "填單人:", "開始時間:", "結束時間:", "假別:", "表單狀態:"}) {}

std::shared_ptr<LeaveApplicationCell> LeaveApplicationCell::cellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<LeaveApplicationCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<LeaveApplicationCell>();
}

// Needs the list's own record, not a copy, since the status text for the form is stored in it.
void LeaveApplicationCell::fill(LeaveApplication& leave) {
    using FormStatusCode::Place;
    // Start and end share one pattern with the time of day, because a leave can begin or end
    // within a day.
    const char* pattern = "yyyy年MM月dd日 HH:mm";
    formNum()->setText(leave.leaveFormNo);
    creatPeo()->setText(leave.applyEmpNo);
    startDate()->setText(ServerDate::reformat(leave.leaveStartTime, pattern));
    endDate()->setText(ServerDate::reformat(leave.leaveEndTime, pattern));
    leaveType()->setText(leave.leaveTypeValueDesc);
    formState()->setText(FormStatusCode::text(Place::LeaveRow, leave.leaveApplyStatus));
    // The colour is set for both outcomes; otherwise a reused row would keep the red of an earlier
    // rejection, as `prepareForReuse()` clears only the texts.
    formState()->setTextColor(leave.leaveApplyStatus == FormStatusCode::kRejected ? hv::Color::red()
                                                                                 : hv::Color::gray());
    // The form's state bar shows the reason; the record carries that text to it.
    leave.leaveApplyStatusDesc = FormStatusCode::text(Place::LeaveStateBar, leave.leaveApplyStatus, leave.rejectReason);
}
