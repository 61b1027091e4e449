/*
 * Holds the swipe directions a recogniser accepts as a bit mask, right alone at first; left and
 * right together are 2 | 1 = 3.
 */
#pragma once
#include "platform/ui/GestureRecognizer.h"

namespace hv {

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    // Bits; a recogniser may accept several directions.
    enum Direction { Right = 1, Left = 2, Up = 4, Down = 8 };
    using GestureRecognizer::GestureRecognizer;
    const char* kind() const override { return "SwipeGestureRecognizer"; }
    int direction() const { return direction_; }
    void setDirection(int d) { direction_ = d; }

private:
    int direction_ = Right;
};

}  // namespace hv
