/*
 * Builds nine small dot buttons once, in the constructor, and afterwards only switches their
 * selected state: setPasswordString shows a pattern and selectedDots reads it back from the
 * buttons, with no separate copy kept.
 */
#include "account/lock/GestureLockIndicator.h"

#include "account/lock/GestureLockView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

GestureLockIndicator::GestureLockIndicator() : GestureLockIndicator(hv::Rect()) {}

GestureLockIndicator::GestureLockIndicator(hv::Rect frame) : hv::View(frame) {
    setClipsToBounds(true);
    initCircles();
    setBackgroundColor(hv::Color::clear());
}

void GestureLockIndicator::initCircles() {
    for (int i = 0; i < 9; ++i) {
        auto dot = hv::Button::buttonWithType(hv::Button::Type::Custom);
        // Dots of 8 points lie on a grid of 10, so dot 5 (i = 4) sits at (10, 10).
        dot->setFrame(hv::Rect(10.0 * (i % 3), 10.0 * (i / 3), 8, 8));
        dot->setBackgroundColor(hv::Color::clear());
        dot->setImage(hv::Image::named("circle_normal"), hv::ControlState::Normal);
        dot->setImage(hv::Image::named("circle_indecator"), hv::ControlState::Selected);
        dot->setUserInteractionEnabled(false);
        dot->setTag(GestureLockView::kDotTagBase + 1 + i);
        dot->setAccessibilityLabel("圓點" + std::to_string(i + 1));
        addSubview(dot);
        buttonArray.push_back(dot);
    }
}

void GestureLockIndicator::setPasswordString(const std::string& pattern) {
    for (const auto& dot : buttonArray) dot->setSelected(false);
    for (char c : pattern)
        if (c >= '1' && c <= '9') buttonArray[static_cast<std::size_t>(c - '1')]->setSelected(true);
}

std::string GestureLockIndicator::selectedDots() const {
    std::string text;
    // Goes by dot number, so the drawing order is lost: after "321" this gives "123".
    for (const auto& dot : buttonArray)
        if (dot->isSelected()) text += std::to_string(dot->tag() - GestureLockView::kDotTagBase);
    return text;
}
