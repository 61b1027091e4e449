/*
 * Builds and fills the row of an announced draw the employee took part in. The constructor stacks
 * eight labels beside the picture in two groups, first the draw and the employee's shares, then
 * the winner and the result. setBonusGoodsInfo rewrites each of them from one record, so a reused
 * row keeps nothing of its former draw.
 */
#include "mall/draw/OwnAnnouncedDrawCell.h"

#include "core/ServerDate.h"
#include "mall/records/BonusGoodsInfo.h"
#include "mall/records/BonusOrderInfo.h"
#include "platform/foundation/CheckedNumber.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

std::shared_ptr<OwnAnnouncedDrawCell> OwnAnnouncedDrawCell::exposedCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<OwnAnnouncedDrawCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<OwnAnnouncedDrawCell>();
}

OwnAnnouncedDrawCell::OwnAnnouncedDrawCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double w = hv::Screen::mainSize().width;
    imgView_ = std::make_shared<hv::ImageView>(hv::Rect(10, 10, 80, 80));
    // Pointers to the members, so that the loop can create each label in place. Their order here
    // is their order on the screen, from top to bottom.
    std::vector<std::shared_ptr<hv::Label>*> lines{&goodsName_, &termNo_, &totalNeedsLabel_, &takePartMoneyLabel_,
                                                   &winner_, &winnerPaid_, &winnerNum_, &exposedTime_};
    double y = 6;
    for (auto* line : lines) {
        *line = std::make_shared<hv::Label>(hv::Rect(100, y, w - 110, 18));
        (*line)->setFont(hv::Font::systemFontOfSize(line == &goodsName_ ? 14 : 12));
        // The step after the employee's shares is 34, not 24, which sets the winner's group apart.
        // The lines start at 6, 30, 54 and 78, then at 112, 136, 160 and 184; the last ends at
        // 202, inside kHeight.
        y += line == &takePartMoneyLabel_ ? 34 : 24;
        contentView()->addSubview(*line);
    }
    winnerNum_->setTextColor(hv::Color::rgb(230, 60, 60));
    contentView()->addSubview(imgView_);
    setSelectionStyle(SelectionStyle::None);
}

void OwnAnnouncedDrawCell::setBonusGoodsInfo(const BonusGoodsInfo& draw) {
    // Anything but an object, such as a missing purchase, gives an empty record, and the
    // employee's share line then shows 0.
    const BonusOrderInfo own = draw.bonusOrderInfo.is_object() ? hv::recordFromJson<BonusOrderInfo>(draw.bonusOrderInfo)
                                                               : BonusOrderInfo{};
    goodsName_->setText(draw.bonusGoodsName);
    termNo_->setText("期號:" + (draw.bonusGoodsNo ? std::to_string(*draw.bonusGoodsNo) : std::string()));
    totalNeedsLabel_->setText("總需" + std::to_string(hv::clampedInteger<long long>(draw.totalNeedSell.value_or(0))) + "人次");
    takePartMoneyLabel_->setText("本期參與:" + std::to_string(own.quantity.value_or(0)) + "人次");
    winner_->setText("獲獎者：" + draw.winUserNo);
    // The caption matches the employee's line above, but this count is the winner's.
    winnerPaid_->setText("本期參與：" + draw.winnerQuantity + "人次");
    winnerNum_->setText("幸運號碼：" + draw.winNo);
    exposedTime_->setText("揭曉時間：" + ServerDate::reformat(draw.runTime, "yyyy年MM月dd日 HH:mm"));
    const std::string url = draw.firstPictureUrl();
    if (url.empty()) imgView_->setImage(hv::Image::named("placeholder"));
    else hv::ImageLoader::shared().setImageWithURL(imgView_, url, hv::Image::named("placeholder"));
}
