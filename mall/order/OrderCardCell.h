#pragma once
#include <functional>
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace hv
struct OrderInfo;

// One order of the employee's list: its name and state, then picture, order date,
// quantity and total, then (in most states) the state's button.
class OrderCardCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "orderCard";
    static constexpr double kTitleHeight = 35, kGoodsHeight = 80, kButtonHeight = 35;

    static std::shared_ptr<OrderCardCell> cellWithTableView(hv::TableView& table);
    OrderCardCell();
    void setOrder(const OrderInfo& order);
    static double heightFor(const OrderInfo& order);

    // What the button does for the card's order; unset: nothing.
    std::function<void()> buttonTapped;

    const std::shared_ptr<hv::Label>& stateLabel() const { return orderState_; }
    const std::shared_ptr<hv::Label>& expireDateLabel() const { return expireDateLabel_; }
    const std::shared_ptr<hv::Label>& totalPriceLabel() const { return totalPriceLabel_; }
    const std::shared_ptr<hv::Button>& bottomBtn() const { return bottomBtn_; }

private:
    std::shared_ptr<hv::Label> goodsNameLabel_, orderState_, expireDateLabel_, quantityLabel_, totalPriceLabel_;
    std::shared_ptr<hv::ImageView> goodsImgView_;
    std::shared_ptr<hv::Button> bottomBtn_;
};
