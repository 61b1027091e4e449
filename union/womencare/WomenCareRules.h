#pragma once
#include <optional>

#include "platform/foundation/Date.h"
#include "union/common/CampusDays.h"

// The day rules of the pregnancy and nursing filings, on calendar days (CampusDays).
namespace WomenCareRules {

using Day = CampusDays::Day;

// Nine months and 14 days after the pregnancy day, the day carried over by the length of
// the pregnancy month; a day the target month lacks (31 February) is its last day.
Day expectedChildbirth(const Day& pregnancy);
// The week of pregnancy at `now`: 1 in the first 7 days from 00:00 GMT of the pregnancy
// day, 2 from the 7th on, ...; 0 before that day has begun.
long pregnancyWeek(hv::Date now, const Day& pregnancy);
// The earliest pregnancy day offered: `today` less nine calendar months (a day the month
// lacks becomes its last) and 13 days.
Day earliestPregnancyDay(const Day& today);

// The day before the child's first birthday.
Day lastNursingDay(const Day& childBirth);
// Born after the mother's 24th birthday (on it is not late); none without her birth date.
std::optional<bool> lateChildbirth(const Day& childBirth, const std::optional<Day>& motherBirth);
// The earliest birth day offered: the day after `today` a year ago, or the next day that exists.
Day earliestChildBirthday(const Day& today);

// Today at the campus, whatever the phone's zone.
Day today(hv::Date now);

}  // namespace WomenCareRules
