#include "core/CampusCalendar.h"

#include "platform/foundation/DateFormatter.h"

hv::TimeZone CampusCalendar::zone() { return hv::TimeZone(kZone); }

hv::Calendar CampusCalendar::calendar() { return hv::Calendar(zone()); }

hv::Date CampusCalendar::wallClock(hv::Date instant) {
    return instant.dateByAddingTimeInterval(zone().secondsFromGMT(instant));
}

hv::Date CampusCalendar::instant(hv::Date wallClock) {
    // The campus zone keeps one offset all year, so the offset at the wall clock read as
    // an instant is the instant's own.
    return wallClock.dateByAddingTimeInterval(-zone().secondsFromGMT(wallClock));
}

std::string CampusCalendar::text(hv::Date instant, std::string_view pattern) {
    return hv::DateFormatter(std::string(pattern), std::nullopt, zone()).format(instant);
}

std::optional<hv::Date> CampusCalendar::read(std::string_view text, std::string_view pattern) {
    return hv::DateFormatter(std::string(pattern), std::nullopt, zone()).parse(text);
}

hv::DateComponents CampusCalendar::today() { return calendar().components(hv::Date::now()); }

std::string CampusCalendar::todayText() { return text(hv::Date::now(), "yyyy-MM-dd"); }
