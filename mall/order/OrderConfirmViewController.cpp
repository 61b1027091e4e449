/*
 * Builds the confirmation page from table rows that are made once and kept, lets the person adjust
 * the order, and sends it. Loading lays out the table, the footer bar and the coupon panel;
 * appearing fills them, once the login gate lets the page through. The quantity, the ware's price
 * and the chosen coupon are the shared state behind the figures, and a change of quantity or
 * coupon is followed by showFigures, which rewrites the labels and reloads the table. The address
 * list and the coupon panel report back through delegate calls into the same state. commitOrder
 * reads that state and the address labels to compose the request.
 */
#include "mall/order/OrderConfirmViewController.h"

#include <algorithm>

#include "core/AppDelegate.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "mall/goods/ShopLabels.h"
#include "mall/order/AddressChooserViewController.h"
#include "mall/order/AddressService.h"
#include "mall/order/CouponChooserView.h"
#include "mall/order/GiftCardRow.h"
#include "mall/order/PaymentCodeViewController.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Record.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "ui/menus/TiltingPanelPresenter.h"

namespace {

// Passed to the gate in viewDidAppear and compared again in backAndSkip, so both must keep using
// this one constant.
constexpr const char* kLoginEntry = "BUY";

std::string yuanText(Money amount) { return "￥" + amount.text(); }

// The reuse identifier is empty because these cells are held in members and handed out directly,
// not taken from the table's reuse pool.
hv::TableViewCellPtr orderCell(std::initializer_list<hv::ViewPtr> views) {
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "");
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    for (const auto& v : views) cell->contentView()->addSubview(v);
    return cell;
}

std::shared_ptr<hv::Button> orderButton(hv::Rect frame, const char* title) {
    auto button = std::make_shared<hv::Button>();
    button->setFrame(frame);
    button->setTitle(std::string(title));
    button->setTitleColor(hv::Color::black());
    return button;
}

}  // namespace

OrderConfirmViewController::OrderConfirmViewController() = default;
OrderConfirmViewController::~OrderConfirmViewController() = default;

void OrderConfirmViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle("確認訂單");
    const auto size = hv::Screen::bounds().size;
    table_ = std::make_shared<hv::TableView>(hv::Rect(0, 0, size.width, size.height - kFooterHeight),
                                             hv::TableView::Style::Grouped);
    // shared_from_this() needs the controller to be owned by a shared_ptr already, so this wiring
    // cannot move into the constructor.
    table_->setDataSource(std::dynamic_pointer_cast<hv::TableViewDataSource>(shared_from_this()));
    table_->setDelegate(std::dynamic_pointer_cast<hv::TableViewDelegate>(shared_from_this()));
    view()->addSubview(table_);
    // showAddress, showWare and showFigures write to the row labels without a null check, so the
    // rows must exist before any of them runs.
    buildCells();

    // The bar with the payable total and the order button stays under the table.
    footView_ = std::make_shared<hv::View>(hv::Rect(0, size.height - kFooterHeight, size.width, kFooterHeight));
    footView_->setBackgroundColor(MixUtil::colorFromHexRGB("FFE4B5"));
    auto sumLabel = shopLabel(hv::Rect(80, 12, 70, 30), 15, hv::Color::black());
    sumLabel->setText("合計：");
    totalLab_ = shopLabel(hv::Rect(150, 12, 100, 30), 15, hv::Color::red());
    orderBtn_ = orderButton(hv::Rect(size.width - 100, 0, 100, kFooterHeight), "提交訂單");
    orderBtn_->setBackgroundColor(MixUtil::colorFromHexRGB("FF7F50"));
    orderBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { commitOrder(); }));
    for (const auto& v : std::initializer_list<hv::ViewPtr>{sumLabel, totalLab_, orderBtn_}) footView_->addSubview(v);
    view()->addSubview(footView_);

    // The panel starts just below the visible area: on a screen 900 high its top is at 900 and it
    // is 600 tall.
    popView_ = CouponChooserView::initWithFrame(hv::Rect(0, size.height, size.width, size.height * 2 / 3));
    popView_->setDelegate(std::dynamic_pointer_cast<CouponChoiceDelegate>(shared_from_this()));
    popView_->setHost(weak_from_this());
    popView_->closeBtn()->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { close(); }));
    // Made last, because it takes the finished panel. Until then presenter_ is null, which close()
    // allows for.
    presenter_ = TiltingPanelPresenter::make(popView_);
}

