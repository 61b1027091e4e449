/*
 * Lays out and fills the row of a draw still on sale: a centred picture above the name, the
 * percentage sold and a thin bar. A table asks onSaleDrawCellWithTableView for a row, then hands
 * it a record through setBonusGoodsInfo, which overwrites what an earlier draw left there.
 * Positions depend on the screen width alone, so filling a row moves nothing.
 */
#include "mall/draw/OnSaleDrawCell.h"

#include "mall/records/BonusGoodsInfo.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

OnSaleDrawCell::OnSaleDrawCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    imgView_ = std::make_shared<hv::ImageView>();
    treasureNameLabel_ = std::make_shared<hv::Label>();
    treasureNameLabel_->setFont(hv::Font::systemFontOfSize(14));
    percentLabel_ = std::make_shared<hv::Label>();
    percentLabel_->setFont(hv::Font::systemFontOfSize(12));
    percentLabel_->setTextColor(hv::Color::gray());
    progressView_ = std::make_shared<hv::ProgressView>();
    progressView_->setProgressTintColor(hv::Color::rgb(255, 102, 0));
    for (const auto& v : std::initializer_list<hv::ViewPtr>{imgView_, treasureNameLabel_, percentLabel_, progressView_})
        contentView()->addSubview(v);
    contentView()->setBorderWidth(0.5);
    contentView()->setBorderColor(hv::Color::rgb(220, 220, 220));
    // Places the subviews for the first time, so they must have been created by now.
    layoutSubviews();
}

std::shared_ptr<OnSaleDrawCell> OnSaleDrawCell::onSaleDrawCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<OnSaleDrawCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<OnSaleDrawCell>();
}

void OnSaleDrawCell::layoutSubviews() {
    // On a screen 320 wide the picture starts at x = (320 - 120) / 2 = 100. The bar ends at 164 +
    // 4 = 168, inside kHeight.
    const double w = hv::Screen::bounds().size.width;
    imgView_->setFrame(hv::Rect((w - 120) / 2, 8, 120, 110));
    treasureNameLabel_->setFrame(hv::Rect(10, 122, w - 20, 18));
    percentLabel_->setFrame(hv::Rect(10, 144, w - 20, 15));
    progressView_->setFrame(hv::Rect(10, 164, w - 20, 4));
}

void OnSaleDrawCell::setBonusGoodsInfo(const BonusGoodsInfo& item) {
    treasureNameLabel_->setText(item.bonusGoodsName);
    progressView_->setProgress(item.progress());
    percentLabel_->setText("開獎進度 " + std::to_string(item.percent()) + "%");
    const std::string url = item.firstPictureUrl();
    // Without a picture the placeholder must still be set, since a reused row holds the previous
    // draw's image.
    if (url.empty()) imgView_->setImage(hv::Image::named("placeholder"));
    else hv::ImageLoader::shared().setImageWithURL(imgView_, url, hv::Image::named("placeholder"));
}
