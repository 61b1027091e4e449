/*
 * Answers read requests about one employee's attendance, meal-card purchases, overtime, leaves,
 * dormitory stays and health checks. A handler reads the request's parameters, takes the view of
 * the employee asking (the request's userNo) from the shared AttendanceBook, and wraps what it
 * finds in a JSON answer. Where records follow the time of day, an UpToNow made from the campus
 * clock for that one request cuts today's records at the present moment, after the book has
 * already stopped the days at today. The helpers in front hold what several routes share: reading
 * dates, limiting and walking a range, and collecting health checks. Nothing is kept between
 * requests.
 */
#include "sandbox/attendance/AttendanceRoutes.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

#include "platform/core/Log.h"
#include "platform/foundation/Calendar.h"
#include "sandbox/Sandbox.h"
#include "sandbox/attendance/AttendanceBook.h"
#include "sandbox/attendance/DormitoryStays.h"
#include "sandbox/attendance/UpToNow.h"

namespace hv::sandbox {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// "yyyy/MM/dd" (also without leading zeros); nothing when it does not read.
std::optional<sys_days> readDay(const std::string& text) {
    // The optional type is spelled out because the two branches of the conditional, a day and
    // nullopt, have no common type of their own.
    auto day = Request::readDay(text, '/');
    return day ? std::optional<sys_days>(sys_days(*day)) : std::nullopt;
}

// Today at the campus: what the records run up to.
sys_days todayAt(const CampusClock& clock) {
    // The clock gives plain numbers, and the chrono month and day are built from unsigned ones,
    // hence the casts.
    auto c = clock.today();
    return sys_days(year_month_day{std::chrono::year(c.year), std::chrono::month(unsigned(c.month)),
                                   std::chrono::day(unsigned(c.day))});
}

// Shared by the two places that take a date range, so both refuse with the same words.
constexpr const char* kRangeTooLong = "查詢的日期範圍過大！";

// Whether a range spans more days than one request may ask for.
bool tooLong(sys_days a, sys_days b) {
    // The difference is one less than the days spanned, both ends counted: with a limit of 31, the
    // 1st to the 31st differ by 30 and pass, one day more differs by 31 and is refused. The
    // absolute value lets the two dates come in either order.
    return std::chrono::abs(b - a).count() >= Request::kMaxRangeDays;
}

// Walks the asked range and collects what `make` gives for a day under `key`. A null from `make`
// means the day has nothing to show and leaves no entry, so callers return null rather than an
// empty object.
Answer rangeDays(const Request& request, sys_days today, const std::function<Json(sys_days)>& make, const char* key) {
    auto start = readDay(request.param("startDateStr"));
    auto end = readDay(request.param("endDateStr"));
    if (!start || !end) return Answer::refusal("日期格式有誤！");
    // Checked on the dates as asked, before any day is made, so the loop below stays bounded. Days
    // still to come count toward the length even though they yield nothing.
    if (tooLong(*start, *end)) return Answer::refusal(kRangeTooLong);
    Json list = Json::array();
    // The list of days is already ordered and cut at today, so a range lying wholly in the future
    // answers an empty list, not a refusal.
    for (sys_days day : AttendanceBook::daysBetween(*start, *end, today))
        if (Json item = make(day); !item.is_null()) list.push_back(std::move(item));
    return Answer::json(Json{{key, list}});
}

// Sums are kept as whole hundredths so that adding many of them does not drift, and become a
// decimal only here: 250 is written from 2.5.
std::string hundredthsText(long long value) { return record_detail::numberText(double(value) / 100); }

// The counts of a period, from the same days the daily records show: the work days at
// work, the exceptions by kind, the hours of overtime worked by kind (a refused or deleted
// report is not overtime worked) and the days of leave by kind. A day is counted once it
// is over, an overtime once it has ended.
Answer countInfo(const AttendanceBook::Employee& seed, const Request& request, const UpToNow& now) {
    const sys_days today = now.today();
    auto start = readDay(request.param("startDateStr"));
    auto end = readDay(request.param("endDateStr"));
    if (!start || !end) return Answer::refusal("日期格式有誤！");
    if (tooLong(*start, *end)) return Answer::refusal(kRangeTooLong);
    // The maps below hand their kinds back sorted by key. The exceptions need `exceptionOrder`
    // beside their map because they are listed in the order they were first met.
    int worked = 0;
    std::map<std::string, int> exceptions;
    std::vector<std::string> exceptionOrder;
    std::map<std::string, long long> overtime, leave;
    for (const auto& day : seed.daysBetween(*start, *end, today)) {
        // Overtime comes before the check for today, since a report of today counts as soon as it
        // has ended, while the rest of today does not count yet.
        for (const auto& o : day.overtime)
            if (o.worked() && now.overtimeEnded(AttendanceBook::overtimeRecord(day, o, today)))
                overtime[AttendanceBook::overtimeKind(day.kind)] += std::llround(o.actualHours * 100);
        if (day.date == today) continue;
        // Eight hours make one day of leave: 4 hours are 0.5 of a day and add 50 hundredths.
        // Standing before the check of the day's kind, this counts leave on whatever kind of day
        // carries it.
        for (const auto& l : day.leaves) leave[l.kind] += std::llround(l.hours / 8 * 100);
        // From here on only work days count; rest days and holidays have given their overtime and
        // leave above and can add neither a day at work nor an exception.
        if (day.kind != EmployeeCalendar::Kind::Work) continue;
        // One punch is enough, and the day may still be counted as an exception below: the two
        // counts do not exclude each other.
        if (!day.punches.empty()) ++worked;
        const Json record = seed.record(day);
        const std::string alt = jsonText(record, "altStr");
        // A record marked "N" adds no exception; any other mark is counted under the record's
        // "altStr".
        if (jsonText(record, "mark") == "N") continue;
        // Must come before the increment, which creates the map entry: after it the kind would
        // already be there and never reach the order list.
        if (!exceptions.count(alt)) exceptionOrder.push_back(alt);
        ++exceptions[alt];
    }
    Json att = Json::array(), oms = Json::array(), lav = Json::array();
    for (const auto& alt : exceptionOrder)
        att.push_back(Json{{"alt", alt}, {"exceptionCount", std::to_string(exceptions[alt])}});
    // A kind gets its map entry even when its hours round to zero, so such kinds are dropped here.
    // The leave kinds below are listed whatever their sum.
    for (const auto& [type, hours] : overtime)
        if (hours > 0) oms.push_back(Json{{"typNo", type}, {"wkCount", hundredthsText(hours)}});
    for (const auto& [type, count] : leave) lav.push_back(Json{{"lavHld", type}, {"lavCount", hundredthsText(count)}});
    return Answer::json(Json{{"workDayCount", std::to_string(worked)},
                             {"atteemploymentlist", att},
                             {"omsList90Dayslist", oms},
                             {"lavdetaillist", lav}});
}

// The door readings of the three days around an exception day ("yyyy-MM-dd"), as the
// days' punches have them.
Answer doorReadings(const AttendanceBook::Employee& seed, const Request& request, const UpToNow& now) {
    // This date is written with dashes, unlike the slashed dates `readDay` takes.
    auto read = Request::readDay(request.param("strDate"), '-');
    if (!read) return Answer::refusal("日期格式有誤！");
    const sys_days asked = sys_days(*read);
    // Index 0 is the day before, 1 the day asked, 2 the day after. They start as empty arrays so
    // that a skipped day still answers a list.
    Json days[3] = {Json::array(), Json::array(), Json::array()};
    for (int offset = -1; offset <= 1; ++offset) {
        const sys_days day = asked + std::chrono::days(offset);
        // Asked about today, the day after is tomorrow and stays empty; asked about yesterday, all
        // three days are read.
        if (day > now.today()) continue;
        // Filters by the reading's own time, so that today's readings do not include a door passed
        // later than now.
        days[offset + 1] = now.happenedOf(seed.doorReadings(day), "cardtime");
    }
    return Answer::json(Json{{"beforeMenJinRecords", days[0]}, {"todayMenJinRecords", days[1]}, {"afterMenJinRecords", days[2]}});
}

// The health checks of the employee asking that have come by today, each on its calendar day.
std::vector<Json> healthChecks(const AttendanceBook& book, const Request& request, const Sandbox& sandbox) {
    // Without an account the checks are still answered, with an empty name.
    const Account* account = sandbox.accounts().find(request.userNo);
    const std::string empName = account ? account->empName : std::string();
    std::vector<Json> checks;
    const sys_days today = todayAt(sandbox.clock());
    // The employee's view ends with this statement while the pointer is read in the loop below, so
    // `find` has to answer with data the book holds, not data of the view.
    const Json* list = book.employee(request.userNo).find("healthChecks");
    if (!list || !list->is_array()) return checks;
    for (const auto& item : *list) {
        const auto day = Request::readDay(jsonText(item, "dedate"), '-');
        // A check whose date does not read, or that is dated after today, is left out, so the
        // routes below need no date check of their own.
        if (!day || sys_days(*day) > today) continue;
        // The date is written anew from the day read, giving one form for later comparison:
        // "2024-03-05T00:00:00" cut to ten characters is "2024-03-05".
        Json check{{"dedate", AttendanceBook::serverDate(sys_days(*day)).substr(0, 10)},
                   {"empNo", request.userNo},
                   {"empName", empName},
                   {"year", int(day->year())}};
        for (const char* key : {"detype", "deorganization", "deresult", "demanage", "deitem"})
            if (!jsonText(item, key).empty()) check[key] = jsonText(item, key);
        checks.push_back(std::move(check));
    }
    return checks;
}

// "year" is there only for the routes to choose a check by and is not part of the answer. The
// check is taken by value, so the caller's own keeps its year.
Json withoutYear(Json check) {
    check.erase("year");
    return check;
}

}  // namespace