// Makes the six rows once. Only fixed captions are set here; the changing texts are written later
// by showAddress, showWare and showFigures, straight into the labels kept as members.
void OrderConfirmViewController::buildCells() {
    const double w = hv::Screen::bounds().size.width;
    nameLab_ = shopLabel(hv::Rect(12, 6, w / 2 - 12, 20), 15, hv::Color::black());
    // With a width of 400 the name spans 12 to 200 and the telephone 200 to 370, which leaves 30
    // at the right, where this row has its disclosure indicator.
    telLab_ = shopLabel(hv::Rect(w / 2, 6, w / 2 - 30, 20), 15, hv::Color::black());
    addrLab_ = shopLabel(hv::Rect(12, 28, w - 40, 40), 13, hv::Color::gray());
    addrLab_->setNumberOfLines(2);
    addressCell_ = orderCell({nameLab_, telLab_, addrLab_});
    addressCell_->setAccessoryType(hv::TableViewCell::AccessoryType::DisclosureIndicator);

    goodsImg_ = std::make_shared<hv::ImageView>(hv::Image::named("placeholder"));
    goodsImg_->setFrame(hv::Rect(12, 8, 64, 64));
    goodsNameLab_ = shopLabel(hv::Rect(84, 8, w - 96, 20), 15, hv::Color::black());
    attrLab_ = shopLabel(hv::Rect(84, 30, w - 96, 18), 12, hv::Color::gray());
    priceLab_ = shopLabel(hv::Rect(84, 52, 120, 20), 14, hv::Color::red());
    goodsNumLab_ = shopLabel(hv::Rect(w - 72, 52, 60, 20), 14, hv::Color::gray());
    goodsNumLab_->setTextAlignment(hv::TextAlignment::Right);
    wareCell_ = orderCell({goodsImg_, goodsNameLab_, attrLab_, priceLab_, goodsNumLab_});

    auto quantityLabel = shopLabel(hv::Rect(12, 12, 80, 20), 14, hv::Color::black());
    quantityLabel->setText("購買數量");
    // The three stepper parts adjoin: at a width of 400, minus covers 268 to 304, the number 304
    // to 352 and plus 352 to 388, leaving the 12 margin at the right.
    delBtn_ = orderButton(hv::Rect(w - 132, 6, 36, 32), "-");
    numLab_ = shopLabel(hv::Rect(w - 96, 6, 48, 32), 15, hv::Color::black());
    numLab_->setTextAlignment(hv::TextAlignment::Center);
    addBtn_ = orderButton(hv::Rect(w - 48, 6, 36, 32), "+");
    delBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { del(); }));
    addBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { add(); }));
    stepperCell_ = orderCell({quantityLabel, delBtn_, numLab_, addBtn_});

    goodsTotalLab_ = shopLabel(hv::Rect(12, 12, w / 2, 20), 14, hv::Color::black());
    priceTotalLab_ = shopLabel(hv::Rect(w / 2, 12, w / 2 - 12, 20), 14, hv::Color::red());
    priceTotalLab_->setTextAlignment(hv::TextAlignment::Right);
    sumCell_ = orderCell({goodsTotalLab_, priceTotalLab_});

    auto couponLabel = shopLabel(hv::Rect(12, 12, w - 60, 20), 15, hv::Color::black());
    couponLabel->setText("使用優惠券");
    couponCell_ = orderCell({couponLabel});
    couponCell_->setAccessoryType(hv::TableViewCell::AccessoryType::DisclosureIndicator);
    cardCell_ = std::make_shared<GiftCardRow>();
}

// ---- appearing ----

void OrderConfirmViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    // Nothing is asked before a login; the page carries on once the login screen leaves.
    if (!AppDelegate::shared().isLogined()) return;
    // Asked only while no address is set, so one handed in beforehand or picked from the list is
    // not replaced by the default on a later appearance.
    if (!defaultAddress_) queryUserDefaultPayAddress();
    orderBtn_->setEnabled(true);
}

