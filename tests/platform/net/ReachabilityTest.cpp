/*
 * Checks which status code, 0, 1 or 2, comes out of connection flags, loopback host names and
 * forced statuses, and when a change of that code is posted. The first two tests are plain
 * lookups. The last one forces statuses on the process-wide override and on one monitor, and
 * collects what the notification centre delivers in order.
 */
#include <gtest/gtest.h>

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/net/Reachability.h"

using namespace hv;

TEST(ReachabilityTest, FlagsGiveZeroWheneverAConnectionMustFirstBeEstablished) {
    struct Case {
        bool reachable, connectionRequired, isWWAN;
        int status;
    };
    // A required connection beats the other flags: {true, true, true} gives 0 although the host is
    // reachable over WWAN. Only with that flag off does isWWAN choose between 1 and 2.
    const Case cases[] = {
        {false, false, false, 0}, {false, false, true, 0}, {false, true, false, 0},
        {true, true, false, 0},   {true, true, true, 0},   {true, false, true, 1},
        {true, false, false, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reachability::statusFromFlags(c.reachable, c.connectionRequired, c.isWWAN), c.status)
            << c.reachable << c.connectionRequired << c.isWWAN;
}

TEST(ReachabilityTest, LoopbackHostsCountAsWiFi) {
    for (const char* host : {"localhost", "127.0.0.1", "::1", "[::1]"})
        EXPECT_EQ(Reachability::reachabilityWithHostName(host)->status(), 2) << host;
}

TEST(ReachabilityTest, ForcedStatusesPostTheChangeNotificationOnlyOnChange) {
    ManualClockScope clock;
    RunLoop::main().reset();
    RunLoop::main().adoptCurrentThread();
    auto monitor = Reachability::reachabilityWithHostName("127.0.0.1");
    std::vector<int> seen;
    auto token = NotificationCenter::defaultCenter().addObserver(
        kNetworkReachabilityChangedNotification, [&](const Notification& n) {
            auto sender = std::any_cast<std::shared_ptr<Reachability>>(n.object);
            EXPECT_EQ(sender, monitor);
            seen.push_back(sender->status());
        });

    Reachability::overrideStatus(0);  // no notifier yet: nothing posted
    EXPECT_EQ(monitor->status(), 0);
    EXPECT_TRUE(seen.empty());

    monitor->startNotifier();
    Reachability::overrideStatus(0);
    Reachability::overrideStatus(1);
    Reachability::overrideStatus(1);
    // Posts 2 over the shared 1. The shared 0 set next stays hidden and posts nothing until the
    // monitor's own value is cleared, which then posts 0.
    monitor->setStatusForTesting(2);  // the monitor's own forced status wins
    Reachability::overrideStatus(0);
    monitor->setStatusForTesting(std::nullopt);
    clock.clock().advance(Seconds(10));  // polling finds no further change
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));

    // Stopped before the override is lifted, so the return from 0 to 2 adds no fourth entry.
    monitor->stopNotifier();
    Reachability::overrideStatus(std::nullopt);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(monitor->status(), 2);
    NotificationCenter::defaultCenter().removeObserver(token);
}
