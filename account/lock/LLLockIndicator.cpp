/*
 * Shows a pattern as a small 3 x 3 grid that takes no touches. The constructor builds the nine
 * dots once, and setPasswordString then only switches their selected state. buttonArray keeps them
 * in number order, so digit n is at index n - 1.
 */
#include "account/lock/LLLockIndicator.h"

#include "account/lock/LLLockView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

LLLockIndicator::LLLockIndicator() : LLLockIndicator(hv::Rect()) {}

LLLockIndicator::LLLockIndicator(hv::Rect frame) : hv::View(frame) {
    setClipsToBounds(true);
    initCircles();
    setBackgroundColor(hv::Color::clear());
}

void LLLockIndicator::initCircles() {
    for (int i = 0; i < 9; ++i) {
        auto dot = hv::Button::buttonWithType(hv::Button::Type::Custom);
        // Row by row: i = 5 lands at (20, 10). The whole grid measures 28 x 28.
        dot->setFrame(hv::Rect(10.0 * (i % 3), 10.0 * (i / 3), 8, 8));
        dot->setBackgroundColor(hv::Color::clear());
        dot->setImage(hv::Image::named("circle_normal"), hv::ControlState::Normal);
        dot->setImage(hv::Image::named("circle_indecator"), hv::ControlState::Selected);
        dot->setUserInteractionEnabled(false);
        dot->setTag(LLLockView::kDotTagBase + 1 + i);
        addSubview(dot);
        buttonArray.push_back(dot);
    }
}

// Replaces the previous pattern. Drawing order is not kept: "321" reads back from selectedDots as
// "123".
void LLLockIndicator::setPasswordString(const std::string& pattern) {
    for (const auto& dot : buttonArray) dot->setSelected(false);
    for (char c : pattern)
        if (c >= '1' && c <= '9') buttonArray[static_cast<std::size_t>(c - '1')]->setSelected(true);
}

std::string LLLockIndicator::selectedDots() const {
    std::string text;
    for (const auto& dot : buttonArray)
        if (dot->isSelected()) text += std::to_string(dot->tag() - LLLockView::kDotTagBase);
    return text;
}
