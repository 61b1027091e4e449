/*
 * Checks how many threads the pool starts and that shutdown leaves no queued job behind. Jobs from
 * `HeldJobs` occupy their threads until `release`, so the number running at once shows how many
 * threads took work. Each test fills the pool, waits for that number, releases the jobs and then
 * looks at what ran.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "sandbox/GrowingThreadPool.h"

namespace {

using hv::sandbox::GrowingThreadPool;

// Jobs that hold their thread until released, counting how many run at once.
struct HeldJobs {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    std::size_t running = 0, done = 0;

    std::function<void()> job() {
        return [this] {
            std::unique_lock lock(mutex);
            ++running;
            changed.notify_all();
            // Waiting gives up the mutex, so other jobs can enter and be counted while this one
            // keeps its thread.
            changed.wait(lock, [this] { return released; });
            --running;
            ++done;
            changed.notify_all();
        };
    }
    // Whether `count` jobs came to run at once within a minute.
    bool waitRunning(std::size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::minutes(1), [&] { return running == count; });
    }
    bool waitDone(std::size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::minutes(1), [&] { return done == count; });
    }
    void release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

TEST(GrowingThreadPool, StartsAThreadOnlyForAJobThatFindsNoneFreeUpToItsMost) {
    struct Case {
        std::size_t most, jobs, runningAtOnce;
    };
    // With {2, 3, 2}, two jobs hold both threads and the third stays queued until the release, so
    // `running` stops at 2.
    for (const Case c : {Case{64, 1, 1}, Case{64, 3, 3}, Case{2, 3, 2}, Case{1, 4, 1}}) {
        SCOPED_TRACE(testing::Message() << c.jobs << " jobs, at most " << c.most << " threads");
        // Declared before the pool and so destroyed after it: the jobs keep a plain pointer to it.
        HeldJobs held;
        GrowingThreadPool pool(c.most);
        for (std::size_t i = 0; i < c.jobs; ++i) pool.enqueue(held.job());
        ASSERT_TRUE(held.waitRunning(c.runningAtOnce));
        EXPECT_EQ(pool.threads(), c.runningAtOnce);
        held.release();
        ASSERT_TRUE(held.waitDone(c.jobs));
        // The threads that came free take the next job.
        std::atomic<bool> ran{false};
        pool.enqueue([&ran] { ran = true; });
        pool.shutdown();
        EXPECT_TRUE(ran);
        EXPECT_EQ(pool.threads(), 0u);
    }
}

TEST(GrowingThreadPool, ShutdownRunsTheQueuedJobsFirst) {
    HeldJobs held;
    GrowingThreadPool pool(1);
    pool.enqueue(held.job());
    ASSERT_TRUE(held.waitRunning(1));
    std::atomic<int> ran{0};
    for (int i = 0; i < 3; ++i) pool.enqueue([&ran] { ++ran; });
    // Shutdown waits for the held job, so it needs a thread of its own; called here, it would keep
    // `release` from being reached.
    std::thread stopper([&pool] { pool.shutdown(); });
    held.release();
    stopper.join();
    EXPECT_EQ(ran, 3);
}

}  // namespace
