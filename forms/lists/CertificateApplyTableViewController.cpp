/*
 * Lists the certificate applications and opens the certificate form, either on a tapped record or
 * blank for a new application. The base class does the paging and deletion from the options given
 * here. Both ways into the form go through `openForm()`, where a null record means a new
 * application.
 */
#include "forms/lists/CertificateApplyTableViewController.h"

#include "core/Navigator.h"
#include "forms/lists/CertificateApplyCell.h"
#include "forms/lists/CertificateFormEntry.h"
#include "forms/model/FormStatusCode.h"
#include "platform/core/Guarded.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"

ListModel::Options CertificateApplyTableViewController::listOptions() const {
    ListModel::Options o{.path = "hr/certificateApply_queryCertificateApply.action",
                         .rowsKey = "cerBs",
                         .emptyText = "暫無申請記錄",
                         .emptyRow = ListModel::EmptyRow::Centered,
                         .emptyRowHeight = 50};
    return o;
}

CertificateApplyTableViewController::Deletion CertificateApplyTableViewController::deletion() const {
    // The flags mean: send the "x-requested-with" header, check the network before sending, and
    // remove only the deleted row instead of re-reading the list.
    return {"hr/certificateApply_deleteCertificateApplyByBId.action", "certificateApplyBId", true, true, false};
}

bool CertificateApplyTableViewController::canDelete(const CertificateApplication& record) const {
    // Only the status counts here; unlike in the card-exception list, the creator is not compared.
    return FormStatusCode::isChangeable(record.certificateApplyStatus);
}

void CertificateApplyTableViewController::viewDidLoad() {
    // Creates `list_`, so it must come before the settings below.
    ApplicationListViewController::viewDidLoad();
    setTitle("證明開立申請記錄");
    // The record is a non-const reference because `fill()` writes the status text into it.
    list_->cell = [](hv::TableView& table, CertificateApplication& record) {
        auto cell = CertificateApplyCell::cellWithTableView(table);
        cell->fill(record);
        return cell;
    };
    list_->height = [](const CertificateApplication&) { return CertificateApplyCell::kHeight; };
    list_->onSelect([this](const CertificateApplication& record) { openForm(&record); });
    // A new application: the form opened without a record.
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withTitle(
        "新增", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) { openForm(nullptr); })));
}

void CertificateApplyTableViewController::openForm(const CertificateApplication* record) {
    // The entry is set up through the callback. Without a record only the flag is set, and
    // `setOneCerApplyB` is not called at all.
    auto form = Navigator::push<CertificateFormEntry>(*this, kStoryboard, kFormIdentifier, [&](auto& entry) {
        if (record) entry.setOneCerApplyB(*record);
        entry.setHasTap(false);
    });
    // Kept only for a form opened on a record. A new application or a failed push leaves the
    // earlier pointer in place.
    if (form && record) cerApplyDetailTVC_ = std::dynamic_pointer_cast<hv::ViewController>(form);
}
