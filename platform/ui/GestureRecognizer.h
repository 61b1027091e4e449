#pragma once
#include <functional>
#include <vector>

#include "platform/ui/Geometry.h"

namespace hv {

class View;

// Base of the gesture recognisers attached to views. Nothing here reads real
// touches: a tap on a view (View::tap) or the simulate* helpers below drive them,
// which is how the text front end and the tests make gestures.
class GestureRecognizer {
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer() = default;
    virtual const char* kind() const { return "GestureRecognizer"; }

    State state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    View* view() const { return view_; }
    void setView(View* v) { view_ = v; }  // called by View::addGestureRecognizer
    void addAction(Action a) { if (a) actions_.push_back(std::move(a)); }
    bool cancelsTouchesInView() const { return cancelsTouches_; }
    void setCancelsTouchesInView(bool c) { cancelsTouches_ = c; }
    // Where the gesture happened, in its view's coordinates.
    Point location() const { return location_; }
    void setLocation(Point p) { location_ = p; }

    // True when a single tap on the view completes this recogniser.
    virtual bool recognizesTap() const { return false; }
    // Completes the recogniser for a single tap; true when it fired.
    bool fireTap();

protected:
    // Moves to `s` and calls the actions (states the platform reports to actions).
    void transition(State s);

private:
    State state_ = State::Possible;
    bool enabled_ = true;
    bool cancelsTouches_ = true;
    View* view_ = nullptr;
    Point location_;
    std::vector<Action> actions_;
    friend bool simulateTaps(View&, int);
    friend bool simulateLongPress(View&);
    friend bool simulateSwipe(View&, int);
    friend bool simulatePan(View&, Point);
    friend bool simulateLongPressDrag(View&, Point, Point);
};

// Gestures as the user makes them on `view`. Each returns true when at least one
// enabled recogniser of the matching kind fired; a hidden or non-interactive view
// takes no gestures.
bool simulateTaps(View& view, int taps);
bool simulateLongPress(View& view);
// `direction` is one SwipeGestureRecognizer::Direction bit.
bool simulateSwipe(View& view, int direction);
bool simulatePan(View& view, Point translation);
// A press held at `start` (in the view's coordinates) that then moves by `translation`
// and lifts: Began, Changed and Ended with the touch's location.
bool simulateLongPressDrag(View& view, Point start, Point translation);

}  // namespace hv
