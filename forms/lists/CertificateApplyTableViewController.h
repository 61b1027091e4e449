/*
 * Declares the certificate list: its storyboard names, its swipe button text, and the answers the
 * base class asks for when it loads, identifies and deletes records.
 */
#pragma once
#include <memory>

#include "forms/lists/ApplicationListViewController.h"
#include "forms/model/CertificateApplication.h"

// The employee's certificate applications ("certificateApplyTVC" of the "Service"
// storyboard); a tap opens the certificate form on the record.
class CertificateApplyTableViewController : public ApplicationListViewController<CertificateApplication> {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "certificateApplyTVC";
    static constexpr const char* kFormIdentifier = "cerApplyDetailTVC";

    void viewDidLoad() override;

    // Replaces the table's own caption of the delete button that a swipe reveals.
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(hv::TableView&, hv::IndexPath) override {
        return "刪除";
    }

    const std::shared_ptr<hv::ViewController>& cerApplyDetailTVC() const { return cerApplyDetailTVC_; }

protected:
    ListModel::Options listOptions() const override;
    Deletion deletion() const override;
    // A record without an id gives `nullopt`, and the base class then sends no delete request for
    // it.
    std::optional<long long> idOf(const CertificateApplication& record) const override { return record.certificateApplyBId; }
    bool canDelete(const CertificateApplication& record) const override;

private:
    // The pointer is used only during the call; null opens the form for a new application.
    void openForm(const CertificateApplication* record);

    // The form last opened on a record. It is null until the first such tap, and sharing it keeps
    // that screen alive after it is left.
    std::shared_ptr<hv::ViewController> cerApplyDetailTVC_;
};
