#pragma once
#include "platform/ui/NavigationController.h"

// The app's navigation controller: one look for all its bars, and every pushed screen
// gets the back button "返回" and hides the tab bar.
class AppNavigationController : public hv::NavigationController {
public:
    AppNavigationController() = default;
    explicit AppNavigationController(hv::ViewControllerPtr root);

    void viewDidLoad() override;
    void pushViewController(hv::ViewControllerPtr vc, bool animated) override;
};
