/*
 * Turns dates into campus-day texts and period bounds, and pairs calendar taps into ranges. All
 * conversions go through the campus calendar, so the bounds and the texts agree on which day a
 * moment belongs to.
 */
#include "attendance/common/AttendancePeriod.h"

#include "core/CampusCalendar.h"

AttendancePeriod::Bounds AttendancePeriod::weekAround(hv::Date day) {
    const hv::Calendar calendar = CampusCalendar::calendar();
    int weekday = calendar.components(day).weekday;  // 1 = Sunday
    // Sunday (1) gives 6 days back, Monday (2) gives 0 and Saturday (7) gives 5. Adding 5 rather
    // than subtracting 2 keeps the operand positive, since % would give -1 for a Sunday.
    int sinceMonday = (weekday + 5) % 7;
    hv::Date monday = calendar.addingDays(day, -sinceMonday);
    return {dayText(monday), dayText(calendar.addingDays(monday, 6))};
}

AttendancePeriod::Bounds AttendancePeriod::monthAround(hv::Date day) {
    const hv::Calendar calendar = CampusCalendar::calendar();
    auto c = calendar.components(day);
    hv::DateComponents first;
    first.year = c.year;
    first.month = c.month;
    hv::Date start = calendar.dateFromComponents(first);
    // One less than the length, as the first day counts: 30 days add 29.
    hv::Date last = calendar.addingDays(start, calendar.daysInMonth(c.year, c.month) - 1);
    return {dayText(start), dayText(last)};
}

AttendancePeriod::Bounds AttendancePeriod::aroundToday(const std::string& type) {
    const hv::Date now = hv::Date::now();
    return type == "A" ? weekAround(now) : monthAround(now);
}

std::string AttendancePeriod::dayText(hv::Date day) { return CampusCalendar::text(day, "yyyy/MM/dd"); }

hv::DateComponents AttendancePeriod::dayParts(hv::Date day) { return CampusCalendar::calendar().components(day); }

std::optional<hv::Date> AttendancePeriod::readDay(std::string_view text) { return CampusCalendar::read(text, "yyyy/MM/dd"); }

std::optional<AttendancePeriod::Bounds> RangeTap::tap(hv::Date day) {
    std::optional<AttendancePeriod::Bounds> completed;
    std::string text = AttendancePeriod::dayText(day);
    // The third tap replaces only the start; the old end stays until the fourth.
    if ((clickNum_ + 1) % 2 == 1) {
        start_ = text;
    } else {
        end_ = text;
        completed = AttendancePeriod::Bounds{start_, end_};
    }
    ++clickNum_;
    return completed;
}
