#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
}  // namespace hv
struct BonusGoodsInfo;

// One of the employee's announced draws: picture, name, period, shares needed, the
// employee's own, the winner with the winner's shares, the winning number and the time.
class OwnAnnouncedDrawCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "exposedCell";
    static constexpr double kHeight = 229;

    static std::shared_ptr<OwnAnnouncedDrawCell> exposedCellWithTableView(hv::TableView& table);
    OwnAnnouncedDrawCell();
    void setBonusGoodsInfo(const BonusGoodsInfo& draw);

    const std::shared_ptr<hv::Label>& winnerNum() const { return winnerNum_; }
    const std::shared_ptr<hv::Label>& exposedTime() const { return exposedTime_; }

private:
    std::shared_ptr<hv::ImageView> imgView_;
    std::shared_ptr<hv::Label> goodsName_, termNo_, totalNeedsLabel_, takePartMoneyLabel_, winner_, winnerPaid_, winnerNum_,
        exposedTime_, ownCaption_;
};
