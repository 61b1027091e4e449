/*
 * Keeps actions in a list with their event bits and tokens, and runs those whose bits overlap the
 * events sent.
 */
#include "platform/ui/Control.h"

#include <algorithm>

namespace hv {

ControlState Control::state() const {
    std::uint32_t s = 0;
    if (!enabled_) s |= std::uint32_t(ControlState::Disabled);
    if (highlighted_) s |= std::uint32_t(ControlState::Highlighted);
    if (selected_) s |= std::uint32_t(ControlState::Selected);
    return ControlState(s);
}

std::size_t Control::addTarget(ControlEvent events, ControlAction fn) {
    // An empty action is refused with 0, which is never a real token because they start at 1.
    if (!fn) return 0;
    targets_.push_back({nextToken_, events, std::move(fn)});
    return nextToken_++;
}

void Control::removeTarget(std::size_t token) {
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(), [&](auto& t) { return t.token == token; }),
                   targets_.end());
}

void Control::removeAllTargets() { targets_.clear(); }

std::size_t Control::targetCount(ControlEvent event) const {
    return std::size_t(std::count_if(targets_.begin(), targets_.end(), [&](auto& t) { return hasEvent(t.events, event); }));
}

void Control::sendActionsForControlEvents(ControlEvent events) {
    // Copy: an action may add or remove targets, or release this control's screen.
    auto keep = weak_from_this().lock();
    auto targets = targets_;
    for (auto& t : targets)
        if (hasEvent(t.events, events)) t.fn(*this);
}

}  // namespace hv
