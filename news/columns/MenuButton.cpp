/*
 * Gives one column of the editor its look, delete badge, cover and gestures, and passes what the
 * user does to the editor through a weak delegate. Whether the cover is hidden is the button's
 * only record of sorting mode, and taps, long presses and the text front end all branch on it or
 * on the badge. The button moves itself during a drag, while the delegate is told of the start,
 * each new centre and the end, and does the rearranging. The name has to be set before use,
 * because that step creates the badge, cover and gestures.
 */
#include "news/columns/MenuButton.h"

#include "core/MixUtil.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/foundation/Format.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"

MenuButton::MenuButton(hv::Rect frame) : hv::Button(Type::Custom) { setFrame(frame); }

std::shared_ptr<MenuButton> MenuButton::make(hv::Rect frame, std::weak_ptr<MenuButtonProtocol> delegate) {
    auto button = std::make_shared<MenuButton>(frame);
    button->delegate_ = std::move(delegate);
    // The button stores this action, so it captures a raw pointer; a shared pointer to itself
    // would keep the button alive for good.
    button->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(button.get(), [b = button.get()](hv::Control&) {
        b->operationWithoutHidBtn();
    }));
    return button;
}

void MenuButton::setItemName(const std::string& name) {
    itemName_ = name;
    setTitle(name);
    setTitleColor(hv::Color::black());
    setTitleColor(hv::Color::red(), hv::ControlState::Highlighted);
    titleLabel()->setFont(hv::Font::systemFontOfSize(13));
    setCornerRadius(13);
    setBorderWidth(0.5);
    setBorderColor(MixUtil::colorFromHexRGB("C8C8C8"));
    setBackgroundColor(hv::Color::white());
    // The pan recognizer is only created here. It is attached in sorting mode, so that an ordinary
    // swipe over the button does not drag it. The null checks here and below let a second call
    // change the name without doubling gestures or child views.
    if (!gesture_)
        gesture_ = std::make_shared<hv::PanGestureRecognizer>(
            hv::guarded(this, [this](hv::GestureRecognizer& g) { pangestureOperation(g); }));
    if (!longGesture_) {
        longGesture_ = std::make_shared<hv::LongPressGestureRecognizer>(
            hv::guarded(this, [this](hv::GestureRecognizer& g) { longPress(g); }));
        longGesture_->setMinimumPressDuration(hv::Seconds(kLongPressSorting));
        addGestureRecognizer(longGesture_);
    }
    // This test reads itemName_, which is why the name is assigned first. The newest column gets
    // no badge and so cannot be removed.
    if (!isNewest() && !deleteBtn_) {
        deleteBtn_ = std::make_shared<hv::Button>();
        deleteBtn_->setFrame(hv::Rect(-8, -8, 20, 20));
        deleteBtn_->setImage(hv::Image::named("menuDelete.png"));
        deleteBtn_->setCornerRadius(10);
        deleteBtn_->setBackgroundColor(MixUtil::colorFromHexRGB("6F6F6F"));
        deleteBtn_->setHidden(true);
        deleteBtn_->addTarget(hv::ControlEvent::TouchUpInside,
                              hv::guarded(this, [this](hv::Control&) { topBtnDeleteOperation(); }));
        addSubview(deleteBtn_);
    }
    // Added last and as large as the button, the cover lies above the badge. It starts visible,
    // which means a new button starts outside sorting mode.
    if (!hiddenBtn_) {
        hiddenBtn_ = std::make_shared<hv::Button>();
        hiddenBtn_->setFrame(bounds());
        hiddenBtn_->addTarget(hv::ControlEvent::TouchUpInside,
                              hv::guarded(this, [this](hv::Control&) { operationWithHidBtn(); }));
        addSubview(hiddenBtn_);
    }
}

std::size_t MenuButton::index() const {
    auto delegate = delegate_.lock();
    std::size_t i = delegate ? delegate->indexOfButton(*this) : 0;
    hv::Log::line(hv::format("第一次原始索引：%zi", i));
    return i;
}

void MenuButton::attachPan(bool on) {
    // panAttached_ keeps the recognizer from being added or removed twice.
    if (!gesture_ || on == panAttached_) return;
    if (on) addGestureRecognizer(gesture_);
    else removeGestureRecognizer(gesture_.get());
    panAttached_ = on;
}

void MenuButton::setLongPressMinimum(double seconds) {
    if (longGesture_) longGesture_->setMinimumPressDuration(hv::Seconds(seconds));
}

