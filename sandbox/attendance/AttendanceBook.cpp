/*
 * Derives an employee's attendance answers from a JSON seed, the holidays, the campus clock and
 * the leaves filed. An Employee builds one EmployeeCalendar when it is made, and the day records,
 * meals, gate readings, overtime and leaves are all worked out from that calendar's days, so they
 * agree with one another. It points into the book's seed_, so the book must outlive it and the
 * seed must stay unchanged. For an employee the seed doesn't list there is no calendar, and the
 * queries come back empty or null.
 */
#include "sandbox/attendance/AttendanceBook.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/foundation/Record.h"
#include "sandbox/CampusClock.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/attendance/CampusHolidays.h"

namespace hv::sandbox {

using std::chrono::year_month_day;
using Kind = EmployeeCalendar::Kind;

namespace {

constexpr int kDayMinutes = 24 * 60;
// Minutes between the gate and the clock: in through the gate before punching in, out
// after punching out.
constexpr int kGateBeforeIn = 3, kGateAfterOut = 4;

// Always one decimal, so 8 hours reads "8.0".
std::string hoursText(double hours) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", hours);
    return text;
}

// Static, so the reference stays valid after the call.
const Json& emptyObject() {
    static const Json empty = Json::object();
    return empty;
}

}  // namespace

AttendanceBook::AttendanceBook(const std::filesystem::path& seedFile, std::shared_ptr<const CampusHolidays> holidays,
                               std::shared_ptr<const CampusClock> clock, FiledLeaves filed)
    : holidays_(std::move(holidays)), clock_(std::move(clock)), filed_(std::move(filed)) {
    // A seed that can't be read, or is no object, is logged and doesn't stop construction.
    if (auto json = readJsonFile(seedFile); json && json->is_object()) seed_ = std::move(*json);
    else HV_LOG("Sandbox: no attendance seed at " + seedFile.string());
}

std::vector<FiledLeave> AttendanceBook::filedLeaves(const std::string& empNo, const std::string& asOf) const {
    std::vector<FiledLeave> filed = filed_ ? filed_(empNo, asOf) : std::vector<FiledLeave>{};
    // Leaves may arrive under a display name, while later code compares kinds by code, such as "L"
    // in overtime(), so names are turned into codes here.
    for (FiledLeave& leave : filed) leave.kind = leaveKind(leave.kind);
    return filed;
}

AttendanceBook::Employee::Employee(const AttendanceBook& book, std::string empNo, std::vector<FiledLeave> filed)
    : book_(book), empNo_(std::move(empNo)) {
    const Json* employees = jsonFind(book.seed_, "employees");
    const Json* own = employees ? jsonFind(*employees, empNo_) : nullptr;
    // An entry that is no object counts as no employee: own_ stays null and calendar_ empty, which
    // the other methods test for.
    own_ = own && own->is_object() ? own : nullptr;
    if (!own_) return;
    const Json* shared = jsonFind(book.seed_, "calendar");
    // Today is read once, so an Employee kept past midnight still works from the earlier day.
    const auto today = book.clock_->today();
    const Day knownBy{year_month_day{std::chrono::year(today.year), std::chrono::month(unsigned(today.month)),
                                     std::chrono::day(unsigned(today.day))}};
    calendar_.emplace(shared && shared->is_object() ? *shared : emptyObject(), jsonFind(*own_, "calendar"), *book.holidays_,
                      knownBy, std::move(filed));
}

// The employee's own value wins over the one at the top of the seed. An unlisted employee gets
// null even where a shared value exists.
const Json* AttendanceBook::Employee::find(const char* key) const {
    if (!own_) return nullptr;
    if (const Json* mine = jsonFind(*own_, key)) return mine;
    return jsonFind(book_.seed_, key);
}

EmployeeCalendar::Month AttendanceBook::Employee::month(int year, int month) const {
    return calendar_ ? calendar_->month(year, month) : EmployeeCalendar::Month{};
}

std::optional<AttendanceBook::CalendarDay> AttendanceBook::Employee::calendarDay(Day day) const {
    if (!calendar_) return std::nullopt;
    return calendar_->day(day);
}

std::vector<AttendanceBook::CalendarDay> AttendanceBook::Employee::daysBetween(Day a, Day b, Day upTo) const {
    std::vector<CalendarDay> out;
    if (!calendar_) return out;
    const auto days = AttendanceBook::daysBetween(a, b, upTo);
    // Each round works out one month and the inner loop uses up its days, so 30 January to 2
    // February costs two calls of month(), not four. Comparing the month alone is enough because
    // the days are consecutive. The index, day of the month less one, needs month.days to start at
    // the 1st and have no gaps.
    for (std::size_t i = 0; i < days.size();) {
        const year_month_day ymd(days[i]);
        const auto month = calendar_->month(int(ymd.year()), int(unsigned(ymd.month())));
        for (; i < days.size() && year_month_day(days[i]).month() == ymd.month(); ++i)
            out.push_back(month.days[unsigned(year_month_day(days[i]).day()) - 1]);
    }
    return out;
}

