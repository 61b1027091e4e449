/*
 * Lays out one ware's row in code and refills it on reuse. The constructor places the cover and
 * the four labels once, dealRowWithTableView supplies a row, and fill then overwrites all the
 * labels and the picture, so nothing of the previous ware stays. Price texts are formatted by
 * ShopRow::numberIn and styled here, while caching and fetching the picture is left to RowPicture.
 */
#include "mall/older/DealRow.h"

#include "core/records/ImgInfo.h"
#include "core/records/ShopWares.h"
#include "mall/front/ShopRow.h"
#include "mall/goods/ShopLabels.h"
#include "platform/ui/AttributedText.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
const hv::Color kDarkGrey{1.0 / 3, 1.0 / 3, 1.0 / 3, 1};

std::shared_ptr<hv::ImageView> coverView() { return std::make_shared<hv::ImageView>(hv::Rect(8, 8, 86, 64)); }
}  // namespace

// coverImageView_ has to stay declared before picture_ in the class: members are built in
// declaration order, and RowPicture's constructor uses the view it is given at once.
DealRow::DealRow() : hv::TableViewCell(Style::Default, kIdentifier), coverImageView_(coverView()), picture_(coverImageView_) {
    const double w = hv::Screen::bounds().size.width;
    // Text starts at x 102 and w - 110 keeps 8 points free at the right: on a 320-point screen the
    // names are 210 wide and end at 312.
    waresNameLabel_ = shopLabel(hv::Rect(102, 6, w - 110, 20), 15, hv::Color::black());
    shopNameLabel_ = shopLabel(hv::Rect(102, 30, w - 110, 18), 13, hv::Color::gray());
    waresPrefPriceLabel_ = shopLabel(hv::Rect(102, 54, 90, 20), 15, hv::Color::black());
    waresOldPriceLabel_ = shopLabel(hv::Rect(196, 56, 90, 16), 12, kDarkGrey);
    for (const auto& v : std::initializer_list<hv::ViewPtr>{coverImageView_, waresNameLabel_, shopNameLabel_,
                                                             waresPrefPriceLabel_, waresOldPriceLabel_})
        contentView()->addSubview(v);
}

std::shared_ptr<DealRow> DealRow::dealRowWithTableView(hv::TableView& table) {
    // The cast gives null both when the table has no spare row and when the spare one is of
    // another class; either way a new row is made.
    auto cell = std::dynamic_pointer_cast<DealRow>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<DealRow>();
}

void DealRow::fill(const ShopWares& ware, const std::string& shopName) {
    setShopName(shopName);
    setWaresName(ware.waresName);
    setWaresOldPrice(ware.waresOldPrice);
    setWaresPrefPrice(ware.waresPrefPrice);
    auto cover = ImgInfo::coverOf(ware.imgInfos);
    // A ware without a cover and a cover without a small picture both pass an empty address, which
    // RowPicture answers with the placeholder.
    setImageUrl(cover && !cover->smallImgUrl.empty() ? cover->fullSmallImgUrl() : std::string());
}

void DealRow::setShopName(const std::string& text) { shopNameLabel_->setText(text); }

void DealRow::setWaresName(const std::string& text) { waresNameLabel_->setText(text); }

void DealRow::setWaresOldPrice(std::optional<double> price) {
    hv::TextAttributes struck;
    struck.strikethrough = true;
    struck.color = kDarkGrey;
    waresOldPriceLabel_->setAttributedText(hv::AttributedText(ShopRow::numberIn("%@元", price), struck));
}

void DealRow::setWaresPrefPrice(std::optional<double> price) {
    // The number in red; the closing "元" keeps the label's own colour.
    hv::AttributedText text(ShopRow::numberIn("%@元", price));
    // For "12元" the length is 3 and the red range covers the first 2 characters. The test also
    // keeps length() - 1 from going below zero on an empty text.
    if (text.length() > 1) {
        hv::TextAttributes red;
        red.color = hv::Color::red();
        text.addAttributes(hv::Range{0, text.length() - 1}, red);
    }
    waresPrefPriceLabel_->setAttributedText(std::move(text));
}

void DealRow::setImageUrl(const std::string& url) { picture_.show(url); }