void OrderConfirmViewController::viewDidAppear(bool animated) {
    hv::ViewController::viewDidAppear(animated);
    // A true answer stops here, before any label is filled or any coupon is loaded; a later
    // appearance then does that work.
    if (loginGate_.holdUntilLoggedIn(*this, kLoginEntry)) return;
    showAddress();
    showWare();
    // The panel is given its shop before it loads, and both steps are repeated on each appearance
    // that passes the gate.
    popView_->setShop(shop_);
    popView_->loadData();
    // Coming back (from the payment code, the address list) keeps what the person set.
    if (!figuresShown_) quantity_ = 1;
    figuresShown_ = true;
    // False keeps this refresh silent: a coupon that no longer fits is dropped without a message,
    // as the person has not just changed anything.
    showFigures(false);
}

// The bar stays at the bottom of whatever room the navigation leaves the page.
void OrderConfirmViewController::viewDidLayoutSubviews() {
    // viewDidLoad sized both parts from the whole screen; here they follow the view's real bounds.
    // With 600 of height the table takes 0 to 556 and the bar 556 to 600.
    hv::ViewController::viewDidLayoutSubviews();
    const hv::Rect bounds = view()->bounds();
    table_->setFrame(hv::Rect(0, 0, bounds.width(), bounds.height() - kFooterHeight));
    footView_->setFrame(hv::Rect(0, bounds.height() - kFooterHeight, bounds.width(), kFooterHeight));
}

void OrderConfirmViewController::viewWillDisappear(bool animated) {
    hv::ViewController::viewWillDisappear(animated);
    // Takes the coupon panel down with the page, so that it is not still up on the return.
    close();
}

void OrderConfirmViewController::backAndSkip(LoginViewController& login) {
    // Leaves the login screen only if the gate was entered under this page's own entry; otherwise
    // nothing happens.
    if (loginGate_.entry() == kLoginEntry) LoginGate::leave(login);
}

// commitOrder builds the delivery address from the text of these three labels, so changing what is
// displayed here also changes what is sent.
void OrderConfirmViewController::showAddress() {
    if (defaultAddress_) {
        nameLab_->setText(defaultAddress_->consignee);
        telLab_->setText(defaultAddress_->phone);
        addrLab_->setText(defaultAddress_->fullText());
    } else {
        nameLab_->setText("");
        telLab_->setText("");
        addrLab_->setText(kNoAddressText);
    }
}

void OrderConfirmViewController::showWare() {
    goodsNameLab_->setText(ware_.waresName);
    priceLab_->setText(yuanText(unitPrice()));
    attrLab_->setText("");
    const std::string url = ware_.imgUrl();
    // Without a picture address the placeholder set in buildCells stays.
    if (!url.empty()) hv::ImageLoader::shared().setImageWithURL(goodsImg_, url, hv::Image::named("placeholder"));
}

// A ware without a price counts as 0 here, so the subtotal and the coupon checks still work.
Money OrderConfirmViewController::unitPrice() const { return Money::fromValue(ware_.waresPrefPrice.value_or(0)); }

// The coupon's face value comes off the subtotal, a missing one counting as 0. The result is held
// at Money() or above: a subtotal of 25 with a coupon of 30 gives Money(), not minus 5.
Money OrderConfirmViewController::payable() const {
    Money total = subtotal();
    if (currentCoupon_) total = total - Money::fromValue(currentCoupon_->faceValue.value_or(0));
    return std::max(total, Money());
}

