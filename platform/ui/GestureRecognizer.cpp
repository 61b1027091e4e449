/*
 * Plays gestures on a view without real touches. Each simulate function collects the enabled
 * recognisers of its kind, leads each through its states with `transition`, which runs the
 * actions, and then sets the state back to Possible directly, so no action is told of the reset. A
 * single tap goes through `fireTap`, which lets the recogniser itself decide whether one tap
 * completes it.
 */
#include "platform/ui/GestureRecognizer.h"

#include <memory>

#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

namespace hv {

GestureRecognizer::GestureRecognizer(Action action) { addAction(std::move(action)); }

void GestureRecognizer::transition(State s) {
    state_ = s;
    // Looping over the member would break if an action's `addAction` reallocated it. An action
    // added here first runs at the next transition.
    auto actions = actions_;  // an action may add another
    for (auto& a : actions) a(*this);
}

bool GestureRecognizer::fireTap() {
    if (!recognizesTap()) return false;
    transition(State::Ended);
    state_ = State::Possible;
    return true;
}

namespace {
// Recognisers of type T on `view` that are enabled, kept alive while they fire.
template <class T>
std::vector<std::shared_ptr<T>> enabledOf(View& view) {
    // The list is fixed before anything fires, so actions may add or remove recognisers on the
    // view without disturbing the caller's loop.
    std::vector<std::shared_ptr<T>> out;
    if (!view.isActionable()) return out;
    for (auto& g : view.gestureRecognizers())
        if (auto t = std::dynamic_pointer_cast<T>(g); t && t->isEnabled()) out.push_back(t);
    return out;
}
}  // namespace

bool simulateTaps(View& view, int taps) {
    if (taps == 1) {
        if (!view.isActionable()) return false;
        bool fired = false;
        // The call stands before `|| fired` so that every recogniser gets its tap; the other way
        // round, the first success would skip the rest.
        for (auto& g : enabledOf<TapGestureRecognizer>(view)) fired = g->fireTap() || fired;
        return fired;
    }
    bool fired = false;
    for (auto& g : enabledOf<TapGestureRecognizer>(view)) {
        // The count must match exactly: three taps do not fire a two-tap recogniser.
        if (g->numberOfTapsRequired() != taps) continue;
        g->transition(GestureRecognizer::State::Ended);
        g->state_ = GestureRecognizer::State::Possible;
        fired = true;
    }
    return fired;
}

bool simulateLongPress(View& view) {
    bool fired = false;
    for (auto& g : enabledOf<LongPressGestureRecognizer>(view)) {
        g->transition(GestureRecognizer::State::Began);
        g->transition(GestureRecognizer::State::Ended);
        g->state_ = GestureRecognizer::State::Possible;
        fired = true;
    }
    return fired;
}

bool simulateSwipe(View& view, int direction) {
    bool fired = false;
    for (auto& g : enabledOf<SwipeGestureRecognizer>(view)) {
        // Directions are bits, so a recogniser accepting several fires when one of them matches.
        if (!(g->direction() & direction)) continue;
        g->transition(GestureRecognizer::State::Ended);
        g->state_ = GestureRecognizer::State::Possible;
        fired = true;
    }
    return fired;
}

bool simulatePan(View& view, Point translation) {
    bool fired = false;
    for (auto& g : enabledOf<PanGestureRecognizer>(view)) {
        // Clears what an earlier pan left, so Began reports no movement; Changed and Ended both
        // report the full translation.
        g->setTranslation({0, 0});
        g->transition(GestureRecognizer::State::Began);
        g->setTranslation(translation);
        g->transition(GestureRecognizer::State::Changed);
        g->transition(GestureRecognizer::State::Ended);
        g->state_ = GestureRecognizer::State::Possible;
        fired = true;
    }
    return fired;
}

bool simulateLongPressDrag(View& view, Point start, Point translation) {
    bool fired = false;
    for (auto& g : enabledOf<LongPressGestureRecognizer>(view)) {
        g->setLocation(start);
        g->transition(GestureRecognizer::State::Began);
        // The location is absolute, not a delta: a start of {10, 20} moved by {5, -3} gives {15,
        // 17}.
        g->setLocation({start.x + translation.x, start.y + translation.y});
        g->transition(GestureRecognizer::State::Changed);
        g->transition(GestureRecognizer::State::Ended);
        g->state_ = GestureRecognizer::State::Possible;
        fired = true;
    }
    return fired;
}

}  // namespace hv
