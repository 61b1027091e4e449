#include "sandbox/learning/StudyTotals.h"

#include <limits>

namespace hv::sandbox {

namespace {

// "yyyy-MM-dd" of a day or an instant's text.
std::string dayOf(const std::string& text) { return text.substr(0, 10); }

}  // namespace

void StudyTotals::add(const std::string& day, const std::string& userNo, long long chapter, long long milliseconds) {
    if (milliseconds < 0) return;
    byDay_[dayOf(day)][{userNo, chapter}] += milliseconds;
}

std::map<std::string, long long> StudyTotals::byEmployeeBetween(const std::string& firstDay,
                                                                const std::string& lastDay) const {
    std::map<std::string, long long> studied;
    const std::string last = dayOf(lastDay);
    for (auto day = byDay_.lower_bound(dayOf(firstDay)); day != byDay_.end() && day->first <= last; ++day)
        for (const auto& [key, milliseconds] : day->second) studied[key.first] += milliseconds;
    return studied;
}

long long StudyTotals::totalOf(const std::string& userNo) const {
    long long total = 0;
    for (const auto& [day, totals] : byDay_)
        for (auto it = totals.lower_bound({userNo, std::numeric_limits<long long>::min()}); it != totals.end() && it->first.first == userNo; ++it)
            total += it->second;
    return total;
}

}  // namespace hv::sandbox
