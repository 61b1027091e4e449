/*
 * Shows one purchase of shares as a row that cannot be tapped: portrait, buyer's number, time of
 * payment and share count. The constructor sets up the views, and setBonusOrderInfo reads the JSON
 * purchase and rewrites them all. Missing or null quantities and portraits have fallbacks, so a
 * reused row does not keep the former buyer's data.
 */
#include "mall/draw/ParticipantCell.h"

#include "core/records/ImgInfo.h"
#include "mall/draw/DrawFigures.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

ParticipantCell::ParticipantCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    // The middle column gives way to the fixed right one. At width 320 the buyer's number covers
    // 60 to 210, and the share count covers 210 to 310, aligned right.
    const double w = hv::Screen::mainSize().width;
    headImage_ = std::make_shared<hv::ImageView>(hv::Rect(10, 8, 40, 40));
    empNoLabel_ = std::make_shared<hv::Label>(hv::Rect(60, 8, w - 170, 20));
    empNoLabel_->setFont(hv::Font::systemFontOfSize(14));
    payDate_ = std::make_shared<hv::Label>(hv::Rect(60, 30, w - 170, 18));
    payDate_->setFont(hv::Font::systemFontOfSize(12));
    payDate_->setTextColor(hv::Color::gray());
    payTimes_ = std::make_shared<hv::Label>(hv::Rect(w - 110, 18, 100, 20));
    payTimes_->setFont(hv::Font::systemFontOfSize(13));
    payTimes_->setTextAlignment(hv::TextAlignment::Right);
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{headImage_, empNoLabel_, payDate_, payTimes_})
        contentView()->addSubview(v);
    setSelectionStyle(SelectionStyle::None);
    // The row takes no touches, so a tap on it does not select it.
    setUserInteractionEnabled(false);
}

std::shared_ptr<ParticipantCell> ParticipantCell::participantCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<ParticipantCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<ParticipantCell>();
}

void ParticipantCell::setBonusOrderInfo(const hv::Json& purchase) {
    empNoLabel_->setText(hv::jsonText(purchase, "userNo"));
    payDate_->setText(DrawFigures::shownMoment(hv::jsonText(purchase, "payDate")));
    // A missing key and a JSON null both count as 0 shares. Other values are turned into text as
    // they come, so the quantity need not be a number.
    const hv::Json* quantity = hv::jsonFind(purchase, "quantity");
    payTimes_->setText("參與了" + (quantity && !quantity->is_null() ? hv::jsonAsText(*quantity) : std::string("0")) + "人次");
    // Stays empty unless the portrait is an object with an image path. The path is tested before
    // the full address is built, so that a record without one leads to the placeholder.
    std::string url;
    if (const hv::Json* portrait = hv::jsonFind(purchase, "portraitPath"); portrait && portrait->is_object())
        if (const ImgInfo picture = hv::recordFromJson<ImgInfo>(*portrait); !picture.imgUrl.empty())
            url = picture.fullImgUrl();
    if (url.empty()) headImage_->setImage(hv::Image::named("placeholder"));
    else hv::ImageLoader::shared().setImageWithURL(headImage_, url, hv::Image::named("placeholder"));
}
