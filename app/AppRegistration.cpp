#include "app/AppRegistration.h"

#include "app/HVNavigationController.h"
#include "app/HVTabBarViewController.h"
#include "app/WaitViewController.h"
#include "platform/ui/Storyboard.h"

void registerAppFrame() {
    hv::Storyboard::registerInitial("Main", [] { return std::make_shared<WaitViewController>(); });
    hv::Storyboard::registerController("Main", "mainTabBar", [] { return std::make_shared<HVTabBarViewController>(); });
    // Each tab storyboard starts as a navigation stack over a plain screen until the
    // subsystem that owns it registers its real root.
    for (const char* name : {"Welcome", "Announcement", "Groupon", "Mine", "Service"}) {
        if (hv::Storyboard::exists(name)) continue;
        hv::Storyboard::registerInitial(name, [] {
            return std::make_shared<HVNavigationController>(std::make_shared<hv::ViewController>());
        });
    }
}

void appRegisterAll() {
    // Subsystems first, so that the frame's plain tab roots fill only the gaps.
    registerGestureLock();
    registerHomeScreens();
    registerAccountFormScreens();
    registerLoginScreens();
    registerPreferenceScreens();
    registerMineScreens();
    registerServiceScreens();
    registerAppFrame();
}
