/*
 * Converts between instants and Gregorian fields and does day, month and year arithmetic through
 * ICU. Each operation builds its own ICU calendar from the zone and week settings, loads it with
 * an instant or with fields, and reads the result back. Date counts seconds and ICU milliseconds,
 * and ICU's months start at 0 where ours start at 1, so both are converted on the way in and out.
 * ICU failures are not reported: callers get default components, the epoch, the unchanged date or
 * 0 days.
 */
#include "platform/foundation/Calendar.h"

#include <memory>

#include <unicode/gregocal.h>

#include "platform/foundation/IcuSupport.h"

namespace hv {

namespace {

constexpr double kMsPerSecond = 1000.0;

// A fresh ICU calendar per operation: cheap next to the zone look-up (cached) and
// free of shared mutable state, so the class is safe on any thread.
std::unique_ptr<icu::GregorianCalendar> icuCalendar(const TimeZone& zone, int firstWeekday, int minimumDays) {
    UErrorCode status = U_ZERO_ERROR;
    auto cal = std::make_unique<icu::GregorianCalendar>(icu_support::zone(zone.name()), status);
    if (U_FAILURE(status)) return nullptr;
    // Values outside 1 to 7 are ignored and leave ICU's own setting in place.
    if (firstWeekday >= 1 && firstWeekday <= 7) cal->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(firstWeekday));
    if (minimumDays >= 1 && minimumDays <= 7) cal->setMinimalDaysInFirstWeek(static_cast<uint8_t>(minimumDays));
    return cal;
}

Date dateOf(icu::Calendar& cal, Date fallback) {
    UErrorCode status = U_ZERO_ERROR;
    UDate ms = cal.getTime(status);
    return U_FAILURE(status) ? fallback : Date::fromTimeIntervalSince1970(ms / kMsPerSecond);
}

int field(icu::Calendar& cal, UCalendarDateFields f) {
    UErrorCode status = U_ZERO_ERROR;
    int v = cal.get(f, status);
    return U_FAILURE(status) ? 0 : v;
}

}  // namespace

Calendar::Calendar(std::optional<TimeZone> zone) : zone_(zone ? std::move(*zone) : TimeZone::device()) {}

DateComponents Calendar::components(Date date) const {
    DateComponents c;
    auto cal = icuCalendar(zone_, firstWeekday_, minimumDays_);
    if (!cal) return c;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(date.timeIntervalSince1970() * kMsPerSecond, status);
    if (U_FAILURE(status)) return c;
    // The extended year runs on through zero and below (1 BC is 0), so no era is needed;
    // dateFromComponents sets the same field, which lets the two round-trip.
    c.year = field(*cal, UCAL_EXTENDED_YEAR);
    c.month = field(*cal, UCAL_MONTH) + 1;
    c.day = field(*cal, UCAL_DAY_OF_MONTH);
    c.hour = field(*cal, UCAL_HOUR_OF_DAY);
    c.minute = field(*cal, UCAL_MINUTE);
    c.second = field(*cal, UCAL_SECOND);
    c.weekday = field(*cal, UCAL_DAY_OF_WEEK);
    c.weekOfYear = field(*cal, UCAL_WEEK_OF_YEAR);
    c.yearForWeekOfYear = field(*cal, UCAL_YEAR_WOY);
    return c;
}

Date Calendar::dateFromComponents(const DateComponents& c) const {
    auto cal = icuCalendar(zone_, firstWeekday_, minimumDays_);
    if (!cal) return Date();
    // A new ICU calendar holds the current time; without clearing it, its milliseconds would leak
    // into the result, as no field below sets them.
    cal->clear();
    cal->set(UCAL_EXTENDED_YEAR, c.year);
    cal->set(UCAL_MONTH, c.month - 1);
    cal->set(UCAL_DAY_OF_MONTH, c.day);
    cal->set(UCAL_HOUR_OF_DAY, c.hour);
    cal->set(UCAL_MINUTE, c.minute);
    cal->set(UCAL_SECOND, c.second);
    return dateOf(*cal, Date());
}

namespace {
// Moves a calendar field rather than a fixed number of seconds, so a day added across a
// daylight-saving change keeps the local hour although that day lasts 23 or 25 hours.
Date adding(const Calendar& self, Date date, UCalendarDateFields f, int amount) {
    auto cal = icuCalendar(self.timeZone(), self.firstWeekday(), self.minimumDaysInFirstWeek());
    if (!cal) return date;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(date.timeIntervalSince1970() * kMsPerSecond, status);
    cal->add(f, amount, status);
    // One check covers both calls, since ICU functions do nothing when the status already holds a
    // failure.
    if (U_FAILURE(status)) return date;
    return dateOf(*cal, date);
}
}  // namespace

Date Calendar::addingDays(Date date, int days) const { return adding(*this, date, UCAL_DAY_OF_MONTH, days); }
Date Calendar::addingMonths(Date date, int months) const { return adding(*this, date, UCAL_MONTH, months); }
Date Calendar::addingYears(Date date, int years) const { return adding(*this, date, UCAL_YEAR, years); }

int Calendar::daysInMonth(Date date) const {
    auto c = components(date);
    return daysInMonth(c.year, c.month);
}

int Calendar::daysInMonth(int year, int month) const {
    auto cal = icuCalendar(zone_, firstWeekday_, minimumDays_);
    if (!cal) return 0;
    cal->clear();
    cal->set(UCAL_EXTENDED_YEAR, year);
    cal->set(UCAL_MONTH, month - 1);
    cal->set(UCAL_DAY_OF_MONTH, 1);
    UErrorCode status = U_ZERO_ERROR;
    // The actual maximum depends on the year set above: February gives 29 for 2024 and 28 for
    // 2023.
    int days = cal->getActualMaximum(UCAL_DAY_OF_MONTH, status);
    return U_FAILURE(status) ? 0 : days;
}

// Goes through the fields because local midnight is not a fixed distance away when the clocks
// change; the fraction of a second is lost in the components.
Date Calendar::startOfDay(Date date) const {
    auto c = components(date);
    c.hour = c.minute = c.second = 0;
    return dateFromComponents(c);
}

}  // namespace hv
