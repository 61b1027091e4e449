#pragma once
#include "platform/ui/Control.h"

namespace hv {

// An on/off switch; a tap flips it and sends ValueChanged.
class Switch : public Control {
public:
    Switch();
    explicit Switch(Rect frame);
    const char* kind() const override { return "Switch"; }
    bool isOn() const { return on_; }
    // Programmatic: no ValueChanged, as on the platform.
    void setOn(bool on, bool animated = false) { on_ = on; }
    Color onTintColor() const { return onTint_; }
    void setOnTintColor(Color c) { onTint_ = c; }
    bool handleTap() override;
    Size sizeThatFits(Size) const override { return {51, 31}; }

private:
    bool on_ = false;
    Color onTint_ = Color::rgb(76, 217, 100);
};

}  // namespace hv
