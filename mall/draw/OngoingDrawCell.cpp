/*
 * Builds the row of a running draw in which the employee has bought shares, and fills it from a
 * single record. The constructor fixes the frames and wires both buttons to the public callbacks;
 * setBonusOrderInfo then writes the texts, the bar and the picture. The draw's own figures come
 * from the record itself, the employee's share count from the purchase nested in it. Filling does
 * not touch the callbacks, so the table has to assign them for each draw as well.
 */
#include "mall/draw/OngoingDrawCell.h"

#include "mall/records/BonusGoodsInfo.h"
#include "mall/records/BonusOrderInfo.h"
#include "platform/foundation/CheckedNumber.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
// The text lines differ just in place, size and colour. The label is not yet in any view; the
// constructor adds it.
std::shared_ptr<hv::Label> ongoingLabel(hv::Rect frame, double size, hv::Color colour) {
    auto label = std::make_shared<hv::Label>(frame);
    label->setFont(hv::Font::systemFontOfSize(size));
    label->setTextColor(colour);
    return label;
}
}  // namespace

std::shared_ptr<OngoingDrawCell> OngoingDrawCell::onGoingCellWithTableView(hv::TableView& table) {
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // type; either way a new one is made.
    auto cell = std::dynamic_pointer_cast<OngoingDrawCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<OngoingDrawCell>();
}

OngoingDrawCell::OngoingDrawCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double w = hv::Screen::mainSize().width, grey = 0.5;
    const hv::Color gray{grey, grey, grey, 1};
    goodsImgView_ = std::make_shared<hv::ImageView>(hv::Rect(10, 10, 80, 80));
    nameLabel_ = ongoingLabel(hv::Rect(100, 6, w - 110, 20), 14, hv::Color::black());
    termNoLabel_ = ongoingLabel(hv::Rect(100, 28, w - 110, 16), 12, gray);
    progressView_ = std::make_shared<hv::ProgressView>(hv::Rect(100, 50, w - 110, 4));
    progressView_->setProgressTintColor(hv::Color::rgb(255, 102, 0));
    // Shares needed and shares left split one line in halves. On a screen 320 wide each is (320 -
    // 110) / 2 = 105, starting at x = 100 and x = 205.
    totalNeedLabel_ = ongoingLabel(hv::Rect(100, 58, (w - 110) / 2, 16), 12, gray);
    lastNeedLabel_ = ongoingLabel(hv::Rect(100 + (w - 110) / 2, 58, (w - 110) / 2, 16), 12, hv::Color::rgb(230, 60, 60));
    takePartMoneyLabel_ = ongoingLabel(hv::Rect(100, 78, w - 110, 16), 12, gray);
    addMoreBtn_ = hv::Button::buttonWithType(hv::Button::Type::System);
    // Both buttons are placed from the right edge: at width 320 this one covers 130 to 210 and the
    // other 220 to 310, which leaves a gap of 10.
    addMoreBtn_->setFrame(hv::Rect(w - 190, 98, 80, 28));
    addMoreBtn_->setTitle(kAddMoreTitle);
    // The callback is looked up at the tap, not copied here, so it can be assigned after
    // construction and replaced when the row is reused. While it is unset a tap does nothing.
    addMoreBtn_->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) { if (addMore) addMore(); });
    checkDetailBtn_ = hv::Button::buttonWithType(hv::Button::Type::System);
    checkDetailBtn_->setFrame(hv::Rect(w - 100, 98, 90, 28));
    checkDetailBtn_->setTitle(kDetailTitle);
    checkDetailBtn_->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) { if (checkDetails) checkDetails(); });
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{goodsImgView_, nameLabel_, termNoLabel_, progressView_,
                                                                   totalNeedLabel_, lastNeedLabel_, takePartMoneyLabel_,
                                                                   addMoreBtn_, checkDetailBtn_})
        contentView()->addSubview(v);
    setSelectionStyle(SelectionStyle::None);
}

void OngoingDrawCell::setBonusOrderInfo(const BonusGoodsInfo& draw) {
    // The draw carries the employee's own purchase in it.
    const BonusOrderInfo own = draw.bonusOrderInfo.is_object() ? hv::recordFromJson<BonusOrderInfo>(draw.bonusOrderInfo)
                                                               : BonusOrderInfo{};
    nameLabel_->setText(draw.bonusGoodsName);
    // A draw without a period number shows the caption alone, not a 0.
    termNoLabel_->setText("期號:" + (draw.bonusGoodsNo ? std::to_string(*draw.bonusGoodsNo) : std::string()));
    totalNeedLabel_->setText("總需" + std::to_string(hv::clampedInteger<long long>(draw.totalNeedSell.value_or(0))) + "人次");
    // If the draw carries no purchase object, own is an empty record and the line reads 0.
    takePartMoneyLabel_->setText("本期參與:" + std::to_string(own.quantity.value_or(0)) + "人次");
    progressView_->setProgress(static_cast<float>(draw.progress()));
    lastNeedLabel_->setText("剩餘" + std::to_string(draw.remaining()) + "人次");
    const std::string url = draw.firstPictureUrl();
    // The placeholder also replaces the picture of the draw this row showed before.
    if (url.empty()) goodsImgView_->setImage(hv::Image::named("placeholder"));
    else hv::ImageLoader::shared().setImageWithURL(goodsImgView_, url, hv::Image::named("placeholder"));
}
