#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

#include <mutex>

namespace hv {

namespace {
std::mutex gClockMutex;
std::shared_ptr<Clock>& clockSlot() {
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
    clockSlot() = clock ? std::move(clock) : std::make_shared<RealClock>();
}

ManualClock::ManualClock(WallTime start) : steady_(std::chrono::hours(24)), wall_(start) {}

void ManualClock::stepTo(TimePoint t) {
    if (t <= steady_) return;
    wall_ += std::chrono::duration_cast<WallTime::duration>(t - steady_);
    steady_ = t;
}

void ManualClock::advance(Seconds d) {
    auto target = steady_ + std::chrono::duration_cast<TimePoint::duration>(d);
    RunLoop::main().advanceManualClock(*this, target);
}

ManualClockScope::ManualClockScope()
    : clock_(std::make_shared<ManualClock>()), previous_(Clock::current()) {
    Clock::setCurrent(clock_);
}

ManualClockScope::~ManualClockScope() { Clock::setCurrent(previous_); }

}  // namespace hv
