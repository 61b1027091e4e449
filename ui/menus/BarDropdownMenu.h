#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace hv {
class ViewController;
}

// A menu that drops down from the navigation bar's right end over the screen: a column
// of items, each a picture with its title. Tapping an item closes the menu and runs the
// item's action; opening it again while open closes it.
class BarDropdownMenu : public hv::View {
public:
    static constexpr double kItemHeight = 40;
    static constexpr double kWidth = 140;

    struct Item {
        std::string title;
        std::string image;
        std::function<void()> action;
    };

    static std::shared_ptr<BarDropdownMenu> make(std::vector<Item> items);
    const char* kind() const override { return "BarDropdownMenu"; }

    // Under the bar of `host`'s navigation controller (over `host` without one).
    void showFrom(hv::ViewController& host);
    void close();
    bool isOpen() const { return superview() != nullptr; }
    // Opens it when closed, closes it when open.
    void toggleFrom(hv::ViewController& host);

    BarDropdownMenu() = default;

private:
    void build();
    std::vector<Item> items_;
};
