#pragma once
#include <memory>

#include "platform/ui/Geometry.h"

namespace hv {
class Button;
class Label;
class View;
}

// The exam screens' views: framed buttons with the app's rounded look, and labels.
struct ExamViews {
    static std::shared_ptr<hv::Button> button(hv::Rect frame);
    // A label of the system font at `size`, added to `into`.
    static std::shared_ptr<hv::Label> label(hv::View& into, hv::Rect frame, double size);
};
