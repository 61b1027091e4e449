#include "platform/core/RunLoop.h"

#include <limits>

namespace hv {

RunLoop& RunLoop::main() {
    static RunLoop& loop = *new RunLoop();
    return loop;
}

RunLoop::RunLoop() : owner_(std::this_thread::get_id()) {}

void RunLoop::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_all();
}

TimerId RunLoop::schedule(Seconds delay, std::function<void()> fn, bool repeats) {
    if (delay.count() < 0) delay = Seconds(0);
    auto due = Clock::current()->now() + std::chrono::duration_cast<TimePoint::duration>(delay);
    std::lock_guard lock(mutex_);
    TimerId id = nextId_++;
    timers_.emplace(id, Timer{due, delay, repeats, std::move(fn)});
    wake_.notify_all();
    return id;
}

// Timer and task functors are destroyed outside the lock: what they capture may
// cancel other timers or post tasks from its destructor.
void RunLoop::cancel(TimerId id) {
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
    std::deque<std::function<void()>> tasks;
    std::map<TimerId, Timer> timers;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
        timers.swap(timers_);
        quit_ = false;
    }
}

bool RunLoop::runPostedTasks() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    for (auto& t : batch) t();
    return !batch.empty();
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
        fn = best->second.fn;
        if (best->second.repeats && best->second.interval.count() > 0) {
            best->second.due += std::chrono::duration_cast<TimePoint::duration>(best->second.interval);
        } else {
            fired = timers_.extract(best);
        }
    }
    fn();
    return true;
}

void RunLoop::runUntilIdle() {
    for (int guard = 0; guard < 100000; ++guard) {
        bool did = runPostedTasks();
        did = fireNextDueTimer(Clock::current()->now()) || did;
        if (!did) return;
    }
}

bool RunLoop::runOnce(Seconds timeout) {
    if (runPostedTasks()) return true;
    auto clock = Clock::current();
    if (fireNextDueTimer(clock->now())) return true;
    std::unique_lock lock(mutex_);
    auto realDeadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(timeout);
    if (!clock->isManual()) {
        if (auto due = nextDue(); due && *due < realDeadline) realDeadline = *due;
    }
    wake_.wait_until(lock, realDeadline, [&] { return !tasks_.empty() || quit_; });
    lock.unlock();
    if (runPostedTasks()) return true;
    return fireNextDueTimer(clock->now());
}

bool RunLoop::runUntil(const std::function<bool()>& done, Seconds timeout) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(timeout);
    while (!done()) {
        auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) break;
        runOnce(std::min<Seconds>(left, Seconds(0.05)));
    }
    runUntilIdle();
    return done();
}

void RunLoop::run() {
    {
        std::lock_guard lock(mutex_);
        quit_ = false;
    }
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (quit_) break;
        }
        runOnce(Seconds(0.5));
    }
}

void RunLoop::quit() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
}

void RunLoop::advanceManualClock(ManualClock& clock, TimePoint target) {
    runUntilIdle();
    for (;;) {
        std::optional<TimePoint> due;
        {
            std::lock_guard lock(mutex_);
            due = nextDue();
        }
        if (!due || *due > target) break;
        clock.stepTo(*due);
        fireNextDueTimer(*due);
        runPostedTasks();
    }
    clock.stepTo(target);
    runUntilIdle();
}

void ScopedTimer::start(Seconds delay, std::function<void()> fn, bool repeats) {
    invalidate();
    id_ = RunLoop::main().schedule(delay, std::move(fn), repeats);
}

void ScopedTimer::invalidate() {
    if (id_) RunLoop::main().cancel(id_);
    id_ = 0;
}

bool ScopedTimer::isValid() const { return id_ && RunLoop::main().isScheduled(id_); }

}  // namespace hv
