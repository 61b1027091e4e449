/*
 * Puts a custom left bar button on a screen and runs the caller's action on each tap; it leaves no
 * screen by itself.
 */
#include "ui/bars/BackBarButton.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"

// onTap moves into the button's handler and must hold a callable, since calling an empty
// std::function throws.
std::shared_ptr<hv::Button> BackBarButton::install(hv::ViewController& screen, std::function<void()> onTap) {
    auto back = std::make_shared<hv::Button>();
    back->setFrame(hv::Rect(0, 0, 100, 30));
    back->setTitle("返回");
    back->setTitleColor(hv::Color::gray(), hv::ControlState::Highlighted);
    back->setImage(hv::Image::named("leftwhite_arrow"));
    back->addTarget(hv::ControlEvent::TouchUpInside, [onTap = std::move(onTap)](hv::Control&) { onTap(); });
    screen.navigationItem().setLeftBarButtonItem(hv::BarButtonItem::withCustomView(back));
    screen.navigationItem().setHidesBackButton(true);
    return back;
}
