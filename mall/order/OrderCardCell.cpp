/*
 * Draws an order as a card with a title strip, a picture beside three lines of text, and a button
 * strip for some orders. orderCardFor derives the state text, the button title and the number of
 * rows from the order's state and kind; heightFor and setOrder both rely on it, so height and
 * content match. Button taps are passed to buttonTapped, which setOrder clears, so the host
 * assigns it after each setOrder.
 */
#include "mall/order/OrderCardCell.h"

#include "core/Money.h"
#include "core/ServerDate.h"
#include "mall/order/OrderStates.h"
#include "mall/records/OrderInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
std::shared_ptr<hv::Label> cardLabel(hv::Rect frame, double size) {
    auto label = std::make_shared<hv::Label>(frame);
    label->setFont(hv::Font::systemFontOfSize(size));
    return label;
}
}  // namespace

std::shared_ptr<OrderCardCell> OrderCardCell::cellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<OrderCardCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<OrderCardCell>();
}

OrderCardCell::OrderCardCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    // Everything below the title is placed from top, so a change of kTitleHeight moves picture,
    // texts and button together. The third line ends at top + 54 + 18 = top + 72, level with the
    // picture's lower edge at top + 8 + 64.
    const double w = hv::Screen::mainSize().width, top = kTitleHeight;
    goodsNameLabel_ = cardLabel(hv::Rect(10, 7, w - 100, 21), 14);
    orderState_ = cardLabel(hv::Rect(w - 90, 7, 80, 21), 14);
    orderState_->setTextAlignment(hv::TextAlignment::Right);
    orderState_->setTextColor(hv::Color::rgb(255, 102, 0));
    goodsImgView_ = std::make_shared<hv::ImageView>(hv::Rect(10, top + 8, 64, 64));
    expireDateLabel_ = cardLabel(hv::Rect(84, top + 8, w - 94, 18), 12);
    quantityLabel_ = cardLabel(hv::Rect(84, top + 31, w - 94, 18), 12);
    totalPriceLabel_ = cardLabel(hv::Rect(84, top + 54, w - 94, 18), 12);
    bottomBtn_ = hv::Button::buttonWithType(hv::Button::Type::Custom);
    bottomBtn_->setFrame(hv::Rect(w - 100, top + kGoodsHeight + 5, 90, 25));
    bottomBtn_->setBorderWidth(0.5);
    bottomBtn_->setBorderColor(hv::Color::rgb(255, 102, 0));
    bottomBtn_->setTitleColor(hv::Color::rgb(255, 102, 0));
    // Added once per cell, and buttonTapped is read at the time of the tap, so recycling doesn't
    // pile up handlers. The test matters because calling an empty std::function throws.
    bottomBtn_->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) {
        if (buttonTapped) buttonTapped();
    });
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{goodsNameLabel_, orderState_, goodsImgView_,
                                                                   expireDateLabel_, quantityLabel_, totalPriceLabel_,
                                                                   bottomBtn_})
        contentView()->addSubview(v);
}

double OrderCardCell::heightFor(const OrderInfo& order) {
    // Three rows mean title, goods and button; with two, kButtonHeight is left out. setOrder hides
    // the button below three rows, so the two tests have to change together.
    const bool withButton = orderCardFor(order.state, order.isWare()).rows == 3;
    return kTitleHeight + kGoodsHeight + (withButton ? kButtonHeight : 0);
}

void OrderCardCell::setOrder(const OrderInfo& order) {
    const OrderCard card = orderCardFor(order.state, order.isWare());
    goodsNameLabel_->setText(order.waresName);
    orderState_->setText(card.stateText);
    // The server's date as written, whatever the device's zone.
    expireDateLabel_->setText("訂購日期:" + ServerDate::reformat(order.orderDate, "yyyy-MM-dd"));
    quantityLabel_->setText("數量:" + order.quantity);
    // A missing total is shown as 0.
    totalPriceLabel_->setText("總價:" + Money::fromValue(order.totalPrice.value_or(0)).text());
    const std::string url = order.pictureUrl();
    // The placeholder is set even without a picture address, or a recycled cell would go on
    // showing the former order's picture.
    if (url.empty()) goodsImgView_->setImage(hv::Image::named("placeholder"));
    else hv::ImageLoader::shared().setImageWithURL(goodsImgView_, url, hv::Image::named("placeholder"));
    bottomBtn_->setHidden(card.rows < 3);
    bottomBtn_->setTitle(card.buttonTitle);
    // The old handler may still hold the former order. Once it is cleared, a tap does nothing
    // until the host assigns a new one.
    buttonTapped = nullptr;
}
