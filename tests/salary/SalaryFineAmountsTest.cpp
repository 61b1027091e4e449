/*
 * Checks that a year and month give the first and last day as slash-separated text, with
 * zero-padded months and days.
 */
#include "salary/details/SalaryFineAmounts.h"

#include <gtest/gtest.h>

#include "attendance/records/AttendanceRecord.h"

namespace {

TEST(SalaryFineAmountsTest, MonthDaysComeFromTheCalendarAlone) {
    // February has both lengths: 2016 is a leap year and ends on the 29th, 2015 on the 28th.
    struct Case {
        int year, month;
        const char *first, *last;
    } cases[] = {{2016, 3, "2016/03/01", "2016/03/31"},
                 {2016, 2, "2016/02/01", "2016/02/29"},
                 {2015, 2, "2015/02/01", "2015/02/28"},
                 {2016, 12, "2016/12/01", "2016/12/31"}};
    for (const auto& c : cases) {
        auto days = SalaryFineAmounts::monthDays(c.year, c.month);
        EXPECT_EQ(days.first, c.first) << c.year << "-" << c.month;
        EXPECT_EQ(days.last, c.last) << c.year << "-" << c.month;
    }
}

}  // namespace
