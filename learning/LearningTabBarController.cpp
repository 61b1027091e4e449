#include "learning/LearningTabBarController.h"

#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "learning/LearningBoard.h"
#include "learning/exams/ExamBoard.h"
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

// The module's tabs, in order; a tab whose screen is not built yet is left out.
struct LearningTab {
    const char* identifier;
    const char* title;
    const char* image;
};
constexpr LearningTab kTabs[] = {
    {LearningBoard::kHome, "首頁", "cloud_home"},
    {LearningBoard::kClasses, "分類", "cloud_classify"},
    {LearningBoard::kSideMenu, "屬性", "cloud_attribute"},
    {LearningBoard::kSearch, "搜索", "cloud_search"},
    {ExamBoard::kExamRecord, "考試", "cloud_exam"},
    {LearningBoard::kMe, "我", "cloud_me"},
};

std::shared_ptr<UnreadDotButton> barButton(const char* title, const char* image, std::function<void()> action) {
    auto button = std::make_shared<UnreadDotButton>(hv::Rect(0, 0, 24, 32));
    button->setTitle(title);
    button->setTitleColor(hv::Color::white());
    button->titleLabel()->setFont(hv::Font::systemFontOfSize(9));
    button->titleLabel()->setTextAlignment(hv::TextAlignment::Center);
    button->setImage(hv::Image::named(image));
    button->addTarget(hv::ControlEvent::TouchUpInside, [action](hv::Control&) { action(); });
    return button;
}

}  // namespace

// The app's main tab bar stays hidden under the module and what it pushes.
LearningTabBarController::LearningTabBarController() { setHidesBottomBarWhenPushed(true); }

void LearningTabBarController::viewDidLoad() {
    hv::TabBarController::viewDidLoad();
    tabBar().setTintColor(MixUtil::colorFromHexRGB("365898"));
    std::vector<hv::ViewControllerPtr> tabs;
    for (const auto& tab : kTabs) {
        auto screen = Navigator::make(LearningBoard::kStoryboard, tab.identifier);
        if (!screen) continue;
        screen->tabBarItem().setTitle(tab.title);
        screen->tabBarItem().setImageName(tab.image);
        tabs.push_back(std::move(screen));
    }

    rankButton_ = barButton("學霸", "cloud_rank", hv::guarded(this, [this] { btnRankClick(); }));
    downloadButton_ = barButton("下載", "cloud_download", hv::guarded(this, [this] { btnDownloadClick(); }));
    // "下載" at the right edge, "學霸" to its left. The bar shows the item of the screen
    // on top, which inside the frame is the selected tab's: each tab carries them too.
    std::vector<hv::BarButtonItemPtr> items{hv::BarButtonItem::withCustomView(downloadButton_),
                                            hv::BarButtonItem::withCustomView(rankButton_)};
    navigationItem().setRightBarButtonItems(items);
    for (const auto& tab : tabs) tab->navigationItem().setRightBarButtonItems(items);
    setViewControllers(std::move(tabs));
}

void LearningTabBarController::hideMainTabBar() {
    if (auto outer = tabBarController()) outer->tabBar().setHidden(true);
}

void LearningTabBarController::viewWillAppear(bool animated) {
    hv::TabBarController::viewWillAppear(animated);
    hideMainTabBar();
}

void LearningTabBarController::viewDidAppear(bool animated) {
    hv::TabBarController::viewDidAppear(animated);
    // Again once the page left behind has finished disappearing (it may show the bar).
    hideMainTabBar();
    hv::Application::shared().setStatusBarStyle(hv::Application::StatusBarStyle::LightContent);
}

void LearningTabBarController::btnRankClick() {
    Navigator::push(*this, LearningBoard::kStoryboard, LearningBoard::kRankings);
}

void LearningTabBarController::btnDownloadClick() {
    Navigator::push(*this, LearningBoard::kDirect, LearningBoard::kDownloads);
}
