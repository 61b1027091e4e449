/*
 * Lays out one ware row and fills it from a record. The labels and the picture are created once in
 * the constructor; wareRowWithTableView hands back a recycled row where it can, and loadData then
 * overwrites what the row showed before.
 */
#include "mall/goods/WareRow.h"

#include "core/records/ShopWares.h"
#include "mall/front/ShopRow.h"
#include "mall/goods/ShopLabels.h"
#include "platform/ui/AttributedText.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

WareRow::WareRow() : hv::TableViewCell(Style::Default, kIdentifier) {
    // The frames are worked out once from the screen width: at 320 points the name is 216 wide and
    // the sold count starts at 232.
    const double w = hv::Screen::bounds().size.width;
    imgView_ = std::make_shared<hv::ImageView>(hv::Rect(8, 5, 80, 60));
    wareNameLabel_ = shopLabel(hv::Rect(96, 6, w - 104, 20), 15, hv::Color::black());
    waresPrefPriceLabel_ = shopLabel(hv::Rect(96, 40, 70, 20), 15, hv::Color::rgb(255, 102, 0));
    waresOldPriceLabel_ = shopLabel(hv::Rect(170, 42, 70, 16), 12, hv::Color{1.0 / 3, 1.0 / 3, 1.0 / 3, 1});
    saleNumLabel_ = shopLabel(hv::Rect(w - 88, 42, 80, 16), 12, hv::Color::gray());
    for (const auto& v : std::initializer_list<hv::ViewPtr>{imgView_, wareNameLabel_, waresPrefPriceLabel_,
                                                             waresOldPriceLabel_, saleNumLabel_})
        contentView()->addSubview(v);
}

std::shared_ptr<WareRow> WareRow::wareRowWithTableView(hv::TableView& table) {
    // The cast gives null both for no reusable cell and for one of another type; either way a new
    // row is made.
    auto cell = std::dynamic_pointer_cast<WareRow>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<WareRow>();
}

// Sets each label and the picture on every call, because a recycled row still carries the previous
// ware.
void WareRow::loadData(const ShopWares& ware) {
    wareNameLabel_->setText(ware.waresName);
    saleNumLabel_->setText(ShopRow::numberIn("已售%@", ware.saleNum));
    waresPrefPriceLabel_->setText(ShopRow::numberIn("¥%@", ware.waresPrefPrice));
    // The old price is struck through, one dark grey line over the whole text.
    hv::TextAttributes struck;
    struck.strikethrough = true;
    struck.color = hv::Color{1.0 / 3, 1.0 / 3, 1.0 / 3, 1};
    waresOldPriceLabel_->setAttributedText(hv::AttributedText(ShopRow::numberIn("¥%@", ware.waresOldPrice), struck));
    const std::string url = ware.imgUrl();
    // Without an address the placeholder is set directly, which replaces a recycled row's old
    // picture.
    if (url.empty()) imgView_->setImage(hv::Image::named("placeholder"));
    else hv::ImageLoader::shared().setImageWithURL(imgView_, url, hv::Image::named("placeholder"));
}
