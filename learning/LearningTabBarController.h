#pragma once
#include <memory>

#include "platform/ui/TabBarController.h"

class UnreadDotButton;

// The learning module's frame: its own tab bar over the module's screens (those of the
// registry's learning board that are built), the buttons "下載" and "學霸" in the
// navigation bar, and the app's main tab bar out of sight while the module is shown.
class LearningTabBarController : public hv::TabBarController {
public:
    LearningTabBarController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // "學霸": the rankings; "下載": a new downloads page.
    void btnRankClick();
    void btnDownloadClick();

    const std::shared_ptr<UnreadDotButton>& rankButton() const { return rankButton_; }
    const std::shared_ptr<UnreadDotButton>& downloadButton() const { return downloadButton_; }

private:
    void hideMainTabBar();

    std::shared_ptr<UnreadDotButton> rankButton_, downloadButton_;
};
