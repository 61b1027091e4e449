#pragma once
#include "platform/ui/TabBarController.h"

// The app's four-tab frame (Welcome, Announcement, Groupon, Mine). Each time it
// appears it asks, 2.0 s later, for the unread message counts and badges the Mine tab.
class AppTabBarController : public hv::TabBarController {
public:
    static constexpr int kMineTab = 3;

    void viewDidAppear(bool animated) override;
    void queryUnReadedMsg();
    bool shouldAutorotate() const { return false; }
};
