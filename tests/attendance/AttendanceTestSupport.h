#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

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

// Every row of a pane lies within its table, and the table within the pane's content:
// a row laid out past them is never seen. (Thin section footers may take a fraction of
// a point.)
inline void expectRowsLaidOut(ScrollView& pane, TableView& table) {
    pane.layoutIfNeeded();
    for (std::size_t s = 0; s < table.numberOfSections(); ++s)
        for (std::size_t r = 0; r < table.numberOfRowsInSection(s); ++r)
            EXPECT_LE(table.rectForRowAtIndexPath({s, r}).maxY(), table.frame().height() + 0.5) << s << "/" << r;
    EXPECT_LE(table.frame().maxY(), pane.contentSize().height);
}

}  // namespace hv::test
