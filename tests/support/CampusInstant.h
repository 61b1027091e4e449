#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/core/Clock.h"
#include "platform/foundation/Date.h"
#include "sandbox/CampusClock.h"

namespace hv::test {

// Sets a manual clock to a campus wall-clock time ("yyyy-MM-dd'T'HH:mm:ss"), whatever the
// machine's zone. A check: call it through ASSERT_NO_FATAL_FAILURE.
inline void setCampusNow(hv::ManualClock& clock, const std::string& campus) {
    const auto at = hv::sandbox::CampusClock::read(campus);
    ASSERT_TRUE(at) << campus;
    clock.setWallNow(hv::WallTime(std::chrono::seconds(static_cast<long long>(at->timeIntervalSince1970()))));
}

// The process clock held still for a test at the whole second where it stood when the
// test began: the days a test works out from today and those the server works out later
// are of one today, however long the test takes and whenever the run crosses midnight,
// and a second before a deadline stamped in seconds is within it. The instant is still
// the run's (HV_TEST_NOW, or the machine's), so the test keeps its runs at the instants
// CI chooses; it moves only as the test moves it.
class StillClockScope {
public:
    StillClockScope() : at_(std::chrono::floor<std::chrono::seconds>(Clock::current()->wallNow())) {
        scope_.clock().setWallNow(at_);
    }
    ManualClock& clock() { return scope_.clock(); }
    WallTime at() const { return at_; }

private:
    WallTime at_;
    ManualClockScope scope_;
};

}  // namespace hv::test