// Every figure from the quantity, the price and the coupon; a coupon the subtotal no
// longer reaches is dropped.
void OrderConfirmViewController::showFigures(bool byPerson) {
    // Comes before the labels are written, because payable() and the card row depend on
    // currentCoupon_. With a limit of 50 and a price of 20, three pieces make 60 and keep the
    // coupon, while two make 40 and drop it; a subtotal of exactly 50 keeps it. The tick in the
    // panel is cleared too, so that panel and page agree.
    if (currentCoupon_ && subtotal() < Money::fromValue(currentCoupon_->moneyLimit.value_or(0))) {
        currentCoupon_.reset();
        popView_->clearTick();
        if (byPerson) MixUtil::showError(kBelowThreshold);
    }
    numLab_->setText(std::to_string(quantity_));
    goodsNumLab_->setText("X" + std::to_string(quantity_));
    goodsTotalLab_->setText("共" + std::to_string(quantity_) + "件商品 合計");
    priceTotalLab_->setText(yuanText(subtotal()));
    totalLab_->setText(yuanText(payable()));
    if (currentCoupon_) {
        cardCell_->loadData(*currentCoupon_, "所有商品");
    }
    // The card row stays in the row count even without a coupon; hiding it works together with the
    // height of 0 from heightForRowAtIndexPath. The reload comes last so that the table asks for
    // that height again.
    cardCell_->setHidden(!currentCoupon_);
    table_->reloadData();
}

// ---- quantity and coupon ----

void OrderConfirmViewController::add() {
    ++quantity_;
    showFigures(true);
}

void OrderConfirmViewController::del() {
    // One is the lowest quantity; a tap at 1 changes nothing and redraws nothing.
    if (quantity_ <= 1) return;
    --quantity_;
    showFigures(true);
}

void OrderConfirmViewController::showCoupon() { presenter_->show(*view()); }

void OrderConfirmViewController::close() {
    // Reached from the panel's own button, from a choice and from the page leaving, so the panel
    // may already be down or the presenter not made yet.
    if (presenter_ && presenter_->state() != TiltingPanelPresenter::State::Down) presenter_->close();
}

// Null means no coupon is wanted. False refuses the coupon, leaving the earlier choice and the
// open panel as they were; true means the choice was taken. The limit test matches the one in
// showFigures, so a coupon accepted here is not dropped by the refresh that follows. The coupon is
// copied, so the pointer need not outlive the call.
bool OrderConfirmViewController::selectedCoupon(const Coupon* coupon) {
    if (coupon && subtotal() < Money::fromValue(coupon->moneyLimit.value_or(0))) {
        MixUtil::showError(kBelowThreshold);
        return false;
    }
    if (coupon) currentCoupon_ = *coupon;
    else currentCoupon_.reset();
    close();
    showFigures(false);
    return true;
}

// ---- address ----

void OrderConfirmViewController::queryUserDefaultPayAddress() {
    ServerRequest::post(AddressService::kDefaultAddressPath)
        .send(this, &OrderConfirmViewController::defaultAddressArrived)
        .orElse([this](const hv::HttpError& error) { ErrorMessage::showError(error, false, this); });
}

void OrderConfirmViewController::defaultAddressArrived(const hv::Json& answer) {
    const hv::Json* data = hv::jsonFind(answer, "data");
    // An answer without a filled data object leaves the address unset: the page keeps its hint
    // text, and commitOrder leads to the address list.
    if (!data || !data->is_object() || data->empty()) return;
    reloadAddress(hv::recordFromJson<UserAddress>(*data));
}

// Takes both the default address from the server and the one picked in the chooser, replacing
// whatever was set.
void OrderConfirmViewController::reloadAddress(const UserAddress& address) {
    defaultAddress_ = address;
    showAddress();
    table_->reloadData();
}

void OrderConfirmViewController::openAddressList() {
    Navigator::push<AddressChooserViewController>(
        *this, kStoryboard, AddressChooserViewController::kIdentifier, [this](AddressChooserViewController& chooser) {
            // Makes this page the receiver of the choice, which comes back through reloadAddress.
            chooser.setDelegate(std::dynamic_pointer_cast<AddressChoiceDelegate>(shared_from_this()));
        });
}

// ---- ordering ----

