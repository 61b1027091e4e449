#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"

// Calendar days as the union's forms handle them: read from the texts as written
// ("yyyy-MM-dd" or the server's pattern), so no zone moves them, and a date picker's
// pick taken as its day at the campus (CampusCalendar) whatever the phone's zone.
namespace CampusDays {

using Day = std::chrono::year_month_day;

// The day a text starts with ("2016-05-01" or "2016-05-01T00:00:00"); none when it does not read.
std::optional<Day> dayOf(std::string_view text);
std::string dayText(const Day& day);
// The calendar day of `date` at the campus: what a date picker's pick means, and today.
Day campusDay(hv::Date date);
// 00:00 GMT of `day`.
hv::Date startOf(const Day& day);

}  // namespace CampusDays
