/*
 * Lets the buyer choose a quantity in a panel over the current page, keeps the total in step with
 * it and hands both texts to the delegate. The stepper holds the quantity, and typing, the two
 * step buttons, a new price and the confirm button all lead to refreshTotal. The price and the
 * confirm state may be set before the view loads; they are stored and applied at the end of
 * viewDidLoad. While a field is edited the whole view slides up to clear the keyboard, and it
 * returns when editing ends.
 */
#include "mall/ware/QuantityPanelViewController.h"

#include <algorithm>

#include "mall/goods/ShopLabels.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "ui/controls/StepperField.h"

namespace {
constexpr double kFieldTop = 50;
constexpr double kFieldHeight = 32;
constexpr double kFieldWidth = 140;
}  // namespace

QuantityPanelViewController::QuantityPanelViewController() {
    // Keeps the page underneath visible through the half-transparent black background set in
    // viewDidLoad.
    setModalPresentationStyle(hv::ModalPresentationStyle::OverCurrentContext);
}

void QuantityPanelViewController::viewDidLoad() {
    const auto size = hv::Screen::mainSize();
    const double w = size.width, h = size.height;
    view()->setBackgroundColor(hv::Color{0, 0, 0, 0.5});
    // The white part covers the lower 45 per cent: on a screen 800 high it starts at 440 and is
    // 360 high.
    contentView_ = std::make_shared<hv::View>(hv::Rect(0, 0.55 * h, w, 0.45 * h));
    contentView_->setBackgroundColor(hv::Color::white());

    // The caption ends at 16 + w/2 - 86 = w/2 - 70, exactly where the centred field of 140 begins.
    auto caption = shopLabel(hv::Rect(16, kFieldTop, w / 2 - 86, kFieldHeight), 15, hv::Color::black());
    caption->setText("購買數量");
    stepper_ = StepperField::make(hv::Rect(w / 2 - kFieldWidth / 2, kFieldTop, kFieldWidth, kFieldHeight));
    auto field = stepper_->showField();
    // Makes this panel judge each edit and hear when editing starts and ends. The pointer is weak
    // because the panel owns the stepper that holds the field.
    field->setDelegate(std::weak_ptr<hv::TextFieldDelegate>(
        std::static_pointer_cast<QuantityPanelViewController>(shared_from_this())));
    auto refresh = hv::guarded(this, [this](hv::Control&) { refreshTotal(); });
    // Refreshing at the end of editing as well covers a quantity that settles only when the typing
    // stops.
    field->addTarget(hv::ControlEvent::EditingChanged | hv::ControlEvent::EditingDidEnd, refresh);
    stepper_->minusBtn()->addTarget(hv::ControlEvent::TouchUpInside, refresh);
    stepper_->addBtn()->addTarget(hv::ControlEvent::TouchUpInside, refresh);

    auto totalCaption = shopLabel(hv::Rect(16, kFieldTop + 50, w / 2 - 86, kFieldHeight), 15, hv::Color::black());
    totalCaption->setText("總價");
    totalPriceTF_ = std::make_shared<hv::TextField>(hv::Rect(w / 2 - kFieldWidth / 2, kFieldTop + 50, kFieldWidth, kFieldHeight));
    totalPriceTF_->setTextAlignment(hv::TextAlignment::Center);
    // The total is worked out, never typed.
    totalPriceTF_->setEnabled(false);

    sureButton_ = hv::Button::buttonWithType(hv::Button::Type::Custom);
    sureButton_->setFrame(hv::Rect(16, kFieldTop + 110, w - 32, 40));
    sureButton_->setTitle(kConfirmTitle);
    sureButton_->setBackgroundColor(hv::Color::rgb(255, 102, 0));
    sureButton_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) {
        // The typing ends first, so the texts handed over are the ones written for it.
        view()->endEditing(true);
        refreshTotal();
        // If the delegate no longer exists, the tap does nothing.
        if (auto delegate = delegate_.lock()) delegate->pay(quantityText(), totalText());
    }));
    closeButton_ = hv::Button::buttonWithType(hv::Button::Type::System);
    closeButton_->setFrame(hv::Rect(w - 60, 8, 50, 30));
    closeButton_->setTitle(kCloseTitle);
    closeButton_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) {
        if (auto delegate = delegate_.lock()) delegate->dismissQuantityPanel();
    }));
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{caption, stepper_, totalCaption, totalPriceTF_,
                                                                    sureButton_, closeButton_})
        contentView_->addSubview(v);
    view()->addSubview(contentView_);
    // setConfirmEnabled may have run before the button existed, so its stored value is applied
    // here.
    sureButton_->setEnabled(confirmEnabled_);
    refreshTotal();
}

