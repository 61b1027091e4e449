/*
 * Builds and fills the table row for one coupon. The constructor lays out the fixed views once;
 * after that a row is only refilled through loadData, which draws its texts from the static
 * formatters. The tap action travels separately: the button calls whatever setTakeAction stored
 * last, so whoever fills a reused row must set both.
 */
#include "mall/goods/ShopCouponRow.h"

#include <cmath>

#include "core/MixUtil.h"
#include "core/Money.h"
#include "mall/front/ShopRow.h"
#include "mall/goods/ShopLabels.h"
#include "mall/records/Coupon.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

ShopCouponRow::ShopCouponRow() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    setCornerRadius(31);
    const double w = hv::Screen::bounds().size.width;
    img_ = std::make_shared<hv::ImageView>(hv::Image::named("coupon"));
    img_->setFrame(hv::Rect(8, 8, 48, 48));
    // The three labels end at w - 106, which leaves 6 points before the right-hand view at w -
    // 100. On a width of 320 they run from 64 to 214 and that view starts at 220.
    topLab_ = shopLabel(hv::Rect(64, 4, w - 170, 20), 15, hv::Color::black());
    centerLab_ = shopLabel(hv::Rect(64, 24, w - 170, 18), 12, hv::Color::gray());
    bottomLab_ = shopLabel(hv::Rect(64, 42, w - 170, 18), 12, hv::Color::gray());
    rightView_ = std::make_shared<hv::View>(hv::Rect(w - 100, 0, 100, kHeight));
    viewLab_ = shopLabel(hv::Rect(0, 4, 100, 28), 20, hv::Color::rgb(230, 60, 60));
    viewLab_->setTextAlignment(hv::TextAlignment::Center);
    viewBtn_ = std::make_shared<hv::Button>();
    viewBtn_->setFrame(hv::Rect(20, 34, 60, 24));
    viewBtn_->setTitle("領取");
    MixUtil::setButtonType(*viewBtn_);
    viewBtn_->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) {
        // The row owns its button, so the row is alive while the button is tapped.
        if (take_) take_();
    });
    rightView_->addSubview(viewLab_);
    rightView_->addSubview(viewBtn_);
    for (const auto& v : std::initializer_list<hv::ViewPtr>{img_, topLab_, centerLab_, bottomLab_, rightView_})
        contentView()->addSubview(v);
}

std::shared_ptr<ShopCouponRow> ShopCouponRow::initWithTableView(hv::TableView& table) {
    // The cast gives null both when the table has no row to reuse and when the row is of another
    // type, so either case ends in a new row.
    auto cell = std::dynamic_pointer_cast<ShopCouponRow>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<ShopCouponRow>();
}

std::string ShopCouponRow::conditionText(const Coupon& coupon) {
    // A count the server could not mean (not finite, past the range) reads as 0.
    const double count = coupon.singleAmountLimit.value_or(0);
    // The range is tested before the cast because converting a double that does not fit the
    // integer type is undefined. The fraction is dropped, so 2.9 reads as 2.
    const long long limit = std::isfinite(count) && std::fabs(count) < 1e15 ? static_cast<long long>(count) : 0;
    // An absent order amount is written as an amount of 0, not left out.
    return "訂單滿" + Money::fromValue(coupon.moneyLimit.value_or(0)).text() + "元使用,每人限領" +
           std::to_string(limit) + "張";
}

std::string ShopCouponRow::validityText(const Coupon& coupon) {
    return "有效期：" + coupon.validDateStartDate().shown("yyyy.MM.dd") + "-" +
           coupon.validDateEndDate().shown("yyyy.MM.dd");
}

void ShopCouponRow::setTakeAction(std::function<void()> take) { take_ = std::move(take); }

// The take action is not touched here, so a reused row keeps the former coupon's action until
// setTakeAction replaces it.
void ShopCouponRow::loadData(const Coupon& coupon) {
    topLab_->setText(coupon.couponName);
    centerLab_->setText(conditionText(coupon));
    bottomLab_->setText(validityText(coupon));
    viewLab_->setText(ShopRow::numberIn("¥%@", coupon.faceValue));
}
