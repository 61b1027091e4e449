/*
 * Turns a written instant into a calendar time in three stages: the date and the minutes, then
 * optional seconds, then a required zone. What each stage leaves is passed to the next, and a text
 * that does not fit gives nothing.
 */
#include "platform/core/InstantText.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>

namespace hv {

std::optional<WallTime> parseInstant(std::string_view written) {
    const std::string text(written);
    int year, month, day, hour, minute, second = 0, used = 0;
    std::tm t{};
    // The %n records how many characters were read and is not counted in the result, hence 5 and
    // not 6.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d%n", &year, &month, &day, &hour, &minute, &used) != 5)
        return std::nullopt;
    std::string rest = text.substr(static_cast<std::size_t>(used));
    if (rest.size() >= 3 && rest[0] == ':') {
        int n = 0;
        // Three characters must be used, so ":05Z" passes while ":5Z" stops after two and is
        // refused.
        if (std::sscanf(rest.c_str(), ":%2d%n", &second, &n) != 1 || n != 3) return std::nullopt;
        rest.erase(0, 3);
    }
    long offset = 0;
    if (rest == "Z") {
        offset = 0;
    } else if (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && rest[3] == ':' &&
               std::isdigit(static_cast<unsigned char>(rest[1])) && std::isdigit(static_cast<unsigned char>(rest[2])) &&
               std::isdigit(static_cast<unsigned char>(rest[4])) && std::isdigit(static_cast<unsigned char>(rest[5]))) {
        const int hours = std::stoi(rest.substr(1, 2)), minutes = std::stoi(rest.substr(4, 2));
        if (hours > 14 || minutes > 59) return std::nullopt;
        // "-03:30" gives -(3 * 3600 + 30 * 60) = -12600 seconds.
        offset = (rest[0] == '-' ? -1 : 1) * (hours * 3600L + minutes * 60L);
    } else {
        return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59 || year < 1970)
        return std::nullopt;
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    const std::time_t utc = timegm(&t);
    // A day past the month's end (2026-02-30) comes back as another day.
    std::tm back{};
    gmtime_r(&utc, &back);
    if (back.tm_mday != day || back.tm_mon != month - 1) return std::nullopt;
    // Local time is ahead of UTC for a positive offset, so it is subtracted: 23:30 at "+08:00"
    // becomes 15:30 UTC.
    return WallTime(std::chrono::seconds(utc - offset));
}

}  // namespace hv
