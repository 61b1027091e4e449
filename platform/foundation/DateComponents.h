#pragma once

namespace hv {

// A date split into Gregorian fields in some zone. As input to
// `Calendar::dateFromComponents` only year to second count; out-of-range values
// roll over (month 13 is January of the next year).
struct DateComponents {
    int year = 1;
    int month = 1;       // 1 to 12
    int day = 1;         // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;     // 1 = Sunday ... 7 = Saturday (output only)
    int weekOfYear = 0;  // under the calendar's first weekday and minimum days (output only)
    int yearForWeekOfYear = 0;  // the year that week belongs to (output only)
};

}  // namespace hv
