/*
 * Lays out and refills the row of one shop. The constructor places picture, name, star holder and
 * address once, shopRowWithTableView supplies a spare or new row, and fill overwrites all four
 * parts, so nothing of an earlier shop remains. The grade arrives as an argument instead of being
 * read from the shop, which lets each list decide on its stars.
 */
#include "mall/older/ShopBriefRow.h"

#include "core/records/ImgInfo.h"
#include "core/records/ShopInfo.h"
#include "mall/goods/ShopLabels.h"
#include "mall/older/GradeStars.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
std::shared_ptr<hv::ImageView> shopPictureView() { return std::make_shared<hv::ImageView>(hv::Rect(8, 8, 86, 64)); }
}  // namespace

// shopImage_ must stay declared before picture_, which is built from it.
ShopBriefRow::ShopBriefRow()
    : hv::TableViewCell(Style::Default, kIdentifier), shopImage_(shopPictureView()), picture_(shopImage_) {
    const double w = hv::Screen::bounds().size.width;
    shopNameLabel_ = shopLabel(hv::Rect(102, 6, w - 110, 20), 15, hv::Color::black());
    starImage_ = std::make_shared<hv::View>(hv::Rect(102, 32, 60, 14));
    addressLabel_ = shopLabel(hv::Rect(102, 52, w - 110, 18), 13, hv::Color::gray());
    for (const auto& v : std::initializer_list<hv::ViewPtr>{shopImage_, shopNameLabel_, starImage_, addressLabel_})
        contentView()->addSubview(v);
}

std::shared_ptr<ShopBriefRow> ShopBriefRow::shopRowWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<ShopBriefRow>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<ShopBriefRow>();
}

void ShopBriefRow::fill(const ShopInfo& shop, std::optional<double> grade) {
    shopNameLabel_->setText(shop.shopName);
    // The parts are joined without separators, so an empty one leaves no gap.
    addressLabel_->setText(shop.addressProvince + shop.addressCity + shop.addressCounty + shop.addressDetail);
    auto cover = ImgInfo::coverOf(shop.imgInfos);
    // An empty address stands for no usable cover and brings up the placeholder.
    picture_.show(cover && !cover->smallImgUrl.empty() ? cover->fullSmallImgUrl() : std::string());
    GradeStars::show(*starImage_, grade);
}
