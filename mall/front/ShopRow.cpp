/*
 * Builds and fills the table row for one shop and turns its figures into display text. The
 * constructor creates and places the subviews; loadData overwrites their content on each fill and
 * replaces the stars. The distance is worked out during the fill from the position in
 * DevicePosition, so a row already on screen keeps its old distance until it is filled again.
 * numberIn and distanceText are static and need no row; the group goods row uses numberIn as well.
 */
#include "mall/front/ShopRow.h"

#include <cmath>
#include <string_view>

#include "core/DownloadAddress.h"
#include "core/records/ShopInfo.h"
#include "mall/front/DevicePosition.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/controls/StarRatingView.h"

namespace {
std::shared_ptr<hv::Label> shopRowLabel(double size, hv::Color color) {
    auto label = std::make_shared<hv::Label>();
    label->setFont(hv::Font::systemFontOfSize(size));
    label->setTextColor(color);
    return label;
}
}  // namespace

ShopRow::ShopRow() : hv::TableViewCell(Style::Default, kIdentifier) {
    imgView_ = std::make_shared<hv::ImageView>(hv::Rect(8, 10, 110, 92));
    // Just a container with a fixed place; loadData puts the rating view into it.
    starView_ = std::make_shared<hv::View>(hv::Rect(126, 32, 75, 15));
    shopNameLabel_ = shopRowLabel(15, hv::Color::black());
    countCommetsLabel_ = shopRowLabel(12, hv::Color::gray());
    lowPriceLabel_ = shopRowLabel(13, hv::Color::rgb(255, 102, 0));
    empDiscountLabel_ = shopRowLabel(12, hv::Color::rgb(230, 60, 60));
    detailLabel_ = shopRowLabel(12, hv::Color::gray());
    distanceLabel_ = shopRowLabel(12, hv::Color::gray());
    distanceLabel_->setTextAlignment(hv::TextAlignment::Right);
    for (const auto& v : std::initializer_list<hv::ViewPtr>{imgView_, shopNameLabel_, starView_, countCommetsLabel_,
                                                             lowPriceLabel_, empDiscountLabel_, detailLabel_,
                                                             distanceLabel_})
        contentView()->addSubview(v);
    layoutSubviews();
}

std::shared_ptr<ShopRow> ShopRow::shopRowWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<ShopRow>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<ShopRow>();
}

void ShopRow::layoutSubviews() {
    // On a screen 320 wide the detail text runs from 126 to 246 and the distance from 248 to 312,
    // so the two share a line without overlap. The comment count starts at 206, right of the
    // stars, which end at 201.
    const double w = hv::Screen::bounds().size.width;
    shopNameLabel_->setFrame(hv::Rect(126, 8, w - 134, 20));
    countCommetsLabel_->setFrame(hv::Rect(206, 32, w - 214, 15));
    lowPriceLabel_->setFrame(hv::Rect(126, 52, w - 134, 16));
    empDiscountLabel_->setFrame(hv::Rect(126, 70, w - 134, 15));
    detailLabel_->setFrame(hv::Rect(126, 88, w - 200, 16));
    distanceLabel_->setFrame(hv::Rect(w - 72, 88, 64, 16));
}

// NaN and infinity count as missing too, since JSON has no number for them.
std::string ShopRow::numberIn(const char* format, std::optional<double> number) {
    // A missing number leaves the text empty rather than a format with a hole.
    if (!number || !std::isfinite(*number)) return {};
    std::string text = format;
    // Only the first "%@" is replaced: "%@起" with 12.5 becomes "12.5起". A format without the mark
    // comes back unchanged.
    auto at = text.find("%@");
    if (at != std::string::npos) text.replace(at, 2, hv::jsonAsText(hv::Json(*number)));
    return text;
}

std::string ShopRow::distanceText(std::optional<hv::GeoPosition> device, const ShopInfo& shop) {
    // Without either position there is no distance to show (not one from 0°, 0°).
    if (!device || !shop.latitude || !shop.longitude) return {};
    const double metres = hv::distanceMeters(*device, {*shop.latitude, *shop.longitude});
    // Converting NaN or infinity to an integer is undefined, so such a distance ends here as empty
    // text.
    if (!std::isfinite(metres)) return {};
    const long long whole = static_cast<long long>(metres);
    // Integer division drops the rest: 1999.9 metres becomes 1999 and then "1km", and anything
    // under 1000 metres shows as "0km".
    return std::to_string(whole / 1000) + "km";
}

// The old stars are walked through a copy of the subview list, because removing a view changes the
// container's own list during the loop.
void ShopRow::loadData(const ShopInfo& shop) {
    // A reused row rebuilds its stars: exactly one rating view in the container.
    for (const auto& old : std::vector<hv::ViewPtr>(starView_->subviews())) old->removeFromSuperview();
    auto stars = std::make_shared<StarRatingView>(hv::Rect(0, 0, 75, 15));
    stars->setTouchable(false);
    // A shop without a grade shows as 0 stars, not as a row without stars.
    stars->setScore(shop.fiveStarGrade.value_or(0));
    starView_->addSubview(stars);

    shopNameLabel_->setText(shop.shopName);
    countCommetsLabel_->setText(numberIn("%@評價", shop.countCommets));
    lowPriceLabel_->setText(numberIn("%@起", shop.lowestPrice));
    empDiscountLabel_->setText(numberIn("憑廠牌可優惠 %@折", shop.empDiscount));
    // The space between the two parts is added even when one of them is empty.
    detailLabel_->setText(shop.categoryName + " " + shop.addressDetail);
    distanceLabel_->setText(distanceText(DevicePosition::stored(), shop));
    // Without a picture path the placeholder stays (no request for the bare folder).
    if (shop.imgUrl.empty()) imgView_->setImage(hv::Image::named("placeholder"));
    else hv::ImageLoader::shared().setImageWithURL(imgView_, DownloadAddress::of(shop.imgUrl), hv::Image::named("placeholder"));
}
