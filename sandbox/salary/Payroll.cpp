#include "sandbox/salary/Payroll.h"

#include <algorithm>
#include <chrono>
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

// The hours of a work day: a day of absence costs a whole one, a day of leave is one.
constexpr double kShiftHours = 8;

// Overtime whose actual report was refused or deleted is not paid.
bool paid(const Json& overtime) {
    const std::string state = jsonText(overtime, "msttNo");
    return !jsonText(overtime, "wkTimeNum2").empty() && state != "10" && state != "20";
}

// The exception codes of a day's record ("T,V," gives "TV").
std::string codesOf(const Json& day) {
    std::string codes;
    for (char c : jsonText(day, "mark"))
        if (c >= 'A' && c <= 'Z' && c != 'N') codes += c;
    return codes;
}

std::string only(const std::string& codes, const char* kept) {
    std::string out;
    for (char c : codes)
        if (std::string(kept).find(c) != std::string::npos) out += c;
    return out;
}

}  // namespace

Payroll::Payroll(const std::filesystem::path& salarySeed, std::shared_ptr<const PayBook> pay,
                 std::shared_ptr<const AttendanceBook> time, std::shared_ptr<const CampusClock> clock)
    : seed_(Json::object()), pay_(std::move(pay)), time_(std::move(time)), clock_(std::move(clock)) {
    if (auto json = parseJson(readFileBytes(salarySeed)); json && json->is_object()) seed_ = std::move(*json);
    else HV_LOG("Sandbox: no salary seed at " + salarySeed.string());
}

PayMonth Payroll::latest() const {
    const auto today = clock_->today();
    return PayMonth{PayMonth::of(today.year, today.month).index - 1};
}

PayMonth Payroll::first() const { return PayMonth{latest().index - int(jsonInt(seed_, "months", 12)) + 1}; }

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
    return inWindow(m) && own && own->is_object() && pay_->month(empNo, m.index, latest().index);
}

std::optional<Json> Payroll::payslip(const std::string& empNo, const PayMonth& m) const {
    if (!holds(empNo, m)) return std::nullopt;
    Json slip = ownStructure(empNo);
    slip["bonus1"] = pay_->month(empNo, m.index, latest().index)->bonus;
    const Json* room = ownPart(empNo, "dormitory");
    PayslipFigures::apply(slip, records(empNo, m), room && room->is_object() ? *room : Json::object());
    slip["empNo"] = empNo;
    slip["year"] = std::to_string(m.year());
    slip["month"] = std::to_string(m.month());
    return slip;
}

// A payslip month is over, so its records are whole days: today's hour plays no part.
Json Payroll::records(const std::string& empNo, const PayMonth& m) const {
    Json out = Json::object();
    if (!holds(empNo, m)) return out;
    using Day = AttendanceBook::Day;
    const Day end = Day::max();
    const auto person = time_->employee(empNo);

    // Overtime by kind, its actually reported hours; a shift leave is time off in lieu of
    // rest-day work, so its hours come off the rest-day hours (as far as they go) and
    // stand in that list as a row of negative hours on the leave's day.
    Json overtime = {{"1", Json::array()}, {"2", Json::array()}, {"3", Json::array()}};
    const auto month = person.overtime(m.year(), m.month(), end);
    double restHours = 0;
    for (const Json& record : month.records) {
        const std::string kind = jsonText(record, "typNo");
        if (!paid(record) || !overtime.contains(kind)) continue;
        overtime[kind].push_back({{"wkDate", record["wkDate"]}, {"wkTimeNum2", jsonText(record, "wkTimeNum2")},
                                  {"typNo", kind}, {"msttNo", jsonText(record, "msttNo")}, {"empNo", empNo}});
        if (kind == "2") restHours += jsonDouble(record, "wkTimeNum2");
    }
    for (const Json& leave : month.shiftLeaves) {
        const double offset = std::min(restHours, jsonDouble(leave, "lavDays") * kShiftHours);
        if (offset <= 0) continue;
        restHours -= offset;
        overtime["2"].push_back({{"wkDate", jsonText(leave, "lavBegtime").substr(0, 10) + "T00:00:00"},
                                 {"wkTimeNum2", record_detail::numberText(-offset)}, {"typNo", "2"},
                                 {"memo", jsonText(leave, "lavCause")}, {"empNo", empNo}});
    }
    out["overWorks"] = std::move(overtime);

    // Leaves that begin in the month, by kind, in hours.
    Json leaves = {{"Y", Json::array()}, {"X", Json::array()}, {"O", Json::array()}};
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%04d-%02d-", m.year(), m.month());
    for (const Json& leave : person.leaves(m.year(), end)) {
        const std::string kind = jsonText(leave, "lavHld");
        const std::string begin = jsonText(leave, "lavBegtime");
        if (!leaves.contains(kind) || begin.rfind(prefix, 0) != 0) continue;
        leaves[kind].push_back({{"eclsDate", begin.substr(0, 10) + "T00:00:00"},
                                {"lavHour", record_detail::numberText(jsonDouble(leave, "lavDays") * kShiftHours)},
                                {"lavHld", kind}, {"lavCause", jsonText(leave, "lavCause")}, {"empNo", empNo}});
    }
    out["leaves"] = std::move(leaves);

    // Absence, lateness and card exceptions from the days' attendance records; meals from
    // the days' purchases.
    Json absence = Json::array(), lateness = Json::array(), exceptions = Json::array(), meals = Json::array();
    const auto days = AttendanceBook::monthDays(m.year(), m.month(), end);
    for (Day d : days) {
        const Json day = person.day(d);
        const std::string codes = day.is_object() ? codesOf(day) : std::string();
        const Json row = {{"whatDate", AttendanceBook::serverDate(d)}, {"empNo", empNo}, {"alt", jsonText(day, "altStr")}};
        if (codes.find('A') != std::string::npos) {
            Json r = row;
            r["remk"] = "A";
            r["sumQq"] = record_detail::numberText(kShiftHours);
            absence.push_back(std::move(r));
        }
        if (const std::string late = only(codes, "TS"); !late.empty()) {
            Json r = row;
            r["remk"] = late;
            if (late.find('T') != std::string::npos) r["timeDelay"] = day.value("timeDelay", Json(0));
            if (late.find('S') != std::string::npos) r["timeLeave"] = day.value("timeLeave", Json(0));
            lateness.push_back(std::move(r));
        }
        if (const std::string card = only(codes, "UV"); !card.empty()) {
            Json r = row;
            r["remk"] = card;
            r["exceptionCount"] = std::to_string(card.size());
            exceptions.push_back(std::move(r));
        }
        if (Json bought = person.purchases(d); !bought.empty())
            meals.push_back({{"day", AttendanceBook::serverDate(d)}, {"child", std::move(bought)}});
    }
    out["noWorks"] = std::move(absence);
    out["delayAndLeave"] = std::move(lateness);
    out["cardException"] = std::move(exceptions);
    out["mealCard"] = std::move(meals);
    out["mealCardTotal"] = yuanFromCents(person.purchaseCents(days));

    const Json* details = ownPart(empNo, "details");
    const Json* items = details ? jsonFind(*details, "wagesPluses") : nullptr;
    out["wagesPluses"] = items && items->is_object() ? *items : Json::object();
    return out;
}

}  // namespace hv::sandbox
