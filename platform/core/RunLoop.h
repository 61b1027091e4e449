#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/Clock.h"

namespace hv {

class ManualClock;
using TimerId = std::uint64_t;

// The main thread's loop: tasks posted from any thread, and timers. All UI and all
// request callbacks run here. Timers read the current Clock, so under a manual
// clock they fire only when the test advances it.
class RunLoop {
public:
    static RunLoop& main();

    // Thread-safe: queue `task` to run on the loop's thread.
    void post(std::function<void()> task);

    // One-shot or repeating timer (main thread only). Returns an id for `cancel`.
    TimerId schedule(Seconds delay, std::function<void()> fn, bool repeats = false);
    void cancel(TimerId id);
    bool isScheduled(TimerId id) const;
    std::size_t timerCount() const;

    // Runs posted tasks and due timers until nothing is ready now.
    void runUntilIdle();
    // Runs the loop (waiting in real time for posted tasks and real timers) until
    // `done` holds or `timeout` of real time passes. Returns `done()`.
    bool runUntil(const std::function<bool()>& done, Seconds timeout);
    // Runs until `quit` is called.
    void run();
    void quit();
    // Handles at least one ready source, waiting up to `timeout` for one.
    bool runOnce(Seconds timeout);

    bool isMainThread() const { return std::this_thread::get_id() == owner_; }
    // The thread that runs the loop (the first caller by default; tests reset it).
    void adoptCurrentThread() { owner_ = std::this_thread::get_id(); }
    // Drops every timer and pending task (between tests).
    void reset();

    void advanceManualClock(ManualClock& clock, TimePoint target);

private:
    RunLoop();
    // Drops what is left at exit the way `reset` does, so closures whose captures
    // cancel timers while being destroyed meet a loop that is still whole.
    ~RunLoop() { reset(); }
    struct Timer {
        TimePoint due;
        Seconds interval;
        bool repeats;
        std::function<void()> fn;
    };
    bool runPostedTasks();
    bool fireNextDueTimer(TimePoint now);
    std::optional<TimePoint> nextDue() const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::map<TimerId, Timer> timers_;
    TimerId nextId_ = 1;
    bool quit_ = false;
    std::thread::id owner_;
};

// Cancels its timer when destroyed: convenient for screens that own a timer.
class ScopedTimer {
public:
    ScopedTimer() = default;
    ~ScopedTimer() { invalidate(); }
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;
    void start(Seconds delay, std::function<void()> fn, bool repeats = false);
    void invalidate();
    bool isValid() const;
private:
    TimerId id_ = 0;
};

// Shorthands.
inline void dispatchMain(std::function<void()> task) { RunLoop::main().post(std::move(task)); }
inline TimerId dispatchAfter(Seconds delay, std::function<void()> fn) {
    return RunLoop::main().schedule(delay, std::move(fn));
}

}  // namespace hv
