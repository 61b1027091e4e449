#pragma once
#include <functional>
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Button;
class ImageView;
class Label;
class ProgressView;
class TableView;
}  // namespace hv
struct BonusGoodsInfo;

// One of the employee's draws still on sale: picture, name, period, progress, shares
// needed and left, the employee's own ("本期參與:%@人次"), and two buttons: buy more
// and look at the draw.
class OngoingDrawCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "onGoingCell";
    static constexpr double kHeight = 131;
    static constexpr const char* kAddMoreTitle = "追加";
    static constexpr const char* kDetailTitle = "查看詳情";

    static std::shared_ptr<OngoingDrawCell> onGoingCellWithTableView(hv::TableView& table);
    OngoingDrawCell();
    void setBonusOrderInfo(const BonusGoodsInfo& draw);

    // What the two buttons do for the row's draw.
    std::function<void()> addMore, checkDetails;

    const std::shared_ptr<hv::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<hv::Label>& takePartMoneyLabel() const { return takePartMoneyLabel_; }
    const std::shared_ptr<hv::Label>& lastNeedLabel() const { return lastNeedLabel_; }
    const std::shared_ptr<hv::ProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<hv::Button>& addMoreBtn() const { return addMoreBtn_; }
    const std::shared_ptr<hv::Button>& checkDetailBtn() const { return checkDetailBtn_; }

private:
    std::shared_ptr<hv::ImageView> goodsImgView_;
    std::shared_ptr<hv::Label> nameLabel_, termNoLabel_, totalNeedLabel_, lastNeedLabel_, takePartMoneyLabel_;
    std::shared_ptr<hv::ProgressView> progressView_;
    std::shared_ptr<hv::Button> checkDetailBtn_, addMoreBtn_;
};
