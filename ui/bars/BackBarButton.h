#pragma once
#include <functional>
#include <memory>

namespace hv {
class Button;
class ViewController;
}  // namespace hv

// A screen's own "返回" with the white left arrow, in place of the navigation bar's back
// button, for screens that decide themselves what leaving means (ask first, end the
// typing, pop further). Gives the button for screens that shift its picture and title.
class BackBarButton {
public:
    static std::shared_ptr<hv::Button> install(hv::ViewController& screen, std::function<void()> onTap);
};
