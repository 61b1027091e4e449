#include "platform/ui/Switch.h"

namespace hv {

Switch::Switch() : Control(Rect(0, 0, 51, 31)) {}
// The switch keeps its own size whatever frame it is given, as on the platform.
Switch::Switch(Rect frame) : Control(Rect(frame.x(), frame.y(), 51, 31)) {}

bool Switch::handleTap() {
    if (!isEnabled()) return false;
    on_ = !on_;
    sendActionsForControlEvents(ControlEvent::ValueChanged);
    return true;
}

}  // namespace hv
