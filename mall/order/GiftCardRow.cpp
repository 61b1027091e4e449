/*
 * Draws a coupon as four white labels over a full-width picture and turns its amounts into
 * whole-yuan text. initWithTableView supplies a recycled or new row, and loadData then overwrites
 * all four labels, so no text of the row's former coupon remains. The static text helpers need no
 * row; the caller chooses the last line and passes it in.
 */
#include "mall/order/GiftCardRow.h"

#include <cmath>

#include "mall/goods/ShopLabels.h"
#include "mall/records/Coupon.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
// Whole yuan cut toward zero; an amount no number could mean counts as 0.
long long wholeYuan(const std::optional<double>& value) {
    const double v = value.value_or(0);
    // Both tests come before the cast because converting NaN, an infinity or a value out of range
    // to an integer is undefined. 12.9 gives 12, -12.9 gives -12 and 1e15 itself gives 0.
    return std::isfinite(v) && std::fabs(v) < 1e15 ? static_cast<long long>(v) : 0;
}
}  // namespace

GiftCardRow::GiftCardRow() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    const double w = hv::Screen::bounds().size.width;
    auto background = std::make_shared<hv::ImageView>(hv::Image::named("giftCardBg"));
    background->setFrame(hv::Rect(0, 0, w, kHeight));
    setBackgroundView(background);
    // At a width of 320 the title ends at 16 + 180 = 196 and the price starts at 200, so they
    // don't overlap.
    title_ = shopLabel(hv::Rect(16, 8, w - 140, 22), 16, hv::Color::white());
    price_ = shopLabel(hv::Rect(w - 120, 8, 104, 30), 20, hv::Color::white());
    price_->setTextAlignment(hv::TextAlignment::Right);
    expireDate_ = shopLabel(hv::Rect(16, 40, w - 32, 18), 12, hv::Color::white());
    usedShop_ = shopLabel(hv::Rect(16, 62, w - 32, 18), 12, hv::Color::white());
    for (const auto& l : {title_, price_, expireDate_, usedShop_}) contentView()->addSubview(l);
}

std::shared_ptr<GiftCardRow> GiftCardRow::initWithTableView(hv::TableView& table) {
    // The cast gives null both for no recycled cell and for one of another type; either way a new
    // row is made.
    auto cell = std::dynamic_pointer_cast<GiftCardRow>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<GiftCardRow>();
}

std::string GiftCardRow::priceText(const Coupon& coupon) { return "RMB " + std::to_string(wholeYuan(coupon.faceValue)); }

std::string GiftCardRow::thresholdText(const Coupon& coupon) {
    return "訂單滿" + std::to_string(wholeYuan(coupon.moneyLimit)) + "使用";
}

std::string GiftCardRow::shopText(const Coupon& coupon) {
    return coupon.couponType == "A" ? "所有商品" : coupon.shopName;
}

// The accessory mark is left alone, so a host that shows ticks must set it on or off for each row
// it fills.
void GiftCardRow::loadData(const Coupon& coupon, const std::string& lastLine) {
    title_->setText(coupon.couponName);
    price_->setText(priceText(coupon));
    expireDate_->setText(coupon.validDateStartDate().shown("yyyy.MM.dd") + "-" +
                         coupon.validDateEndDate().shown("yyyy.MM.dd"));
    usedShop_->setText(lastLine);
}
