/*
 * Turns a kind of period plus a year, month or week into a title and into the first and last
 * moments of a ranking, as text. The picker rows and the stepping limits are all measured from the
 * `now` given at construction, through thisYear_ and thisWeek_. The pick methods choose a period
 * and the step methods shift it without testing the limits, so callers ask canStepBack or
 * canStepForward first. Picking a year, month or week turns the padded title on, and a step turns
 * it off.
 */
#include "learning/study/RankingPeriod.h"

#include <algorithm>

#include "core/CampusCalendar.h"
#include "core/ServerDate.h"

RankingPeriod::RankingPeriod(hv::Calendar calendar, hv::Date now) : calendar_(std::move(calendar)), now_(now) {
    thisYear_ = calendar_.components(now_).year;
    thisWeek_ = weekHolding(now_);
}

std::string RankingPeriod::twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string RankingPeriod::dayText(hv::Date day) const {
    const auto parts = calendar_.components(day);
    return std::to_string(parts.year) + "-" + twoDigits(parts.month) + "-" + twoDigits(parts.day);
}

RankingPeriod::Week RankingPeriod::weekHolding(hv::Date day) const {
    // A Monday (2) gives 7 % 7 = 0 days back, a Wednesday (4) gives 2 and a Sunday (1) gives 6.
    const int weekday = calendar_.components(day).weekday;  // 1 = Sunday
    // Back to the Monday: a Sunday ends the week that began six days before.
    const int back = (weekday + 5) % 7;
    // Cut to midnight so that the starts of two weeks can be compared, as canStepForward does.
    return weekFrom(calendar_.startOfDay(calendar_.addingDays(day, -back)));
}

RankingPeriod::Week RankingPeriod::weekFrom(hv::Date monday) const {
    Week week;
    const auto parts = calendar_.components(monday);
    // Around New Year this can differ from the Monday's own calendar year, so the year and the
    // week number belong together.
    week.year = parts.yearForWeekOfYear;
    week.number = parts.weekOfYear;
    week.start = monday;
    week.end = calendar_.addingDays(monday, 6);
    const auto end = calendar_.components(week.end);
    const std::string number = week.number < 10 ? " " + std::to_string(week.number) : std::to_string(week.number);
    week.text = std::to_string(week.year) + "年第" + number + "周(" + twoDigits(parts.month) + "." +
                twoDigits(parts.day) + "-" + twoDigits(end.month) + "." + twoDigits(end.day) + ")";
    return week;
}

std::vector<std::string> RankingPeriod::yearRows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < 5; ++i) rows.push_back(std::to_string(thisYear_ - i) + "年");
    return rows;
}

std::vector<std::vector<std::string>> RankingPeriod::monthWheels() const {
    std::vector<std::string> years, months;
    for (int i = 0; i < 3; ++i) years.push_back(std::to_string(thisYear_ - i) + "年");
    for (int m = 1; m <= 12; ++m) months.push_back((m < 10 ? " " : "") + std::to_string(m) + "月");
    return {years, months};
}

std::vector<RankingPeriod::Week> RankingPeriod::weeks() const {
    std::vector<Week> list;
    // Goes back seven days at a time and ends with week 1 included: if today is in week 11, the
    // list has 11 entries. pickWeek's caller relies on this order to turn a row into a week.
    for (Week week = thisWeek_; week.year == thisWeek_.year && week.number >= 1;
         week = weekFrom(calendar_.addingDays(week.start, -7))) {
        list.push_back(week);
        if (week.number == 1) break;
    }
    return list;
}

void RankingPeriod::pickCumulative() {
    kind_ = Kind::Cumulative;
    asPicked_ = false;
}

void RankingPeriod::pickYear(std::size_t row) {
    kind_ = Kind::Year;
    // Row 0 is this year, as in yearRows: if this year is 2016, row 2 gives 2014.
    year_ = thisYear_ - int(row);
    asPicked_ = true;
}

void RankingPeriod::pickMonth(std::size_t yearRow, std::size_t monthRow) {
    kind_ = Kind::Month;
    year_ = thisYear_ - int(yearRow);
    // Wheel rows count from 0 and months from 1.
    month_ = int(monthRow) + 1;
    asPicked_ = true;
}

void RankingPeriod::pickWeek(const Week& week) {
    kind_ = Kind::Week;
    week_ = week;
    asPicked_ = true;
}

