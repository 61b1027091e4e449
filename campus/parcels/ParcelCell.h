#pragma once
#include <memory>

#include "campus/parcels/Parcel.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv

// One parcel in the parcel lists: arrival day, waybill number, pick-up place, sender
// and whether it was signed for.
class ParcelCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "ExpressSearchCell";
    static constexpr double kHeight = 150;
    static constexpr const char* kSigned = "已簽收";
    static constexpr const char* kNotSigned = "未簽收";
    static hv::Color signedColor();
    static hv::Color notSignedColor();

    static std::shared_ptr<ParcelCell> parcelCellWithTableView(hv::TableView& table);
    ParcelCell();
    const char* kind() const override { return "ParcelCell"; }
    void layoutSubviews() override;

    // Every text of the row is replaced: rows are reused.
    void setParcel(const Parcel& parcel);
    const Parcel& parcel() const { return parcel_; }
    // "已簽收" in green or "未簽收" in red, the whole text coloured.
    static void showSignState(hv::Label& label, const Parcel& parcel);

    std::shared_ptr<hv::Label> createDateLabel, expressNoLabel, addressLabel, senderNameLabel, stateLabel;

private:
    std::shared_ptr<hv::Label> noCaption_, addressCaption_, senderCaption_;
    Parcel parcel_;
};
