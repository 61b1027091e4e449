#pragma once
#include <memory>
#include <optional>
#include <string>

#include "mall/older/RowPicture.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
}  // namespace hv
struct ShopWares;

// A ware (deal) in the older mall pages: the shop details page, the older front page
// and the favourites list. Name, shop, the preferential price in red, the former price
// struck through, and the cover picture from the file cache.
class DealRow : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "WaresCellIdentifier";
    static constexpr double kHeight = 80;

    DealRow();
    // A reused row of the table, else a new one.
    static std::shared_ptr<DealRow> dealRowWithTableView(hv::TableView& table);

    // The ware with `shopName` as its shop and its cover's small picture (the first
    // of `imgInfos` marked "Y"; none: the placeholder).
    void fill(const ShopWares& ware, const std::string& shopName);

    void setShopName(const std::string& text);
    void setWaresName(const std::string& text);
    void setWaresOldPrice(std::optional<double> price);
    void setWaresPrefPrice(std::optional<double> price);
    void setImageUrl(const std::string& url);

    const std::shared_ptr<hv::Label>& shopNameLabel() const { return shopNameLabel_; }
    const std::shared_ptr<hv::Label>& waresNameLabel() const { return waresNameLabel_; }
    const std::shared_ptr<hv::Label>& waresOldPriceLabel() const { return waresOldPriceLabel_; }
    const std::shared_ptr<hv::Label>& waresPrefPriceLabel() const { return waresPrefPriceLabel_; }
    const std::shared_ptr<hv::ImageView>& coverImageView() const { return coverImageView_; }
    const RowPicture& picture() const { return picture_; }

private:
    std::shared_ptr<hv::Label> shopNameLabel_, waresNameLabel_, waresOldPriceLabel_, waresPrefPriceLabel_;
    std::shared_ptr<hv::ImageView> coverImageView_;
    RowPicture picture_;
};
