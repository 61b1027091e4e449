/*
 * Shifts the process clock by an offset in seconds and formats, parses and splits dates in the
 * campus zone. The instance methods start from now(), while the static ones work on the instant or
 * text they are given. Relative seed dates go through day(), on which moment() and
 * datesFromToday() build.
 */
#include "sandbox/CampusClock.h"

#include "platform/core/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Record.h"
#include "platform/foundation/TimeZone.h"

namespace hv::sandbox {

Date CampusClock::now() const {
    return Date::now().dateByAddingTimeInterval(double(offset_.load()));
}

std::time_t CampusClock::seconds() const { return std::time_t(now().timeIntervalSince1970()); }

std::string CampusClock::text(std::string_view pattern) const { return text(now(), pattern); }

std::string CampusClock::text(Date instant, std::string_view pattern) {
    return DateFormatter(std::string(pattern), std::nullopt, TimeZone(kZone)).format(instant);
}

DateComponents CampusClock::today() const { return componentsOf(now()); }

DateComponents CampusClock::componentsOf(Date instant) { return Calendar(TimeZone(kZone)).components(instant); }

std::optional<Date> CampusClock::read(std::string_view text, std::string_view pattern) {
    return DateFormatter(std::string(pattern), std::nullopt, TimeZone(kZone)).parse(text);
}

std::string CampusClock::day(long long days) const {
    // Days, not 86,400-second steps: the campus keeps no daylight saving, but a calendar
    // step is right whatever the zone.
    const Calendar campus{TimeZone(kZone)};
    // The zeros in the pattern are literal text, so only the date part comes from the clock.
    return text(campus.addingDays(now(), int(days)), "yyyy-MM-dd'T'00:00:00");
}

std::string CampusClock::moment(const Json& seed, const char* daysKey, const char* timeKey) const {
    const Json* days = jsonFind(seed, daysKey);
    if (!days || days->is_null()) return {};
    std::string time = timeKey ? jsonText(seed, timeKey) : std::string();
    if (time.empty()) time = "00:00:00";
    // The first 11 characters of day() are the date and its "T": 2024-03-05T00:00:00 with the time
    // 10:00:00 gives 2024-03-05T10:00:00.
    return day(jsonInt(seed, daysKey)).substr(0, 11) + time;
}

std::string CampusClock::atMostNow(const std::string& stamp) const {
    // Both in the one fixed-width pattern, so the texts order as the instants do.
    std::string current = text();
    return stamp > current ? current : stamp;
}

void CampusClock::datesFromToday(Json& record) const {
    for (auto it = record.begin(); it != record.end(); ++it)
        if (it->is_string()) {
            const std::string value = it->get<std::string>();
            long long days = 0;
            // A lone "@", or one whose rest does not parse as an integer, stays as it was; texts
            // inside nested objects or arrays are not visited.
            if (value.size() > 1 && value[0] == '@' && record_detail::parseInteger(value.substr(1), days))
                *it = day(days);
        }
}

}  // namespace hv::sandbox
