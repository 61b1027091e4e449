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

}  // namespace hv::test
