/*
 * Reads its items from the tab bar controller at each call and keeps no list of its own, so
 * without a controller it is empty and refuses taps.
 */
#include "platform/ui/TabBar.h"

#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"

namespace hv {

std::vector<TabBarItem*> TabBar::items() const {
    std::vector<TabBarItem*> out;
    if (!controller_) return out;
    for (auto& vc : controller_->viewControllers()) out.push_back(&vc->tabBarItem());
    return out;
}

TabBarItem* TabBar::selectedItem() const {
    if (!controller_) return nullptr;
    auto vc = controller_->selectedViewController();
    return vc ? &vc->tabBarItem() : nullptr;
}

bool TabBar::tapItem(std::size_t index) {
    // A hidden bar takes no taps.
    if (!controller_ || isHidden() || !isUserInteractionEnabled()) return false;
    return controller_->selectTabByUser(index);
}

}  // namespace hv
