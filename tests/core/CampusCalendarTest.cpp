#include <gtest/gtest.h>

#include "core/CampusCalendar.h"
#include "platform/core/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "tests/fixtures/DeviceZones.h"

namespace hv::test {
namespace {

// Days and times at the campus read the same on a device in any zone, at any hour:
// texts, wall-clock values and "today" are the campus's, and read back to the instant.
TEST(CampusCalendarTest, CampusDaysAndTimesDoNotFollowTheDevicesZone) {
    const DateFormatter gmt("yyyy-MM-dd HH:mm", std::nullopt, TimeZone::gmt());
    struct Row {
        int gmtHour;
        const char *campus, *today;
    } rows[] = {{3, "2026-12-14 11:00", "2026-12-14"}, {16, "2026-12-15 00:30", "2026-12-15"},
                {23, "2026-12-15 07:30", "2026-12-15"}};
    ManualClockScope clock;
    onEachPickingDevice(clock.clock(), "2026-12-14", [&](const DeviceMoment& moment) {
        const Row* row = nullptr;
        for (const Row& r : rows)
            if (r.gmtHour == moment.gmtHour) row = &r;
        ASSERT_TRUE(row);
        const Date now = Date::now();

        EXPECT_EQ(CampusCalendar::text(now, "yyyy-MM-dd HH:mm"), row->campus);
        EXPECT_EQ(gmt.format(CampusCalendar::wallClock(now)), row->campus);
        EXPECT_EQ(CampusCalendar::instant(CampusCalendar::wallClock(now)), now);
        EXPECT_EQ(CampusCalendar::read(row->campus, "yyyy-MM-dd HH:mm"), now);
        EXPECT_EQ(CampusCalendar::todayText(), row->today);
        const DateComponents parts = CampusCalendar::calendar().components(now);
        EXPECT_EQ(parts.day, std::stoi(std::string(row->today).substr(8)));
    });
    EXPECT_FALSE(CampusCalendar::read("2016-13-45", "yyyy-MM-dd"));
}

}  // namespace
}  // namespace hv::test
