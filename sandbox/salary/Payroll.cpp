#include "sandbox/salary/Payroll.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/foundation/Record.h"
#include "sandbox/CampusClock.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/attendance/AttendanceBook.h"
#include "sandbox/mall/OrderFigures.h"
#include "sandbox/salary/PayBook.h"
#include "sandbox/salary/PayslipFigures.h"

namespace hv::sandbox {

namespace {

// The hours of a work day: a day of leave is one.
constexpr double kShiftHours = 8;
// The pay items payroll works out from the calendar, in the pay-item categories they
// are listed under.
constexpr const char* kAwardCategory = "A1";
constexpr const char* kBackPayCategory = "A2";
constexpr const char* kNightCategory = "K1";
constexpr const char* kBonusDeductionCategory = "F2";

struct OvertimeKind {
    const char* kind;
    const char* name;
    long long factor;  // hundredths of the hourly wage
};
constexpr OvertimeKind kOvertimeKinds[] = {{"1", "平日", 150}, {"2", "休息日", 200}, {"3", "節假日", 300}};

Json payItem(const char* category, const char* mainName, const char* code, const char* name, long long cents,
             const std::string& item) {
    return {{"categoryNo", code}, {"categoryName", name}, {"plusAmount", double(cents) / 100}, {"plusItem", item},
            {"mainCategoryNo", category}, {"mainCategoryName", mainName}};
}

}  // namespace

Payroll::Payroll(const std::filesystem::path& salarySeed, std::shared_ptr<const PayBook> pay,
                 std::shared_ptr<const AttendanceBook> time, std::shared_ptr<const CampusClock> clock)
    : seed_(Json::object()), pay_(std::move(pay)), time_(std::move(time)), clock_(std::move(clock)) {
    if (auto json = readJsonFile(salarySeed); json && json->is_object()) seed_ = std::move(*json);
    else HV_LOG("Sandbox: no salary seed at " + salarySeed.string());
}

PayMonth Payroll::latest() const {
    const auto today = clock_->today();
    return PayMonth{PayMonth::of(today.year, today.month).index - 1};
}

std::string Payroll::issuedAt(const PayMonth& m) {
    const PayMonth next{m.index + 1};
    return AttendanceBook::serverDate(std::chrono::year_month_day{std::chrono::year(next.year()),
                                                                  std::chrono::month(unsigned(next.month())),
                                                                  std::chrono::day(1)});
}

// A fixed calendar month: a window counted back from today would take a payslip already
// issued away again at a month's turn.
PayMonth Payroll::first() const { return PayMonth::read(jsonText(seed_, "firstMonth")).value_or(latest()); }

const Json* Payroll::ownPart(const std::string& empNo, const char* key) const {
    const Json* employees = jsonFind(seed_, "employees");
    const Json* own = employees ? jsonFind(*employees, empNo) : nullptr;
    return own ? jsonFind(*own, key) : nullptr;
}

Json Payroll::ownStructure(const std::string& empNo) const {
    Json salary = seed_.value("payslip", Json::object());
    if (const Json* own = ownPart(empNo, "payslip"); own && own->is_object())
        for (const auto& [key, value] : own->items()) salary[key] = value;
    return salary;
}

bool Payroll::holds(const std::string& empNo, const PayMonth& m) const {
    const Json* own = ownPart(empNo, "payslip");
    return inWindow(m) && own && own->is_object() && pay_->month(empNo, m);
}

std::optional<Json> Payroll::payslip(const std::string& empNo, const PayMonth& m) const {
    if (!holds(empNo, m)) return std::nullopt;
    Json slip = ownStructure(empNo);
    slip["bonus1"] = pay_->month(empNo, m)->bonus;
    PayslipFigures::apply(slip, *monthRecords(empNo, m));
    slip["empNo"] = empNo;
    slip["year"] = std::to_string(m.year());
    slip["month"] = std::to_string(m.month());
    return slip;
}

Json Payroll::roomCharges(const std::string& empNo, const PayMonth& m) const {
    Json list = Json::array();
    if (!holds(empNo, m)) return list;
    if (Json charged = time_->employee(empNo).stays().monthCharges(m.year(), m.month()); !charged.is_null()) {
        charged["empNo"] = empNo;
        list.push_back(std::move(charged));
    }
    return list;
}

// They depend on the seeds, which do not change, on today's date (the states of the
// overtime reports) and on the employee's leaves as filed when the payslips of the month
// and of the month before were issued, so they are kept until the campus day turns or
// those change.
std::shared_ptr<const Json> Payroll::monthRecords(const std::string& empNo, const PayMonth& m) const {
    static const auto none = std::make_shared<const Json>(Json::object());
    if (!holds(empNo, m)) return none;
    const DateComponents today = clock_->today();
    const int day = today.year * 10000 + today.month * 100 + today.day;
    const std::pair<std::string, int> key{empNo, m.index};
    Filed filed{time_->filedLeaves(empNo, issuedAt(m)), time_->filedLeaves(empNo, issuedAt(PayMonth{m.index - 1}))};
    {
        std::lock_guard lock(memoMutex_);
        if (memoDay_ != day) {
            memo_.clear();
            memoDay_ = day;
        }
        if (auto it = memo_.find(key); it != memo_.end() && it->second.filed == filed) return it->second.records;
    }
    auto made = std::make_shared<const Json>(workOutRecords(empNo, m, today, filed));
    std::lock_guard lock(memoMutex_);
    if (memoDay_ == day && (memo_.count(key) || memo_.size() < kMostMemoMonths)) memo_[key] = {std::move(filed), made};
    return made;
}

// A payslip month is over, so its records are whole days: today's hour plays no part.
// Each list is a view of the month's calendar days.
Json Payroll::workOutRecords(const std::string& empNo, const PayMonth& m, const DateComponents& c, Filed filed) const {
    Json out = Json::object();
    using Day = AttendanceBook::Day;
    using Kind = EmployeeCalendar::Kind;
    const Day today = Day(std::chrono::year_month_day{std::chrono::year(c.year), std::chrono::month(unsigned(c.month)),
                                                      std::chrono::day(unsigned(c.day))});
    const auto person = time_->employee(empNo, std::move(filed.month));
    out["dormitory"] = roomCharges(empNo, m);
    const auto month = person.month(m.year(), m.month());
    const PayMonth before{m.index - 1};
    const auto lastMonth = time_->employee(empNo, std::move(filed.before)).month(before.year(), before.month());
    if (month.days.empty() || lastMonth.days.empty()) return out;
    const Day monthEnd = month.days.back().date, lastMonthEnd = lastMonth.days.back().date;

    // Overtime by kind: the month's overtime worked and approved within the month, its
    // actually reported hours; a report approved later is paid in its month of approval.
    // A shift leave is time off in lieu of rest-day work, so its hours come off the
    // rest-day hours (as far as they go) and stand in that list as a row of negative
    // hours on the leave's day.
    Json overtime = {{"1", Json::array()}, {"2", Json::array()}, {"3", Json::array()}};
    double restHours = 0;
    for (const auto& day : month.days)
        for (const auto& o : day.overtime) {
            if (!o.worked() || !o.approvedBy(monthEnd)) continue;
            const char* kind = AttendanceBook::overtimeKind(day.kind);
            overtime[kind].push_back({{"wkDate", AttendanceBook::serverDate(day.date)},
                                      {"wkTimeNum2", record_detail::numberText(o.actualHours)},
                                      {"typNo", kind}, {"msttNo", o.stateOn(today)}, {"empNo", empNo}});
            if (day.kind == Kind::Rest) restHours += o.actualHours;
        }
    for (const auto& leave : month.leaves) {
        if (leave.kind != "L") continue;
        const double offset = std::min(restHours, leave.days * kShiftHours);
        if (offset <= 0) continue;
        restHours -= offset;
        overtime["2"].push_back({{"wkDate", AttendanceBook::serverDate(leave.first)},
                                 {"wkTimeNum2", record_detail::numberText(-offset)}, {"typNo", "2"},
                                 {"memo", leave.cause}, {"empNo", empNo}});
    }
    out["overWorks"] = std::move(overtime);

    // Leave, absence, lateness and card exceptions day by day, as the day records show
    // them; meals from the days' purchases.
    Json leaves = {{"Y", Json::array()}, {"X", Json::array()}, {"O", Json::array()}};
    Json absence = Json::array(), lateness = Json::array(), exceptions = Json::array(), meals = Json::array();
    int nights = 0;
    bool fullAttendance = true;
    std::vector<Day> days;
    for (const auto& day : month.days) {
        days.push_back(day.date);
        for (const auto& leave : day.leaves)
            if (leaves.contains(leave.kind))
                leaves[leave.kind].push_back({{"eclsDate", AttendanceBook::serverDate(day.date)},
                                              {"lavHour", record_detail::numberText(leave.hours)},
                                              {"lavHld", leave.kind}, {"lavCause", leave.cause}, {"empNo", empNo}});
        const Json record = person.record(day);
        const Json row = {{"whatDate", AttendanceBook::serverDate(day.date)}, {"empNo", empNo}, {"alt", jsonText(record, "altStr")}};
        if (day.absentHours > 0) {
            Json r = row;
            r["remk"] = "A";
            r["sumQq"] = record_detail::numberText(day.absentHours);
            absence.push_back(std::move(r));
            fullAttendance = false;
        }
        if (day.lateMinutes > 0 || day.earlyMinutes > 0) {
            Json r = row;
            r["remk"] = std::string(day.lateMinutes > 0 ? "T" : "") + (day.earlyMinutes > 0 ? "S" : "");
            if (day.lateMinutes > 0) r["timeDelay"] = day.lateMinutes;
            if (day.earlyMinutes > 0) r["timeLeave"] = day.earlyMinutes;
            lateness.push_back(std::move(r));
            fullAttendance = false;
        }
        if (!day.cardCodes.empty()) {
            Json r = row;
            r["remk"] = day.cardCodes;
            r["exceptionCount"] = std::to_string(day.cardCodes.size());
            exceptions.push_back(std::move(r));
        }
        if (day.nightShift()) ++nights;
        if (Json bought = person.purchases(day); !bought.empty())
            meals.push_back({{"day", AttendanceBook::serverDate(day.date)}, {"child", std::move(bought)}});
    }
    out["leaves"] = std::move(leaves);
    out["noWorks"] = std::move(absence);
    out["delayAndLeave"] = std::move(lateness);
    out["cardException"] = std::move(exceptions);
    out["mealCard"] = std::move(meals);
    out["mealCardTotal"] = yuanFromCents(person.purchaseCents(days));

    // The itemised pay items: the employee's own, and those the calendar decides.
    Json items = Json::object();
    if (const Json* details = ownPart(empNo, "details"))
        if (const Json* own = jsonFind(*details, "wagesPluses"); own && own->is_object()) items = *own;
    auto add = [&](const char* category, Json row) {
        if (!items.contains(category) || !items[category].is_array()) items[category] = Json::array();
        items[category].push_back(std::move(row));
    };
    const Json* rates = jsonFind(seed_, "attendanceItems");
    auto rate = [&](const char* key) { return rates ? PayBook::cents(jsonText(*rates, key)) : 0LL; };
    // 全勤獎: a month without lateness, early leave or absence.
    if (const long long award = rate("fullAttendanceAward"); award > 0 && fullAttendance)
        add(kAwardCategory, payItem(kAwardCategory, "補項1", "A101", "全勤獎", award, "當月無遲到早退及曠工"));
    // Last month's overtime approved this month, by kind, at its kind's rate.
    const Json structure = ownStructure(empNo);
    for (const auto& kind : kOvertimeKinds) {
        double hours = 0;
        for (const auto& day : lastMonth.days)
            for (const auto& o : day.overtime)
                if (o.worked() && AttendanceBook::overtimeKind(day.kind) == std::string(kind.kind) && o.approvedBy(monthEnd) &&
                    !o.approvedBy(lastMonthEnd))
                    hours += o.actualHours;
        if (hours <= 0) continue;
        const long long cents = PayslipFigures::hourlyCents(structure, std::llround(hours * 100), kind.factor);
        add(kBackPayCategory, payItem(kBackPayCategory, "補項2", "A201", "上月加班費補發", cents,
                                      std::string("上月") + kind.name + "加班 " + record_detail::numberText(hours) + " 小時補發"));
    }
    // 夜班津貼: the month's night shifts at the day's rate.
    if (const long long perNight = rate("nightShiftPerDay"); perNight > 0 && nights > 0)
        add(kNightCategory, payItem(kNightCategory, "夜班津貼", "K101", "夜班津貼", perNight * nights,
                                    "夜班 " + std::to_string(nights) + " 天，每天 " + record_detail::numberText(double(perNight) / 100) + " 元"));
    // The bonus's deduction for last month's days of personal leave.
    double personalHours = 0;
    for (const auto& day : lastMonth.days)
        for (const auto& leave : day.leaves)
            if (leave.kind == "Y") personalHours += leave.hours;
    if (const long long perDay = rate("personalLeaveBonusPerDay"); perDay > 0 && personalHours > 0) {
        const double leaveDays = personalHours / kShiftHours;
        add(kBonusDeductionCategory, payItem(kBonusDeductionCategory, "獎金減項", "F201", "請假扣減",
                                             std::llround(double(perDay) * leaveDays),
                                             "上月事假 " + record_detail::numberText(leaveDays) + " 天"));
    }
    out["wagesPluses"] = std::move(items);
    return out;
}

}  // namespace hv::sandbox
