/*
 * Holds the date, age and text rules for cash gifts as free functions without shared state, apart
 * from patterns built once. Dates are calendar days, and the eligibility check works on figures
 * its caller has already put into an Applicant.
 */
#include "union/cashgift/CashGiftRules.h"

#include <cmath>
#include <cstdio>

#include "platform/foundation/Regex.h"
#include "platform/foundation/Text.h"

namespace CashGiftRules {

namespace {

using namespace std::chrono;

// The day `years` after `day`; 29 February falls on 1 March in other years.
Day addYears(const Day& day, int years) {
    Day moved = day + std::chrono::years(years);
    // 29 February 2004 plus one year is no valid date, so the last day of February 2005 plus one
    // day gives 1 March 2005.
    if (!moved.ok()) moved = Day{sys_days(year_month_day_last(moved.year(), month_day_last(moved.month()))) + days(1)};
    return moved;
}

}  // namespace

int completedYears(const Day& from, const Day& to) {
    if (sys_days(to) <= sys_days(from)) return 0;
    int years = int(to.year()) - int(from.year());
    // Takes a year off if the anniversary is still to come: from 10 May 2000 to 9 May 2024 the
    // difference is 24, but the result is 23.
    if (sys_days(addYears(from, years)) > sys_days(to)) --years;
    return years < 0 ? 0 : years;
}

double seniorityYears(const Day& from, const Day& to) {
    const auto days = (sys_days(to) - sys_days(from)).count();
    if (days <= 0) return 0;
    // Counts every year as 365 days and rounds to two decimals: 500 days give 1.37.
    return std::round(double(days) / 365.0 * 100.0) / 100.0;
}

std::string yearsText(double years, int decimals) {
    // Written as a negation so that NaN also ends up as "0".
    if (!(years > 0)) return "0";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, years);
    return text;
}

int leastAge(bool marriage, const std::string& empSex) {
    // Any value other than "0", even an empty one, gets the higher age limit.
    const bool woman = empSex == "0";
    if (marriage) return woman ? 23 : 25;
    return woman ? 24 : 26;
}

std::optional<std::string> eligibilityFailure(const Applicant& a) {
    // The first failing rule decides the message, so someone both too new and too young is told
    // about seniority only.
    if (a.seniorityYears < kLeastSeniority) return kSeniorityTooShort;
    if (!a.performancePassed) return kPerformanceFailed;
    if (a.age < leastAge(a.marriage, a.empSex)) return a.marriage ? kTooYoungToMarry : kTooYoungForBirth;
    return std::nullopt;
}

Day deadline(const Day& event, int months) {
    year_month target = year_month(event.year(), event.month()) + std::chrono::months(months);
    Day day{target.year(), target.month(), event.day()};
    // The 29th to 31st of a shorter month: its last day.
    if (!day.ok()) day = Day{year_month_day_last(target.year(), month_day_last(target.month()))};
    return day;
}

bool beforeDeadline(hv::Date now, const Day& event, int months) {
    // The limit is 00:00 UTC at the start of the deadline day, so that day itself no longer counts
    // as before it.
    double start = double(sys_seconds(sys_days(deadline(event, months))).time_since_epoch().count());
    return now.timeIntervalSince1970() < start;
}

bool isChineseName(std::string_view text) {
    static const hv::Regex name("[一-龥]{2,20}");
    return name.matches(text);
}

bool isIdNumber(std::string_view text) {
    static const hv::Regex id("[0-9]{15}|[0-9]{17}[0-9X]", hv::Regex::CaseInsensitive);
    return id.matches(hv::Text::trim(text));
}

std::string normalisedIdNumber(std::string_view text) {
    std::string id = hv::Text::trim(text);
    // isIdNumber accepts a small x at the end; this gives both spellings one form.
    if (id.size() == 18 && id.back() == 'x') id.back() = 'X';
    return id;
}

bool isBirthCertificateNumber(std::string_view text) {
    static const hv::Regex number("[0-9A-Za-z]{9,20}");
    // Matched as given, without the trimming that isIdNumber does.
    return number.matches(text);
}

std::string normalisedEmpNo(std::string_view text) {
    std::string number = hv::Text::trim(text);
    // Raises only a leading ASCII letter: "a12b" becomes "A12b".
    if (!number.empty() && number[0] >= 'a' && number[0] <= 'z') number[0] = char(number[0] - 'a' + 'A');
    return number;
}

}  // namespace CashGiftRules
