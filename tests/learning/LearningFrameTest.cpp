/*
 * Builds the main frame, enters the learning module from the home screen, and checks its tabs, its
 * bar buttons and the pages they lead to. The module is pushed onto the navigation controller of
 * the first main tab, so nav() sees both the module and what is opened from it. Moves are followed
 * by a step of the clock, which lets the transition finish before the top page is read.
 */
#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "frame/home/WelcomeTableViewController.h"
#include "learning/LearningTabBarController.h"
#include "learning/catalogue/ClassCoursewareViewController.h"
#include "learning/catalogue/ClassListViewController.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/learning/LearningFixture.h"
#include "ui/controls/UnreadDotButton.h"

namespace {

using hv::Json;

class LearningFrameTest : public hv::test::LearningFixture {
protected:
    // The login and the answers come before buildFrame(), so that requests made while the frame
    // comes up already find them.
    void SetUp() override {
        loginAs("A0001");
        answer("au/queryUser.action", Json{{"loginUserInfo", {{"userNo", "A0001"}}}});
        answerCourseware("queryNews.action", coursewareRows(2));
        answerAction("queryIndexLargeImage.action", Json::object());
        answerAction("queryCoursewareClass.action",
                     Json{{{"classNo", "C01"}, {"className", "安全生產"}}, {{"classNo", "C02"}, {"className", "品質管理"}}});
        buildFrame();
    }
    std::shared_ptr<hv::TabBarController> mainTabs() {
        return std::dynamic_pointer_cast<hv::TabBarController>(AppDelegate::shared().window->rootViewController());
    }
    // The first tab's controller, whose bottom page is the home screen. This works only once the
    // frame is built.
    std::shared_ptr<hv::NavigationController> nav() {
        return std::dynamic_pointer_cast<hv::NavigationController>(mainTabs()->viewControllers()[0]);
    }
    // Gives null if the page on top isn't the module, so callers assert the result before using
    // it.
    std::shared_ptr<LearningTabBarController> openModule() {
        auto home = std::dynamic_pointer_cast<WelcomeTableViewController>(nav()->viewControllers().front());
        home->openEntryCode("CL", 1);
        clock().advance(hv::Seconds(0.35));
        settle();
        return std::dynamic_pointer_cast<LearningTabBarController>(nav()->topViewController());
    }
};

TEST_F(LearningFrameTest, TheHomeEntryOpensTheModuleOverAHiddenMainTabBar) {
    auto frame = openModule();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(mainTabs()->tabBar().isHidden());
    std::vector<std::string> titles;
    for (const auto& tab : frame->viewControllers()) titles.push_back(tab->tabBarItem().title());
    EXPECT_EQ(titles, (std::vector<std::string>{"首頁", "分類", "屬性", "搜索", "考試", "我"}));
    const auto& right = frame->navigationItem().rightBarButtonItems();
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0]->customView(), frame->downloadButton());
    EXPECT_EQ(frame->downloadButton()->currentTitle(), "下載");
    EXPECT_EQ(frame->rankButton()->currentTitle(), "學霸");
    EXPECT_EQ(hv::Application::shared().statusBarStyle(), hv::Application::StatusBarStyle::LightContent);
    EXPECT_EQ(sentAction("queryNews.action").size(), 1u);

    // A screen pushed from the module keeps the main tab bar hidden.
    ASSERT_TRUE(frame->selectTabByUser(1));
    settle();
    auto classes = std::dynamic_pointer_cast<ClassListViewController>(frame->selectedViewController());
    ASSERT_TRUE(classes);
    // Opens the second of the two classes. C02 and its name must then turn up on the new page,
    // which shows that the tapped row's own values are handed over and not those of the first.
    ASSERT_TRUE(driver().tapRow(classes->tableView(), 0, 1).ok);
    clock().advance(hv::Seconds(0.35));
    settle();
    auto list = std::dynamic_pointer_cast<ClassCoursewareViewController>(nav()->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->classNo(), "C02");
    EXPECT_EQ(list->title(), "品質管理");
    EXPECT_TRUE(mainTabs()->tabBar().isHidden());
    // The classes were asked for once, when their screen was made; coming back asks nothing.
    nav()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(sentAction("queryCoursewareClass.action").size(), 1u);
    EXPECT_TRUE(mainTabs()->tabBar().isHidden());
}

TEST_F(LearningFrameTest, BarButtonsOpenRankingsAndDownloads) {
    auto frame = openModule();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(driver().tap("學霸").ok) << driver().screen();
    // No settle() follows, so the title has to be there as soon as the transition is over, without
    // help from a server answer.
    clock().advance(hv::Seconds(0.35));
    EXPECT_EQ(nav()->topViewController()->title(), "學霸排行");
    nav()->popViewControllerAnimated(false);
    ASSERT_TRUE(driver().tap("下載").ok);
    clock().advance(hv::Seconds(0.35));
    EXPECT_EQ(nav()->topViewController()->title(), "我的下載");
    nav()->popViewControllerAnimated(false);

    int made = 0;
    // Registered after the real pages were checked, since from here on the two buttons open bare
    // pages. The factories count into a local variable, so they must not run once this test has
    // returned.
    hv::Storyboard::registerController("CloudStudy", "rankCon", [&made] {
        ++made;
        return std::make_shared<hv::ViewController>();
    });
    hv::Storyboard::registerController("Direct", "DownLoadViewController", [&made] {
        ++made;
        return std::make_shared<hv::ViewController>();
    });
    for (const char* button : {"學霸", "下載", "學霸"}) {
        ASSERT_TRUE(driver().tap(button).ok);
        clock().advance(hv::Seconds(0.35));
        EXPECT_NE(nav()->topViewController(), frame);
        // The page has to go before the next press, because the buttons belong to the module's own
        // navigation item.
        nav()->popViewControllerAnimated(false);
    }
    // Each press makes a new page.
    EXPECT_EQ(made, 3);
}

}  // namespace
