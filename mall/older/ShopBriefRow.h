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
class View;
}  // namespace hv
struct ShopInfo;

// A shop in the older front page and the favourites list: its cover picture from the
// file cache, name, whole address and whole stars of its grade.
class ShopBriefRow : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "ShopCellIdentifier";
    static constexpr double kHeight = 80;

    ShopBriefRow();
    static std::shared_ptr<ShopBriefRow> shopRowWithTableView(hv::TableView& table);

    // The shop with `grade` as its stars (the favourites list shows five for every shop).
    void fill(const ShopInfo& shop, std::optional<double> grade);

    const std::shared_ptr<hv::Label>& shopNameLabel() const { return shopNameLabel_; }
    const std::shared_ptr<hv::Label>& addressLabel() const { return addressLabel_; }
    const std::shared_ptr<hv::View>& starImage() const { return starImage_; }
    const std::shared_ptr<hv::ImageView>& shopImage() const { return shopImage_; }
    const RowPicture& picture() const { return picture_; }

private:
    std::shared_ptr<hv::Label> shopNameLabel_, addressLabel_;
    std::shared_ptr<hv::View> starImage_;
    std::shared_ptr<hv::ImageView> shopImage_;
    RowPicture picture_;
};
