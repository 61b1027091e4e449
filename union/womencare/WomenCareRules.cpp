/*
 * Works out the date limits of the filings with std::chrono calendar types, so month lengths and
 * leap years come from the library. Each function takes its dates as arguments and keeps no state.
 * Month steps are done on year_month first and the day is fitted in afterwards, since the target
 * month may be shorter.
 */
#include "union/womencare/WomenCareRules.h"

#include <cmath>

#include "platform/foundation/CheckedNumber.h"

namespace WomenCareRules {

namespace {

using namespace std::chrono;

constexpr double kWeek = 604800;

unsigned daysIn(year y, month m) { return unsigned(year_month_day_last(y, month_day_last(m)).day()); }

// The day, or its month's last day where the month lacks it.
Day clamped(year y, month m, unsigned d) {
    Day day{y, m, std::chrono::day(d)};
    return day.ok() ? day : Day{year_month_day_last(y, month_day_last(m))};
}

}  // namespace

// 20 January 2023 gives 34, past January's 31, so the day is 3 and ten months are added: 3
// November. 17 May 2023 gives 31, not carried, and February 2024 cuts it to the 29th.
Day expectedChildbirth(const Day& pregnancy) {
    const year y = pregnancy.year();
    const unsigned m = unsigned(pregnancy.month()), d = unsigned(pregnancy.day()) + 14;
    const unsigned n = daysIn(y, pregnancy.month());
    const bool carried = d > n;
    const unsigned day = carried ? d - n : d;
    const year_month target = year_month(y, month(m)) + months(carried ? 10 : 9);
    return clamped(target.year(), target.month(), day);
}

long pregnancyWeek(hv::Date now, const Day& pregnancy) {
    const double since = now.timeIntervalSinceDate(CampusDays::startOf(pregnancy));
    // The 1 makes counting start at week 1: exactly 7 days give 604800 / 604800 + 1 = 2.
    return hv::clampedInteger<long>(since / kWeek + 1);
}

Day earliestPregnancyDay(const Day& today) {
    const year_month back = year_month(today.year(), today.month()) - months(9);
    // The clamp must come before the 13 days: from 31 January 2024 it gives 30 April 2023, then 17
    // April. Unclamped, 31 April would count as 1 May.
    return Day{sys_days(clamped(back.year(), back.month(), unsigned(today.day()))) - days(13)};
}

Day lastNursingDay(const Day& childBirth) {
    const year y = childBirth.year() + years(1);
    const unsigned d = unsigned(childBirth.day());
    // Day 1 has no day before it in its month, so the lines below step back a month: 1 March 2023
    // gives 29 February 2024.
    if (d != 1) return clamped(y, childBirth.month(), d - 1);
    if (childBirth.month() == January) return Day{childBirth.year(), December, day(31)};
    const year_month before = year_month(y, childBirth.month()) - months(1);
    return Day{year_month_day_last(before.year(), month_day_last(before.month()))};
}

std::optional<bool> lateChildbirth(const Day& child, const std::optional<Day>& mother) {
    if (!mother) return std::nullopt;
    const int gap = int(child.year()) - int(mother->year());
    // The years alone decide unless they differ by exactly 24; only then do month and day count.
    if (gap != 24) return gap > 24;
    return child.month() > mother->month() || (child.month() == mother->month() && child.day() > mother->day());
}

Day earliestChildBirthday(const Day& today) {
    const year_month back(today.year() - years(1), today.month());
    const unsigned d = unsigned(today.day());
    if (d == daysIn(today.year(), today.month())) {
        const year_month next = back + months(1);
        return Day{next.year(), next.month(), day(1)};
    }
    Day day{back.year(), back.month(), std::chrono::day(d + 1)};
    // Fails for 28 February 2024, as 29 February 2023 does not exist; the result is then 1 March
    // 2023.
    if (day.ok()) return day;
    const year_month next = back + months(1);
    return Day{next.year(), next.month(), std::chrono::day(1)};
}

Day today(hv::Date now) { return CampusDays::campusDay(now); }

}  // namespace WomenCareRules
