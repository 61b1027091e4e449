/*
 * Drives container transitions (pushes, pops, modal presentation, tab switches, root replacement)
 * on screens that record their lifecycle calls, and compares the exact order of those calls. A
 * table of scenarios feeds one parameterised test: setup brings a fresh stage to its starting
 * point, the log is emptied, the action runs, and the clock moves on so that an animated
 * transition can end before the comparison. Two separate tests look at the state part way through
 * a transition. Time comes from a manual clock that the tests advance themselves, so the log must
 * be cleared after setup has settled and read after the clock has moved.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace hv {
namespace {

using Lines = std::vector<std::string>;

// A screen that writes every lifecycle call it receives into a shared log.
class LifecycleRecorder : public ViewController {
public:
    // The name becomes the prefix of each entry. Screens given the same log append to one
    // sequence, which is what makes the interleaving of two screens' calls checkable.
    LifecycleRecorder(std::string name, std::shared_ptr<Lines> log) : name_(std::move(name)), log_(std::move(log)) {}
    void viewDidLoad() override { add("load"); }
    // The animated flag is dropped in these overrides, so the scenarios check which calls arrive
    // and in what order, not the flag they carry.
    void viewWillAppear(bool) override { add("willAppear"); }
    void viewDidAppear(bool) override { add("didAppear"); }
    void viewWillDisappear(bool) override { add("willDisappear"); }
    void viewDidDisappear(bool) override { add("didDisappear"); }

private:
    void add(const char* what) { log_->push_back(name_ + "." + what); }
    std::string name_;
    std::shared_ptr<Lines> log_;
};

// Everything one case needs, built anew for each test so no screen arrives already loaded. The log
// has to stay declared above the screens: members are initialised in declaration order, and the
// three recorders copy that pointer.
struct Stage {
    std::shared_ptr<Lines> log = std::make_shared<Lines>();
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<LifecycleRecorder> a = std::make_shared<LifecycleRecorder>("A", log);
    std::shared_ptr<LifecycleRecorder> b = std::make_shared<LifecycleRecorder>("B", log);
    std::shared_ptr<LifecycleRecorder> c = std::make_shared<LifecycleRecorder>("C", log);
    // Both containers are null until a setup or action creates the one it uses.
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<TabBarController> tab;
};

struct Scenario {
    const char* name;
    std::function<void(Stage&)> setup;   // brings the stage to the starting point (log cleared after)
    std::function<void(Stage&)> action;  // the transition under test
    Lines expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Scenario& sc, std::ostream* os) { *os << sc.name; }

// Puts A at the root of a stack and shows the window, so A's load and appearance calls happen in
// here. It serves as the setup of many scenarios and as the action of the first one, where those
// very calls are expected.
void showInNav(Stage& s) {
    s.nav = std::make_shared<NavigationController>(s.a);
    s.window->setRootViewController(s.nav);
    s.window->makeKeyAndVisible();
}

class ControllerLifecycle : public ::testing::TestWithParam<Scenario> {
protected:
    // The main loop is bound to the thread running the test before any window or controller is
    // touched.
    void SetUp() override { RunLoop::main().adoptCurrentThread(); }
    ManualClockScope clock;
};

// One body for all scenarios. Because the log is compared as a whole, a missing, extra or
// misplaced call fails the case.
TEST_P(ControllerLifecycle, CallsArriveInPlatformOrder) {
    const Scenario& sc = GetParam();
    Stage s;
    sc.setup(s);
    // Gives setup time to finish before the log is cleared; a late call from it would otherwise be
    // counted as part of the action.
    clock.clock().advance(Seconds(1));
    s.log->clear();
    sc.action(s);
    // Animated transitions finish on the run loop after their duration.
    clock.clock().advance(Seconds(1));
    EXPECT_EQ(*s.log, sc.expected);
}

// In a push, a presentation or a tab switch the new screen loads before the old one hears
// willDisappear; replacing the window's root has those two the other way round. With both screens
// affected, the leaving one gets its will and did call just ahead of the arriving one's.
INSTANTIATE_TEST_SUITE_P(
    Transitions, ControllerLifecycle,
    ::testing::Values(
        Scenario{"WindowShowsNavigationRoot", [](Stage&) {}, showInNav,
                 {"A.load", "A.willAppear", "A.didAppear"}},
        Scenario{"PushAnimated", showInNav, [](Stage& s) { s.nav->pushViewController(s.b, true); },
                 {"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}},
        Scenario{"Pop",
                 [](Stage& s) {
                     showInNav(s);
                     // Without animation B's arrival belongs to setup, and A is already loaded,
                     // which is why the expected list has no load entry.
                     s.nav->pushViewController(s.b, false);
                 },
                 [](Stage& s) { s.nav->popViewControllerAnimated(true); },
                 {"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}},
        Scenario{"PopToRootSkipsMiddle",
                 [](Stage& s) {
                     showInNav(s);
                     // B ends up covered by C and is removed without being seen again, so no B
                     // entry may appear in the log.
                     s.nav->pushViewController(s.b, false);
                     s.nav->pushViewController(s.c, false);
                 },
                 [](Stage& s) { s.nav->popToRootViewControllerAnimated(false); },
                 {"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}},
        Scenario{"PresentFromStackedScreen", showInNav,
                 [](Stage& s) { s.a->presentViewController(s.c, true, [l = s.log] { l->push_back("done"); }); },
                 {"C.load", "A.willDisappear", "C.willAppear", "A.didDisappear", "C.didAppear", "done"}},
        Scenario{"DismissFromPresented",
                 [](Stage& s) {
                     showInNav(s);
                     // C covers A here, so A has disappeared by the time the action starts and
                     // must be told that it appears again.
                     s.a->presentViewController(s.c, false);
                 },
                 [](Stage& s) { s.c->dismissViewControllerAnimated(true, [l = s.log] { l->push_back("done"); }); },
                 {"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear", "done"}},
        Scenario{"PresentOverCurrentContextLeavesThePresenterOnScreen", showInNav,
                 [](Stage& s) {
                     // The style has to be set before presenting. With it A stays visible under C,
                     // so A's appearance does not change and it is told nothing.
                     s.c->setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
                     s.a->presentViewController(s.c, true);
                 },
                 {"C.load", "C.willAppear", "C.didAppear"}},
        Scenario{"DismissOverCurrentContextTellsThePresenterNothing",
                 [](Stage& s) {
                     showInNav(s);
                     s.c->setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
                     s.a->presentViewController(s.c, false);
                 },
                 [](Stage& s) { s.c->dismissViewControllerAnimated(false); },
                 {"C.willDisappear", "C.didDisappear"}},
        Scenario{"TabSwitch",
                 [](Stage& s) {
                     s.tab = std::make_shared<TabBarController>();
                     // A is in the first tab and is the one shown. B stays unloaded until its tab
                     // is selected, hence B.load in the expected list.
                     s.tab->setViewControllers({s.a, s.b});
                     s.window->setRootViewController(s.tab);
                     s.window->makeKeyAndVisible();
                 },
                 [](Stage& s) { s.tab->setSelectedIndex(1); },
                 {"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}},
        Scenario{"RootReplacedOnVisibleWindow", showInNav,
                 [](Stage& s) { s.window->setRootViewController(s.b); },
                 {"A.willDisappear", "B.load", "B.willAppear", "A.didDisappear", "B.didAppear"}},
        Scenario{"PushOnHiddenStackWaitsForAppearance",
                 [](Stage& s) { s.nav = std::make_shared<NavigationController>(s.a); },
                 [](Stage& s) {
                     // The stack is not in a window yet, so this push has no visible transition to
                     // run. When the window is shown B is already on top, and A, though it is the
                     // root, never gets a call.
                     s.nav->pushViewController(s.b, true);
                     s.window->setRootViewController(s.nav);
                     s.window->makeKeyAndVisible();
                 },
                 {"B.load", "B.willAppear", "B.didAppear"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Splits an animated push in two: the stack and the first three calls change inside the push
// itself, while the did calls wait for the clock.
TEST(ControllerLifecycleTiming, AnimatedPushFinishesAfterTheTransition) {
    RunLoop::main().adoptCurrentThread();
    ManualClockScope clock;
    Stage s;
    showInNav(s);
    s.log->clear();
    s.nav->pushViewController(s.b, true);
    EXPECT_EQ(s.nav->topViewController(), s.b);  // the stack changes at once
    EXPECT_EQ(*s.log, (Lines{"B.load", "A.willDisappear", "B.willAppear"}));
    // Exactly one transition duration is enough; the final call may not need any extra time.
    clock.clock().advance(Seconds(ViewController::kTransitionDuration));
    EXPECT_EQ(s.log->back(), "B.didAppear");
}

// A popped screen keeps its link to the navigation controller until the transition ends, so code
// running while it leaves can still reach its container.
TEST(ControllerLifecycleTiming, PoppedScreenStillFindsItsContainersWhileLeaving) {
    RunLoop::main().adoptCurrentThread();
    ManualClockScope clock;
    Stage s;
    showInNav(s);
    s.nav->pushViewController(s.b, false);
    s.nav->popViewControllerAnimated(true);
    EXPECT_EQ(s.b->navigationController(), s.nav.get());
    // One second has to cover the pop's duration, since the link is dropped only at its end.
    clock.clock().advance(Seconds(1));
    EXPECT_EQ(s.b->navigationController(), nullptr);
    EXPECT_EQ(s.nav->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace hv
