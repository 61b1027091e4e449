/*
 * Shows one certificate application and, while doing so, prepares the status text that the form
 * displays later. The record is thus both read and written by `fill()`, which must run before the
 * form takes the record.
 */
#include "forms/lists/CertificateApplyCell.h"

#include "core/ServerDate.h"
#include "forms/model/CertificateApplication.h"
#include "forms/model/FormStatusCode.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

CertificateApplyCell::CertificateApplyCell()
    : ApplicationRowCell(kIdentifier, {"表單編號:", "申請人:", "申請日期:", "證明類型:", "表單狀態:"}) {}

std::shared_ptr<CertificateApplyCell> CertificateApplyCell::certificateApply() {
    return std::make_shared<CertificateApplyCell>();
}

std::shared_ptr<CertificateApplyCell> CertificateApplyCell::cellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<CertificateApplyCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : certificateApply();
}

// The record is taken by non-const reference because its `cerApplyStatusDesc` is written here;
// filling a copy would lose that text.
void CertificateApplyCell::fill(CertificateApplication& certificate) {
    formNo()->setText(certificate.certificateFormNo);
    creater()->setText(certificate.applyEmpName);
    applyDate()->setText(ServerDate::reformat(certificate.applyDate, "yyyy-MM-dd"));
    bool rejected = certificate.certificateApplyStatus == FormStatusCode::kRejected;
    // Both colours are set explicitly, so a reused cell that showed a rejection turns grey again.
    formState()->setTextColor(rejected ? hv::Color::red() : hv::Color::gray());
    formState()->setText(FormStatusCode::text(FormStatusCode::Place::CertificateRow, certificate.certificateApplyStatus));
    certificateType()->setText(certificate.certificateTypeDesc);
    // A rejection with the reason "資料不全" gives "駁回(資料不全)". Without a reason, or in another status,
    // the text is read back from the label, so this must stay after the label's `setText`.
    const auto& reason = certificate.rejectReason;
    certificate.cerApplyStatusDesc =
        rejected && reason && !reason->empty() ? "駁回(" + *reason + ")" : formState()->text();
}
