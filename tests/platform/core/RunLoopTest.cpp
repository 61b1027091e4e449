/*
 * Checks the main loop's timers, posted tasks, alarms and descriptor watches, the way background
 * work returns to it, and the delivery of notifications. The fixture puts a manual clock in place
 * and resets the shared loop around each test, so timers go by the time a test advances, while
 * alarms and watches wait in real time. The notification tests need no loop and each use a centre
 * of their own.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <new>
#include <string>
#include <vector>

#include "platform/core/BackgroundQueue.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"

using namespace hv;

namespace {
// The loop is shared by the whole process, so without the resets a task or timer left by one test
// could run in the next. Adopting the thread makes the test's thread the one the loop belongs to.
struct RunLoopTest : ::testing::Test {
    ManualClockScope clock;
    void SetUp() override { RunLoop::main().reset(); RunLoop::main().adoptCurrentThread(); }
    void TearDown() override { RunLoop::main().reset(); }
};
}  // namespace

TEST_F(RunLoopTest, ManualClockFiresDueTimersInOrderAndAtTheirTime) {
    std::vector<std::pair<std::string, double>> fired;
    auto start = clock.clock().now();
    // Gives the seconds of manual time since the test began, so each entry records when its timer
    // fired and not just that it did.
    auto at = [&] { return Seconds(clock.clock().now() - start).count(); };
    RunLoop::main().schedule(Seconds(3.0), [&] { fired.push_back({"c", at()}); });
    RunLoop::main().schedule(Seconds(1.0), [&] { fired.push_back({"a", at()}); });
    auto cancelled = RunLoop::main().schedule(Seconds(2.0), [&] { fired.push_back({"x", at()}); });
    RunLoop::main().schedule(Seconds(2.5), [&] {
        fired.push_back({"b", at()});
        RunLoop::main().post([&] { fired.push_back({"posted", at()}); });
    });
    RunLoop::main().cancel(cancelled);
    // The timers were set out of order, for 3, 1, 2 and 2.5 seconds, and the one for 2 is
    // cancelled. Advancing by 2.9 fires a and b, and the task b posts runs within the same
    // advance, which makes three entries. The last 0.1 reaches c.
    clock.clock().advance(Seconds(2.9));
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0], (std::pair<std::string, double>{"a", 1.0}));
    EXPECT_EQ(fired[1], (std::pair<std::string, double>{"b", 2.5}));
    EXPECT_EQ(fired[2].first, "posted");
    clock.clock().advance(Seconds(0.1));
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired[3].first, "c");
}

TEST_F(RunLoopTest, RepeatingTimerFiresEachIntervalUntilCancelled) {
    int count = 0;
    auto id = RunLoop::main().schedule(Seconds(1.5), [&] { ++count; }, true);
    // The timer is due at 1.5, 3.0 and 4.5, and next at 6.0. One long advance must therefore make
    // three separate calls, not a single late one.
    clock.clock().advance(Seconds(4.6));
    EXPECT_EQ(count, 3);
    RunLoop::main().cancel(id);
    clock.clock().advance(Seconds(10));
    EXPECT_EQ(count, 3);
}

TEST_F(RunLoopTest, WallClockMovesWithManualTime) {
    auto w0 = clock.clock().wallNow();
    clock.clock().advance(Seconds(3600));
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(clock.clock().wallNow() - w0).count(), 3600);
}

TEST_F(RunLoopTest, BackgroundResultComesBackOnTheMainLoop) {
    std::thread::id workThread, doneThread;
    bool done = false;
    // The first function runs on a worker thread and the second on the main loop. done is thus set
    // and read on the test's own thread, and workThread is read only once done is true.
    BackgroundQueue::shared().async([&] { workThread = std::this_thread::get_id(); },
                                    [&] { doneThread = std::this_thread::get_id(); done = true; });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return done; }, Seconds(60)));
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_EQ(doneThread, std::this_thread::get_id());
}

TEST_F(RunLoopTest, ATaskOutOfMemoryIsDroppedAndTheLoopGoesOn) {
    std::vector<std::string> logged, ran;
    Log::setSink([&](std::string_view line) { logged.emplace_back(line); });
    // Each of the two throwing tasks stands before a harmless one, once among the posted tasks and
    // once among the timers. The later task must still run, and each failure must leave one line
    // in the log.
    RunLoop::main().post([] { throw std::bad_alloc(); });
    RunLoop::main().post([&] { ran.push_back("posted"); });
    RunLoop::main().schedule(Seconds(1), [] { throw std::bad_alloc(); });
    RunLoop::main().schedule(Seconds(2), [&] { ran.push_back("timer"); });
    RunLoop::main().runUntilIdle();
    clock.clock().advance(Seconds(3));
    RunLoop::main().runUntilIdle();
    // The sink refers to the local vector and must be gone before that vector is destroyed.
    Log::setSink({});
    EXPECT_EQ(ran, (std::vector<std::string>{"posted", "timer"}));
    EXPECT_EQ(logged.size(), 2u);
}

TEST(NotificationCenterTest, DeliversToObserversUntilRemovedOrReleased) {
    NotificationCenter center;
    int plain = 0, owned = 0;
    Json seen;
    auto token = center.addObserver("autoMsgNotiKey", [&](const Notification& n) { ++plain; seen = n.userInfo; });
    auto owner = std::make_shared<int>(1);
    // An observer added with an owner lasts as long as the owner does, so its token need not be
    // kept. The one above has no owner and stays until its token is removed.
    center.addObserver("autoMsgNotiKey", [&](const Notification&) { ++owned; }, owner);
    center.post("autoMsgNotiKey", {}, Json{{"unReadedMsgNum", 5}});
    // Nobody observes this name, so both counts must stay at 1.
    center.post("other");
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(seen["unReadedMsgNum"], 5);

    owner.reset();  // a released observer is never called
    center.post("autoMsgNotiKey");
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(plain, 2);

    center.removeObserver(token);
    center.post("autoMsgNotiKey");
    EXPECT_EQ(plain, 2);
    // The owned observer was never removed by a call, yet it no longer counts once its owner is
    // released.
    EXPECT_EQ(center.observerCount("autoMsgNotiKey"), 0u);
}

TEST(NotificationCenterTest, RemoveByOwnerAndName) {
    NotificationCenter center;
    auto owner = std::make_shared<int>(1);
    int a = 0, b = 0;
    center.addObserver("uploadAffix", [&](const Notification&) { ++a; }, owner);
    center.addObserver("deleteAffix", [&](const Notification&) { ++b; }, owner);
    // With a name, only the owner's observers of that name go, so deleteAffix is still delivered.
    // The later call without a name removes what is left.
    center.removeObserver(owner.get(), "uploadAffix");
    center.post("uploadAffix");
    center.post("deleteAffix");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    center.removeObserver(owner.get());
    center.post("deleteAffix");
    EXPECT_EQ(b, 1);
}

// Alarms keep the wall's time while the app's clock stands still (a network timeout
// must end under a test's manual clock), fire only while the loop waits, and stay set
// through a reset, which its observers hear of.
TEST_F(RunLoopTest, AlarmsKeepRealTimeUnderAManualClockAndOutliveAReset) {
    auto& loop = RunLoop::main();
    std::vector<std::string> fired;
    const auto appTime = clock.clock().now();
    const auto started = std::chrono::steady_clock::now();
    loop.setAlarm(Seconds(0.05), [&] { fired.push_back("kept"); });
    // This alarm is due before the kept one, so if clearing it had no effect, its entry would come
    // first in the list.
    auto cleared = loop.setAlarm(Seconds(0.01), [&] { fired.push_back("cleared"); });
    loop.clearAlarm(cleared);
    int resets = 0;
    auto observer = loop.addResetObserver([&] { ++resets; });
    loop.reset();
    // The observer hears the first reset and is gone before the second, hence one call for two
    // resets.
    loop.removeResetObserver(observer);
    loop.reset();
    EXPECT_EQ(resets, 1);

    loop.runUntilIdle();
    EXPECT_TRUE(fired.empty());
    ASSERT_TRUE(loop.runUntil([&] { return !fired.empty(); }, Seconds(5)));
    EXPECT_EQ(fired, (std::vector<std::string>{"kept"}));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(50));
    EXPECT_EQ(clock.clock().now(), appTime);
}

TEST_F(RunLoopTest, AWatchReportsWhatItIsAskedForAsTheDescriptorBecomesReady) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    auto& loop = RunLoop::main();
    std::vector<std::pair<bool, bool>> seen;
    // The two flags ask for reading and writing in that order, and the callback reports readiness
    // in the same order.
    auto id = loop.watch(ends[0], false, true, [&](bool readable, bool writable) { seen.emplace_back(readable, writable); });

    loop.runOnce(Seconds(1));  // an empty socket can be written to
    ASSERT_EQ(seen, (std::vector<std::pair<bool, bool>>{{false, true}}));
    // The socket stays writable, so the watch must stop asking for that, or the quiet wait that
    // follows would report it again.
    loop.changeWatch(id, true, false);
    loop.runOnce(Seconds(0.05));  // nothing to read yet
    EXPECT_EQ(seen.size(), 1u);
    ASSERT_EQ(::write(ends[1], "x", 1), 1);
    loop.runOnce(Seconds(1));
    EXPECT_EQ(seen.back(), (std::pair<bool, bool>{true, false}));
    // The byte is never read, so the socket is still readable. That the count stays at 2 shows the
    // watch itself has ended.
    loop.unwatch(id);
    loop.runOnce(Seconds(0.05));
    EXPECT_EQ(seen.size(), 2u);
    ::close(ends[0]);
    ::close(ends[1]);
}
