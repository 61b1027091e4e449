/*
 * Converts between the forms' date texts, calendar days and instants. Days read from a text never
 * pass through a time zone; only campusDay does, by way of the campus wall clock.
 */
#include "union/common/CampusDays.h"

#include <cmath>
#include <cstdio>

#include "core/CampusCalendar.h"
#include "platform/foundation/Text.h"

namespace CampusDays {

using namespace std::chrono;

std::optional<Day> dayOf(std::string_view text) {
    int y = 0;
    unsigned m = 0, d = 0;
    char tail = 0;
    std::string head(hv::Text::leadingBytes(text, 10));
    if (head.size() != 10 || head[4] != '-' || head[7] != '-') return std::nullopt;
    // The extra %c catches leftovers: "2016-05-1x" has the right length and dashes but reads four
    // fields instead of three, so it is refused.
    if (std::sscanf(head.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    Day day{year(y), month(m), std::chrono::day(d)};
    // Refuses days that the calendar lacks, such as 2016-02-30.
    if (!day.ok()) return std::nullopt;
    return day;
}

std::string dayText(const Day& day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(day.year()), unsigned(day.month()), unsigned(day.day()));
    return text;
}

Day campusDay(hv::Date date) {
    // Rounds down, not towards zero, so that a moment just before 1970 stays on its own day.
    auto seconds = static_cast<long long>(std::floor(CampusCalendar::wallClock(date).timeIntervalSince1970()));
    return Day{floor<days>(sys_seconds(std::chrono::seconds(seconds)))};
}

hv::Date startOf(const Day& day) {
    return hv::Date::fromTimeIntervalSince1970(double(sys_seconds(sys_days(day)).time_since_epoch().count()));
}

}  // namespace CampusDays
