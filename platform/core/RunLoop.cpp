/*
 * Drives the main thread: posted tasks, timers, watched file descriptors and alarms all run from
 * here. runOnce does work that is ready, or else ends the turn and sleeps in ppoll until a
 * descriptor, an eventfd wake or the nearest deadline. Timers follow the current Clock, while
 * alarms and the sleeping itself follow the machine's steady clock. The mutex covers the tasks,
 * timers and quit flag; watches, alarms and observers are used without it and belong to the loop's
 * own thread. Callbacks run with the mutex released, so they may post, schedule or cancel.
 */
#include "platform/core/RunLoop.h"

#include "platform/core/Log.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>
#include <vector>

namespace hv {

namespace {

// A task or timer whose memory runs out (a hostile answer asking for gigabytes) is
// dropped with a log line; the app goes on rather than aborting.
void runGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::bad_alloc&) {
        Log::line("RunLoop: out of memory; the task was dropped");
    }
}

}  // namespace

RunLoop& RunLoop::main() {
    // Left undestroyed on purpose of lifetime: timers cancelled by destructors at exit still find
    // the loop.
    static RunLoop& loop = *new RunLoop();
    return loop;
}

// The thread that first asks for the loop becomes its owner. The eventfd is non-blocking, so
// neither a wake nor its reading can stall a thread.
RunLoop::RunLoop() : owner_(std::this_thread::get_id()) { wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

void RunLoop::wake() {
    std::uint64_t one = 1;
    // The eventfd adds up what is written, so several wakes before the next wait end just one
    // sleep.
    [[maybe_unused]] auto n = ::write(wakeFd_, &one, sizeof one);
}

void RunLoop::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    // The loop's own thread runs what it posted before it waits again (runOnce looks).
    if (!isMainThread()) wake();
}

WatchId RunLoop::watchReadable(int fd, std::function<void()> onReadable) {
    // A hang-up or an error also counts as readable, so the callback must be ready for a read that
    // finds the end or fails.
    return watch(fd, true, false, [onReadable = std::move(onReadable)](bool, bool) { onReadable(); });
}

namespace {
short pollEvents(bool read, bool write) {
    return static_cast<short>((read ? POLLIN : 0) | (write ? POLLOUT : 0));
}
}  // namespace

WatchId RunLoop::watch(int fd, bool read, bool write, std::function<void(bool, bool)> onReady) {
    WatchId id = nextWatch_++;
    watches_.emplace(id, Watch{fd, pollEvents(read, write), std::move(onReady)});
    return id;
}

void RunLoop::changeWatch(WatchId id, bool read, bool write) {
    if (auto it = watches_.find(id); it != watches_.end()) it->second.events = pollEvents(read, write);
}

void RunLoop::unwatch(WatchId id) { watches_.erase(id); }

AlarmId RunLoop::setAlarm(Seconds delay, std::function<void()> fn) {
    AlarmId id = nextAlarm_++;
    // Measured on the machine's steady clock, not on Clock::current(), so an alarm comes due even
    // while a manual clock stands still.
    auto at = std::chrono::steady_clock::now() +
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::max(delay, Seconds(0)));
    alarms_.emplace(id, std::make_pair(at, std::move(fn)));
    return id;
}

void RunLoop::clearAlarm(AlarmId id) { alarms_.erase(id); }

bool RunLoop::fireDueAlarms() {
    bool fired = false;
    // One at a time, looked up afresh: an alarm may set or clear others.
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        auto due = std::find_if(alarms_.begin(), alarms_.end(), [now](const auto& a) { return a.second.first <= now; });
        if (due == alarms_.end()) return fired;
        auto fn = std::move(due->second.second);
        // Erased before it runs, so the alarm may set a new one, and clearing its own id does
        // nothing.
        alarms_.erase(due);
        runGuarded(fn);
        fired = true;
    }
}

ResetObserverId RunLoop::addResetObserver(std::function<void()> fn) {
    ResetObserverId id = nextResetObserver_++;
    resetObservers_.emplace(id, std::move(fn));
    return id;
}

void RunLoop::removeResetObserver(ResetObserverId id) { resetObservers_.erase(id); }

TurnObserverId RunLoop::addTurnObserver(std::function<void()> fn) {
    TurnObserverId id = nextTurnObserver_++;
    turnObservers_.emplace(id, std::move(fn));
    return id;
}

void RunLoop::removeTurnObserver(TurnObserverId id) { turnObservers_.erase(id); }

void RunLoop::endTurn() {
    // Copy: an observer may add or remove observers.
    auto observers = turnObservers_;
    // An observer removed by an earlier one is skipped, and one added now waits for the next turn.
    for (auto& [id, fn] : observers)
        if (turnObservers_.count(id)) fn();
}

