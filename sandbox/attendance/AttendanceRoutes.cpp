#include "sandbox/attendance/AttendanceRoutes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/foundation/Calendar.h"
#include "sandbox/Sandbox.h"
#include "sandbox/attendance/UpToNow.h"

namespace hv::sandbox {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

Json readAttendanceSeed(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    if (auto json = parseJson(text.str()); json && json->is_object()) return *json;
    HV_LOG("Sandbox: no attendance seed at " + file.string());
    return Json::object();
}

// The part of the seed that is the employee's own: his entry under "employees" ("cycleShift",
// and any list of the seed he has one of his own); null for an employee with no time
// records.
const Json* employeeOf(const Json& seed, const std::string& userNo) {
    const Json* employees = jsonFind(seed, "employees");
    const Json* own = employees ? jsonFind(*employees, userNo) : nullptr;
    return own && own->is_object() ? own : nullptr;
}

// One employee's view of the seed: his own lists where he has them, the shared ones
// otherwise, and his place in the cycle of shared days, so that no two employees keep
// the same days.
struct EmployeeSeed {
    const Json& seed;
    std::string userNo;
    const Json* own = nullptr;

    EmployeeSeed(const Json& all, const std::string& employee)
        : seed(all), userNo(employee), own(employeeOf(all, employee)) {}

