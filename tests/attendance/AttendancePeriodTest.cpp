/*
 * Checks how a chosen day becomes the start and end texts of a week or month, and how calendar
 * taps build a free range. The dates are fixed and a CampusZone is in force in each test, so the
 * results do not hang on today's date.
 */
#include "attendance/common/AttendancePeriod.h"

#include <gtest/gtest.h>

#include "tests/attendance/AttendanceTestSupport.h"

namespace hv::test {
namespace {

TEST(AttendancePeriodTest, WeekRunsMondayToSundayAndMonthCoversItsDays) {
    CampusZone zone;
    // The last row crosses a year at 23:00: Thursday 31 December 2015 lies in the week from 28
    // December to 3 January, while its month still ends on the 31st.
    struct Case {
        Date day;
        AttendancePeriod::Bounds week, month;
    } cases[] = {
        {dayAt(2016, 5, 4), {"2016/05/02", "2016/05/08"}, {"2016/05/01", "2016/05/31"}},   // Wednesday
        {dayAt(2016, 5, 8), {"2016/05/02", "2016/05/08"}, {"2016/05/01", "2016/05/31"}},   // Sunday ends its week
        {dayAt(2016, 5, 2), {"2016/05/02", "2016/05/08"}, {"2016/05/01", "2016/05/31"}},   // Monday starts it
        {dayAt(2016, 3, 1), {"2016/02/29", "2016/03/06"}, {"2016/03/01", "2016/03/31"}},   // across a month
        {dayAt(2016, 2, 17), {"2016/02/15", "2016/02/21"}, {"2016/02/01", "2016/02/29"}},  // leap February
        {dayAt(2015, 12, 31, 23), {"2015/12/28", "2016/01/03"}, {"2015/12/01", "2015/12/31"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AttendancePeriod::weekAround(c.day), c.week) << c.week.start;
        EXPECT_EQ(AttendancePeriod::monthAround(c.day), c.month) << c.month.start;
    }
}

TEST(AttendancePeriodTest, RangeTapsPairOddAndEvenTapsWithoutOrderingThem) {
    CampusZone zone;
    RangeTap taps;
    // An odd tap sets the start and returns nothing; an even tap sets the end and returns the
    // pair.
    EXPECT_FALSE(taps.tap(dayAt(2016, 5, 3)));
    EXPECT_EQ(taps.startText(), "2016/05/03");
    auto first = taps.tap(dayAt(2016, 5, 10));
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (AttendancePeriod::Bounds{"2016/05/03", "2016/05/10"}));
    // A third tap only replaces the start; the fourth completes a new pair.
    EXPECT_FALSE(taps.tap(dayAt(2016, 5, 20)));
    EXPECT_EQ(taps.endText(), "2016/05/10");
    auto second = taps.tap(dayAt(2016, 5, 12));
    ASSERT_TRUE(second);
    // The bounds keep the order of the taps, so the start may lie after the end.
    EXPECT_EQ(*second, (AttendancePeriod::Bounds{"2016/05/20", "2016/05/12"}));
    // The count runs on across pairs; its parity decides which end the next tap sets.
    EXPECT_EQ(taps.clickNum(), 4);
}

}  // namespace
}  // namespace hv::test
