/*
 * Shows one gift application as four captioned values and takes its cells from the table's reuse
 * queue. Filling also changes the record: the state text is written back into it.
 */
#include "union/cashgift/CashGiftCell.h"

#include "core/ServerDate.h"
#include "forms/model/FormStatusCode.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "union/cashgift/CashGiftApplication.h"

CashGiftCell::CashGiftCell() : ApplicationRowCell(kIdentifier, {"表單編號:", "申請人:", "申請日期:", "表單狀態:"}) {}

std::shared_ptr<CashGiftCell> CashGiftCell::cellWithTableView(hv::TableView& table) {
    // An empty queue and a cell of another class both give null here, and either leads to a new
    // cell.
    auto cell = std::dynamic_pointer_cast<CashGiftCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<CashGiftCell>();
}

void CashGiftCell::fill(CashGiftApplication& gift) {
    formNo()->setText(gift.formNo);
    creater()->setText(gift.applyEmpName);
    applyDate()->setText(ServerDate(gift.applyDate).dayTitle());
    const bool rejected = gift.status == FormStatusCode::kRejected;
    formState()->setTextColor(rejected ? hv::Color::red() : hv::Color::gray());
    // The gifts' states read as the leaves' do.
    formState()->setText(FormStatusCode::text(FormStatusCode::Place::LeaveRow, gift.status));
    // The reason for a rejection goes into the record alone; the row keeps the shorter state text.
    gift.statusDesc = rejected ? FormStatusCode::text(FormStatusCode::Place::LeaveStateBar, gift.status, gift.rejectReason)
                               : formState()->text();
}
