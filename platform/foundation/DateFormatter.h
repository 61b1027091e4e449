#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

namespace hv {

// Dates to text and back with a pattern such as "yyyy-MM-dd'T'HH:mm:ss" or
// "yyyy年M月d日 E ah:mm", in a locale and a time zone (the device's unless set).
// Parsing is strict: the whole text must match and every field must be in range,
// so "2016-13-45" gives no date. Fields the pattern lacks come from 2000-01-01 00:00
// in the formatter's zone (so "02-29" under "MM-dd" reads).
//
// Safe to use from any thread: the underlying formatters are cached per thread,
// per (pattern, locale, zone).
class DateFormatter {
public:
    DateFormatter();
    explicit DateFormatter(std::string pattern, std::optional<Locale> locale = std::nullopt,
                           std::optional<TimeZone> zone = std::nullopt);

    void setDateFormat(std::string pattern) { pattern_ = std::move(pattern); }
    const std::string& dateFormat() const { return pattern_; }
    void setLocale(Locale locale) { locale_ = std::move(locale); }
    const Locale& locale() const { return locale_; }
    void setTimeZone(TimeZone zone) { zone_ = std::move(zone); }
    const TimeZone& timeZone() const { return zone_; }

    std::optional<Date> parse(std::string_view text) const;
    std::string format(Date date) const;

private:
    std::string pattern_;
    Locale locale_;
    TimeZone zone_;
};

}  // namespace hv
