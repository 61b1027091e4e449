#include "forms/lists/CertificateApplyTableViewController.h"

#include "forms/lists/CertificateApplyCell.h"
#include "forms/lists/CertificateFormEntry.h"
#include "forms/model/FormStatusCode.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"

namespace {
constexpr double kCertificatePlaceholderHeight = 50;
}

PagedList::Options CertificateApplyTableViewController::pagingOptions() const {
    PagedList::Options o;
    o.path = "hr/certificateApply_queryCertificateApply.action";
    o.rowsKey = "cerBs";
    return o;
}

CertificateApplyTableViewController::Deletion CertificateApplyTableViewController::deletion() const {
    return {"hr/certificateApply_deleteCertificateApplyByBId.action", "certificateApplyBId", true, true, false};
}

bool CertificateApplyTableViewController::canDelete(const CertificateApplication& record) const {
    return FormStatusCode::isChangeable(record.certificateApplyStatus);
}

void CertificateApplyTableViewController::viewDidLoad() {
    ApplicationListViewController::viewDidLoad();
    setTitle("證明開立申請記錄");
    // A new application: the form opened without a record.
    std::weak_ptr<hv::ViewController> weak = weak_from_this();
    navigationItem().setRightBarButtonItem(
        hv::BarButtonItem::withTitle("新增", hv::BarButtonItem::Style::Plain, [weak](hv::BarButtonItem&) {
            auto list = weak.lock();
            if (!list) return;
            auto form = hv::Storyboard::storyboardWithName(kStoryboard)->instantiateViewControllerWithIdentifier(kFormIdentifier);
            auto entry = std::dynamic_pointer_cast<CertificateFormEntry>(form);
            if (!entry) return;  // the registry logged the missing form
            entry->setHasTap(false);
            if (auto* nav = list->navigationController()) nav->pushViewController(form, true);
        }));
}

std::size_t CertificateApplyTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t) {
    return records_.empty() ? 1 : records_.size();
}

std::optional<double> CertificateApplyTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    return records_.empty() ? kCertificatePlaceholderHeight : CertificateApplyCell::kHeight;
}

hv::TableViewCellPtr CertificateApplyTableViewController::cellForRowAtIndexPath(hv::TableView& table,
                                                                                hv::IndexPath path) {
    if (records_.empty()) return PagedList::emptyRow(table, "暫無申請記錄");
    auto cell = CertificateApplyCell::cellWithTableView(table);
    cell->fill(records_.at(path.row));
    return cell;
}

void CertificateApplyTableViewController::didSelectRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (records_.empty() || path.row >= records_.size()) return;
    auto form = hv::Storyboard::storyboardWithName(kStoryboard)->instantiateViewControllerWithIdentifier(kFormIdentifier);
    auto entry = std::dynamic_pointer_cast<CertificateFormEntry>(form);
    if (!entry) return;  // the registry logged the missing form
    cerApplyDetailTVC_ = form;
    entry->setOneCerApplyB(records_[path.row]);
    entry->setHasTap(false);
    if (auto* nav = navigationController()) nav->pushViewController(form, true);
}
