/*
 * Gives the app's navigation bars their shared look once the view has loaded, and prepares both
 * the covered and the new screen before each push.
 */
#include "frame/AppNavigationController.h"

#include "platform/foundation/Device.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"

AppNavigationController::AppNavigationController(hv::ViewControllerPtr root) : hv::NavigationController() {
    // The root is set directly, not through the pushViewController override, which would mark it
    // to hide the tab bar.
    if (root) setViewControllers({std::move(root)}, false);
}

void AppNavigationController::viewDidLoad() {
    hv::NavigationController::viewDidLoad();
    auto& bar = navigationBar();
    bar.setBackgroundImageName("nav_bg6");
    bar.setTitleColor(hv::Color::white());
    bar.setTitleFontSize(15);
    bar.setTintColor(hv::Color::white());
    if (hv::Device::systemMajorVersion() >= 8) bar.setTranslucent(false);
}

void AppNavigationController::pushViewController(hv::ViewControllerPtr vc, bool animated) {
    if (!vc) return;
    vc->setHidesBottomBarWhenPushed(true);
    // The back item belongs to the screen being covered, so it must be set before the base push
    // makes vc the top.
    if (auto top = topViewController()) {
        auto back = std::make_shared<hv::BarButtonItem>();
        back->setTitle("返回");
        top->navigationItem().setBackBarButtonItem(back);
    }
    hv::NavigationController::pushViewController(std::move(vc), animated);
}
