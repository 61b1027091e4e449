/*
 * Builds a strip of three equal titles and tracks which one is open. A tap reaches itemTapped,
 * which turns the arrows and asks the delegate to show or hide a menu; m_lastTap holds the open
 * item's tag, or -1 for none. The way back is the "hideMenu" notification, whose text names the
 * title to reset. Items are looked up by tag, kItemTagBase plus index, so other views in the strip
 * must not use these tags.
 */
#include "ui/menus/DropdownButton.h"

#include <cmath>
#include <numbers>

#include "platform/core/Guarded.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/menus/DropdownItem.h"

namespace {
const hv::Color kLineGrey = hv::Color::rgb(235, 235, 235);
}

DropdownButton::DropdownButton(hv::Rect frame) : hv::View(frame) {}

DropdownButton::~DropdownButton() {
    // The token is still 0 in a strip constructed without initWithFrame, which has registered no
    // observer.
    if (observer_) hv::NotificationCenter::defaultCenter().removeObserver(observer_);
}

std::shared_ptr<DropdownButton> DropdownButton::initWithFrame(hv::Rect frame, const std::vector<std::string>& titles) {
    auto strip = hv::View::make<DropdownButton>(frame);
    strip->setBackgroundColor(hv::Color::rgb(255, 255, 0));
    double w = frame.width(), h = frame.height();
    DropdownButton* s = strip.get();
    for (int i = 0; i < 3; ++i) {
        std::string title = i < static_cast<int>(titles.size()) ? titles[i] : std::string();
        // In a strip 360 wide the items start at 0, 120 and 240.
        auto item = DropdownItem::initWithFrame(hv::Rect(i * w / 3, 0, w / 3, h), title, hv::Image::named("mark1"));
        item->setTag(kItemTagBase + i);
        item->addTarget(hv::ControlEvent::TouchUpInside,
                        hv::guarded(s, [s](hv::Control& sender) { s->itemTapped(sender.tag()); }));
        strip->addSubview(item);
    }
    for (int i = 1; i <= 2; ++i) {
        auto separator = std::make_shared<hv::View>(hv::Rect(i * w / 3, 0, 1, 40));
        separator->setBackgroundColor(kLineGrey);
        strip->addSubview(separator);
    }
    auto line = std::make_shared<hv::View>(hv::Rect(0, 39, hv::Screen::mainSize().width, 1));
    line->setBackgroundColor(kLineGrey);
    strip->addSubview(line);
    strip->observer_ = hv::NotificationCenter::defaultCenter().addObserver(
        "hideMenu", hv::guarded(s, [s](const hv::Notification& n) { s->hideMenu(n); }), strip);
    return strip;
}

std::shared_ptr<DropdownItem> DropdownButton::item(long index) {
    return std::dynamic_pointer_cast<DropdownItem>(viewWithTag(static_cast<int>(kItemTagBase + index)));
}

void DropdownButton::selectedItemIndex(long index, const std::string& title) {
    if (auto it = item(index)) {
        it->titleLabel()->setText(title);
        // A new text changes the title's width, so the item is laid out at once to centre title
        // and arrow again.
        it->setNeedsLayout();
        it->layoutIfNeeded();
    }
}

void DropdownButton::itemTapped(int tag) {
    auto d = delegate();
    if (tag == m_lastTap) {
        turnArrow(tag, 0);
        m_lastTap = -1;
        if (d) d->hideDropdownMenu();
        return;
    }
    // If title 1 is tapped while title 0 is open, arrow 1000 turns back, m_lastTap becomes 1001
    // and the delegate is asked for index 1.
    if (m_lastTap >= 0) turnArrow(m_lastTap, 0);
    m_lastTap = tag;
    turnArrow(tag, std::numbers::pi);
    if (d) d->showDropdownMenu(tag - kItemTagBase);
}

void DropdownButton::turnArrow(int tag, double angle) {
    auto it = std::dynamic_pointer_cast<DropdownItem>(viewWithTag(tag));
    if (!it) return;
    hv::View::animate(hv::Seconds(kArrowTurnDuration), [&] {
        it->setArrowAngle(angle);
        bool turned = angle != 0;
        it->titleLabel()->setTextColor(turned ? hv::Color::rgb(255, 128, 0) : hv::Color::rgb(68, 68, 68));
        it->imageView()->setImage(hv::Image::named(turned ? "mark2" : "mark1"));
    });
}

void DropdownButton::hideMenu(const hv::Notification& n) {
    // The pointer form of any_cast gives null for another type instead of throwing; lastTapObj_ is
    // then empty and the index 0.
    const auto* text = std::any_cast<std::string>(&n.object);
    lastTapObj_ = text ? *text : std::string();
    long index = 0;
    try {
        index = text ? std::stol(*text) : 0;
    } catch (...) {
        index = 0;  // a non-numeric object reads as 0, as an integer value of text does
    }
    turnArrow(static_cast<int>(kItemTagBase + index), 0);
    // With no title marked open, the next tap on the same title opens it again.
    m_lastTap = -1;
}
