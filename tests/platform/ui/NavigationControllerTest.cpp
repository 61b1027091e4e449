/*
 * Checks navigation stacks inside tabs: tab bar visibility, back buttons, layout of the top
 * screen, modal presentation, delegate calls and titles. The fixture shows a window whose root is
 * a tab controller with a stack in the first tab and a plain screen in the second. Tests then
 * push, pop, present or select and read the state straight after steps without animation, or after
 * advancing the manual clock for animated ones. Bar visibility follows both the stack's contents
 * and what screens set in their appearance callbacks, and one table of cases covers how these
 * combine.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"

namespace hv {
namespace {

struct TabbedStacks : ::testing::Test {
    void SetUp() override {
        RunLoop::main().adoptCurrentThread();
        home = std::make_shared<ViewController>();
        home->setTitle("Home");
        nav = std::make_shared<NavigationController>(home);
        other = std::make_shared<ViewController>();
        // The stack is tab 0, selected at the start, and the plain screen is tab 1, not yet shown.
        // Tests rely on these indexes.
        tab->setViewControllers({nav, other});
        window->setRootViewController(tab);
        window->makeKeyAndVisible();
    }
    ManualClockScope clock;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<TabBarController> tab = std::make_shared<TabBarController>();
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<ViewController> home, other;
};

TEST_F(TabbedStacks, TabBarHidesWhileAScreenOnTheStackHidesTheBottomBar) {
    auto detail = std::make_shared<ViewController>();
    // Set before the push, since the push decides about the bar.
    detail->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(detail, false);
    EXPECT_TRUE(tab->tabBar().isHidden());
    EXPECT_EQ(detail->tabBarController(), tab.get());

    // A screen pushed above it keeps the bar hidden; back at the root it shows again.
    nav->pushViewController(std::make_shared<ViewController>(), false);
    EXPECT_TRUE(tab->tabBar().isHidden());
    nav->popToRootViewControllerAnimated(false);
    EXPECT_FALSE(tab->tabBar().isHidden());

    // The root may ask that the screens it pushes hide the bar; alone it keeps it.
    home->setHidesBottomBarWhenPushed(true);
    // With only the root on the stack its own flag has no effect, so the bar stays.
    nav->setViewControllers({home}, false);
    EXPECT_FALSE(tab->tabBar().isHidden());
    // This new screen has no flag of its own; the bar hides because the root below it asks for
    // that.
    nav->pushViewController(std::make_shared<ViewController>(), false);
    EXPECT_TRUE(tab->tabBar().isHidden());
}

// A screen whose appearance callbacks may set the tab bar's hidden flag.
struct BarSettingScreen : ViewController {
    // Each has three states: empty leaves the bar alone, true hides it and false shows it.
    std::optional<bool> hideOnWillAppear, hideOnDidAppear, hideOnDidDisappear;
    void setBar(const std::optional<bool>& hidden) {
        // A screen outside a tab controller gets null back, in which case the setting is skipped.
        if (hidden && tabBarController()) tabBarController()->tabBar().setHidden(*hidden);
    }
    void viewWillAppear(bool) override { setBar(hideOnWillAppear); }
    void viewDidAppear(bool) override { setBar(hideOnDidAppear); }
    void viewDidDisappear(bool) override { setBar(hideOnDidDisappear); }
};

// Fixes who wins when several screens set the bar around a pop. What the leaving screen does in
// viewDidDisappear is overruled by the state the stack and the new top screen's viewWillAppear
// left, but the new top screen's viewDidAppear still has the last word.
TEST_F(TabbedStacks, AfterAPopTheBarIsAsTheStackAndTheScreenOnTopLeftIt) {
    struct Case {
        const char* what;
        std::optional<bool> listWillAppear, listDidAppear, detailDidDisappear;
        bool animated;
        bool hidden;
        // When true, the push is animated and the pop follows with no time in between, so the push
        // is cut short.
        bool backBeforeThePushEnds = false;
    };
    // In the first case the list hides the bar in viewWillAppear and the detail shows it in
    // viewDidDisappear, and hidden is expected. In the fourth the list hides it, the detail hides
    // it too, then the list's viewDidAppear shows it, and shown is expected.
    const std::vector<Case> cases{
        {"a list that hides the bar keeps it hidden when the screen above shows it as it leaves",
         true, {}, false, true, true},
        {"the same without animation", true, {}, false, false, true},
        {"a list that leaves the bar alone shows it, though the screen above hides it as it leaves",
         {}, {}, true, true, false},
        {"the screen now on top may still change the bar once it has appeared", true, false, true, true, false},
        {"a screen popped before its push ended shows the bar as it leaves", true, {}, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so each starts from the bare root with the bar showing.
        nav->setViewControllers({home}, false);
        tab->tabBar().setHidden(false);
        auto list = std::make_shared<BarSettingScreen>();
        auto detail = std::make_shared<BarSettingScreen>();
        detail->setHidesBottomBarWhenPushed(true);
        nav->pushViewController(list, false);
        nav->pushViewController(detail, c.backBeforeThePushEnds);
        ASSERT_TRUE(tab->tabBar().isHidden());
        // Assigned only after the pushes, so that the callbacks of the way in leave the bar alone
        // and just the pop is measured.
        list->hideOnWillAppear = c.listWillAppear;
        list->hideOnDidAppear = c.listDidAppear;
        detail->hideOnDidDisappear = c.detailDidDisappear;

        nav->popViewControllerAnimated(c.animated);
        clock.clock().advance(Seconds(ViewController::kTransitionDuration));
        // Confirms that the leaving screen's last callback has run; before that the bar's state
        // would prove nothing.
        EXPECT_EQ(detail->appearance(), ViewController::Appearance::Disappeared);
        EXPECT_EQ(tab->tabBar().isHidden(), c.hidden);
    }
}

TEST_F(TabbedStacks, BackButtonTitleAndGoBack) {
    auto detail = std::make_shared<ViewController>();
    EXPECT_FALSE(nav->goBack());  // nothing below the root
    nav->pushViewController(detail, false);
    EXPECT_TRUE(nav->showsBackButton());
    // The title is taken from the screen below, so it is home's title until home supplies a back
    // item of its own.
    EXPECT_EQ(nav->backButtonTitle(), "Home");
    home->navigationItem().setBackBarButtonItem(BarButtonItem::withTitle("返回"));
    EXPECT_EQ(nav->backButtonTitle(), "返回");

    // Left items take the back button's place.
    detail->navigationItem().setLeftBarButtonItem(BarButtonItem::withTitle("保存"));
    EXPECT_FALSE(nav->showsBackButton());
    // goBack follows the button: with a left item in its place it refuses, although there is a
    // screen to return to.
    EXPECT_FALSE(nav->goBack());
    detail->navigationItem().setLeftBarButtonItem(nullptr);

    EXPECT_TRUE(nav->goBack());
    // Leaves time for the transition that goBack may run before the stack is read.
    clock.clock().advance(Seconds(1));
    EXPECT_EQ(nav->topViewController(), home);
}

TEST_F(TabbedStacks, TopScreenFillsTheSpaceBelowTheBar) {
    auto detail = std::make_shared<ViewController>();
    nav->pushViewController(detail, false);
    Rect b = nav->view()->bounds();
    // The top 64 points belong to the bar, so the screen starts at y = 64 and is that much shorter
    // than the stack's view.
    EXPECT_EQ(detail->view()->frame(), Rect(0, 64, b.width(), b.height() - 64));
    EXPECT_EQ(home->view()->superview(), nullptr);  // only the top screen stays in the tree
    // Without animation the top screen takes over the freed 64 points before the call returns.
    nav->setNavigationBarHidden(true, false);
    EXPECT_EQ(detail->view()->frame(), Rect(0, 0, b.width(), b.height()));
}

TEST_F(TabbedStacks, WindowTopViewControllerWalksTabsStacksAndPresented) {
    auto detail = std::make_shared<ViewController>();
    nav->pushViewController(detail, false);
    EXPECT_EQ(window->topViewController(), detail.get());
    auto modal = std::make_shared<ViewController>();
    auto modalNav = std::make_shared<NavigationController>(modal);
    detail->presentViewController(modalNav, false);
    EXPECT_EQ(window->topViewController(), modal.get());
    EXPECT_EQ(modal->presentingViewController(), tab.get());  // the root-most container presents
    // The stack reports the presented controller as visible although the tab controller is the one
    // presenting it.
    EXPECT_EQ(nav->visibleViewController(), modalNav.get());
    EXPECT_EQ(modalNav->view()->frame(), window->bounds());

    // Presenting again while presenting is refused.
    detail->presentViewController(std::make_shared<ViewController>(), false);
    // The first presentation stays in place; the second screen is not queued behind it.
    EXPECT_EQ(tab->presentedViewController(), modalNav.get());

    // Called on a screen inside the presented stack, yet it takes down the whole stack.
    modal->dismissViewControllerAnimated(false);
    EXPECT_EQ(window->topViewController(), detail.get());
    EXPECT_EQ(modalNav->view()->superview(), nullptr);
}

struct Watcher : NavigationControllerDelegate {
    std::vector<std::string> calls;
    void willShowViewController(NavigationController&, ViewController& vc, bool) override {
        calls.push_back("will " + vc.title());
    }
    void didShowViewController(NavigationController&, ViewController& vc, bool) override {
        calls.push_back("did " + vc.title());
    }
};

TEST_F(TabbedStacks, DelegateHearsEachShownScreenAfterItsTransition) {
    auto watcher = std::make_shared<Watcher>();
    // Set after the fixture has shown home, so that first showing is not among the calls.
    nav->setDelegate(watcher);
    auto detail = std::make_shared<ViewController>();
    detail->setTitle("Detail");
    nav->pushViewController(detail, true);
    EXPECT_EQ(watcher->calls, std::vector<std::string>{"will Detail"});
    clock.clock().advance(Seconds(ViewController::kTransitionDuration));
    // Without animation both calls for home come before this returns, so the clock need not move
    // again.
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(watcher->calls, (std::vector<std::string>{"will Detail", "did Detail", "will Home", "did Home"}));
}

// Answers the selection question with a switchable flag and records each question and each
// completed selection in order.
struct Gatekeeper : TabBarControllerDelegate {
    bool allow = true;
    std::vector<std::string> calls;
    bool shouldSelectViewController(TabBarController&, ViewController& vc) override {
        calls.push_back("should " + vc.title());
        return allow;
    }
    void didSelectViewController(TabBarController&, ViewController& vc) override {
        calls.push_back("did " + vc.title());
    }
};

TEST_F(TabbedStacks, UserTabSelectionAsksTheDelegate) {
    other->setTitle("Other");
    auto gate = std::make_shared<Gatekeeper>();
    tab->setDelegate(gate);

    gate->allow = false;
    // A tap on the bar asks the delegate just as selectTabByUser does; a refusal returns false and
    // leaves the selection alone.
    EXPECT_FALSE(tab->tabBar().tapItem(1));
    EXPECT_EQ(tab->selectedIndex(), 0u);
    // This screen has never been on show, so Disappeared is also the state a screen starts in.
    EXPECT_EQ(other->appearance(), ViewController::Appearance::Disappeared);

    gate->allow = true;
    EXPECT_TRUE(tab->selectTabByUser(1));
    EXPECT_EQ(tab->selectedIndex(), 1u);
    EXPECT_EQ(other->appearance(), ViewController::Appearance::Appeared);
    // Two questions but one completed selection: the refused tap leaves no did entry.
    EXPECT_EQ(gate->calls, (std::vector<std::string>{"should Other", "should Other", "did Other"}));

    // Out of range: nothing happens and nobody is asked.
    EXPECT_FALSE(tab->selectTabByUser(7));
    // With two tabs, index 7 is ignored when set from code as well, and the second tab stays
    // selected.
    tab->setSelectedIndex(7);
    EXPECT_EQ(tab->selectedIndex(), 1u);
}

TEST_F(TabbedStacks, TappingTheSelectedTabPopsItsStackToTheRoot) {
    nav->pushViewController(std::make_shared<ViewController>(), false);
    // Returns true although the selected index does not change; the effect is on the stack inside
    // the tab.
    EXPECT_TRUE(tab->selectTabByUser(0));
    clock.clock().advance(Seconds(1));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(TabbedStacks, TitleNamesTheNavigationItemAndTheTab) {
    EXPECT_EQ(home->navigationItem().title(), "Home");
    // The stack is the tab controller's direct child, so its title, not that of the screen inside
    // it, goes to tab 0.
    nav->setTitle("公告");
    ASSERT_EQ(tab->tabBar().items().size(), 2u);
    EXPECT_EQ(tab->tabBar().items()[0]->title(), "公告");
    // Changed after the tabs were set up, and the bar shows it without being given its controllers
    // again.
    other->tabBarItem().setBadgeValue("3");
    EXPECT_EQ(tab->tabBar().items()[1]->badgeValue(), std::optional<std::string>("3"));
}

}  // namespace
}  // namespace hv
