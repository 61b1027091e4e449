/*
 * Lays out a column of buttons near the screen's right edge and opens or closes it by adding it
 * to, or removing it from, a host view. Being open is read from having a superview, so there is no
 * separate flag to keep in step. The items must be stored before build runs, because the menu's
 * height and its buttons come from them.
 */
#include "ui/menus/BarDropdownMenu.h"

#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace {

constexpr double kBelowBar = 64;

}  // namespace

std::shared_ptr<BarDropdownMenu> BarDropdownMenu::make(std::vector<Item> items) {
    auto menu = std::make_shared<BarDropdownMenu>();
    menu->items_ = std::move(items);
    menu->build();
    return menu;
}

void BarDropdownMenu::build() {
    const double width = hv::Screen::bounds().size.width;
    // On a screen 375 wide the left edge is 375 - 140 - 5 = 230, and three items give a height of
    // 120.
    setFrame(hv::Rect(width - kWidth - 5, kBelowBar, kWidth, kItemHeight * double(items_.size())));
    setBackgroundColor(hv::Color{0.2, 0.2, 0.2, 0.95});
    setCornerRadius(4);
    double y = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = std::make_shared<hv::Button>();
    button->setFrame(hv::Rect(0, y, kWidth, kItemHeight));
        button->setImage(hv::Image::named(items_[i].image));
        button->setTitle(items_[i].title);
        button->setTitleColor(hv::Color::white());
        // The menu stays as long as its host keeps it; an item closes it first.
        button->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this, i](hv::Control&) {
                              // Copied first because closing may release the last reference to the
                              // menu, and items_ with it.
                              auto action = items_[i].action;
                              close();
                              if (action) action();
                          }));
        addSubview(button);
        y += kItemHeight;
    }
}

void BarDropdownMenu::showFrom(hv::ViewController& host) {
    if (isOpen()) return;
    hv::ViewController* over = host.navigationController() ? host.navigationController() : &host;
    // shared_from_this needs a menu owned by a shared_ptr, as make returns it.
    over->view()->addSubview(shared_from_this());
}

void BarDropdownMenu::close() {
    if (isOpen()) removeFromSuperview();
}

void BarDropdownMenu::toggleFrom(hv::ViewController& host) {
    if (isOpen()) close();
    else showFrom(host);
}
