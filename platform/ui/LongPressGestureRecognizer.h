#pragma once
#include "platform/core/Clock.h"
#include "platform/ui/GestureRecognizer.h"

namespace hv {

// Reports Began when the press has lasted long enough and Ended when it lifts.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    const char* kind() const override { return "LongPressGestureRecognizer"; }
    Seconds minimumPressDuration() const { return minimum_; }
    void setMinimumPressDuration(Seconds d) { minimum_ = d; }

private:
    Seconds minimum_{0.5};
};

}  // namespace hv
