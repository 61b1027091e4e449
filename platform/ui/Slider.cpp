/*
 * Keeps a slider's value inside its range and plays the user's drag as control events; both range
 * setters pass the old value through setValue again.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

namespace hv {

void Slider::setValue(double v, bool) { value_ = std::clamp(v, min_, std::max(min_, max_)); }

void Slider::setMinimumValue(double v) {
    // Raising the minimum past the maximum takes the maximum along: from 0..1, a minimum of 3
    // gives 3..3.
    min_ = v;
    max_ = std::max(max_, v);
    setValue(value_);
}

void Slider::setMaximumValue(double v) {
    max_ = v;
    min_ = std::min(min_, v);
    setValue(value_);
}

bool Slider::slideTo(double v) {
    if (!isActionable()) return false;
    setValue(v);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
    return true;
}

bool Slider::dragAndRelease(double v) {
    if (!isActionable()) return false;
    sendActionsForControlEvents(ControlEvent::TouchDown);
    slideTo(v);
    sendActionsForControlEvents(ControlEvent::TouchUpInside);
    return true;
}

}  // namespace hv
