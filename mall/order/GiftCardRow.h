#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv
struct Coupon;

// A coupon the user holds, on the gift-card picture: its name, "RMB 10" (whole yuan),
// its validity "yyyy.MM.dd-yyyy.MM.dd" and a last line the host words (where it may be
// used, or from what amount).
class GiftCardRow : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "giftCard";
    static constexpr double kHeight = 88;
    // The last line of a coupon an unpaid order holds.
    static constexpr const char* kHeldText = "待付款訂單使用中";

    GiftCardRow();
    static std::shared_ptr<GiftCardRow> initWithTableView(hv::TableView& table);
    void loadData(const Coupon& coupon, const std::string& lastLine);

    // "RMB %i" of the face value cut to whole yuan.
    static std::string priceText(const Coupon& coupon);
    // "訂單滿%i使用" of the threshold cut to whole yuan (the chooser's last line).
    static std::string thresholdText(const Coupon& coupon);
    // "所有商品" for a coupon of every shop, else its shop's name (the gift cards').
    static std::string shopText(const Coupon& coupon);

    const std::shared_ptr<hv::Label>& title() const { return title_; }
    const std::shared_ptr<hv::Label>& price() const { return price_; }
    const std::shared_ptr<hv::Label>& expireDate() const { return expireDate_; }
    const std::shared_ptr<hv::Label>& usedShop() const { return usedShop_; }

private:
    std::shared_ptr<hv::Label> title_, price_, expireDate_, usedShop_;
};
