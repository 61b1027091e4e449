/*
 * Builds the rows of the change-application list: cellWithTableView reuses or makes a row, and
 * fill then writes all five value labels, so a reused row keeps no text of the record it showed
 * before.
 */
#include "profile/lists/PersonalEditCell.h"

#include "core/ServerDate.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "profile/model/PersonalApplyKind.h"
#include "profile/model/PersonalInfoApply.h"

PersonalEditCell::PersonalEditCell()
    : ApplicationRowCell(kIdentifier, {"申請類型:", "表單編號:", "申請人:", "申請日期:", "表單狀態:"}) {}

std::shared_ptr<PersonalEditCell> PersonalEditCell::cellWithTableView(hv::TableView& table) {
    // The cast gives null for a cell of another class as well, so that case also ends in a new
    // cell.
    auto cell = std::dynamic_pointer_cast<PersonalEditCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<PersonalEditCell>();
}

void PersonalEditCell::fill(const PersonalInfoApply& apply) {
    const PersonalApplyKind* kind = PersonalApplyKind::find(apply.applyType);
    type()->setText(kind ? kind->listTitle : "");
    formNo()->setText(apply.personalInfoFormNo);
    creater()->setText(apply.createrName);
    applyDate()->setText(ServerDate::reformat(apply.applyDate, "yyyy-MM-dd"));
    const bool rejected = apply.personalInfoApplStatus == PersonalApplyStatus::kRejected;
    // Both colours are set explicitly because a reused row may still be red.
    formState()->setTextColor(rejected ? hv::Color::red() : hv::Color::gray());
    formState()->setText(PersonalApplyStatus::text(apply.personalInfoApplStatus));
}