Json AttendanceBook::Employee::day(Day d) const {
    auto found = calendarDay(d);
    return found ? record(*found) : Json();
}

// Writes one day as the app's attendance record. The fields for lateness, early leaving, overtime
// and leave are added only when there is something to say.
Json AttendanceBook::Employee::record(const CalendarDay& day) const {
    std::string punches;
    for (const auto& [in, out] : day.punches) {
        // A missing side of a pair is written "(-)", so a lost punch-in still shows its punch-out;
        // a day without pairs is a single "(-)".
        if (!punches.empty()) punches += ' ';
        punches += (in == EmployeeCalendar::kMissing ? "(-)" : EmployeeCalendar::clock(in)) + "-" +
                   (out == EmployeeCalendar::kMissing ? "(-)" : EmployeeCalendar::clock(out));
    }
    Json rec = {{"attDate", serverDate(day.date)}, {"attStr", punches.empty() ? "(-)" : punches}};
    std::string alt, mark;
    // The first case that fits wins: a day off is never marked, and absence hides lateness and
    // missing punches. The rest add up: late and early on one day give altStr "遲到,早退," and mark
    // "T,S,".
    if (day.kind != Kind::Work) {
        alt = day.leaves.empty() ? "休息," : "請假,";
    } else if (day.absentHours > 0) {
        alt = "曠工,";
        mark = "A,";
    } else {
        if (day.lateMinutes > 0) alt += "遲到,", mark += "T,";
        if (day.earlyMinutes > 0) alt += "早退,", mark += "S,";
        if (day.cardCodes.find('U') != std::string::npos) alt += "上班未打卡,", mark += "U,";
        if (day.cardCodes.find('V') != std::string::npos) alt += "下班未打卡,", mark += "V,";
        // With no mark and no punches, a work day is taken as spent on leave, and it stays "N",
        // not abnormal.
        if (alt.empty()) alt = day.punches.empty() ? "請假," : "正常,";
    }
    rec["altStr"] = alt;
    rec["mark"] = mark.empty() ? "N" : mark;
    rec["abnormal"] = !mark.empty();
    if (day.lateMinutes > 0) rec["timeDelay"] = day.lateMinutes;
    if (day.earlyMinutes > 0) rec["timeLeave"] = day.earlyMinutes;
    // Overtime that is planned but not worked is left out; worked() is asked before o.actual is
    // read.
    std::string overtime;
    for (const auto& o : day.overtime)
        if (o.worked())
            overtime += std::string(overtime.empty() ? "" : " ") + EmployeeCalendar::clock(o.actual->begin) + "-" +
                        EmployeeCalendar::clock(o.actual->end) + " 加班" + hoursText(o.actualHours) + "H";
    if (!overtime.empty()) rec["omsStr"] = overtime;
    std::string leave;
    for (const auto& l : day.leaves)
        leave += std::string(leave.empty() ? "" : " ") + book_.leaveName(l.kind) + " " + hoursText(l.hours) + "H (" +
                 EmployeeCalendar::clock(l.span.begin) + "-" + EmployeeCalendar::clock(l.span.end) + ")";
    if (!leave.empty()) rec["lavStr"] = leave;
    if (day.kind == Kind::Work) {
        rec["workTypeStr"] = day.shift.code + " " + day.shift.name + " " + EmployeeCalendar::clock(day.shift.times[0]) + "-" +
                             EmployeeCalendar::clock(day.shift.times[3]);
    } else if (day.kind == Kind::Holiday) {
        rec["workTypeStr"] = "H 法定節假日 " + day.holiday;
    } else {
        rec["workTypeStr"] = "R 休息日";
    }
    return rec;
}

Json AttendanceBook::Employee::purchases(Day d) const {
    auto found = calendarDay(d);
    return found ? purchases(*found) : Json::array();
}

