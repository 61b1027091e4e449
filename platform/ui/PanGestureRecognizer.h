#pragma once
#include "platform/ui/GestureRecognizer.h"

namespace hv {

class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    const char* kind() const override { return "PanGestureRecognizer"; }
    // Movement since the pan began, in the view's coordinates.
    Point translation() const { return translation_; }
    void setTranslation(Point t) { translation_ = t; }

private:
    Point translation_;
};

}  // namespace hv
