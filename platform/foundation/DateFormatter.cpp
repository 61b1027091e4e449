/*
 * Converts between dates and text through ICU formatters kept in a per-thread map. Both `parse`
 * and `format` begin by looking up the entry for the object's current pattern, locale and zone, so
 * a setter takes effect at the next conversion just by leading to another key. A combination that
 * ICU rejects gives no entry, which `parse` reports as no date and `format` as an empty string.
 */
#include "platform/foundation/DateFormatter.h"

#include <map>
#include <memory>

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>

#include "platform/foundation/IcuSupport.h"

namespace hv {

namespace {

struct CachedFormat {
    std::unique_ptr<icu::SimpleDateFormat> format;
    std::unique_ptr<icu::Calendar> calendar;  // strict, used for parsing
};

// ICU formatters are costly to build and not safe to share between threads, so each
// thread keeps its own. Patterns come from code, so the cache stays small; it is
// emptied if it ever grows past a bound.
CachedFormat* cachedFormat(const std::string& pattern, const Locale& locale, const TimeZone& zone) {
    constexpr std::size_t kMaxEntries = 128;
    thread_local std::map<std::string, CachedFormat> cache;
    // The separator character keeps the parts apart: without it, pattern "ab" with locale "c"
    // would share a key with "a" and "bc".
    std::string key = pattern + '\x1f' + locale.identifier() + '\x1f' + zone.name();
    if (auto it = cache.find(key); it != cache.end()) return &it->second;

    UErrorCode status = U_ZERO_ERROR;
    icu::Locale icuLocale = icu::Locale::createCanonical(locale.identifier().c_str());
    auto format = std::make_unique<icu::SimpleDateFormat>(icu_support::unicode(pattern), icuLocale, status);
    if (U_FAILURE(status)) return nullptr;
    auto calendar = std::make_unique<icu::GregorianCalendar>(icu_support::zone(zone.name()), icuLocale, status);
    if (U_FAILURE(status)) return nullptr;
    calendar->setLenient(false);
    format->setTimeZone(icu_support::zone(zone.name()));
    format->adoptCalendar(calendar->clone());
    format->setLenient(false);
    // Emptying comes before inserting, so the pointer returned is to a live entry. It also ends
    // the life of pointers from earlier calls, so use one before the next lookup.
    if (cache.size() >= kMaxEntries) cache.clear();
    return &cache.emplace(std::move(key), CachedFormat{std::move(format), std::move(calendar)}).first->second;
}

}  // namespace

DateFormatter::DateFormatter() : DateFormatter(std::string()) {}

DateFormatter::DateFormatter(std::string pattern, std::optional<Locale> locale, std::optional<TimeZone> zone)
    : pattern_(std::move(pattern)),
      locale_(locale ? std::move(*locale) : Locale::current()),
      zone_(zone ? std::move(*zone) : TimeZone::device()) {}

std::optional<Date> DateFormatter::parse(std::string_view text) const {
    if (text.empty()) return std::nullopt;
    CachedFormat* cached = cachedFormat(pattern_, locale_, zone_);
    if (!cached) return std::nullopt;
    icu::Calendar& cal = *cached->calendar;
    // The calendar is reused, so fields left by the previous parse must go before the defaults are
    // set.
    cal.clear();
    cal.set(2000, UCAL_JANUARY, 1, 0, 0, 0);
    icu::UnicodeString source = icu_support::unicode(text);
    icu::ParsePosition pos(0);
    cached->format->parse(source, cal, pos);
    // ICU stops at the first character it cannot use without calling that an error: "2016-01-02x"
    // under "yyyy-MM-dd" ends at index 10 of 11 and is refused here.
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != source.length()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // A strict calendar checks field ranges when it computes the time, so a month of 13 shows up
    // in this status.
    UDate ms = cal.getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return Date::fromTimeIntervalSince1970(ms / 1000.0);
}

std::string DateFormatter::format(Date date) const {
    CachedFormat* cached = cachedFormat(pattern_, locale_, zone_);
    if (!cached) return {};
    icu::UnicodeString out;
    cached->format->format(date.timeIntervalSince1970() * 1000.0, out);
    return icu_support::utf8(out);
}

}  // namespace hv
