#pragma once
#include "platform/ui/Control.h"

namespace hv {

class Slider : public Control {
public:
    using Control::Control;
    const char* kind() const override { return "Slider"; }
    double value() const { return value_; }
    // Clamped to [minimum, maximum]; programmatic changes send nothing.
    void setValue(double v, bool animated = false);
    double minimumValue() const { return min_; }
    void setMinimumValue(double v);
    double maximumValue() const { return max_; }
    void setMaximumValue(double v);
    // The user drags the thumb to `v`: sets it and sends ValueChanged.
    bool slideTo(double v);
    // The user's whole drag: a touch on the thumb (TouchDown), the move to `v`
    // (ValueChanged) and the release (TouchUpInside).
    bool dragAndRelease(double v);

private:
    double value_ = 0, min_ = 0, max_ = 1;
};

}  // namespace hv
