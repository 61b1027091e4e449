/*
 * Checks a button that counts down in its title, stays disabled meanwhile, then takes a final
 * title and calls onFinished once. The tests move a manual clock and read the title, the enabled
 * state and the loop's timer count. The main loop is reset around each test, because the checks
 * for zero timers would otherwise see leftovers.
 */
#include "platform/ui/CountdownButton.h"

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

using namespace hv;

class CountdownButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().adoptCurrentThread();
    }
    void TearDown() override { RunLoop::main().reset(); }
    ManualClockScope clock;
    std::shared_ptr<CountdownButton> button = CountdownButton::make();
};

TEST_F(CountdownButtonTest, CountsDownEachSecondThenEnablesWithTheFinalTitle) {
    int finished = 0;
    button->onFinished = [&] { ++finished; };
    button->startCountdown(60, "剩余%d秒", "点击重新获取");
    EXPECT_EQ(button->currentTitle(), "剩余60秒");
    EXPECT_FALSE(button->isEnabled());
    clock.clock().advance(Seconds(1));
    EXPECT_EQ(button->currentTitle(), "剩余59秒");
    // 1 + 58 seconds have passed, so one of the 60 is left and the button must still be disabled.
    clock.clock().advance(Seconds(58));
    EXPECT_EQ(button->currentTitle(), "剩余1秒");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(finished, 0);
    clock.clock().advance(Seconds(1));
    EXPECT_EQ(button->currentTitle(), "点击重新获取");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->isCounting());
    EXPECT_EQ(finished, 1);
    clock.clock().advance(Seconds(5));
    EXPECT_EQ(finished, 1);
}

TEST_F(CountdownButtonTest, CancelAndRestart) {
    int finished = 0;
    button->onFinished = [&] { ++finished; };
    button->startCountdown(10, "%d", "again");
    clock.clock().advance(Seconds(3));
    button->cancelCountdown();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "again");
    // Runs well past the original 10 seconds: a cancelled countdown must not report that it
    // finished.
    clock.clock().advance(Seconds(20));
    EXPECT_EQ(finished, 0);
    // A restart while counting starts over rather than running two timers.
    button->startCountdown(5, "%d", "again");
    clock.clock().advance(Seconds(2));
    // Two seconds in, the count goes back to 5. After 4 more it shows 1, whereas the first
    // countdown would have ended after 3.
    button->startCountdown(5, "%d", "again");
    clock.clock().advance(Seconds(4));
    EXPECT_EQ(button->currentTitle(), "1");
    clock.clock().advance(Seconds(1));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(RunLoop::main().timerCount(), 0u);
}

TEST_F(CountdownButtonTest, ReleasedButtonStopsItsTimer) {
    button->startCountdown(5, "%d", "end");
    // Drops the test's only reference; the running timer must not keep the button alive.
    button.reset();
    clock.clock().advance(Seconds(10));
    EXPECT_EQ(RunLoop::main().timerCount(), 0u);
}
