#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/foundation/Date.h"
#include "sandbox/CampusClock.h"

namespace hv::test {

// While it lives, the process clock's calendar starts at a campus wall-clock time the test
// names ("yyyy-MM-dd'T'HH:mm:ss") and runs on at the machine's pace, timers and waits as
// usual. Its reads are the test's own, not the machine's: a test under it does the same at
// every instant, so `make test-instants` does not run it again. For suites whose subject
// is not the calendar (bounds, budgets, the transport) that read the clock only because
// the server stamps what it keeps; what they hold at a day's or a week's turn is tested
// on a manual clock. The default is a working Wednesday morning well after every date the
// seeds name.
class OwnInstantScope {
public:
    explicit OwnInstantScope(const std::string& campus = "2027-03-10T10:00:00")
        : previous_(Clock::current()) {
        const auto at = sandbox::CampusClock::read(campus);
        if (!at) ADD_FAILURE() << "no campus time: " << campus;
        const WallTime start = at ? WallTime(std::chrono::seconds(static_cast<long long>(at->timeIntervalSince1970())))
                                  : WallTime();
        Clock::setCurrent(std::make_shared<OwnInstantClock>(start));
    }
    ~OwnInstantScope() { Clock::setCurrent(previous_); }
    OwnInstantScope(const OwnInstantScope&) = delete;
    OwnInstantScope& operator=(const OwnInstantScope&) = delete;

private:
    class OwnInstantClock : public Clock {
    public:
        explicit OwnInstantClock(WallTime start) : start_(start), origin_(std::chrono::steady_clock::now()) {}
        TimePoint now() const override { return std::chrono::steady_clock::now(); }
        WallTime wallNow() const override {
            return start_ + std::chrono::duration_cast<WallTime::duration>(std::chrono::steady_clock::now() - origin_);
        }

    private:
        WallTime start_;
        TimePoint origin_;
    };
    std::shared_ptr<Clock> previous_;
};

}  // namespace hv::test
