#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace hv
struct Coupon;

// One coupon a shop offers: its name, the order amount from which it counts and how
// many one person may take, its validity, its face value, and the 領取 button.
class ShopCouponRow : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "ShopGiftCardTabCell";
    static constexpr double kHeight = 64;

    ShopCouponRow();
    // A reused row of the table, else a new one.
    static std::shared_ptr<ShopCouponRow> initWithTableView(hv::TableView& table);
    void loadData(const Coupon& coupon);

    // "訂單滿100.00元使用,每人限領2張".
    static std::string conditionText(const Coupon& coupon);
    // "有效期：2016.05.01-2016.06.30", the days as the server wrote them.
    static std::string validityText(const Coupon& coupon);

    // What 領取 does (the page's take of this row's coupon); replaced when the row is reused.
    void setTakeAction(std::function<void()> take);

    const std::shared_ptr<hv::Label>& topLab() const { return topLab_; }
    const std::shared_ptr<hv::Label>& centerLab() const { return centerLab_; }
    const std::shared_ptr<hv::Label>& bottomLab() const { return bottomLab_; }
    const std::shared_ptr<hv::Label>& viewLab() const { return viewLab_; }
    const std::shared_ptr<hv::Button>& viewBtn() const { return viewBtn_; }

private:
    std::shared_ptr<hv::ImageView> img_;
    std::shared_ptr<hv::View> rightView_;
    std::shared_ptr<hv::Label> topLab_, centerLab_, bottomLab_, viewLab_;
    std::shared_ptr<hv::Button> viewBtn_;
    std::function<void()> take_;
};
