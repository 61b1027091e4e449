#pragma once
#include <memory>

#include "platform/ui/TabBarController.h"

class UnreadDotButton;

// The module's frame: its registered screens as tabs (encounters first), the app's
// main tab bar out of sight, and the message button that opens the request messages.
class MeetingTabBarViewController : public hv::TabBarController, public hv::TabBarControllerDelegate {
public:
    MeetingTabBarViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void didSelectViewController(hv::TabBarController& tab, hv::ViewController& vc) override;

    void rightItemClick();

    std::shared_ptr<UnreadDotButton> msgBtn;
};
