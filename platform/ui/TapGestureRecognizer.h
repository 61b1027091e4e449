/*
 * Describes a tap by its number of taps and touches, and reports whether a plain single tap
 * satisfies it.
 */
#pragma once
#include "platform/ui/GestureRecognizer.h"

namespace hv {

class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    const char* kind() const override { return "TapGestureRecognizer"; }
    int numberOfTapsRequired() const { return taps_; }
    void setNumberOfTapsRequired(int n) { taps_ = n; }
    int numberOfTouchesRequired() const { return touches_; }
    void setNumberOfTouchesRequired(int n) { touches_ = n; }
    // With two taps required this is false, so one tap does not count as a match.
    bool recognizesTap() const override { return isEnabled() && taps_ == 1 && touches_ == 1; }

private:
    int taps_ = 1;
    int touches_ = 1;
};

}  // namespace hv
