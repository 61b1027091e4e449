#pragma once
#include <string>

#include "platform/core/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Label.h"

namespace hv::test {

// Pins the device's zone to the campus zone for the test's lifetime, so that day
// boundaries do not depend on the machine.
class CampusZone {
public:
    CampusZone() : previous_(TimeZone::device().name()) { TimeZone::setDevice("Asia/Shanghai"); }
    ~CampusZone() { TimeZone::setDevice(previous_); }

private:
    std::string previous_;
};

// Noon of a day in the device's zone.
inline Date dayAt(int y, int m, int d, int hour = 12) {
    DateComponents c;
    c.year = y;
    c.month = m;
    c.day = d;
    c.hour = hour;
    return Calendar().dateFromComponents(c);
}

inline void setToday(ManualClock& clock, Date day) {
    clock.setWallNow(WallTime(std::chrono::duration_cast<WallTime::duration>(
        std::chrono::duration<double>(day.timeIntervalSince1970()))));
}

}  // namespace hv::test
