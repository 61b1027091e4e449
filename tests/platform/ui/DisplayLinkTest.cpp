/*
 * Checks that a display link ticks about 60 times a second while it is on the run loop and not
 * paused, and leaves no timer once released. The fixture resets the shared loop before and after
 * each test and counts ticks as the manual clock advances.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/DisplayLink.h"

using namespace hv;

namespace {

class DisplayLinkTest : public ::testing::Test {
protected:
    DisplayLinkTest() { RunLoop::main().reset(); }
    ~DisplayLinkTest() override { RunLoop::main().reset(); }
    void pass(double seconds) { clock_.clock().advance(Seconds(seconds)); }
    ManualClockScope clock_;
    int ticks = 0;
};

TEST_F(DisplayLinkTest, TicksOnceAFrameOnlyWhileOnTheLoopAndNotPaused) {
    auto link = DisplayLink::make([this] { ++ticks; });
    pass(1);
    EXPECT_EQ(ticks, 0);  // not on the loop yet
    link->addToRunLoop();
    link->addToRunLoop();  // once is enough: no second timer
    pass(1);
    // One tick of slack allows for a frame falling on the edge of the interval.
    EXPECT_NEAR(ticks, 60, 1);
    link->setPaused(true);
    const int paused = ticks;
    pass(2);
    EXPECT_EQ(ticks, paused);
    EXPECT_FALSE(link->isTicking());
    link->setPaused(false);
    pass(0.5);
    EXPECT_NEAR(ticks - paused, 30, 1);
    link->invalidate();
    const int invalidated = ticks;
    pass(1);
    EXPECT_EQ(ticks, invalidated);
}

TEST_F(DisplayLinkTest, AGoneLinkLeavesNoTimer) {
    auto link = DisplayLink::make([this] { ++ticks; });
    link->addToRunLoop();
    // Compared relative to this count, so other timers on the loop do not matter.
    const std::size_t timers = RunLoop::main().timerCount();
    link.reset();
    EXPECT_EQ(RunLoop::main().timerCount(), timers - 1);
    pass(1);
    EXPECT_EQ(ticks, 0);
}

}  // namespace
