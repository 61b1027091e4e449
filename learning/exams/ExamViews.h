#pragma once
#include <memory>

#include "platform/ui/Geometry.h"

namespace hv {
class Button;
}

// The exam screens' buttons: a framed button with the app's rounded look.
struct ExamViews {
    static std::shared_ptr<hv::Button> button(hv::Rect frame);
};
