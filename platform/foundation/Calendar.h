#pragma once
#include <optional>

#include "platform/foundation/Date.h"
#include "platform/foundation/DateComponents.h"
#include "platform/foundation/TimeZone.h"

namespace hv {

// The Gregorian calendar in one time zone (the device's unless set). Weeks start on
// `firstWeekday` (1 = Sunday) and the first week of a year needs
// `minimumDaysInFirstWeek` of its days in that year. Adding months or years keeps the
// day of the month where it exists and clamps it to the month's end otherwise
// (Jan 31 + 1 month = Feb 28 or 29).
class Calendar {
public:
    explicit Calendar(std::optional<TimeZone> zone = std::nullopt);

    void setTimeZone(TimeZone zone) { zone_ = std::move(zone); }
    const TimeZone& timeZone() const { return zone_; }
    void setFirstWeekday(int weekday) { firstWeekday_ = weekday; }
    int firstWeekday() const { return firstWeekday_; }
    void setMinimumDaysInFirstWeek(int days) { minimumDays_ = days; }
    int minimumDaysInFirstWeek() const { return minimumDays_; }

    DateComponents components(Date date) const;
    Date dateFromComponents(const DateComponents& components) const;

    Date addingDays(Date date, int days) const;
    Date addingMonths(Date date, int months) const;
    Date addingYears(Date date, int years) const;

    int daysInMonth(Date date) const;
    int daysInMonth(int year, int month) const;
    Date startOfDay(Date date) const;

private:
    TimeZone zone_;
    int firstWeekday_ = 1;
    int minimumDays_ = 1;
};

}  // namespace hv
