/*
 * Shows one announced draw as a bordered tile with a picture above three lines of text. The
 * constructor makes the views and places them through layoutSubviews, which measures by the
 * screen's width and not the cell's. setBonusGoodsInfo then fills them, and has to set all four,
 * since a recycled cell still carries its former item.
 */
#include "mall/draw/AnnouncedDrawCell.h"

#include "core/ServerDate.h"
#include "mall/records/BonusGoodsInfo.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

AnnouncedDrawCell::AnnouncedDrawCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    imgView_ = std::make_shared<hv::ImageView>();
    treasureNameLabel_ = std::make_shared<hv::Label>();
    treasureNameLabel_->setFont(hv::Font::systemFontOfSize(14));
    treasureNoLabel_ = std::make_shared<hv::Label>();
    treasureNoLabel_->setFont(hv::Font::systemFontOfSize(12));
    treasureNoLabel_->setTextColor(hv::Color::gray());
    watchLabel_ = std::make_shared<hv::Label>();
    watchLabel_->setFont(hv::Font::systemFontOfSize(12));
    watchLabel_->setTextColor(hv::Color::rgb(230, 60, 60));
    for (const auto& v : std::initializer_list<hv::ViewPtr>{imgView_, treasureNameLabel_, treasureNoLabel_, watchLabel_})
        contentView()->addSubview(v);
    contentView()->setBorderWidth(0.5);
    contentView()->setBorderColor(hv::Color::rgb(220, 220, 220));
    // Gives the views their frames at once, as they are created without any.
    layoutSubviews();
}

std::shared_ptr<AnnouncedDrawCell> AnnouncedDrawCell::announcedDrawCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<AnnouncedDrawCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<AnnouncedDrawCell>();
}

void AnnouncedDrawCell::layoutSubviews() {
    const double w = hv::Screen::bounds().size.width;
    // Centred: on a screen 375 wide the left edge is (375 - 140) / 2 = 117.5.
    imgView_->setFrame(hv::Rect((w - 140) / 2, 8, 140, 130));
    treasureNameLabel_->setFrame(hv::Rect(10, 146, w - 20, 18));
    treasureNoLabel_->setFrame(hv::Rect(10, 170, w - 20, 15));
    // Ends at 192 + 15 = 207, within the row height of 230.
    watchLabel_->setFrame(hv::Rect(10, 192, w - 20, 15));
}

void AnnouncedDrawCell::setBonusGoodsInfo(const BonusGoodsInfo& item) {
    treasureNameLabel_->setText(item.bonusGoodsName);
    // An item without a number clears the label, prefix included.
    treasureNoLabel_->setText(item.bonusGoodsNo ? "期號 " + std::to_string(*item.bonusGoodsNo) : std::string());
    watchLabel_->setText(ServerDate::reformat(item.runTime, "yyyy年MM月dd日 HH:mm:ss"));
    const std::string url = item.firstPictureUrl();
    // Without an address the placeholder is set directly, which also removes a recycled cell's old
    // picture.
    if (url.empty()) imgView_->setImage(hv::Image::named("placeholder"));
    else hv::ImageLoader::shared().setImageWithURL(imgView_, url, hv::Image::named("placeholder"));
}