// A day at work has the meals of the canteen cycle by day of the month, from the
// employee's own place in it; a day off those of a day off.
Json AttendanceBook::Employee::purchases(const CalendarDay& day) const {
    Json out = Json::array();
    if (!own_) return out;
    const Json* entry = nullptr;
    if (day.kind == Kind::Work && !day.punches.empty()) {
        const Json* list = find("mealDays");
        if (list && list->is_array() && !list->empty()) {
            // A negative cycleShift counts as 0. With 7 meal days and a shift of 2, the 31st takes
            // entry (30 + 2) % 7 = 4.
            const unsigned shift = unsigned(std::max(0LL, jsonInt(*own_, "cycleShift")));
            entry = &(*list)[(unsigned(year_month_day(day.date).day()) - 1 + shift) % list->size()];
        }
    } else {
        // A work day without punches, through leave or absence, comes here too.
        entry = find("mealRestDay");
    }
    if (!entry || !entry->is_array()) return out;
    for (const auto& meal : *entry) {
        std::string when = serverDate(day.date, jsonText(meal, "time", "12:00:00"));
        std::string money = jsonText(meal, "money");
        out.push_back(Json{{"xfposday", when}, {"empno", empNo_}, {"xfusemoney", money}, {"devName", jsonText(meal, "devName")},
                           {"date", when}, {"money", money}, {"isExempt", "N"}});
    }
    return out;
}

// The days must be in ascending order: the first and last set the span that is worked out, and a
// binary search picks the wanted days from it.
long long AttendanceBook::Employee::purchaseCents(const std::vector<Day>& days, const Keep& kept) const {
    long long cents = 0;
    if (days.empty()) return cents;
    for (const auto& day : daysBetween(days.front(), days.back(), days.back()))
        if (std::binary_search(days.begin(), days.end(), day.date))
            for (const auto& p : purchases(day)) {
                // An empty filter keeps every purchase.
                if (kept && !kept(p)) continue;
                double value = 0;
                // Adding a half before the cut rounds to the nearest cent, as a product such as
                // 12.35 * 100 may fall just under 1235. An amount that doesn't parse adds nothing.
                if (record_detail::parseDouble(jsonText(p, "xfusemoney"), value)) cents += (long long)(value * 100 + 0.5);
            }
    return cents;
}

Json AttendanceBook::Employee::doorReadings(Day d) const {
    Json out = Json::array();
    auto day = calendarDay(d);
    const Json* gates = find("doorGates");
    if (!day || !gates || !gates->is_array() || gates->empty()) return out;
    std::size_t k = 0;
    // Gates are taken in turn, wrapping at the end of the list. A missing punch gives no reading
    // but still moves k on, so the day's other readings keep their gates.
    auto gate = [&] { return jsonAsText((*gates)[k++ % gates->size()]); };
    for (const auto& [in, outAt] : day->punches) {
        // A punch at minute 480 is read at the gate at 477. One in the first three minutes of the
        // day goes negative, which serverTime() places on the day before.
        if (in != EmployeeCalendar::kMissing) out.push_back(Json{{"cardtime", serverTime(d, in - kGateBeforeIn)}, {"pos", gate()}});
        else ++k;
        if (outAt != EmployeeCalendar::kMissing)
            out.push_back(Json{{"cardtime", serverTime(d, outAt + kGateAfterOut)}, {"pos", gate()}});
        else ++k;
    }
    return out;
}

// Anything but a work or rest day is "3".
const char* AttendanceBook::overtimeKind(Kind kind) {
    return kind == Kind::Work ? "1" : kind == Kind::Rest ? "2" : "3";
}

// The planned times are always given, the actual ones only once there are some. The state depends
// on `today`, so the same overtime can read differently on another day.
Json AttendanceBook::overtimeRecord(const CalendarDay& day, const EmployeeCalendar::Overtime& o, Day today) {
    Json rec = {{"wkDate", serverDate(day.date)},
                {"typNo", overtimeKind(day.kind)},
                {"bgTime1", serverTime(day.date, o.plan.begin)},
                {"edTime1", serverTime(day.date, o.plan.end)},
                {"wkTimeNum1", record_detail::numberText(o.planHours)},
                {"msttNo", o.stateOn(today)}};
    if (o.actual) {
        rec["bgTime2"] = serverTime(day.date, o.actual->begin);
        rec["edTime2"] = serverTime(day.date, o.actual->end);
        rec["wkTimeNum2"] = record_detail::numberText(o.actualHours);
    }
    return rec;
}

