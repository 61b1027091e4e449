#pragma once
#include <memory>
#include <optional>

#include "campus/parcels/Parcel.h"
#include "platform/ui/TableViewController.h"

namespace hv {
class Label;
}

// Every field of one parcel: the parcel, its sender, its receiver and who signed for
// it. Made once by each parcel screen and reused: it shows the parcel given last,
// filled each time it comes into view.
class ParcelDetailViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "expDetail";
    static constexpr const char* kWeightTitle = "重量(kg)";

    ParcelDetailViewController();
    // Pushes the detail of `parcel` from `from`, made on first use into `kept` and reused
    // after; only while `from` is on top, so a detail open already is not pushed twice.
    static void open(hv::ViewController& from, std::shared_ptr<ParcelDetailViewController>& kept, const Parcel& parcel);
    void setExpressInfo(Parcel parcel) { expressInfo_ = std::move(parcel); }
    const std::optional<Parcel>& expressInfo() const { return expressInfo_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    std::string titleForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 30; }
    std::optional<double> heightForFooterInSection(hv::TableView&, std::size_t) override { return 0.1; }

    std::shared_ptr<hv::Label> orderNoLabel, createDateLabel, takeAddressLabel, expressTypeLabel, expressCompanyLabel,
        expressCountLabel, expressWeightLabel, kiloLabel, senderNameLabel, senderPhoneLabel, senderAddressLabel,
        receiverNameLabel, receiverDeptLabel, receiverTelLabel, signStateLabel, signTimeLabel, signerLabel;

private:
    void fill(const Parcel& parcel);
    std::optional<Parcel> expressInfo_;
};