void MenuButton::sortButtonClick() {
    if (location == 0 && deleteBtn_) deleteBtn_->setHidden(!deleteBtn_->isHidden());
    if (hiddenBtn_) hiddenBtn_->setHidden(!hiddenBtn_->isHidden());
    attachPan(false);
    bool coverHidden = hiddenBtn_ && hiddenBtn_->isHidden();
    if (coverHidden && location == 0 && !isNewest()) {
        attachPan(true);
        setLongPressMinimum(kLongPressSorting);
    }
    if (!coverHidden) setLongPressMinimum(kLongPressNormal);
}

void MenuButton::operationWithHidBtn() {
    if (!hiddenBtn_ || hiddenBtn_->isHidden()) return;
    auto delegate = delegate_.lock();
    if (!delegate) return;
    // The editor has to find the column by name, as the index passed is a constant 0.
    if (location == 0) delegate->btnClick(itemName_, 0);
    else delegate->changeFromBottomToTop(*this);
}

void MenuButton::topBtnDeleteOperation() {
    if (location != 0) return;
    if (auto delegate = delegate_.lock()) delegate->changeFromTopToBottom(*this);
}

void MenuButton::operationWithoutHidBtn() {
    // While the cover shows, its own action handles the tap, so this one stands back to avoid
    // moving the column twice.
    if (!movesUpOnTap_ || (hiddenBtn_ && !hiddenBtn_->isHidden())) return;
    if (auto delegate = delegate_.lock()) delegate->changeFromBottomToTop(*this);
}

bool MenuButton::tap() {
    if (hiddenBtn_ && !hiddenBtn_->isHidden() && isActionable()) return hiddenBtn_->tap();
    return hv::Button::tap();
}

void MenuButton::longPress(hv::GestureRecognizer& g) {
    if (location == 1 || isNewest()) return;
    auto delegate = delegate_.lock();
    if (!delegate) return;
    using S = hv::GestureRecognizer::State;
    if (hiddenBtn_ && !hiddenBtn_->isHidden()) {
        // Outside sorting mode the press switches it on and starts the drag at once.
        delegate->btnLongPressClick();
        if (g.state() == S::Began) {
            pressPoint_ = g.location();
            delegate->panBegin(*this, index());
        }
        return;
    }
    if (g.state() == S::Began) {
        pressPoint_ = g.location();
        delegate->panBegin(*this, index());
    } else if (g.state() == S::Changed) {
        // pressPoint_ stays fixed for the whole drag: a press at (10, 10) and a location of (14,
        // 9) shift the centre by (4, -1). The move comes first so that the delegate gets the new
        // centre.
        hv::Point c = center();
        setCenter({c.x + g.location().x - pressPoint_.x, c.y + g.location().y - pressPoint_.y});
        // A cancelled press ends like a finished one, otherwise the button would stay where it was
        // dropped.
        delegate->panStateChange(center(), *this, index());
    } else if (g.state() == S::Ended || g.state() == S::Cancelled) {
        delegate->animationForWholeView();
    }
}

void MenuButton::pangestureOperation(hv::GestureRecognizer& g) {
    auto* pan = dynamic_cast<hv::PanGestureRecognizer*>(&g);
    auto delegate = delegate_.lock();
    if (!pan || !delegate) return;
    hv::Point t = pan->translation();
    hv::Point c = center();
    setCenter({c.x + t.x, c.y + t.y});
    // Resetting makes each event carry only the movement since the last one. Without it, a finger
    // 5 and then 8 points from its start would move the button by 13 instead of 8.
    pan->setTranslation({0, 0});
    hv::Log::line(hv::format("形變值:x):%fy):%f", t.x, t.y));
    using S = hv::GestureRecognizer::State;
    if (g.state() == S::Began) {
        delegate->panBegin(*this, index());
    } else if (g.state() == S::Changed) {
        delegate->panStateChange(center(), *this, index());
    } else if (g.state() == S::Ended || g.state() == S::Cancelled) {
        delegate->animationForWholeView();
        larged_ = false;
    }
}

std::vector<hv::ContentDescription::Line> MenuButton::describeContent() const {
    Line line{{itemName_, true, itemName_}};
    if (deleteBtn_ && !deleteBtn_->isHidden()) line.push_back({"(×)", true, "刪除" + itemName_});
    return {line};
}

// Part numbers follow the order built in describeContent: 0 is the name, 1 the badge. A hidden
// badge is refused with false.
bool MenuButton::activatePart(std::size_t part) {
    if (part == 0) return tap();
    if (part == 1 && deleteBtn_ && !deleteBtn_->isHidden()) {
        topBtnDeleteOperation();
        return true;
    }
    return false;
}
