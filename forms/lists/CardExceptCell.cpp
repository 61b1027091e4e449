/*
 * Shows an exception that has an application, with its form number, applicant and status. A cell
 * comes from the table's reuse queue or is newly made, and `setCellDetail()` then sets each of its
 * values.
 */
#include "forms/lists/CardExceptCell.h"

#include "core/ServerDate.h"
#include "forms/model/CardExceptApplication.h"
#include "forms/model/FormStatusCode.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// The order of the captions fixes the line numbers that the label accessors use, so a caption
// moved here needs its index moved in the header.
CardExceptCell::CardExceptCell()
    : ApplicationRowCell(kIdentifier, {"表單編號:", "申請人:", "異常日期:", "異常類型:", "班別:", "表單狀態:"}) {}

std::shared_ptr<CardExceptCell> CardExceptCell::CardExceptCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<CardExceptCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    // The cast gives null both when the table has no free cell and when the free one is of another
    // class; a new cell covers both.
    return cell ? cell : std::make_shared<CardExceptCell>();
}

void CardExceptCell::setCellDetail(const CardExceptApplication& record) {
    // The number is optional in the record, and an absent one leaves the line blank.
    formNoLabel()->setText(record.cardExceptApplyNo.value_or(""));
    createrLabel()->setText(record.applyEmpName);
    exceptionDateLabel()->setText(ServerDate::reformat(record.exceptionDate, "yyyy年MM月dd日"));
    exceptionTypeLabel()->setText(record.exceptionTypeDesc);
    workClassNoLabel()->setText(record.workidDesc);
    statusLabel()->setText(FormStatusCode::text(FormStatusCode::Place::CardExceptRow, record.cardExceptApplyStatus));
    // A reused row that showed a rejection returns to the normal colour.
    statusLabel()->setTextColor(record.cardExceptApplyStatus == FormStatusCode::kRejected ? hv::Color::red()
                                                                                          : hv::Color::black());
}
