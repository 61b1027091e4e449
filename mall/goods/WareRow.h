#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
}  // namespace hv
struct ShopWares;

// A ware in a shop's list: cover, name, preferential price, the old price struck
// through, and how many were sold.
class WareRow : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "GoodCell";
    static constexpr double kHeight = 70;

    WareRow();
    // A reused row of the table, else a new one.
    static std::shared_ptr<WareRow> wareRowWithTableView(hv::TableView& table);
    void loadData(const ShopWares& ware);

    const std::shared_ptr<hv::Label>& wareNameLabel() const { return wareNameLabel_; }
    const std::shared_ptr<hv::Label>& waresPrefPriceLabel() const { return waresPrefPriceLabel_; }
    const std::shared_ptr<hv::Label>& waresOldPriceLabel() const { return waresOldPriceLabel_; }
    const std::shared_ptr<hv::Label>& saleNumLabel() const { return saleNumLabel_; }
    const std::shared_ptr<hv::ImageView>& imgView() const { return imgView_; }

private:
    std::shared_ptr<hv::Label> wareNameLabel_, waresPrefPriceLabel_, waresOldPriceLabel_, saleNumLabel_;
    std::shared_ptr<hv::ImageView> imgView_;
};
