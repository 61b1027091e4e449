#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/GeoDistance.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
class View;
}  // namespace hv
struct ShopInfo;

// A shop in a mall list: picture, name, rating stars, comments, lowest price, the staff
// discount, category and street, and the distance from the device's stored position.
class ShopRow : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "ShopTableViewCell";
    static constexpr double kHeight = 112;

    ShopRow();
    // A reused row of the table, else a new one.
    static std::shared_ptr<ShopRow> shopRowWithTableView(hv::TableView& table);
    void loadData(const ShopInfo& shop);

    // "12km": whole kilometres, the remainder dropped; empty without both positions.
    static std::string distanceText(std::optional<hv::GeoPosition> device, const ShopInfo& shop);
    // `format` with the number in its shortest form in place of "%@"; empty without one.
    static std::string numberIn(const char* format, std::optional<double> number);

    const std::shared_ptr<hv::View>& starView() const { return starView_; }
    const std::shared_ptr<hv::Label>& shopNameLabel() const { return shopNameLabel_; }
    const std::shared_ptr<hv::Label>& countCommetsLabel() const { return countCommetsLabel_; }
    const std::shared_ptr<hv::Label>& lowPriceLabel() const { return lowPriceLabel_; }
    const std::shared_ptr<hv::Label>& empDiscountLabel() const { return empDiscountLabel_; }
    const std::shared_ptr<hv::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<hv::Label>& distanceLabel() const { return distanceLabel_; }
    const std::shared_ptr<hv::ImageView>& imgView() const { return imgView_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<hv::View> starView_;
    std::shared_ptr<hv::Label> shopNameLabel_, countCommetsLabel_, lowPriceLabel_, empDiscountLabel_, detailLabel_,
        distanceLabel_;
    std::shared_ptr<hv::ImageView> imgView_;
};
