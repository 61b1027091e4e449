/*
 * Builds the module's tabs from a fixed table and keeps the bars around them in step. The tabs are
 * made once on loading, while the message button is made anew on each appearance and handed to the
 * frame and its tabs alike. The frame's title follows the selected tab through the delegate call.
 */
#include "matchmaking/entry/MeetingTabBarViewController.h"

#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "matchmaking/MeetingBoard.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"
#include "ui/controls/UnreadDotButton.h"

namespace {
// The module's tabs in order; a tab whose screen is not registered is left out.
struct MeetingTab {
    // The name under which Navigator makes the screen from the module's storyboard.
    const char* identifier;
    // Shown on the tab, and taken as the frame's title when the tab is selected.
    const char* title;
    const char* image;
};
// The order here is the order on the bar. The encounter screen comes first, which fits the title
// viewWillAppear sets.
constexpr MeetingTab kMeetingTabs[] = {
    {MeetingBoard::kEncounter, "邂逅", "meeting_encounter"},
    {MeetingBoard::kTogether, "牽手", "meeting_together"},
    {MeetingBoard::kSearch, "搜索", "meeting_search"},
    {MeetingBoard::kMine, "我的", "meeting_mine"},
};
}  // namespace

// Set on construction because the navigation controller reads it at the push, before the view
// loads.
MeetingTabBarViewController::MeetingTabBarViewController() { setHidesBottomBarWhenPushed(true); }

void MeetingTabBarViewController::viewDidLoad() {
    hv::TabBarController::viewDidLoad();
    tabBar().setTintColor(MixUtil::colorFromHexRGB("365898"));
    std::vector<hv::ViewControllerPtr> tabs;
    for (const auto& tab : kMeetingTabs) {
        auto screen = Navigator::make(MeetingBoard::kStoryboard, tab.identifier);
        // Skipping leaves no gap: with the search screen missing, the bar has three tabs and the
        // last one moves up.
        if (!screen) continue;
        screen->tabBarItem().setTitle(tab.title);
        screen->tabBarItem().setImageName(tab.image);
        tabs.push_back(std::move(screen));
    }
    setViewControllers(std::move(tabs));
    // The frame is its own delegate; the weak link keeps it from holding itself alive.
    setDelegate(std::weak_ptr<hv::TabBarControllerDelegate>(hv::sharedFrom(this)));
}

void MeetingTabBarViewController::viewWillAppear(bool animated) {
    hv::TabBarController::viewWillAppear(animated);
    // This controller has a tab bar of its own, so the one hidden here belongs to the controller
    // around it, if there is one.
    if (auto outer = tabBarController()) outer->tabBar().setHidden(true);
    setTitle("邂逅");
    msgBtn = std::make_shared<UnreadDotButton>(hv::Rect(0, 0, 30, 30));
    msgBtn->setTitle("消息");
    msgBtn->titleLabel()->setFont(hv::Font::systemFontOfSize(9));
    msgBtn->titleLabel()->setTextAlignment(hv::TextAlignment::Center);
    msgBtn->setImage(hv::Image::named("msgWhite"));
    msgBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { rightItemClick(); }));
    auto item = hv::BarButtonItem::withCustomView(msgBtn);
    // For the times when the frame's own item is the one on the bar; the loop below covers the
    // tabs with the same item.
    navigationItem().setRightBarButtonItem(item);
    // The bar shows the item of the screen on top, which inside the frame is the tab's.
    for (const auto& tab : viewControllers()) tab->navigationItem().setRightBarButtonItem(item);
}

void MeetingTabBarViewController::viewDidAppear(bool animated) {
    hv::TabBarController::viewDidAppear(animated);
    // Hidden once more after the transition, in case something showed the bar while the screen was
    // coming in.
    if (auto outer = tabBarController()) outer->tabBar().setHidden(true);
    hv::Application::shared().setStatusBarStyle(hv::Application::StatusBarStyle::LightContent);
}

// Reads the title back from the tab item, where viewDidLoad put it, so the table stays the only
// place that names the tabs.
void MeetingTabBarViewController::didSelectViewController(hv::TabBarController&, hv::ViewController& vc) {
    setTitle(vc.tabBarItem().title());
}

void MeetingTabBarViewController::rightItemClick() {
    Navigator::push(*this, MeetingBoard::kStoryboard, MeetingBoard::kMessageClasses);
}