void RankingPeriod::stepBack() {
    asPicked_ = false;
    switch (kind_) {
    case Kind::Year: --year_; break;
    case Kind::Month:
        // January steps to 0, which becomes December of the year before: 2016-01 goes to 2015-12.
        if (--month_ == 0) month_ = 12, --year_;
        break;
    // The calendar says which week comes before: week 1's is the last of the year before.
    case Kind::Week: week_ = weekFrom(calendar_.addingDays(week_.start, -7)); break;
    case Kind::Cumulative: break;
    }
}

void RankingPeriod::stepForward() {
    asPicked_ = false;
    switch (kind_) {
    case Kind::Year: ++year_; break;
    case Kind::Month:
        if (++month_ == 13) month_ = 1, ++year_;
        break;
    case Kind::Week: week_ = weekFrom(calendar_.addingDays(week_.start, 7)); break;
    case Kind::Cumulative: break;
    }
}

bool RankingPeriod::canStepBack() const {
    switch (kind_) {
    // Stops at the oldest year yearRows offers, 2012 when this year is 2016.
    case Kind::Year: return year_ > thisYear_ - 4;
    // Stops at January of the oldest year on the month wheel, 2014-01 when this year is 2016.
    case Kind::Month: return !(year_ < thisYear_ - 2 || year_ > thisYear_ || (year_ == thisYear_ - 2 && month_ == 1));
    // Back to week 1 of this calendar year, also in December's last days, when today's week
    // is already the next year's week 1. On a Sunday 1 January today's week began in
    // December and is the year before's: back to that year's week 1, as the list offers.
    case Kind::Week: {
        const int firstYear = std::min(thisYear_, thisWeek_.year);
        return week_.year > firstYear || (week_.year == firstYear && week_.number > 1);
    }
    case Kind::Cumulative: return false;
    }
    return false;
}

bool RankingPeriod::canStepForward() const {
    switch (kind_) {
    case Kind::Year: return year_ < thisYear_;
    // The limit is this year's December, not the current month, matching the twelve months the
    // wheel offers.
    case Kind::Month: return !(year_ > thisYear_ || (year_ == thisYear_ && month_ == 12));
    // Up to the week holding today, which in December's last days is already week 1 of
    // the next year.
    case Kind::Week: return week_.start < thisWeek_.start;
    case Kind::Cumulative: return false;
    }
    return false;
}

std::string RankingPeriod::title() const {
    switch (kind_) {
    case Kind::Cumulative: return "歷史累計排名";
    case Kind::Year: return std::to_string(year_) + "年度學霸總排行榜";
    case Kind::Month: {
        // March picked from the wheel reads "2016年 3月"; reached by stepping, it reads "2016年3月".
        const std::string month = (asPicked_ && month_ < 10 ? " " : "") + std::to_string(month_);
        return std::to_string(year_) + "年" + month + "月學霸排行榜";
    }
    case Kind::Week: {
        const std::string week = (asPicked_ && week_.number < 10 ? " " : "") + std::to_string(week_.number);
        return std::to_string(week_.year) + "年第" + week + "周排行榜";
    }
    }
    return {};
}

std::string RankingPeriod::firstDate() const {
    switch (kind_) {
    case Kind::Cumulative: return kFirstDate;
    case Kind::Year: return std::to_string(year_) + "-01-01T00:00:00";
    case Kind::Month: return std::to_string(year_) + "-" + twoDigits(month_) + "-01T00:00:00";
    case Kind::Week: return dayText(week_.start) + "T00:00:00";
    }
    return {};
}

// The end is the last second inside the period, not the start of the next one. The cumulative end
// is the moment given at construction and does not move on.
std::string RankingPeriod::lastDate() const {
    switch (kind_) {
    // Up to now on the campus's wall clock, as the server reads its dates.
    case Kind::Cumulative: return CampusCalendar::text(now_, ServerDate::kPattern);
    case Kind::Year:
        return std::to_string(year_) + "-12-" + std::to_string(calendar_.daysInMonth(year_, 12)) + "T23:59:59";
    case Kind::Month:
        // The calendar supplies the month's length, so February 2016 ends at
        // "2016-02-29T23:59:59".
        return std::to_string(year_) + "-" + twoDigits(month_) + "-" + twoDigits(calendar_.daysInMonth(year_, month_)) +
               "T23:59:59";
    case Kind::Week: return dayText(week_.end) + "T23:59:59";
    }
    return {};
}
