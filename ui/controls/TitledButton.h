#pragma once
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace hv {
class Button;
}

// A system button showing `title` at `frame`: the cancel and confirm of the bars over
// pickers and panels.
std::shared_ptr<hv::Button> titledButton(const std::string& title, hv::Rect frame);