void OrderConfirmViewController::commitOrder() {
    // Without an address nothing is sent and the button stays enabled, so the person can pick one
    // and tap again.
    if (!defaultAddress_) {
        MixUtil::showError(kNeedsAddress);
        openAddressList();
        return;
    }
    hv::Json order = hv::Json::object();
    // Missing values travel as empty strings, unlike on the page, where a missing price is counted
    // as 0.
    order["sourceId"] = ware_.shopWaresId ? std::to_string(*ware_.shopWaresId) : std::string();
    order["waresName"] = ware_.waresName;
    order["specDesc"] = "";
    order["singlePrice"] = ware_.waresPrefPrice ? hv::jsonAsText(hv::Json(*ware_.waresPrefPrice)) : std::string();
    order["quantity"] = std::to_string(quantity_);
    // This is the amount after the coupon, not quantity times price: two at 20 with a coupon of 5
    // are sent as the text of 35.
    order["totalPrice"] = payable().text();
    // The key is left out altogether when no user is stored or the stored number is empty.
    if (auto user = User::stored(); user && !user->mobilePhone.empty()) order["mobilePhone"] = user->mobilePhone;
    // The && binds before the ?:, so -1 goes out both without a coupon and with a coupon that has
    // no id.
    order["userCouponId"] = currentCoupon_ && currentCoupon_->userCouponId ? *currentCoupon_->userCouponId : -1;
    order["consigneeAddress"] = nameLab_->text() + "/" + telLab_->text() + "/" + addrLab_->text();
    // One tap, one order: the button comes back on the next appearance.
    orderBtn_->setEnabled(false);
    auto sent = ServerRequest::post(kOrderPath)
                    .params(hv::Json{{"orderInfo", std::move(order)}})
                    .send(this, &OrderConfirmViewController::orderPlaced)
                    .orElse(&OrderConfirmViewController::orderFailed);
    // If the request did not go out, the page stays in front and no new appearance would enable
    // the button, so it is done here.
    if (!sent.sent()) orderBtn_->setEnabled(true);
}

void OrderConfirmViewController::orderPlaced(const hv::Json& answer) {
    std::string paymentNo;
    // paymentNo stays empty when the answer has no orderInfo.
    if (const hv::Json* order = hv::jsonFind(answer, "orderInfo")) paymentNo = hv::jsonText(*order, "paymentNo");
    Navigator::push(*this, PaymentCodeViewController::kStoryboard, PaymentCodeViewController::kIdentifier,
                    hv::Json{{"paymentNo", paymentNo}});
}

void OrderConfirmViewController::orderFailed(const hv::HttpError& error) { ErrorMessage::showError(error, false, this); }

// ---- table ----

std::size_t OrderConfirmViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    // Section 0 is the address; 1 the ware, the stepper and the subtotal; 2 the coupon line and
    // the coupon card. The cell, height and selection methods rely on the same positions, so a new
    // row must be added in all of them.
    static constexpr std::size_t kRows[] = {1, 3, 2};
    return section < 3 ? kRows[section] : 0;
}

hv::TableViewCellPtr OrderConfirmViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    switch (path.section) {
    case 0: return addressCell_;
    case 1: return path.row == 0 ? wareCell_ : path.row == 1 ? stepperCell_ : sumCell_;
    default: return path.row == 0 ? couponCell_ : hv::TableViewCellPtr(cardCell_);
    }
}

std::optional<double> OrderConfirmViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (path.section == 0) return 72.0;
    if (path.section == 1 && path.row == 0) return 80.0;
    // Zero height folds the card row away while no coupon is chosen.
    if (path.section == 2 && path.row == 1) return currentCoupon_ ? kCardHeight : 0.0;
    return 44.0;
}

std::optional<double> OrderConfirmViewController::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    // The 30 matches the height of the shop name header built below; the other sections have only
    // a gap of 10.
    return section == 1 ? 30.0 : 10.0;
}

hv::ViewPtr OrderConfirmViewController::viewForHeaderInSection(hv::TableView&, std::size_t section) {
    if (section != 1) return nullptr;
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, hv::Screen::bounds().size.width, 30));
    auto name = shopLabel(hv::Rect(12, 5, hv::Screen::bounds().size.width - 24, 20), 14, hv::Color::black());
    name->setText(shop_.shopName);
    header->addSubview(name);
    return header;
}

void OrderConfirmViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    // The other rows do not react to a tap; plus and minus work through their own button targets.
    if (path.section == 0) openAddressList();
    else if (path.section == 2 && path.row == 0) showCoupon();
}