    const Json* find(const char* key) const {
        if (own)
            if (const Json* mine = jsonFind(*own, key)) return mine;
        return jsonFind(seed, key);
    }
    unsigned shift() const { return own ? unsigned(std::max(0LL, jsonInt(*own, "cycleShift"))) : 0; }
};

// "yyyy/MM/dd" (also without leading zeros); nothing when it does not read.
std::optional<sys_days> readDay(const std::string& text) {
    auto day = Request::readDay(text, '/');
    return day ? std::optional<sys_days>(sys_days(*day)) : std::nullopt;
}

// Today at the campus: what the records run up to.
sys_days todayAt(const CampusClock& clock) {
    auto c = clock.today();
    return sys_days(year_month_day{std::chrono::year(c.year), std::chrono::month(unsigned(c.month)),
                                   std::chrono::day(unsigned(c.day))});
}

std::string serverDate(sys_days day, const std::string& time = "00:00:00") {
    year_month_day ymd(day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%s", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), time.c_str());
    return text;
}

bool isWeekend(sys_days day) {
    unsigned wd = std::chrono::weekday(day).c_encoding();  // 0 = Sunday
    return wd == 0 || wd == 6;
}

// The employee's seed entry of a day: weekends take the rest-day entry, work days cycle
// through the list by day of the month from the employee's place in it.
const Json* seedOf(const EmployeeSeed& seed, const char* workKey, const char* restKey, sys_days day) {
    if (!seed.own) return nullptr;
    if (isWeekend(day)) return seed.find(restKey);
    const Json* list = seed.find(workKey);
    if (!list || !list->is_array() || list->empty()) return nullptr;
    unsigned dom = unsigned(year_month_day(day).day());
    return &(*list)[(dom - 1 + seed.shift()) % list->size()];
}

constexpr const char* kRangeTooLong = "查詢的日期範圍過大！";

// Whether a range spans more days than one request may ask for.
bool tooLong(sys_days a, sys_days b) {
    return std::chrono::abs(b - a).count() >= Request::kMaxRangeDays;
}

// The days from the earlier to the later of the two, up to today.
std::vector<sys_days> daysBetween(sys_days a, sys_days b, sys_days today) {
    if (b < a) std::swap(a, b);
    std::vector<sys_days> days;
    for (sys_days d = a; d <= b && d <= today; d += std::chrono::days(1)) days.push_back(d);
    return days;
}

Json attendanceDay(const EmployeeSeed& seed, sys_days day) {
    const Json* entry = seedOf(seed, "workDays", "restDay", day);
    if (!entry) return nullptr;
    Json out = *entry;
    out["attDate"] = serverDate(day);
    return out;
}

Json purchasesOf(const EmployeeSeed& seed, sys_days day) {
    const Json* entry = seedOf(seed, "mealDays", "mealRestDay", day);
    Json out = Json::array();
    if (!entry || !entry->is_array()) return out;
    for (const auto& meal : *entry) {
        std::string when = serverDate(day, jsonText(meal, "time", "12:00:00"));
        std::string money = jsonText(meal, "money");
        out.push_back(Json{{"xfposday", when}, {"empno", seed.userNo}, {"xfusemoney", money}, {"devName", jsonText(meal, "devName")},
                           {"date", when}, {"money", money}, {"isExempt", "N"}});
    }
    return out;
}

// Cents of the purchases of the days made by now, so that totals add exactly.
long long centsOf(const EmployeeSeed& seed, const std::vector<sys_days>& days, const UpToNow& now) {
    long long cents = 0;
    for (sys_days day : days)
        for (const auto& p : now.happenedOf(purchasesOf(seed, day), "date")) {
            double value = 0;
            if (record_detail::parseDouble(jsonText(p, "xfusemoney"), value)) cents += (long long)(value * 100 + 0.5);
        }
    return cents;
}

Answer rangeDays(const Request& request, sys_days today, const std::function<Json(sys_days)>& make, const char* key) {
    auto start = readDay(request.param("startDateStr"));
    auto end = readDay(request.param("endDateStr"));
    if (!start || !end) return Answer::error(551, "日期格式有誤！");
    if (tooLong(*start, *end)) return Answer::error(551, kRangeTooLong);
    Json list = Json::array();
    for (sys_days day : daysBetween(*start, *end, today))
        if (Json item = make(day); !item.is_null()) list.push_back(std::move(item));
    return Answer::json(Json{{key, list}});
}

std::vector<sys_days> monthDays(int year, int month, sys_days today) {
    year_month_day first{std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(1)};
    if (!first.ok()) return {};
    auto last = std::chrono::year_month_day_last(first.year(), std::chrono::month_day_last(first.month()));
    return daysBetween(sys_days(first), sys_days(last), today);
}

// An overtime record of the seed on its day.
Json overtimeOn(const Json& item, sys_days day) {
    Json rec = item;
    rec.erase("day");
    rec["wkDate"] = serverDate(day);
    for (const char* key : {"bgTime1", "edTime1", "bgTime2", "edTime2"})
        if (!jsonText(item, key).empty()) rec[key] = serverDate(day, jsonText(item, key));
    return rec;
}

Answer overtimeOfMonth(const EmployeeSeed& seed, int year, int month, const UpToNow& now) {
    auto days = monthDays(year, month, now.today());
    Json records = Json::array(), leaves = Json::array();
    const Json* list = seed.own ? seed.find("overtime") : nullptr;
    if (list && list->is_array() && !days.empty()) {
        double total = 0;
        for (const auto& item : *list) {
            unsigned dom = unsigned(jsonInt(item, "day", 1));
            if (dom == 0 || dom > days.size()) continue;  // not yet in this month
            Json rec = overtimeOn(item, days[dom - 1]);
            if (!now.overtimeEnded(rec)) continue;  // still to come today
            double hours = 0;
            if (record_detail::parseDouble(jsonText(rec, "wkTimeNum2"), hours)) total += hours;
            records.push_back(std::move(rec));
        }
        for (auto& rec : records) rec["totalWkTime"] = record_detail::numberText(total);
        // The shift leaves that offset the month's overtime, on their days of the month.
        if (!records.empty())
            if (const Json* lav = seed.find("overtimeLeaves"); lav && lav->is_array())
                for (const auto& item : *lav) {
                    unsigned dom = unsigned(jsonInt(item, "day", 1));
                    if (dom == 0 || dom > days.size()) continue;
                    leaves.push_back(Json{{"lavHld", jsonText(item, "lavHld")},
                                          {"lavDays", jsonText(item, "lavDays")},
                                          {"lavBegtime", serverDate(days[dom - 1], jsonText(item, "begin", "08:00:00"))},
                                          {"lavEndtime", serverDate(days[dom - 1], jsonText(item, "end", "17:30:00"))},
                                          {"lavCause", jsonText(item, "lavCause")}});
                }
    }
    return Answer::json(Json{{"omsList90Dayslist", records}, {"lavdetaillist", leaves}});
}

// A day of `year` from a seed's month and day; nothing when it does not exist.
std::optional<sys_days> dayOfYear(int year, const Json& item, const char* dayKey = "day") {
    year_month_day ymd{std::chrono::year(year), std::chrono::month(unsigned(jsonInt(item, "month", 1))),
                       std::chrono::day(unsigned(jsonInt(item, dayKey, 1)))};
    if (!ymd.ok()) return std::nullopt;
    return sys_days(ymd);
}

// The year's leaves that have begun by today, as the server's leave records.
Json leavesOfYear(const EmployeeSeed& seed, int year, sys_days today) {
    Json list = Json::array();
    const Json* leaves = seed.own ? seed.find("leaves") : nullptr;
    if (!leaves || !leaves->is_array()) return list;
    for (const auto& item : *leaves) {
        auto begin = dayOfYear(year, item);
        auto end = dayOfYear(year, item, "endDay");
        if (!begin || !end || *begin > today) continue;
        list.push_back(Json{{"lavEmp", ""},
                            {"lavHld", jsonText(item, "lavHld")},
                            {"lavDays", jsonText(item, "lavDays")},
                            {"lavBegtime", serverDate(*begin, jsonText(item, "begin", "08:00:00"))},
                            {"lavEndtime", serverDate(*end, jsonText(item, "end", "17:30:00"))},
                            {"lavCause", jsonText(item, "lavCause")}});
    }
    return list;
}

// Adds `amount` to the total kept under `key` in `totals` (hundredths, so sums are exact).
void addHundredths(std::map<std::string, long long>& totals, const std::string& key, const std::string& amount) {
    double value = 0;
    if (record_detail::parseDouble(amount, value)) totals[key] += (long long)(value * 100 + (value < 0 ? -0.5 : 0.5));
}

std::string hundredthsText(long long value) { return record_detail::numberText(double(value) / 100); }

// The counts of a period: days worked, overtime hours by type, leave days by type and
// exceptions by kind, from the same seed the daily records come from.
Answer countInfo(const EmployeeSeed& seed, const Request& request, const UpToNow& now) {
    const sys_days today = now.today();
    auto start = readDay(request.param("startDateStr"));
    auto end = readDay(request.param("endDateStr"));
    if (!start || !end) return Answer::error(551, "日期格式有誤！");
    if (tooLong(*start, *end)) return Answer::error(551, kRangeTooLong);
    auto days = daysBetween(*start, *end, today);
    int worked = 0;
    std::map<std::string, int> exceptions;
    std::vector<std::string> exceptionOrder;
    for (sys_days day : days) {
        if (isWeekend(day) || day == today) continue;  // a day is counted once it is over
        const Json* entry = seedOf(seed, "workDays", "restDay", day);
        if (!entry) continue;
        std::string alt = jsonText(*entry, "altStr");
        if (alt != "曠工,") ++worked;
        if (alt == "正常,") continue;
        if (!exceptions.count(alt)) exceptionOrder.push_back(alt);
        ++exceptions[alt];
    }
    std::map<std::string, long long> overtime, leave;
    auto inPeriod = [&](sys_days d) { return !days.empty() && d >= days.front() && d <= days.back(); };
    if (const Json* list = seed.find("overtime"); seed.own && list && list->is_array() && !days.empty()) {
        year_month_day first(days.front()), last(days.back());
        for (int y = int(first.year()); y <= int(last.year()); ++y)
            for (unsigned m = 1; m <= 12; ++m)
                for (const auto& item : *list) {
                    year_month_day ymd{std::chrono::year(y), std::chrono::month(m),
                                       std::chrono::day(unsigned(jsonInt(item, "day", 1)))};
                    if (ymd.ok() && inPeriod(sys_days(ymd)) && now.overtimeEnded(overtimeOn(item, sys_days(ymd))))
                        addHundredths(overtime, jsonText(item, "typNo"), jsonText(item, "wkTimeNum2"));
                }
    }
    if (seed.own && !days.empty()) {
        year_month_day first(days.front()), last(days.back());
        for (int y = int(first.year()); y <= int(last.year()); ++y)
            if (const Json* leaves = seed.find("leaves"); leaves && leaves->is_array())
                for (const auto& item : *leaves)
                    if (auto begin = dayOfYear(y, item); begin && inPeriod(*begin))
                        addHundredths(leave, jsonText(item, "lavHld"), jsonText(item, "lavDays"));
    }
    Json att = Json::array(), oms = Json::array(), lav = Json::array();
    for (const auto& alt : exceptionOrder)
        att.push_back(Json{{"alt", alt}, {"exceptionCount", std::to_string(exceptions[alt])}});
    for (const auto& [type, hours] : overtime)
        if (hours > 0) oms.push_back(Json{{"typNo", type}, {"wkCount", hundredthsText(hours)}});
    for (const auto& [type, count] : leave) lav.push_back(Json{{"lavHld", type}, {"lavCount", hundredthsText(count)}});
    return Answer::json(Json{{"workDayCount", std::to_string(worked)},
                             {"atteemploymentlist", att},
                             {"omsList90Dayslist", oms},
                             {"lavdetaillist", lav}});
}

// A day `months` months before today (the day of the month kept where it exists).
sys_days monthsBeforeToday(int months, sys_days today) {
    year_month_day now(today);
    auto shifted = std::chrono::year_month(now.year(), now.month()) - std::chrono::months(months);
    year_month_day day{shifted.year(), shifted.month(), now.day()};
    if (!day.ok()) day = year_month_day(std::chrono::year_month_day_last(shifted.year(), std::chrono::month_day_last(shifted.month())));
    return sys_days(day);
}

// The door readings of the three days around an exception day ("yyyy-MM-dd").
Answer doorReadings(const EmployeeSeed& seed, const Request& request, const UpToNow& now) {
    auto read = Request::readDay(request.param("strDate"), '-');
    if (!read) return Answer::error(551, "日期格式有誤！");
    const year_month_day ymd = *read;
    Json days[3] = {Json::array(), Json::array(), Json::array()};
    if (const Json* reads = seed.own ? seed.find("doorReads") : nullptr; reads && reads->is_array())
        for (const auto& read : *reads) {
            int offset = int(jsonInt(read, "offset", 0));
            if (offset < -1 || offset > 1) continue;
            sys_days day = sys_days(ymd) + std::chrono::days(offset);
            const std::string cardtime = serverDate(day, jsonText(read, "time"));
            if (!now.happened(cardtime) || isWeekend(day)) continue;
            days[offset + 1].push_back(Json{{"cardtime", cardtime}, {"pos", jsonText(read, "pos")}});
        }
    return Answer::json(Json{{"beforeMenJinRecords", days[0]}, {"todayMenJinRecords", days[1]}, {"afterMenJinRecords", days[2]}});
}

Json dormitoriesOf(const EmployeeSeed& seed, sys_days today) {
    Json list = Json::array();
    if (!seed.own) return list;
    if (const Json* stays = seed.find("dormitories"); stays && stays->is_array())
        for (const auto& stay : *stays) {
            Json out = stay;
            out.erase("inMonthsAgo");
            out.erase("outMonthsAgo");
            out["inDate"] = serverDate(monthsBeforeToday(int(jsonInt(stay, "inMonthsAgo", 0)), today));
            out["outDate"] = serverDate(monthsBeforeToday(int(jsonInt(stay, "outMonthsAgo", 0)), today));
            list.push_back(std::move(out));
        }
    return list;
}

// The health checks of the employee asking, each in its year (so many years before this
// one), none ahead of today: until this year's first check has come, the whole history
// stands a year earlier, and a later check of this year is listed once its day has come.
std::vector<Json> healthChecks(const Json& seed, const Request& request, const Sandbox& sandbox) {
    const Account* account = sandbox.accounts().find(request.userNo);
    const std::string empName = account ? account->empName : std::string();
    std::vector<Json> checks;
    const sys_days today = todayAt(sandbox.clock());
    const int thisYear = int(year_month_day(today).year());
    const EmployeeSeed own(seed, request.userNo);
    const Json* list = own.own ? own.find("healthChecks") : nullptr;
    if (!list || !list->is_array()) return checks;
    // Only the first check of this year decides: a later one simply waits for its day.
    std::optional<sys_days> first;
    for (const auto& item : *list)
        if (auto day = dayOfYear(thisYear, item); jsonInt(item, "yearsAgo", 0) == 0 && day && (!first || *day < *first))
            first = day;
    const int back = first && *first > today ? 1 : 0;
    for (const auto& item : *list) {
        const int year = thisYear - int(jsonInt(item, "yearsAgo", 0)) - back;
        const auto day = dayOfYear(year, item);
        if (!day || *day > today) continue;
        Json check{{"dedate", serverDate(*day).substr(0, 10)}, {"empNo", request.userNo}, {"empName", empName}, {"year", year}};
        for (const char* key : {"detype", "deorganization", "deresult", "demanage", "deitem"})
            if (!jsonText(item, key).empty()) check[key] = jsonText(item, key);
        checks.push_back(std::move(check));
    }
    return checks;
}

Json withoutYear(Json check) {
    check.erase("year");
    return check;
}

}  // namespace

void addAttendanceRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    auto seed = std::make_shared<const Json>(readAttendanceSeed(seedFile));
    auto clock = sandbox.sharedClock();
    // Each answer stops at the campus clock's now: today's records as far as today has come.
    sandbox.handle("vlhb/au/employeeSearch_queryAtteemploymentByEmpNoAndDateStr.action", [seed, clock](const Request& r) {
        auto day = readDay(r.param("attendenceStr"));
        if (!day) return Answer::error(551, "日期格式有誤！");
        const UpToNow now(*clock);
        Json list = Json::array();
        if (*day <= now.today())
            if (Json item = attendanceDay(EmployeeSeed(*seed, r.userNo), *day); !item.is_null())
                list.push_back(now.attendance(std::move(item)));
        return Answer::json(Json{{"attendanceDayStrs", list}});
    });
    sandbox.handle("vlhb/au/employeeSearch_queryAtteemploymentByEmpNoAndStartDateStrAndEndDateStr.action",
                   [seed, clock](const Request& r) {
                       const UpToNow now(*clock);
                       return rangeDays(r, now.today(),
                                        [&now, own = EmployeeSeed(*seed, r.userNo)](sys_days d) -> Json {
                                            Json item = attendanceDay(own, d);
                                            return item.is_null() ? item : now.attendance(std::move(item));
                                        },
                                        "attendanceDayStrs");
                   });
    sandbox.handle("vlhb/au/employeeSearch_queryPosXfdataByEmpNoAndDay.action", [seed, clock](const Request& r) {
        auto day = readDay(r.param("day"));
        if (!day) return Answer::error(551, "日期格式有誤！");
        const UpToNow now(*clock);
        Json recs = Json::array();
        if (*day <= now.today())
            for (const auto& p : now.happenedOf(purchasesOf(EmployeeSeed(*seed, r.userNo), *day), "date"))
                recs.push_back(Json{{"date", p["date"]}, {"money", p["money"]}});
        return Answer::json(Json{{"recs", recs}});
    });
    sandbox.handle("vlhb/au/employeeSearch_queryMonthPosXfSumByEmp.action", [seed, clock](const Request& r) {
        auto year = r.yearParam("year");
        auto month = r.monthParam("month");
        if (!year || !month) return Answer::error(551, "日期格式有誤！");
        const UpToNow now(*clock);
        long long cents = centsOf(EmployeeSeed(*seed, r.userNo), monthDays(*year, *month, now.today()), now);
        return Answer::json(Json{{"monthPayCount", double(cents) / 100}});
    });
    sandbox.handle("vlhb/au/employeeSearch_queryYearPosXfSumByEmp.action", [seed, clock](const Request& r) {
        auto year = r.yearParam("year");
        if (!year) return Answer::error(551, "日期格式有誤！");
        const UpToNow now(*clock);
        std::vector<sys_days> days;
        for (int m = 1; m <= 12; ++m)
            for (sys_days d : monthDays(*year, m, now.today())) days.push_back(d);
        return Answer::json(Json{{"yearPayCount", double(centsOf(EmployeeSeed(*seed, r.userNo), days, now)) / 100}});
    });
    sandbox.handle("vlhb/au/employeeSearch_queryPosXfdataByEmpNoAndDStartDateAndEndDate.action",
                   [seed, clock](const Request& r) {
                       const UpToNow now(*clock);
                       return rangeDays(r, now.today(),
                                        [&](sys_days d) -> Json {
                                            Json child = now.happenedOf(purchasesOf(EmployeeSeed(*seed, r.userNo), d), "date");
                                            if (child.empty()) return nullptr;
                                            return Json{{"day", serverDate(d)}, {"child", child}};
                                        },
                                        "days");
                   });
    sandbox.handle("vlhb/au/employeeSearch_queryOverTimeByEmpNoAndMonth.action", [seed, clock](const Request& r) {
        auto year = r.yearParam("year");
        auto month = r.monthParam("month");
        if (!year || !month) return Answer::error(551, "日期格式有誤！");
        return overtimeOfMonth(EmployeeSeed(*seed, r.userNo), *year, *month, UpToNow(*clock));
    });
    sandbox.handle("vlhb/au/employeeSearch_queryCountInfo.action",
                   [seed, clock](const Request& r) { return countInfo(EmployeeSeed(*seed, r.userNo), r, UpToNow(*clock)); });
    sandbox.handle("vlhb/au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action", [seed, clock](const Request& r) {
        auto year = r.yearParam("year");
        if (!year) return Answer::error(551, "日期格式有誤！");
        return Answer::json(Json{{"lavdetaillist", leavesOfYear(EmployeeSeed(*seed, r.userNo), *year, todayAt(*clock))}});
    });
    // The leave balances are answered by the leave routes, per employee.
    sandbox.handle("vlhb/hr/CardExceptApply_queryMenJinInfos.action",
                   [seed, clock](const Request& r) { return doorReadings(EmployeeSeed(*seed, r.userNo), r, UpToNow(*clock)); });
    sandbox.handle("vlhb/au/employeeSearch_queryEmpDormitories.action", [seed, clock](const Request& r) {
        return Answer::json(Json{{"dormitories", dormitoriesOf(EmployeeSeed(*seed, r.userNo), todayAt(*clock))}});
    });
    sandbox.handle("vlhb/au/employeeSearch_queryFirstCheckYear.action", [seed, &sandbox](const Request& r) {
        int first = sandbox.clock().today().year;
        for (const auto& check : healthChecks(*seed, r, sandbox)) first = std::min(first, int(jsonInt(check, "year", first)));
        return Answer::json(Json{{"firstCheckYear", std::to_string(first)}});
    });
    sandbox.handle("vlhb/au/employeeSearch_queryUserHealthDeType.action", [seed, &sandbox](const Request& r) {
        Json list = Json::array();
        for (const auto& check : healthChecks(*seed, r, sandbox))
            if (std::to_string(jsonInt(check, "year", 0)) == r.param("year")) list.push_back(Json{{"detype", check["detype"]}});
        return Answer::json(Json{{"userHealthList", list}});
    });
    sandbox.handle("vlhb/au/employeeSearch_queryUserHealth.action", [seed, &sandbox](const Request& r) {
        std::string type = r.param("strDeType");
        for (const auto& check : healthChecks(*seed, r, sandbox))
            if (std::to_string(jsonInt(check, "year", 0)) == r.param("year") &&
                (type.empty() || jsonText(check, "detype") == type))
                return Answer::json(Json{{"userHealth", withoutYear(check)}});
        return Answer::json(Json::object());
    });
    // The check of a day, written "yyyy/MM/dd" as a message names it, or as the check is dated.
    sandbox.handle("vlhb/au/employeeSearch_queryUserHealthByDeDate.action", [seed, &sandbox](const Request& r) {
        const std::string asked = r.param("deDate");
        const auto day = asked.find('/') != std::string::npos ? Request::readDay(asked, '/') : Request::readDay(asked, '-');
        for (const auto& check : healthChecks(*seed, r, sandbox))
            if (day && Request::readDay(jsonText(check, "dedate"), '-') == day)
                return Answer::json(Json{{"userHealth", withoutYear(check)}, {"deDate", check["dedate"]}});
        return Answer::json(Json{{"deDate", r.param("deDate")}});
    });
}

}  // namespace hv::sandbox