// Returns whether a watcher ran. A wake from another thread ends the sleep but gives false, so the
// caller must look at the tasks and timers itself.
bool RunLoop::wait(std::chrono::steady_clock::time_point deadline) {
    std::vector<pollfd> fds{{wakeFd_, POLLIN, 0}};
    std::vector<WatchId> ids;
    for (auto& [id, watch] : watches_) {
        // A watch that asks for nothing is left out: poll would report its hang-up at once.
        fds.push_back({watch.events ? watch.fd : -1, watch.events, 0});
        // Each watch gets an entry in both lists, even one asking for nothing (its fd of -1 is
        // ignored by poll), so ids[i - 1] belongs to fds[i].
        ids.push_back(id);
    }
    auto left = deadline - std::chrono::steady_clock::now();
    // A deadline already past becomes a plain look without sleeping, because ppoll refuses a
    // negative time.
    if (left < std::chrono::steady_clock::duration::zero()) left = {};
    // Split for timespec: 1.5 s becomes 1 s and 500000000 ns.
    auto secs = std::chrono::duration_cast<std::chrono::seconds>(left);
    timespec ts{static_cast<time_t>(secs.count()),
                static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(left - secs).count())};
    int ready = ::ppoll(fds.data(), fds.size(), &ts, nullptr);
    // Covers both a timeout and a failed call, such as one interrupted by a signal; the caller
    // then goes on with its other work.
    if (ready <= 0) return false;
    if (fds[0].revents & POLLIN) {
        std::uint64_t count;
        // Reading sets the counter back to zero; left as it was, it would make the next poll
        // return at once.
        [[maybe_unused]] auto n = ::read(wakeFd_, &count, sizeof count);
    }
    bool ran = false;
    for (std::size_t i = 1; i < fds.size(); ++i) {
        const short got = fds[i].revents;
        // Poll reports a hang-up or an error unasked. It is passed on as readiness in the
        // directions the watch asked for, so the watcher meets it in its own read or write.
        const bool failed = got & (POLLHUP | POLLERR);
        const bool readable = (fds[i].events & POLLIN) && ((got & POLLIN) || failed);
        const bool writable = (fds[i].events & POLLOUT) && ((got & POLLOUT) || failed);
        if (!readable && !writable) continue;
        auto it = watches_.find(ids[i - 1]);  // an earlier watcher may have removed it
        if (it == watches_.end()) continue;
        // A copy, since the callback may unwatch itself and so destroy the stored function during
        // the call.
        auto fn = it->second.onReady;
        fn(readable, writable);
        ran = true;
    }
    return ran;
}

TimerId RunLoop::schedule(Seconds delay, std::function<void()> fn, bool repeats) {
    if (delay.count() < 0) delay = Seconds(0);
    auto due = Clock::current()->now() + std::chrono::duration_cast<TimePoint::duration>(delay);
    std::lock_guard lock(mutex_);
    TimerId id = nextId_++;
    timers_.emplace(id, Timer{due, delay, repeats, std::move(fn)});
    // The loop may be asleep with a later deadline, so a timer set from another thread wakes it to
    // work out a new one.
    if (!isMainThread()) wake();
    return id;
}

// Timer and task functors are destroyed outside the lock: what they capture may
// cancel other timers or post tasks from its destructor.
void RunLoop::cancel(TimerId id) {
    // Declared before the lock, so it is destroyed after the lock is released.
    decltype(timers_)::node_type dropped;
    std::lock_guard lock(mutex_);
    dropped = timers_.extract(id);
}

bool RunLoop::isScheduled(TimerId id) const {
    std::lock_guard lock(mutex_);
    return timers_.count(id) != 0;
}

std::size_t RunLoop::timerCount() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
}

void RunLoop::reset() {
    // The old tasks and timers are kept in locals until the function ends, so their functors are
    // destroyed after the reset observers have run and without the lock held.
    std::deque<std::function<void()>> tasks;
    std::map<TimerId, Timer> timers;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
        timers.swap(timers_);
        quit_ = false;
    }
    auto observers = resetObservers_;
    for (auto& [id, fn] : observers)
        if (resetObservers_.count(id)) fn();
}

bool RunLoop::runPostedTasks() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Takes what is queued now. A task posted by one of these waits for the next call, so a
        // task that posts itself again does not keep this loop running.
        batch.swap(tasks_);
    }
    for (auto& t : batch) runGuarded(t);
    return !batch.empty();
}

std::optional<TimePoint> RunLoop::nextTimerDue() const {
    std::lock_guard lock(mutex_);
    return nextDue();
}

std::optional<TimePoint> RunLoop::nextDue() const {
    std::optional<TimePoint> best;
    for (auto& [id, t] : timers_)
        if (!best || t.due < *best) best = t.due;
    return best;
}

// Fires the earliest timer due at or before `now` (ties in creation order).
bool RunLoop::fireNextDueTimer(TimePoint now) {
    std::function<void()> fn;
    decltype(timers_)::node_type fired;
    {
        std::lock_guard lock(mutex_);
        auto best = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->second.due <= now && (best == timers_.end() || it->second.due < best->second.due))
                best = it;
        if (best == timers_.end()) return false;
        // Copied, not moved: a repeating timer needs its function again, and a callback that
        // cancels its own timer would otherwise destroy the function being run.
        fn = best->second.fn;
        if (best->second.repeats && best->second.interval.count() > 0) {
            // Counted from the due time and not from now, so the rhythm does not drift. With an
            // interval of 1 s, a due time of 10 s and now at 12.5 s, the fires for 10, 11 and 12
            // come in successive calls, and 13 s is next.
            best->second.due += std::chrono::duration_cast<TimePoint::duration>(best->second.interval);
        } else {
            // A single timer leaves the map before its callback, so isScheduled is already false
            // inside it. A repeating timer with a zero interval ends here too, or it would stay
            // due for ever.
            fired = timers_.extract(best);
        }
    }
    runGuarded(fn);
    return true;
}

