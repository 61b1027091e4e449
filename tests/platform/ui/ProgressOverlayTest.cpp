/*
 * Checks the overlay's timed hide, bulk hide, default host, background work and mode switch. The
 * fixture makes the test thread the main run loop's thread, swaps in a manual clock and shows one
 * window. Delayed hides and fades finish only when a test advances that clock, so the state just
 * before and just after a deadline can both be seen. The application and the main run loop are
 * shared between tests, so TearDown resets them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/BackgroundQueue.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Window.h"

namespace hv {
namespace {

struct OverlayFixture : ::testing::Test {
    void SetUp() override {
        RunLoop::main().adoptCurrentThread();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        Application::shared().resetForTesting();
        RunLoop::main().reset();
    }
    ManualClockScope clock;
    std::shared_ptr<Window> window = std::make_shared<Window>();
};

TEST_F(OverlayFixture, HideAfterDelayRemovesTheOverlayOnTime) {
    auto overlay = ProgressOverlay::showHUDAddedTo(window, true);
    ASSERT_TRUE(overlay);
    overlay->setRemoveFromSuperViewOnHide(true);
    overlay->setLabelText("保存成功！");
    int completions = 0;
    overlay->completionBlock = [&] { ++completions; };
    overlay->hide(true, 1.5);

    // The two advances add up to the 1.5 delay: still showing at 1.49, hidden after 0.01 more.
    clock.clock().advance(Seconds(1.49));
    EXPECT_TRUE(overlay->isShowing());
    EXPECT_EQ(ProgressOverlay::allHUDsForView(window).size(), 1u);

    clock.clock().advance(Seconds(0.01));
    EXPECT_FALSE(overlay->isShowing());  // gone from view at once...
    EXPECT_TRUE(ProgressOverlay::allHUDsForView(window).empty());
    EXPECT_EQ(overlay->superview(), window.get());  // ...removed when the fade ends
    EXPECT_EQ(completions, 0);

    // An animated hide detaches the overlay and runs the completion block only once the fade has
    // run its full length.
    clock.clock().advance(Seconds(ProgressOverlay::kAnimationDuration));
    EXPECT_EQ(overlay->superview(), nullptr);
    EXPECT_EQ(completions, 1);
}

TEST_F(OverlayFixture, OneHideAllRemovesEveryBusyOverlay) {
    EXPECT_EQ(ProgressOverlay::hideAllHUDsForView(nullptr, true), 0u);  // nothing shown: harmless
    auto first = ProgressOverlay::showHUDAddedTo(nullptr, true);
    auto second = ProgressOverlay::showHUDAddedTo(nullptr, true);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->superview(), window.get());  // no host given: the last window
    EXPECT_EQ(ProgressOverlay::HUDForView(window), second);

    EXPECT_EQ(ProgressOverlay::hideAllHUDsForView(nullptr, true), 2u);
    // Both overlays are still attached while they fade, but the count covers only those not yet
    // hiding.
    EXPECT_EQ(ProgressOverlay::hideAllHUDsForView(nullptr, true), 0u);  // already on their way out
    clock.clock().advance(Seconds(ProgressOverlay::kAnimationDuration));
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(second->superview(), nullptr);
}

TEST_F(OverlayFixture, EarlyHideCancelsThePendingDelayedHide) {
    auto overlay = ProgressOverlay::showHUDAddedTo(window, false);
    int completions = 0;
    overlay->completionBlock = [&] { ++completions; };
    // Counted before the delayed hide adds its timer, so an equal count afterwards shows that the
    // timer was removed.
    const auto timersBefore = RunLoop::main().timerCount();
    overlay->hide(false, 4.0);
    overlay->hide(false);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(RunLoop::main().timerCount(), timersBefore);
    // Goes past the 4.0 deadline; a delayed hide that was still pending would fire here.
    clock.clock().advance(Seconds(5));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(overlay->superview(), window.get());  // kept: removal on hide was not asked
}

TEST_F(OverlayFixture, DefaultHostIsTheLastWindow) {
    auto top = std::make_shared<Window>();
    top->setWindowLevel(2000);
    top->makeKeyAndVisible();
    window->makeKeyAndVisible();  // key again, but still below by level
    EXPECT_EQ(ProgressOverlay::defaultHost(), top);
    Application::shared().resetForTesting();
    EXPECT_EQ(ProgressOverlay::showHUDAddedTo(nullptr, false), nullptr);
}

TEST_F(OverlayFixture, WorkRunsOffTheMainThreadThenTheOverlayHides) {
    auto overlay = ProgressOverlay::showHUDAddedTo(window, false);
    overlay->setRemoveFromSuperViewOnHide(true);
    // Atomic because the worker thread writes it while the test thread owns it.
    std::atomic<bool> offMain{false};
    bool completedOnMain = false;
    overlay->completionBlock = [&] { completedOnMain = RunLoop::main().isMainThread(); };
    overlay->showWhileExecuting([&] { offMain = !RunLoop::main().isMainThread(); }, false);
    // The order matters: the work must finish first, since the main loop could otherwise go idle
    // before the hide has been handed to it.
    BackgroundQueue::shared().waitIdle();
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(offMain);
    EXPECT_TRUE(completedOnMain);
    EXPECT_EQ(overlay->superview(), nullptr);
}

TEST_F(OverlayFixture, ModeKeepsOnlyItsOwnIndicator) {
    auto overlay = ProgressOverlay::showHUDAddedTo(window, false);
    EXPECT_TRUE(overlay->activityIndicator());
    auto icon = std::make_shared<View>(Rect(0, 0, 37, 37));
    overlay->setCustomView(icon);
    EXPECT_EQ(icon->superview(), nullptr);  // not shown outside custom-view mode
    // The view set earlier was only stored; the mode change attaches it and drops the activity
    // indicator.
    overlay->setMode(ProgressOverlay::Mode::CustomView);
    EXPECT_EQ(icon->superview(), overlay.get());
    EXPECT_FALSE(overlay->activityIndicator());
}

}  // namespace
}  // namespace hv
