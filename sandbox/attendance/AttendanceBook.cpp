#include "sandbox/attendance/AttendanceBook.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/foundation/Record.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

using std::chrono::year_month_day;

AttendanceBook::AttendanceBook(const std::filesystem::path& seedFile) {
    if (auto json = parseJson(readFileBytes(seedFile)); json && json->is_object()) seed_ = std::move(*json);
    else HV_LOG("Sandbox: no attendance seed at " + seedFile.string());
}

AttendanceBook::Employee::Employee(const Json& seed, std::string empNo) : seed_(seed), empNo_(std::move(empNo)) {
    const Json* employees = jsonFind(seed, "employees");
    const Json* own = employees ? jsonFind(*employees, empNo_) : nullptr;
    own_ = own && own->is_object() ? own : nullptr;
}

const Json* AttendanceBook::Employee::find(const char* key) const {
    if (!own_) return nullptr;
    if (const Json* mine = jsonFind(*own_, key)) return mine;
    return jsonFind(seed_, key);
}

// Work days cycle through the list by day of the month from the employee's own place in
// it, so that no two employees keep the same days.
const Json* AttendanceBook::Employee::entryOf(const char* workKey, const char* restKey, Day day) const {
    if (!own_) return nullptr;
    if (isWeekend(day)) return find(restKey);
    const Json* list = find(workKey);
    if (!list || !list->is_array() || list->empty()) return nullptr;
    const unsigned shift = unsigned(std::max(0LL, jsonInt(*own_, "cycleShift")));
    const unsigned dom = unsigned(year_month_day(day).day());
    return &(*list)[(dom - 1 + shift) % list->size()];
}

Json AttendanceBook::Employee::day(Day day) const {
    const Json* entry = entryOf("workDays", "restDay", day);
    if (!entry) return nullptr;
    Json out = *entry;
    out["attDate"] = serverDate(day);
    return out;
}

Json AttendanceBook::Employee::purchases(Day day) const {
    const Json* entry = entryOf("mealDays", "mealRestDay", day);
    Json out = Json::array();
    if (!entry || !entry->is_array()) return out;
    for (const auto& meal : *entry) {
        std::string when = serverDate(day, jsonText(meal, "time", "12:00:00"));
        std::string money = jsonText(meal, "money");
        out.push_back(Json{{"xfposday", when}, {"empno", empNo_}, {"xfusemoney", money}, {"devName", jsonText(meal, "devName")},
                           {"date", when}, {"money", money}, {"isExempt", "N"}});
    }
    return out;
}

long long AttendanceBook::Employee::purchaseCents(const std::vector<Day>& days, const Keep& kept) const {
    long long cents = 0;
    for (Day day : days)
        for (const auto& p : purchases(day)) {
            if (kept && !kept(p)) continue;
            double value = 0;
            if (record_detail::parseDouble(jsonText(p, "xfusemoney"), value)) cents += (long long)(value * 100 + 0.5);
        }
    return cents;
}

AttendanceBook::Employee::MonthOvertime AttendanceBook::Employee::overtime(int year, int month, Day upTo,
                                                                           const Keep& kept) const {
    MonthOvertime out;
    const auto days = monthDays(year, month, upTo);
    const Json* list = find("overtime");
    if (!list || !list->is_array() || days.empty()) return out;
    double total = 0;
    for (const auto& item : *list) {
        unsigned dom = unsigned(jsonInt(item, "day", 1));
        if (dom == 0 || dom > days.size()) continue;  // not yet in this month
        Json rec = overtimeOn(item, days[dom - 1]);
        if (kept && !kept(rec)) continue;
        double hours = 0;
        if (record_detail::parseDouble(jsonText(rec, "wkTimeNum2"), hours)) total += hours;
        out.records.push_back(std::move(rec));
    }
    for (auto& rec : out.records) rec["totalWkTime"] = record_detail::numberText(total);
    if (out.records.empty()) return out;
    if (const Json* lav = find("overtimeLeaves"); lav && lav->is_array())
        for (const auto& item : *lav) {
            unsigned dom = unsigned(jsonInt(item, "day", 1));
            if (dom == 0 || dom > days.size()) continue;
            out.shiftLeaves.push_back(Json{{"lavHld", jsonText(item, "lavHld")},
                                           {"lavDays", jsonText(item, "lavDays")},
                                           {"lavBegtime", serverDate(days[dom - 1], jsonText(item, "begin", "08:00:00"))},
                                           {"lavEndtime", serverDate(days[dom - 1], jsonText(item, "end", "17:30:00"))},
                                           {"lavCause", jsonText(item, "lavCause")}});
        }
    return out;
}

Json AttendanceBook::Employee::leaves(int year, Day upTo) const {
    Json list = Json::array();
    const Json* leaves = find("leaves");
    if (!leaves || !leaves->is_array()) return list;
    for (const auto& item : *leaves) {
        auto begin = dayOfYear(year, item);
        auto end = dayOfYear(year, item, "endDay");
        if (!begin || !end || *begin > upTo) continue;
        list.push_back(Json{{"lavEmp", ""},
                            {"lavHld", jsonText(item, "lavHld")},
                            {"lavDays", jsonText(item, "lavDays")},
                            {"lavBegtime", serverDate(*begin, jsonText(item, "begin", "08:00:00"))},
                            {"lavEndtime", serverDate(*end, jsonText(item, "end", "17:30:00"))},
                            {"lavCause", jsonText(item, "lavCause")}});
    }
    return list;
}

Json AttendanceBook::overtimeOn(const Json& item, Day day) {
    Json rec = item;
    rec.erase("day");
    rec["wkDate"] = serverDate(day);
    for (const char* key : {"bgTime1", "edTime1", "bgTime2", "edTime2"})
        if (!jsonText(item, key).empty()) rec[key] = serverDate(day, jsonText(item, key));
    return rec;
}

std::string AttendanceBook::serverDate(Day day, const std::string& time) {
    year_month_day ymd(day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%s", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), time.c_str());
    return text;
}

bool AttendanceBook::isWeekend(Day day) {
    unsigned wd = std::chrono::weekday(day).c_encoding();  // 0 = Sunday
    return wd == 0 || wd == 6;
}

std::vector<AttendanceBook::Day> AttendanceBook::daysBetween(Day a, Day b, Day upTo) {
    if (b < a) std::swap(a, b);
    std::vector<Day> days;
    for (Day d = a; d <= b && d <= upTo; d += std::chrono::days(1)) days.push_back(d);
    return days;
}

std::vector<AttendanceBook::Day> AttendanceBook::monthDays(int year, int month, Day upTo) {
    year_month_day first{std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(1)};
    if (!first.ok()) return {};
    auto last = std::chrono::year_month_day_last(first.year(), std::chrono::month_day_last(first.month()));
    return daysBetween(Day(first), Day(last), upTo);
}

std::optional<AttendanceBook::Day> AttendanceBook::dayOfYear(int year, const Json& item, const char* dayKey) {
    year_month_day ymd{std::chrono::year(year), std::chrono::month(unsigned(jsonInt(item, "month", 1))),
                       std::chrono::day(unsigned(jsonInt(item, dayKey, 1)))};
    if (!ymd.ok()) return std::nullopt;
    return Day(ymd);
}

}  // namespace hv::sandbox