void RunLoop::runUntilIdle() {
    // The bound ends the call even when tasks or timers keep making new work.
    for (int guard = 0; guard < 100000; ++guard) {
        bool did = runPostedTasks();
        // The call stands left of || so that it is made even when tasks ran. One timer a round
        // lets the tasks it posted run before the next timer.
        did = fireNextDueTimer(Clock::current()->now()) || did;
        if (did) continue;
        // Idle: the turn ends, and what its observers post or schedule is more work.
        endTurn();
        did = runPostedTasks();
        did = fireNextDueTimer(Clock::current()->now()) || did;
        if (!did) return;
    }
}

bool RunLoop::runOnce(Seconds timeout) {
    // Ready work returns at once, without ending the turn or looking at descriptors and alarms.
    if (runPostedTasks()) return true;
    auto clock = Clock::current();
    if (fireNextDueTimer(clock->now())) return true;
    endTurn();
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(timeout);
    {
        std::lock_guard lock(mutex_);
        if (quit_) return false;
        // A manual clock's due times cannot be compared with the machine's clock, and sleeping
        // does not bring them nearer, so they do not shorten the wait.
        if (!clock->isManual()) {
            if (auto due = nextDue(); due && *due < deadline) deadline = *due;
        }
        // Posted by this thread since (by the turn's observers): looked at, not slept on.
        if (!tasks_.empty()) deadline = std::chrono::steady_clock::now();
    }
    for (auto& [id, alarm] : alarms_) deadline = std::min(deadline, alarm.first);
    bool did = wait(deadline);
    did = fireDueAlarms() || did;
    did = runPostedTasks() || did;
    // Only one due timer fires per call; another that is due is found by the next call before it
    // sleeps.
    return fireNextDueTimer(clock->now()) || did;
}

bool RunLoop::runUntil(const std::function<bool()>& done, Seconds timeout) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(timeout);
    while (!done()) {
        auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) break;
        runOnce(std::chrono::duration_cast<Seconds>(left));
    }
    // Runs after a timeout as well, so work that is already due can still make the condition true;
    // the answer is asked for afresh below.
    runUntilIdle();
    return done();
}

void RunLoop::run() {
    {
        std::lock_guard lock(mutex_);
        // A quit() made before run() is forgotten; only one made while the loop runs ends it.
        quit_ = false;
    }
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (quit_) break;
        }
        runOnce(Seconds(3600));
    }
}

void RunLoop::quit() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    // If quit_ is set just after runOnce looked at it, the eventfd is already readable and the
    // coming sleep ends at once.
    wake();
}

void RunLoop::advanceManualClock(ManualClock& clock, TimePoint target) {
    // Work already due runs at the present time, before the clock moves.
    runUntilIdle();
    for (;;) {
        std::optional<TimePoint> due;
        {
            std::lock_guard lock(mutex_);
            due = nextDue();
        }
        if (!due || *due > target) break;
        // The clock moves first, so a callback reading it sees its own due time. Advancing 5 s
        // with timers due after 1 s and 3 s stops at 1, 3 and then 5. The due time is looked up
        // again each round, so a timer set by a callback fires too if it falls within the target.
        clock.stepTo(*due);
        fireNextDueTimer(*due);
        runPostedTasks();
        endTurn();
    }
    clock.stepTo(target);
    runUntilIdle();
}

void RunLoop::dropMissedRepeats(TimePoint now) {
    std::lock_guard lock(mutex_);
    for (auto& [id, timer] : timers_) {
        if (!timer.repeats || timer.interval.count() <= 0 || timer.due > now) continue;
        const auto interval = std::chrono::duration_cast<TimePoint::duration>(timer.interval);
        // An interval shorter than one clock tick is cut to zero by the cast and would be divided
        // by below.
        if (interval.count() <= 0) continue;
        // The last fire due by now stays due; the ones before it are dropped.
        timer.due += ((now - timer.due) / interval) * interval;
    }
}

void ScopedTimer::start(Seconds delay, std::function<void()> fn, bool repeats) {
    // One ScopedTimer holds at most one timer, so starting it again cancels the earlier one.
    invalidate();
    id_ = RunLoop::main().schedule(delay, std::move(fn), repeats);
}

void ScopedTimer::invalidate() {
    if (id_) RunLoop::main().cancel(id_);
    id_ = 0;
}

// After a single timer has fired, id_ keeps its old value, so the loop is asked whether it still
// holds that timer.
bool ScopedTimer::isValid() const { return id_ && RunLoop::main().isScheduled(id_); }

}  // namespace hv
