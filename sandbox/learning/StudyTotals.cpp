/*
 * Keeps study time in a sorted map by day, then by employee and chapter. Both ways of adding end
 * in `add`, and both sums walk ranges of the map, so they rely on its key order.
 */
#include "sandbox/learning/StudyTotals.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/foundation/Date.h"
#include "sandbox/CampusClock.h"

namespace hv::sandbox {

namespace {

// "yyyy-MM-dd" of a day or an instant's text.
std::string dayOf(const std::string& text) { return text.substr(0, 10); }

}  // namespace

void StudyTotals::add(const std::string& day, const std::string& userNo, long long chapter, long long milliseconds) {
    if (milliseconds < 0) return;
    byDay_[dayOf(day)][{userNo, chapter}] += milliseconds;
}

void StudyTotals::addEndingAt(const Date& end, const std::string& userNo, long long chapter, long long milliseconds) {
    Date until = end;
    // Works backwards from the end, one day a pass: 30 hours ending at 02:00 give 2 hours to that
    // day, 24 to the day before and 4 to the one before that.
    for (long long left = milliseconds; left > 0;) {
        // The day of the last millisecond before `until`: study that ends at midnight is
        // the day before's.
        const std::string day = CampusClock::text(until.dateByAddingTimeInterval(-0.001), "yyyy-MM-dd");
        const auto midnight = CampusClock::read(day + "T00:00:00");
        const long long sinceMidnight =
            midnight ? std::llround(until.timeIntervalSinceDate(*midnight) * 1000.0) : left;
        // Without a usable midnight the whole rest goes to this day, which also ends the loop.
        const long long part = sinceMidnight > 0 ? std::min(left, sinceMidnight) : left;
        add(day, userNo, chapter, part);
        left -= part;
        if (midnight) until = *midnight;
    }
}

std::map<std::string, long long> StudyTotals::byEmployeeBetween(const std::string& firstDay,
                                                                const std::string& lastDay) const {
    std::map<std::string, long long> studied;
    const std::string last = dayOf(lastDay);
    // Days in this form sort as text in calendar order.
    for (auto day = byDay_.lower_bound(dayOf(firstDay)); day != byDay_.end() && day->first <= last; ++day)
        for (const auto& [key, milliseconds] : day->second) studied[key.first] += milliseconds;
    return studied;
}

long long StudyTotals::totalOf(const std::string& userNo) const {
    long long total = 0;
    // The smallest possible chapter number finds the employee's first entry; the others follow it
    // directly.
    for (const auto& [day, totals] : byDay_)
        for (auto it = totals.lower_bound({userNo, std::numeric_limits<long long>::min()}); it != totals.end() && it->first.first == userNo; ++it)
            total += it->second;
    return total;
}

}  // namespace hv::sandbox
