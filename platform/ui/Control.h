#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/ui/View.h"

namespace hv {

// Control events as bits, so several can be sent or registered at once.
enum class ControlEvent : std::uint32_t {
    TouchDown = 1u << 0,
    // The finger, still down, moved from inside the control to outside it.
    TouchDragExit = 1u << 5,
    TouchUpInside = 1u << 6,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
};
inline ControlEvent operator|(ControlEvent a, ControlEvent b) {
    return ControlEvent(std::uint32_t(a) | std::uint32_t(b));
}
inline bool hasEvent(ControlEvent set, ControlEvent e) { return (std::uint32_t(set) & std::uint32_t(e)) != 0; }

// States as bits; Normal is no bit set.
enum class ControlState : std::uint32_t { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };

class Control;
using ControlAction = std::function<void(Control&)>;

// Base of the views that send actions: enabled/selected/highlighted and target-action
// per control event. Actions run in the order they were added.
class Control : public View {
public:
    using View::View;
    const char* kind() const override { return "Control"; }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool s) { selected_ = s; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h) { highlighted_ = h; }
    // Disabled, then Highlighted, then Selected: the state used to pick per-state looks.
    ControlState state() const;

    // Registers `fn` for every event in `events`; returns a token for removeTarget.
    std::size_t addTarget(ControlEvent events, ControlAction fn);
    void removeTarget(std::size_t token);
    void removeAllTargets();
    // Number of actions registered for `event`.
    std::size_t targetCount(ControlEvent event) const;
    // Calls the actions of every event in `events`.
    void sendActionsForControlEvents(ControlEvent events);

    bool isActionable() const override { return enabled_ && View::isActionable(); }

private:
    struct Target {
        std::size_t token;
        ControlEvent events;
        ControlAction fn;
    };
    bool enabled_ = true, selected_ = false, highlighted_ = false;
    std::vector<Target> targets_;
    std::size_t nextToken_ = 1;
};

}  // namespace hv
