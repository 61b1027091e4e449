/*
 * Shows an exception that has no application yet, in four lines without form number or applicant.
 * Cells are reused or made as needed, and `setCellDetail()` overwrites each value.
 */
#include "forms/lists/CardExceptUndoCell.h"

#include "core/ServerDate.h"
#include "forms/model/CardExceptApplication.h"
#include "forms/model/FormStatusCode.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// The caption order here sets the indexes of the label accessors.
CardExceptUndoCell::CardExceptUndoCell()
    : ApplicationRowCell(kIdentifier, {"異常日期:", "異常類型:", "班別:", "處理狀態:"}) {}

std::shared_ptr<CardExceptUndoCell> CardExceptUndoCell::CardExceptUndoCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<CardExceptUndoCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<CardExceptUndoCell>();
}

void CardExceptUndoCell::setCellDetail(const CardExceptApplication& record) {
    exceptionDateLabel()->setText(ServerDate::reformat(record.exceptionDate, "yyyy年MM月dd日"));
    exceptionTypeLabel()->setText(record.exceptionTypeDesc);
    workClassNoLabel()->setText(record.workidDesc);
    // The reject reason is passed along with the status, and the text comes from this row's own
    // place in `FormStatusCode`.
    statusLabel()->setText(FormStatusCode::text(FormStatusCode::Place::CardExceptUndoRow,
                                                record.cardExceptApplyStatus, record.rejectReason));
}
