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

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(hv::TableView&, hv::IndexPath) override {
        return "刪除";
    }

    const std::shared_ptr<hv::ViewController>& cerApplyDetailTVC() const { return cerApplyDetailTVC_; }

protected:
    PagedList::Options pagingOptions() const override;
    Deletion deletion() const override;
    std::optional<long long> idOf(const CertificateApplication& record) const override { return record.certificateApplyBId; }
    bool canDelete(const CertificateApplication& record) const override;

private:
    std::shared_ptr<hv::ViewController> cerApplyDetailTVC_;
};
