/*
 * Turns a finger's path over nine dots into a digit string and hands it to the delegate. The touch
 * handlers feed points to takePosition, which selects dots into selectedButtonArray_ in the order
 * met; finishDrawing reads the array, resets the pad and then reports. isDrawing_ and
 * isWrongColor_ steer the shared reset, clearColorAndSelectedButton: the first blocks it while a
 * finger moves, the second tells it to restore the normal images. showErrorCircles paints a
 * pattern as wrong until the timer or the next touch clears it.
 */
#include "account/lock/GestureLockView.h"

#include <cmath>

#include "account/lock/GestureLockDelegate.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

namespace {

// The pad's geometry follows the main screen's width: small phones get smaller,
// more widely spaced dots.
struct PadLayout {
    double size, left, top, columnStep, rowStep;
};

PadLayout padLayout() {
    bool narrow = hv::Screen::mainSize().width <= 320;
    double s = narrow ? 68 : 72;
    double left = narrow ? 32 : 15;
    double top = narrow ? 32 : 20;
    double rowMargins = narrow ? 64 : 20;
    // Spreads three dots between equal margins in a 320 by 300 area; a step is the dot size plus
    // one gap. Wide: 72 + (320 - 30 - 216) / 2 = 109 across and 104 down; narrow: 94 and 84.
    double columnStep = s + (320 - 2 * left - 3 * s) / 2;
    double rowStep = s + (300 - rowMargins - 3 * s) / 2;
    return {s, left, top, columnStep, rowStep};
}

}  // namespace

GestureLockView::GestureLockView() : GestureLockView(hv::Rect()) {}

GestureLockView::GestureLockView(hv::Rect frame) : hv::View(frame) {
    setClipsToBounds(true);
    initCircles();
    setBackgroundColor(hv::Color::clear());
}

void GestureLockView::initCircles() {
    PadLayout layout = padLayout();
    for (int i = 0; i < 9; ++i) {
        auto dot = hv::Button::buttonWithType(hv::Button::Type::Custom);
        double x = std::trunc(layout.left + layout.columnStep * (i % 3));
        double y = std::trunc(layout.top + layout.rowStep * (i / 3));
        dot->setFrame(hv::Rect(x, y, layout.size, layout.size));
        dot->setBackgroundColor(hv::Color::clear());
        dot->setImage(hv::Image::named("circle_normal"), hv::ControlState::Normal);
        dot->setImage(hv::Image::named("circle_selected"), hv::ControlState::Selected);
        dot->setAlpha(1);
        dot->setUserInteractionEnabled(false);  // the pad takes the touches
        dot->setTag(kDotTagBase + 1 + i);
        dot->setAccessibilityLabel("圓點" + std::to_string(i + 1));
        addSubview(dot);
        buttonArray_.push_back(dot);
    }
}

hv::Point GestureLockView::dotCenter(int n) const {
    if (n < 1 || n > 9) return {};
    return buttonArray_[static_cast<std::size_t>(n - 1)]->center();
}

void GestureLockView::touchesBegan(hv::Point p) {
    isDrawing_ = false;
    if (isWrongColor_) {
        // The pending timer has to go first: until the first move isDrawing_ is false, so a late
        // clear would wipe the dot just touched.
        timer_.invalidate();
        clearColorAndSelectedButton();
    }
    takePosition(p);
}

void GestureLockView::touchesMoved(hv::Point p) {
    isDrawing_ = true;
    takePosition(p);
}

void GestureLockView::touchesEnded(hv::Point) { finishDrawing(); }

void GestureLockView::touchesCancelled() { finishDrawing(); }

void GestureLockView::takePosition(hv::Point p) {
    nowPoint_ = p;
    // Each dot is taken once, at its first hit within a square around its centre. Only the
    // reported points are tested, so a dot between two distant points is not added.
    for (const auto& dot : buttonArray_) {
        if (dot->isSelected()) continue;
        hv::Point c = dot->center();
        // Compared in single precision, as the pad always has.
        float dx = std::fabs(static_cast<float>(p.x) - static_cast<float>(c.x));
        float dy = std::fabs(static_cast<float>(p.y) - static_cast<float>(c.y));
        if (dx < kHitDistance && dy < kHitDistance) {
            dot->setSelected(true);
            selectedButtonArray_.push_back(dot);
        }
    }
    setNeedsDisplay();
}

void GestureLockView::finishDrawing() {
    isDrawing_ = false;
    // Read before the reset, which empties the array the pattern comes from.
    std::string pattern = selectedPattern();
    clearColorAndSelectedButton();
    // The pad is idle again before the delegate hears, so it may show an error at once.
    if (pattern.empty()) return;
    if (auto d = delegate.lock()) d->lockString(pattern);
}

std::string GestureLockView::selectedPattern() const {
    std::string text;
    for (const auto& dot : selectedButtonArray_) text += std::to_string(dot->tag() - kDotTagBase);
    return text;
}

void GestureLockView::showErrorCircles(const std::string& pattern) {
    isWrongColor_ = true;
    for (char c : pattern) {
        if (c < '1' || c > '9') continue;
        auto& dot = buttonArray_[static_cast<std::size_t>(c - '1')];
        if (dot->isSelected()) continue;
        dot->setSelected(true);
        selectedButtonArray_.push_back(dot);
    }
    // Changes the picture of the Selected state itself, so clearColorAndSelectedButton has to put
    // the normal one back.
    for (const auto& dot : selectedButtonArray_)
        dot->setImage(hv::Image::named("circle_wrong"), hv::ControlState::Selected);
    setNeedsDisplay();
    timer_.start(hv::Seconds(kErrorSeconds), hv::guarded(this, [this] {
        clearColorAndSelectedButton();
    }));
}

void GestureLockView::clearColorAndSelectedButton() {
    if (isDrawing_) return;
    if (isWrongColor_) {
        isWrongColor_ = false;
        for (const auto& dot : buttonArray_)
            dot->setImage(hv::Image::named("circle_selected"), hv::ControlState::Selected);
    }
    for (const auto& dot : buttonArray_) dot->setSelected(false);
    selectedButtonArray_.clear();
    setNeedsDisplay();
}

hv::Color GestureLockView::strokeColor() const {
    return isWrongColor_ ? hv::Color::rgb(201, 9, 22, 0.8) : hv::Color::rgb(77, 76, 156, 0.8);
}

// Plays the pattern through the real touch handlers, so the delegate hears it like a drawing. The
// first digit is the touch down, the last also the lift; a repeated digit adds nothing, and text
// without digits 1 to 9 does nothing.
void GestureLockView::drawPattern(const std::string& pattern) {
    std::vector<int> dots;
    for (char c : pattern)
        if (c >= '1' && c <= '9') dots.push_back(c - '0');
    if (dots.empty()) return;
    touchesBegan(dotCenter(dots.front()));
    for (std::size_t i = 1; i < dots.size(); ++i) touchesMoved(dotCenter(dots[i]));
    touchesEnded(dotCenter(dots.back()));
}
