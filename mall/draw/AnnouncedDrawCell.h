#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
}  // namespace hv
struct BonusGoodsInfo;

// An announced draw item: picture, name, period ("期號 %@") and the time of the draw.
class AnnouncedDrawCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "publishingCell";
    static constexpr double kHeight = 230;

    AnnouncedDrawCell();
    // A reused cell of the table, else a new one.
    static std::shared_ptr<AnnouncedDrawCell> announcedDrawCellWithTableView(hv::TableView& table);
    void setBonusGoodsInfo(const BonusGoodsInfo& item);

    const std::shared_ptr<hv::ImageView>& imgView() const { return imgView_; }
    const std::shared_ptr<hv::Label>& treasureNameLabel() const { return treasureNameLabel_; }
    const std::shared_ptr<hv::Label>& treasureNoLabel() const { return treasureNoLabel_; }
    const std::shared_ptr<hv::Label>& watchLabel() const { return watchLabel_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<hv::ImageView> imgView_;
    std::shared_ptr<hv::Label> treasureNameLabel_, treasureNoLabel_, watchLabel_;
};
