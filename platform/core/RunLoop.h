#pragma once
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

using WatchId = std::uint64_t;
using AlarmId = std::uint64_t;
using TurnObserverId = std::uint64_t;
using ResetObserverId = std::uint64_t;

// The main thread's loop: tasks posted from any thread, timers, and file descriptors
// to read or write. All UI and all request callbacks run here. While nothing is ready
// the thread sleeps until the next timer or alarm is due, a task is posted or a watched
// descriptor becomes ready. Timers read the current Clock, so under a manual clock
// they fire only when a test or a script moves it; alarms keep real time.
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
    // When the earliest timer falls due (none without timers).
    std::optional<TimePoint> nextTimerDue() const;

    // Calls `onReadable` on the loop's thread whenever `fd` can be read (or is at its
    // end) while the loop waits. Main thread only.
    WatchId watchReadable(int fd, std::function<void()> onReadable);
    // Calls `onReady(readable, writable)` whenever `fd` is ready for what is asked (an
    // error or a hang-up counts as ready) while the loop waits. Main thread only.
    WatchId watch(int fd, bool read, bool write, std::function<void(bool readable, bool writable)> onReady);
    // Changes what a watch waits for.
    void changeWatch(WatchId id, bool read, bool write);
    void unwatch(WatchId id);

    // Calls `fn` once after `delay` of real time, whatever the app's clock says: a network
    // timeout runs on the wall's time even under a test's manual clock. Alarms fire while
    // the loop waits (runOnce, runUntil, run), not in runUntilIdle, and outlive `reset`
    // as watches do. Main thread only.
    AlarmId setAlarm(Seconds delay, std::function<void()> fn);
    void clearAlarm(AlarmId id);

    // Calls `fn` when the loop is reset, for parts that hold work whose callbacks this
    // loop would run (requests being answered on it): they drop it with the loop's tasks.
    ResetObserverId addResetObserver(std::function<void()> fn);
    void removeResetObserver(ResetObserverId id);

    // Calls `fn` at the end of every turn of the loop: once the tasks and timers that
    // were ready have run and before the loop waits (the point where a phone lays out
    // what was marked and draws). Main thread only. Observers outlive `reset`: they
    // belong to the platform's parts, not to one test.
    TurnObserverId addTurnObserver(std::function<void()> fn);
    void removeTurnObserver(TurnObserverId id);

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
    // After the app was suspended (its timers stood still while the clock moved on): a
    // repeating timer that missed fires fires once, not once per fire missed, and goes
    // on at its own pace from there.
    void dropMissedRepeats(TimePoint now);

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
    void endTurn();
    std::optional<TimePoint> nextDue() const;
    void wake();
    // Sleeps until woken, a watched descriptor is ready or `deadline`; then calls the
    // watchers that are ready. True when a watcher ran.
    bool wait(std::chrono::steady_clock::time_point deadline);
    // Fires the alarms that are due; true when one fired.
    bool fireDueAlarms();

    mutable std::mutex mutex_;
    int wakeFd_ = -1;  // an eventfd: a task posted from another thread makes it readable
    struct Watch {
        int fd;
        short events;
        std::function<void(bool, bool)> onReady;
    };
    std::map<WatchId, Watch> watches_;
    WatchId nextWatch_ = 1;
    std::map<AlarmId, std::pair<std::chrono::steady_clock::time_point, std::function<void()>>> alarms_;
    AlarmId nextAlarm_ = 1;
    std::map<ResetObserverId, std::function<void()>> resetObservers_;
    ResetObserverId nextResetObserver_ = 1;
    std::map<TurnObserverId, std::function<void()>> turnObservers_;
    TurnObserverId nextTurnObserver_ = 1;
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