void QuantityPanelViewController::setSinglePrice(Money price) {
    singlePrice_ = price;
    // Before loading, the price is only stored; viewDidLoad ends with the same refresh.
    if (isViewLoaded()) refreshTotal();
}

void QuantityPanelViewController::setConfirmEnabled(bool enabled) {
    confirmEnabled_ = enabled;
    if (sureButton_) sureButton_->setEnabled(enabled);
}

// Until the view loads there is no stepper, and the quantity counts as 1.
long long QuantityPanelViewController::quantity() const { return stepper_ ? stepper_->value() : 1; }

std::string QuantityPanelViewController::quantityText() const { return std::to_string(quantity()); }

// The total is always computed afresh from the price and the current quantity, so a price of 2 and
// a quantity of 3 give the text for 6.
std::string QuantityPanelViewController::totalText() const { return (singlePrice_ * quantity()).text(); }

void QuantityPanelViewController::refreshTotal() {
    if (totalPriceTF_) totalPriceTF_->setText(totalText());
}

bool QuantityPanelViewController::shouldChangeCharactersInRange(hv::TextField& field, hv::Range range,
                                                                const std::string& replacement) {
    if (&field != stepper_->showField().get()) return true;
    // An empty replacement, which is a deletion, passes this test, because all_of is true for an
    // empty range.
    if (!std::all_of(replacement.begin(), replacement.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    // Counts the characters that survive the edit. Replacing one character of "12" with "345"
    // keeps 1 and adds 3, so 4 is held against the limit. The min keeps an overlong range from
    // wrapping the unsigned subtraction.
    const std::size_t kept = field.text().size() - std::min(range.length, field.text().size());
    return kept + replacement.size() <= kLongestQuantity;
}

double QuantityPanelViewController::raisedTop(const hv::TextField& field) {
    // The field's top within the panel's content (the quantity sits in its stepper).
    double top = field.frame().y();
    // A frame is relative to its parent, so a field inside the stepper needs the stepper's own top
    // added.
    if (field.superview() == stepper_.get()) top += stepper_->frame().y();
    // What is left below the field once the keyboard and its margin are taken off. In a view 800
    // high with the content at 440, a field at 50 and 32 high leaves 278; if keyboard and margin
    // took 300, the result would be -22.
    const double room = view()->frame().height() -
                        (contentView_->frame().y() + field.frame().height() + top + kKeyboardHeight + kKeyboardMargin);
    // A negative room is the top the view has to move to; with space to spare the view stays at 0
    // and never moves down.
    return room <= 0 ? room : 0;
}

void QuantityPanelViewController::moveTo(double top) {
    auto v = view();
    // Only the top changes, and the captured pointer keeps the view alive for the animation.
    hv::View::animate(hv::Seconds(kMoveSeconds), [v, top] {
        hv::Rect f = v->frame();
        v->setFrame(hv::Rect(f.x(), top, f.width(), f.height()));
    });
}

void QuantityPanelViewController::textFieldDidBeginEditing(hv::TextField& field) { moveTo(raisedTop(field)); }

void QuantityPanelViewController::textFieldDidEndEditing(hv::TextField&) { moveTo(0); }

bool QuantityPanelViewController::textFieldShouldReturn(hv::TextField& field) {
    // Giving up the focus ends the editing, and textFieldDidEndEditing then slides the view back
    // to 0.
    field.resignFirstResponder();
    return true;
}
