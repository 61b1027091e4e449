/*
 * Takes an employee from choosing a quantity to a placed order and back to the page they came
 * from. The quantity cell reports changes through showInfo, which keeps the labels and the
 * quantity to be sent in step. A tap on the button sends the order; success presents the payment
 * code and starts two timers that close it and leave the page, while failure shows the error and
 * gives the button back. The opener's values must be set before the view loads, as the button and
 * the cell are filled from them once.
 */
#include "mall/draw/DrawPaymentViewController.h"

#include "core/ErrorMessage.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "mall/records/BonusGoodsInfo.h"
#include "platform/core/Guarded.h"
#include "platform/core/RunLoop.h"
#include "platform/foundation/CheckedNumber.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
constexpr const char* kCodeBoard = "Business";
constexpr const char* kCodeScreen = "PayInfoViewController";
}  // namespace

DrawPaymentViewController::DrawPaymentViewController() : hv::TableViewController(hv::TableView::Style::Plain) {
    setHidesBottomBarWhenPushed(true);
}

DrawPaymentViewController::~DrawPaymentViewController() = default;

void DrawPaymentViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("支付");
    const auto size = hv::Screen::mainSize();
    const double w = size.width;
    auto footer = std::make_shared<hv::View>(hv::Rect(0, 0, w, 150));
    noLabel_ = std::make_shared<hv::Label>(hv::Rect(10, 10, w - 20, 20));
    totalLabel_ = std::make_shared<hv::Label>(hv::Rect(10, 34, w - 20, 20));
    totalLabel_->setTextColor(hv::Color::rgb(230, 60, 60));
    payment_ = hv::Button::buttonWithType(hv::Button::Type::Custom);
    payment_->setFrame(hv::Rect(10, 70, w - 20, 40));
    payment_->setTitle(kPayTitle);
    payment_->setBackgroundImage(hv::Image::named("nav_bg"));
    payment_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { clickPaymentBtn(); }));
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{noLabel_, totalLabel_, payment_}) footer->addSubview(v);
    tableView()->setTableFooterView(footer);
    // Needs both labels, so it comes after they are made. It starts the page at one share.
    showInfo(1);
    // Nothing left to sell is nothing to pay for.
    payment_->setEnabled(sharesLeft() > 0);
}

void DrawPaymentViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // The order returns to whoever opened this page, wherever it sits in the stack.
    auto* nav = navigationController();
    // The search runs only while no living opener is known, so an appearance after the payment
    // code closes does not repeat it.
    if (!nav || !opener_.expired()) return;
    const auto& stack = nav->viewControllers();
    // Starts at 1 because the bottom page has nothing below it. With a stack of A, B and this
    // page, the match is at 2 and the opener is B.
    for (std::size_t i = 1; i < stack.size(); ++i)
        if (stack[i].get() == this) opener_ = stack[i - 1];
}

// Fills a temporary record so that remaining() does the sum, and the cell, the button and the
// failure path all use the same rule.
long long DrawPaymentViewController::sharesLeft() const {
    // Counted as the draw's own pages count them.
    BonusGoodsInfo draw;
    draw.totalNeedSell = total_;
    draw.haveSell = last_;
    draw.heldSell = held_;
    return draw.remaining();
}

hv::TableViewCellPtr DrawPaymentViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath) {
    // One cell is built at the first request and kept, so reloading the table does not lose the
    // chosen quantity. Values set after that do not reach it.
    if (!cell_) {
        cell_ = ShareQuantityCell::purchaseCellWithTableView(table);
        cell_->setDelegate(std::static_pointer_cast<DrawPaymentViewController>(shared_from_this()));
        cell_->nameLabel()->setText(name_);
        cell_->partLabel()->setText("剩餘" + std::to_string(sharesLeft()) + "人次|總需" +
                                    std::to_string(hv::clampedInteger<long long>(total_)) + "人次");
        cell_->detail()->setText(treasureNo_);
        if (imgPath_.empty()) cell_->image()->setImage(hv::Image::named("placeholder"));
        else hv::ImageLoader::shared().setImageWithURL(cell_->image(), imgPath_, hv::Image::named("placeholder"));
        cell_->setSharesLeft(sharesLeft());
    }
    return cell_;
}

// One number feeds all three: for 3 the labels read "已參與3件商品" and "3元", and the order will carry
// "3". Changing the text without quantityStr_ would charge for something else than shown.
void DrawPaymentViewController::showInfo(long long quantity) {
    noLabel_->setText("已參與" + std::to_string(quantity) + "件商品");
    totalLabel_->setText(std::to_string(quantity) + "元");
    quantityStr_ = std::to_string(quantity);
}

void DrawPaymentViewController::clickPaymentBtn() {
    hv::Json order = hv::Json::object();
    order["quantity"] = quantityStr_;
    order["bonusGoodsId"] = bonusGoodsId_ ? hv::Json(*bonusGoodsId_) : hv::Json();
    // One tap, one order: 付款 comes back only if this one fails.
    payment_->setEnabled(false);
    auto sent = ServerRequest::post(kOrderPath)
                    .params(hv::Json{{"bonusOrder", std::move(order)}})
                    .send(this, &DrawPaymentViewController::placed)
                    .orElse(&DrawPaymentViewController::failed);
    // A request that never went out must not leave the button dead.
    if (!sent.sent()) payment_->setEnabled(true);
}

// The button stays disabled from here on, since the order exists. The code screen opens even
// without a payment number in the answer; it then gets an empty object.
void DrawPaymentViewController::placed(const hv::Json& answer) {
    hv::Json values = hv::Json::object();
    if (const hv::Json* order = hv::jsonFind(answer, "bonusOrder"); order && order->is_object())
        if (std::string number = hv::jsonText(*order, "paymentNo"); !number.empty()) values["paymentNo"] = number;
    Navigator::present(*this, kCodeBoard, kCodeScreen, values);
    // The second timer starts inside the first, so the steps follow each other: with 2.0 seconds
    // the code closes at about 2 and the page leaves at about 4, after the closing animation has
    // had time to end.
    hv::RunLoop::main().schedule(hv::Seconds(kCodeSeconds), hv::guarded(this, [this] {
        dismissViewControllerAnimated(true);
        hv::RunLoop::main().schedule(hv::Seconds(kCodeSeconds), hv::guarded(this, [this] { returnToOpener(); }));
    }));
}

// Goes straight to the opener, also past pages in between. If the opener no longer exists, it goes
// back one page.
void DrawPaymentViewController::returnToOpener() {
    auto* nav = navigationController();
    if (!nav) return;
    if (auto opener = opener_.lock()) nav->popToViewController(opener.get(), true);
    else nav->popViewControllerAnimated(true);
}

void DrawPaymentViewController::failed(const hv::HttpError& error) {
    // The same condition as at load, so a failed order cannot enable buying for a sold-out draw.
    payment_->setEnabled(sharesLeft() > 0);
    ErrorMessage::showError(error, false, this);
}
