#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class ProgressView;
class TableView;
}  // namespace hv
struct BonusGoodsInfo;

// A draw item on sale: picture, name and how far its shares are sold ("開獎進度 18%"
// with a bar of the same share).
class OnSaleDrawCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "onSellingCell";
    static constexpr double kHeight = 180;

    OnSaleDrawCell();
    // A reused cell of the table, else a new one.
    static std::shared_ptr<OnSaleDrawCell> onSaleDrawCellWithTableView(hv::TableView& table);
    void setBonusGoodsInfo(const BonusGoodsInfo& item);

    const std::shared_ptr<hv::ImageView>& imgView() const { return imgView_; }
    const std::shared_ptr<hv::Label>& treasureNameLabel() const { return treasureNameLabel_; }
    const std::shared_ptr<hv::Label>& percentLabel() const { return percentLabel_; }
    const std::shared_ptr<hv::ProgressView>& progressView() const { return progressView_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<hv::ImageView> imgView_;
    std::shared_ptr<hv::Label> treasureNameLabel_, percentLabel_;
    std::shared_ptr<hv::ProgressView> progressView_;
};