AttendanceBook::Employee::MonthOvertime AttendanceBook::Employee::overtime(int year, int month, Day upTo, Day today,
                                                                           const Keep& kept) const {
    MonthOvertime out;
    const auto m = this->month(year, month);
    double total = 0;
    for (const auto& day : m.days) {
        // Leaving the loop here relies on the month's days being in ascending order.
        if (day.date > upTo) break;
        for (const auto& o : day.overtime) {
            Json rec = overtimeRecord(day, o, today);
            // Filtered before the sum, so the total covers only the records returned.
            if (kept && !kept(rec)) continue;
            if (o.worked()) total += o.actualHours;
            out.records.push_back(std::move(rec));
        }
    }
    // The total is known only after the loop, so a second pass writes it into every record: 2 and
    // 1.5 hours give 3.5 on both.
    for (auto& rec : out.records) rec["totalWkTime"] = record_detail::numberText(total);
    // Without overtime records the month's "L" leaves aren't listed either.
    if (out.records.empty()) return out;
    for (const auto& leave : m.leaves)
        if (leave.kind == "L" && leave.first <= upTo) out.shiftLeaves.push_back(leaveRecord(leave));
    return out;
}

// Gives the leaves of the calendar without those filed; leaveRecords() gives both.
Json AttendanceBook::Employee::leaves(int year) const {
    Json list = Json::array();
    // The loop binds to a member of the temporary Month, which keeps the whole Month alive until
    // the loop ends.
    for (int m = 1; m <= 12; ++m)
        for (const auto& leave : month(year, m).leaves)
            if (!leave.filed) list.push_back(leaveRecord(leave));
    return list;
}

Json AttendanceBook::Employee::leaveRecords(int year) const {
    Json list = Json::array();
    for (int m = 1; m <= 12; ++m)
        for (const auto& leave : month(year, m).leaves) list.push_back(leaveRecord(leave));
    return list;
}

Json AttendanceBook::leaveRecord(const EmployeeCalendar::LeaveRecord& leave) {
    return Json{{"lavEmp", ""},
                {"lavHld", leave.kind},
                {"lavDays", record_detail::numberText(leave.days)},
                {"lavBegtime", serverTime(leave.first, leave.begin)},
                {"lavEndtime", serverTime(leave.last, leave.end)},
                {"lavCause", leave.cause}};
}

// A kind without a name, or with an empty one, is shown as its code.
std::string AttendanceBook::leaveName(const std::string& kind) const {
    const Json* names = jsonFind(seed_, "leaveNames");
    const std::string name = names ? jsonText(*names, kind) : std::string();
    return name.empty() ? kind : name;
}

// The reverse of leaveName(). Text that matches no name comes back unchanged, so a code passes
// through; of two kinds with the same name, the first in the object's order is taken.
std::string AttendanceBook::leaveKind(const std::string& name) const {
    if (const Json* names = jsonFind(seed_, "leaveNames"); names && names->is_object())
        for (const auto& [kind, named] : names->items())
            if (named.is_string() && named.get<std::string>() == name) return kind;
    return name;
}

// The time is appended as given, and the whole text is cut at 31 characters; a usual one such as
// "2024-03-05T12:00:00" takes 19.
std::string AttendanceBook::serverDate(Day day, const std::string& time) {
    year_month_day ymd(day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%s", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), time.c_str());
    return text;
}

std::string AttendanceBook::serverTime(Day day, int minutes) {
    // Minute 1500 falls on the next day, as 1500 / 1440 = 1. Division cuts toward zero, so -3
    // would stay on the same day; negative minutes therefore get -1 outright, which holds for up
    // to one day back.
    const int days = minutes >= 0 ? minutes / kDayMinutes : -1;
    return serverDate(day + std::chrono::days(days), EmployeeCalendar::clock(minutes) + ":00");
}

// Both ends are included and may come in either order; an upTo before the earlier one gives no
// days.
std::vector<AttendanceBook::Day> AttendanceBook::daysBetween(Day a, Day b, Day upTo) {
    if (b < a) std::swap(a, b);
    std::vector<Day> days;
    for (Day d = a; d <= b && d <= upTo; d += std::chrono::days(1)) days.push_back(d);
    return days;
}

std::vector<AttendanceBook::Day> AttendanceBook::monthDays(int year, int month, Day upTo) {
    year_month_day first{std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(1)};
    // A month such as 0 or 13 gives an empty list.
    if (!first.ok()) return {};
    auto last = std::chrono::year_month_day_last(first.year(), std::chrono::month_day_last(first.month()));
    return daysBetween(Day(first), Day(last), upTo);
}

// A missing month or day counts as 1, and a date that doesn't exist in that year, such as 29
// February 2023, gives nothing.
std::optional<AttendanceBook::Day> AttendanceBook::dayOfYear(int year, const Json& item, const char* dayKey) {
    year_month_day ymd{std::chrono::year(year), std::chrono::month(unsigned(jsonInt(item, "month", 1))),
                       std::chrono::day(unsigned(jsonInt(item, dayKey, 1)))};
    if (!ymd.ok()) return std::nullopt;
    return Day(ymd);
}

}  // namespace hv::sandbox
