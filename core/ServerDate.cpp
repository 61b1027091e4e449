/*
 * Parses and formats server dates through one formatter set-up, fixed to a Chinese locale and the
 * device's zone. Using the same zone both ways cancels it out, so the clock time shown is the one
 * read.
 */
#include "core/ServerDate.h"

#include "core/CampusCalendar.h"
#include "platform/foundation/DateFormatter.h"

namespace {
// The platform caches the heavy formatter per pattern, locale and zone.
hv::DateFormatter inDeviceZone(std::string_view pattern) {
    return hv::DateFormatter(std::string(pattern), hv::Locale("zh_Hans_CN"), hv::TimeZone::device());
}
}  // namespace

ServerDate::ServerDate(std::string_view serverText) : date_(inDeviceZone(kPattern).parse(serverText)) {}

ServerDate ServerDate::fromShown(std::string_view shown, std::string_view pattern) {
    ServerDate date;
    date.date_ = inDeviceZone(pattern).parse(shown);
    return date;
}

// Goes through text on purpose: 09:00 on campus is read back as 09:00 in the device's zone.
// Outside the campus's zone the date is therefore not the true instant.
ServerDate ServerDate::now() { return ServerDate(CampusCalendar::text(hv::Date::now(), kPattern)); }

std::string ServerDate::text() const { return shown(kPattern); }

std::string ServerDate::shown(std::string_view pattern) const {
    return date_ ? inDeviceZone(pattern).format(*date_) : std::string();
}
