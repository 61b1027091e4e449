/*
 * Supplies the process-wide clock and the two ways threads keep to it: real sleeping, or waiting
 * on a manual clock's condition variable. A manual clock holds its steady time, its calendar time
 * and the wake time of each pace under one mutex. Pace threads record when they want to wake and
 * block; stepTo moves the time and wakes them to check it. Timers are not fired here: advance
 * hands the target to the main run loop, which calls stepTo for each due time.
 */
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace hv {

namespace {
std::atomic<std::uint64_t> gHostTimeReads{0};
std::atomic<std::uint64_t> gHostZoneReads{0};
}  // namespace

std::uint64_t hostTimeReads() { return gHostTimeReads.load(std::memory_order_relaxed); }
void noteHostTimeRead() { gHostTimeReads.fetch_add(1, std::memory_order_relaxed); }
std::uint64_t hostZoneReads() { return gHostZoneReads.load(std::memory_order_relaxed); }
void noteHostZoneRead() {
    gHostZoneReads.fetch_add(1, std::memory_order_relaxed);
    // A zone read counts as a time read too, so the zone count is a subset of the time count.
    noteHostTimeRead();
}

namespace {
std::mutex gClockMutex;
std::shared_ptr<Clock>& clockSlot() {
    // Allocated once and not destroyed, so code running during static destruction can still ask
    // for the clock.
    static auto& clock = *new std::shared_ptr<Clock>(std::make_shared<RealClock>());
    return clock;
}
}  // namespace

std::shared_ptr<Clock> Clock::current() {
    std::lock_guard lock(gClockMutex);
    return clockSlot();
}

void Clock::setCurrent(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(gClockMutex);
    // A null pointer puts a fresh real clock in place, so current() does not return null.
    clockSlot() = clock ? std::move(clock) : std::make_shared<RealClock>();
}

namespace {
class RealPace : public Clock::Pace {
public:
    void sleepUntil(TimePoint due) override { std::this_thread::sleep_until(due); }
};
}  // namespace

std::unique_ptr<Clock::Pace> Clock::pace() { return std::make_unique<RealPace>(); }

class ManualClock::ManualPace : public Clock::Pace {
public:
    // The shared pointer keeps the clock alive for as long as the pace. A new pace is entered
    // without a wake time, which counts as awake.
    explicit ManualPace(std::shared_ptr<ManualClock> clock) : clock_(std::move(clock)) {
        std::lock_guard lock(clock_->mutex_);
        clock_->paces_[this] = std::nullopt;
    }
    ~ManualPace() override {
        {
            std::lock_guard lock(clock_->mutex_);
            clock_->paces_.erase(this);
        }
        clock_->moved_.notify_all();
    }
    void sleepUntil(TimePoint due) override {
        std::unique_lock lock(clock_->mutex_);
        // The reference stays valid while the wait releases the lock, because adding or erasing
        // other entries of a std::map does not move this one.
        auto& waiting = clock_->paces_[this];
        waiting = due;
        clock_->moved_.notify_all();
        // A due time already reached returns without blocking, and so does any call after
        // stopPacing.
        clock_->moved_.wait(lock, [&] { return clock_->pacingStopped_ || clock_->steady_ >= due; });
        waiting.reset();
    }

private:
    std::shared_ptr<ManualClock> clock_;
};

ManualClock::ManualClock(WallTime start) : steady_(std::chrono::hours(24)), wall_(start) {}

TimePoint ManualClock::now() const {
    std::lock_guard lock(mutex_);
    return steady_;
}

WallTime ManualClock::wallNow() const {
    std::lock_guard lock(mutex_);
    return wall_;
}

void ManualClock::setWallNow(WallTime t) {
    std::lock_guard lock(mutex_);
    wall_ = t;
}

void ManualClock::stepTo(TimePoint t) {
    {
        std::lock_guard lock(mutex_);
        // Time does not go back, and a step to the present moment wakes nobody.
        if (t <= steady_) return;
        // The calendar time moves by the same amount as the steady time, so an offset set through
        // setWallNow is kept.
        wall_ += std::chrono::duration_cast<WallTime::duration>(t - steady_);
        steady_ = t;
    }
    moved_.notify_all();
}

// The clock must be held by a shared_ptr here; otherwise shared_from_this throws
// std::bad_weak_ptr.
std::unique_ptr<Clock::Pace> ManualClock::pace() { return std::make_unique<ManualPace>(shared_from_this()); }

// A pace whose time has come keeps its entry until its thread wakes, so the result may be at or
// before now().
std::optional<TimePoint> ManualClock::nextPaceDue() const {
    std::lock_guard lock(mutex_);
    std::optional<TimePoint> best;
    for (const auto& [pace, due] : paces_)
        if (due && (!best || *due < *best)) best = due;
    return best;
}

// With the clock at 10 s, an awake pace and one due at 10 s are busy, while one due at 12 s is
// sleeping.
std::size_t ManualClock::busyPaces() const {
    std::lock_guard lock(mutex_);
    std::size_t busy = 0;
    for (const auto& [pace, due] : paces_)
        if (!due || (*due <= steady_ && !pacingStopped_)) ++busy;
    return busy;
}

std::size_t ManualClock::sleepingPaces() const {
    std::lock_guard lock(mutex_);
    std::size_t sleeping = 0;
    for (const auto& [pace, due] : paces_)
        if (due && *due > steady_) ++sleeping;
    return sleeping;
}

void ManualClock::stopPacing() {
    {
        std::lock_guard lock(mutex_);
        pacingStopped_ = true;
    }
    moved_.notify_all();
}

void ManualClock::advance(Seconds d) {
    // now() releases the mutex before the run loop starts, as stepTo takes the same mutex again.
    auto target = now() + std::chrono::duration_cast<TimePoint::duration>(d);
    RunLoop::main().advanceManualClock(*this, target);
}

ManualClockScope::ManualClockScope()
    : clock_(std::make_shared<ManualClock>()), previous_(Clock::current()) {
    Clock::setCurrent(clock_);
}

ManualClockScope::~ManualClockScope() { Clock::setCurrent(previous_); }

}  // namespace hv