// The handlers capture nothing and receive server, request and book as arguments. They take the
// employee's view anew per request, so a leave filed since the last one shows in the next answer.
void addAttendanceRoutes(Sandbox& sandbox, std::shared_ptr<const AttendanceBook> seed) {
    // Each answer stops at the campus clock's now: today's records as far as today has come.
    sandbox.handleRead("vlhb/au/employeeSearch_queryAtteemploymentByEmpNoAndDateStr.action", std::nullopt,
                       [](const Sandbox& server, const Request& r, const AttendanceBook& seed) {
                           auto day = readDay(r.param("attendenceStr"));
                           if (!day) return Answer::refusal("日期格式有誤！");
                           const UpToNow now(server.clock());
                           Json list = Json::array();
                           // A day to come answers an empty list, just as a day without a record
                           // does; only an unreadable date is refused.
                           if (*day <= now.today())
                               if (Json item = seed.employee(r.userNo).day(*day); !item.is_null()) list.push_back(now.attendance(std::move(item)));
                           return Answer::json(Json{{"attendanceDayStrs", list}});
                       }, seed);
    sandbox.handleRead("vlhb/au/employeeSearch_queryAtteemploymentByEmpNoAndStartDateStrAndEndDateStr.action", std::nullopt,
                       [](const Sandbox& server, const Request& r, const AttendanceBook& seed) {
                           const UpToNow now(server.clock());
                           return rangeDays(r, now.today(),
                                            [&now, own = seed.employee(r.userNo)](sys_days d) -> Json {
                                                Json item = own.day(d);
                                                // Null has to pass through untouched, since
                                                // rangeDays drops the day by it.
                                                return item.is_null() ? item : now.attendance(std::move(item));
                                            },
                                            "attendanceDayStrs");
                       }, seed);
    sandbox.handleRead("vlhb/au/employeeSearch_queryPosXfdataByEmpNoAndDay.action", std::nullopt,
                       [](const Sandbox& server, const Request& r, const AttendanceBook& seed) {
                           auto day = readDay(r.param("day"));
                           if (!day) return Answer::refusal("日期格式有誤！");
                           const UpToNow now(server.clock());
                           Json recs = Json::array();
                           if (*day <= now.today())
                               for (const auto& p : now.happenedOf(seed.employee(r.userNo).purchases(*day), "date"))
                                   recs.push_back(Json{{"date", p["date"]}, {"money", p["money"]}});
                           return Answer::json(Json{{"recs", recs}});
                       }, seed);
    sandbox.handleRead("vlhb/au/employeeSearch_queryMonthPosXfSumByEmp.action", std::nullopt,
                       [](const Sandbox& server, const Request& r, const AttendanceBook& seed) {
                           auto year = r.yearParam("year");
                           auto month = r.monthParam("month");
                           if (!year || !month) return Answer::refusal("日期格式有誤！");
                           const UpToNow now(server.clock());
                           // Two cuts work together: the days stop at today, and the filter leaves
                           // out today's purchases later than now.
                           long long cents = seed.employee(r.userNo).purchaseCents(AttendanceBook::monthDays(*year, *month, now.today()),
                                                                                    now.happenedBy("date"));
                           // Cents are added as whole numbers and divided once at the end: 12345
                           // becomes 123.45.
                           return Answer::json(Json{{"monthPayCount", double(cents) / 100}});
                       }, seed);
    sandbox.handleRead("vlhb/au/employeeSearch_queryYearPosXfSumByEmp.action", std::nullopt,
                       [](const Sandbox& server, const Request& r, const AttendanceBook& seed) {
                           auto year = r.yearParam("year");
                           if (!year) return Answer::refusal("日期格式有誤！");
                           const UpToNow now(server.clock());
                           std::vector<sys_days> days;
                           // Months after the current one add no days, so a year still to come
                           // totals 0.
                           for (int m = 1; m <= 12; ++m)
                               for (sys_days d : AttendanceBook::monthDays(*year, m, now.today())) days.push_back(d);
                           const long long cents = seed.employee(r.userNo).purchaseCents(days, now.happenedBy("date"));
                           return Answer::json(Json{{"yearPayCount", double(cents) / 100}});
                       }, seed);
    sandbox.handleRead("vlhb/au/employeeSearch_queryPosXfdataByEmpNoAndDStartDateAndEndDate.action", std::nullopt,
                       [](const Sandbox& server, const Request& r, const AttendanceBook& seed) {
                           const UpToNow now(server.clock());
                           return rangeDays(r, now.today(),
                                            [&](sys_days d) -> Json {
                                                Json child = now.happenedOf(seed.employee(r.userNo).purchases(d), "date");
                                                // Tested after the cut at now, so today is missing
                                                // from the list until its first purchase has
                                                // happened.
                                                if (child.empty()) return nullptr;
                                                return Json{{"day", AttendanceBook::serverDate(d)}, {"child", child}};
                                            },
                                            "days");
                       }, seed);
    sandbox.handleRead("vlhb/au/employeeSearch_queryOverTimeByEmpNoAndMonth.action", std::nullopt,
                       [](const Sandbox& server, const Request& r, const AttendanceBook& seed) {
                           auto year = r.yearParam("year");
                           auto month = r.monthParam("month");
                           if (!year || !month) return Answer::refusal("日期格式有誤！");
                           const UpToNow now(server.clock());
                           // The first today ends the days taken, the second sets the state the
                           // reports are shown in. The filter then drops overtime of today that is
                           // still running.
                           const auto overtime = seed.employee(r.userNo).overtime(
                               *year, *month, now.today(), now.today(), [&now](const Json& record) { return now.overtimeEnded(record); });
                           // The count route uses these same two keys for sums by kind; here they
                           // carry single records.
                           return Answer::json(Json{{"omsList90Dayslist", overtime.records}, {"lavdetaillist", overtime.shiftLeaves}});
                       }, seed);
    sandbox.handleRead("vlhb/au/employeeSearch_queryCountInfo.action", std::nullopt,
                       [](const Sandbox& server, const Request& r, const AttendanceBook& seed) { return countInfo(seed.employee(r.userNo), r, UpToNow(server.clock())); }, seed);
    sandbox.handleRead("vlhb/au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const AttendanceBook& seed) {
                           auto year = r.yearParam("year");
                           if (!year) return Answer::refusal("日期格式有誤！");
                           // No clock is used: a leave booked for later in the year is listed
                           // already.
                           return Answer::json(Json{{"lavdetaillist", seed.employee(r.userNo).leaveRecords(*year)}});
                       }, seed);
    // The leave balances are answered by the leave routes, per employee.
    sandbox.handleRead("vlhb/hr/CardExceptApply_queryMenJinInfos.action", std::nullopt,
                       [](const Sandbox& server, const Request& r, const AttendanceBook& seed) { return doorReadings(seed.employee(r.userNo), r, UpToNow(server.clock())); }, seed);
    sandbox.handleRead("vlhb/au/employeeSearch_queryEmpDormitories.action", std::nullopt,
                       [](const Sandbox& server, const Request& r, const AttendanceBook& seed) {
                           return Answer::json(Json{{"dormitories", seed.employee(r.userNo).stays().listed(todayAt(server.clock()))}});
                       }, seed);
    sandbox.handleRead("vlhb/au/employeeSearch_queryFirstCheckYear.action", std::nullopt,
                       [](const Sandbox& server, const Request& r, const AttendanceBook& seed) {
                           // Starting from the current year makes it the answer for an employee
                           // without checks.
                           int first = server.clock().today().year;
                           for (const auto& check : healthChecks(seed, r, server)) first = std::min(first, int(jsonInt(check, "year", first)));
                           return Answer::json(Json{{"firstCheckYear", std::to_string(first)}});
                       }, seed);
    sandbox.handleRead("vlhb/au/employeeSearch_queryUserHealthDeType.action", std::nullopt,
                       [](const Sandbox& server, const Request& r, const AttendanceBook& seed) {
                           Json list = Json::array();
                           // The year is compared as text, so a missing or malformed one matches
                           // nothing and gives an empty list, not a refusal. A type is listed once
                           // per check, repeats included.
                           for (const auto& check : healthChecks(seed, r, server))
                               if (std::to_string(jsonInt(check, "year", 0)) == r.param("year")) list.push_back(Json{{"detype", check["detype"]}});
                           return Answer::json(Json{{"userHealthList", list}});
                       }, seed);
    sandbox.handleRead("vlhb/au/employeeSearch_queryUserHealth.action", std::nullopt,
                       [](const Sandbox& server, const Request& r, const AttendanceBook& seed) {
                           std::string type = r.param("strDeType");
                           // The first match in the seed's order wins; with no type given, that is
                           // the first check listed for the year.
                           for (const auto& check : healthChecks(seed, r, server))
                               if (std::to_string(jsonInt(check, "year", 0)) == r.param("year") &&
                                   (type.empty() || jsonText(check, "detype") == type))
                                   return Answer::json(Json{{"userHealth", withoutYear(check)}});
                           return Answer::json(Json::object());
                       }, seed);
    // The check of a day, written "yyyy/MM/dd" as a message names it, or as the check is dated.
    sandbox.handleRead("vlhb/au/employeeSearch_queryUserHealthByDeDate.action", std::nullopt,
                       [](const Sandbox& server, const Request& r, const AttendanceBook& seed) {
                           const std::string asked = r.param("deDate");
                           // A slash anywhere decides the form: "2024/03/05" and "2024-03-05"
                           // reach the same check.
                           const auto day = asked.find('/') != std::string::npos ? Request::readDay(asked, '/') : Request::readDay(asked, '-');
                           for (const auto& check : healthChecks(seed, r, server))
                               if (day && Request::readDay(jsonText(check, "dedate"), '-') == day)
                                   return Answer::json(Json{{"userHealth", withoutYear(check)}, {"deDate", check["dedate"]}});
                           // With no check found, or a date that does not read, the asked text
                           // goes back as it came, without "userHealth".
                           return Answer::json(Json{{"deDate", r.param("deDate")}});
                       }, seed);
}

}  // namespace hv::sandbox
