#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/Clock.h"
#include "platform/foundation/Record.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;

namespace {

// The payslips of A0001 and A0002 against the rule the sheet prints under it and against
// each one's own attendance pages of the payslip's month.
class PayslipFromAttendanceTest : public test::TwoEmployeesSandboxTest {
protected:
    // A fixed campus day: the months named below are of the year before it, whose
    // holidays the campus calendar lists, on whatever day the test runs.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::setCampusNow(clock.clock(), "2026-12-16T10:00:00"));
        TwoEmployeesSandboxTest::SetUp();
    }
    ManualClockScope clock;
    struct Month {
        int year = 0, month = 0;
        std::string prefix() const {  // "yyyy-MM-"
            char text[16];
            std::snprintf(text, sizeof text, "%04d-%02d-", year, month);
            return text;
        }
        std::string yyyymm() const { return prefix().substr(0, 4) + prefix().substr(5, 2); }
    };
    // Last month and the month `back` months before it, at the campus.
    Month monthBack(int back) const {
        const auto today = sandbox->clock().today();
        const int index = today.year * 12 + today.month - 1 - 1 - back;
        return {index / 12, index % 12 + 1};
    }
    // The latest payslip month that is a `calendarMonth` (the payslips cover a year).
    Month latest(int calendarMonth) const {
        for (int back = 0; back < 12; ++back)
            if (monthBack(back).month == calendarMonth) return monthBack(back);
        return {};
    }
    Json call(const std::string& path, const std::string& who, const Json& body) {
        return json(TwoEmployeesSandboxTest::call(path, who, body));
    }
    Json payslip(const std::string& who, Month m) {
        return call("au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", who,
                    {{"year", m.year}, {"month", m.month}})
            .value("salary", Json());
    }

    // What the employee's own attendance pages show of a month.
    struct OwnRecords {
        std::map<std::string, double> overtime;  // paid hours by kind
        std::map<std::string, double> leave;     // hours of leave begun in the month, by kind
        std::set<std::string> overtimeDays, leaveDays, absentDays, lateDays, cardDays, mealDays;
        double lateMinutes = 0;
        double absentHours = 0;  // the shift's 8 hours less the day's leave
        double mealTotal = 0;
    };
    OwnRecords ownRecords(const std::string& who, Month m) {
        OwnRecords own;
        const Json month = {{"year", m.year}, {"month", m.month}};
        // Overtime: the actually reported hours of the approved reports (審核完成, 已結算);
        // shift leaves come off the rest-day hours. Which of them the month pays (those
        // approved within it) the lists behind the payslip tell; the days are tied to them
        // in full elsewhere.
        const Json overtime = call("au/employeeSearch_queryOverTimeByEmpNoAndMonth.action", who, month);
        for (const Json& record : overtime.value("omsList90Dayslist", Json::array())) {
            const std::string state = jsonText(record, "msttNo");
            if (jsonText(record, "wkTimeNum2").empty() || (state != "0" && state != "8" && state != "9")) continue;
            own.overtimeDays.insert(jsonText(record, "wkDate").substr(0, 10));
        }
        for (const char* kind : {"1", "2", "3"})
            for (const Json& row : call("hr/wageInfo_queryOverWorks.action", who, {{"year", m.year}, {"month", m.month}, {"typeNo", kind}})
                                       .value("omsList90DayList", Json::array()))
                if (jsonDouble(row, "wkTimeNum2") > 0) own.overtime[kind] += jsonDouble(row, "wkTimeNum2");
        double shift = 0;
        for (const Json& leave : overtime.value("lavdetaillist", Json::array())) shift += jsonDouble(leave, "lavDays") * 8;
        own.overtime["2"] = std::max(0.0, own.overtime["2"] - shift);
        // Leaves begun in the month.
        const Json leaves = call("au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action", who, {{"year", m.year}});
        for (const Json& leave : leaves.value("lavdetaillist", Json::array()))
            if (jsonText(leave, "lavBegtime").rfind(m.prefix(), 0) == 0) {
                own.leave[jsonText(leave, "lavHld")] += jsonDouble(leave, "lavDays") * 8;
            }
        // The month's days as the attendance page lists them.
        const unsigned last = unsigned(
            std::chrono::year_month_day_last(std::chrono::year(m.year), std::chrono::month_day_last(std::chrono::month(unsigned(m.month))))
                .day());
        const Json range = {{"startDateStr", std::to_string(m.year) + "/" + std::to_string(m.month) + "/1"},
                            {"endDateStr", std::to_string(m.year) + "/" + std::to_string(m.month) + "/" + std::to_string(last)}};
        const Json days =
            call("au/employeeSearch_queryAtteemploymentByEmpNoAndStartDateStrAndEndDateStr.action", who, range);
        for (const Json& day : days.value("attendanceDayStrs", Json::array())) {
            const std::string date = jsonText(day, "attDate").substr(0, 10), alt = jsonText(day, "altStr");
            if (!jsonText(day, "lavStr").empty()) own.leaveDays.insert(date);
            if (alt == "曠工,") {
                own.absentDays.insert(date);
                double leave = 0;
                std::istringstream words(jsonText(day, "lavStr"));  // "事假 4.0H (13:30-17:30)"
                for (std::string name, hours, span; words >> name >> hours >> span;) leave += std::stod(hours);
                own.absentHours += 8 - leave;
            }
            if (alt.find("遲到") != std::string::npos) own.lateMinutes += jsonDouble(day, "timeDelay");
            if (alt.find("早退") != std::string::npos) own.lateMinutes += jsonDouble(day, "timeLeave");
            if (alt.find("遲到") != std::string::npos || alt.find("早退") != std::string::npos) own.lateDays.insert(date);
            if (alt.find("未打卡") != std::string::npos) own.cardDays.insert(date);
        }
        const Json meals = call("au/employeeSearch_queryPosXfdataByEmpNoAndDStartDateAndEndDate.action", who, range);
        for (const Json& day : meals.value("days", Json::array())) own.mealDays.insert(jsonText(day, "day").substr(0, 10));
        own.mealTotal = jsonDouble(call("au/employeeSearch_queryMonthPosXfSumByEmp.action", who, month), "monthPayCount");
        return own;
    }

    // The sheet's hourly wage: (base pay + assessed-post allowance + position allowance)
    // / 21.75 / 8; `hours` at `factor` times it, as the sheet writes money.
    static std::string atHourly(const Json& slip, double hours, double factor) {
        const double base = jsonDouble(slip, "baseSal") + jsonDouble(slip, "examPostAll") + jsonDouble(slip, "businessAll");
        return yuan(std::llround(hours * base * 100 / 21.75 / 8 * factor));
    }
    static std::string yuan(long long cents) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", std::llabs(cents) / 100, std::llabs(cents) % 100);
        return text;
    }
    static std::string number(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    static long long cents(const Json& slip, const char* field) { return std::llround(jsonDouble(slip, field) * 100); }
    // The dates ("yyyy-MM-dd") of a list's rows.
    std::set<std::string> datesOf(const Json& rows, const char* key) {
        std::set<std::string> dates;
        for (const Json& row : rows) dates.insert(jsonText(row, key).substr(0, 10));
        return dates;
    }
};

// Every figure of the sheet, row by row: hours, counts and meals are those of the
// employee's own attendance pages of the month, money follows the printed rule, and the
// totals add up (the salary report's month is the net).
TEST_F(PayslipFromAttendanceTest, EachFigureIsTheRuleAppliedToTheEmployeesOwnRecordsOfTheMonth) {
    for (const char* who : {"A0001", "A0002"})
        for (const Month m : {monthBack(0), monthBack(1), latest(11), latest(2), latest(5)}) {
            SCOPED_TRACE(std::string(who) + " " + m.yyyymm());
            const Json slip = payslip(who, m);
            ASSERT_TRUE(slip.is_object());
            const OwnRecords own = ownRecords(who, m);
            auto leave = [&](const char* kind) { return own.leave.count(kind) ? own.leave.at(kind) : 0.0; };
            auto overtime = [&](const char* kind) { return own.overtime.count(kind) ? own.overtime.at(kind) : 0.0; };
            const struct {
                const char* field;
                std::string expected;
            } rows[] = {
                {"overtimeFir", number(overtime("1"))},
                {"overtimePayFir", atHourly(slip, overtime("1"), 1.5)},
                {"overtimeSen", number(overtime("2"))},
                {"overtimePaySen", atHourly(slip, overtime("2"), 2)},
                {"overtimeThr", number(overtime("3"))},
                {"overtimePayThr", atHourly(slip, overtime("3"), 3)},
                {"lavDay", number(leave("Y"))},
                {"lavDeduct", atHourly(slip, leave("Y"), 1)},
                {"sickLavDay", number(leave("X"))},
                {"sickLavDeduct", atHourly(slip, leave("X"), 0.4)},
                {"medicalDay", number(leave("O") / 8)},
                {"medicalDeduct", atHourly(slip, leave("O"), 0.25)},
                {"unworkDay", number(own.absentHours)},
                {"unworkDeduct", atHourly(slip, own.absentHours, 1)},
                {"lateworkMin", number(own.lateMinutes)},
                {"lateworkDeduct", yuan(1000 * (long long)own.lateDays.size())},
                {"swingCardExceptCount", number(double(own.cardDays.size()))},
                {"swingCardExceptDeduct", yuan(1000 * (long long)own.cardDays.size())},
                {"foodPay", yuan(std::llround(own.mealTotal * 100))},
            };
            for (const auto& row : rows) EXPECT_EQ(jsonText(slip, row.field), row.expected) << row.field;

            // Gross: the earnings listed above it less the deductions listed there.
            long long gross = 0;
            for (const char* field : {"baseSal", "examPostAll", "businessAll", "abilityAdd", "specialPostAll", "skillsAll",
                                      "supperAssistant", "highTemperatureAll", "instructorHourPay", "overtimePayFir",
                                      "overtimePaySen", "overtimePayThr", "addItemsFir", "addItemsSen", "bonus1"})
                gross += cents(slip, field);
            for (const char* field : {"unworkDeduct", "lavDeduct", "sickLavDeduct", "medicalDeduct", "lateworkDeduct",
                                      "swingCardExceptDeduct"})
                gross -= cents(slip, field);
            // Net: gross less the withholdings listed below it; the medical claim is paid back.
            long long net = gross + cents(slip, "medicalCliam");
            for (const char* field : {"activityMoney", "otherReduceItems", "otherReduceItems2", "socialSecurityDeduct",
                                      "housingFund", "scottare", "goodsDeduct", "dormtoryPay", "foodPay"})
                net -= cents(slip, field);
            EXPECT_EQ(jsonText(slip, "shouldPaySalay"), yuan(gross));
            EXPECT_EQ(jsonText(slip, "realPaySalary"), yuan(net));
            EXPECT_EQ(jsonText(slip, "yearPrizeRealPay"),
                      yuan(cents(slip, "yearPrizeShouldPay") + cents(slip, "yearPrizeAddItems") -
                           cents(slip, "yearPrizeReduceItems") - cents(slip, "yearPrizeTax")));
            const Json report = call("hr/wageInfo_querySalaryReport.action", who,
                                     {{"startYear", m.year}, {"startMonth", m.month}, {"endYear", m.year}, {"endMonth", m.month}});
            ASSERT_EQ(report.value("salaryList", Json::array()).size(), 1u);
            EXPECT_EQ(report["salaryList"][0]["realPaySalary"], slip["realPaySalary"]);

            // The lists behind the items hold the days of those records.
            const Json month = {{"year", m.year}, {"month", m.month}};
            auto rowsOf = [&](const char* path, Json body, const char* key) {
                body.update(month);
                return call(path, who, body).value(key, Json::array());
            };
            std::set<std::string> overtimeDays;
            for (const char* kind : {"1", "2", "3"})
                for (const Json& row : rowsOf("hr/wageInfo_queryOverWorks.action", {{"typeNo", kind}}, "omsList90DayList"))
                    if (jsonDouble(row, "wkTimeNum2") > 0) overtimeDays.insert(jsonText(row, "wkDate").substr(0, 10));
            for (const auto& day : overtimeDays) EXPECT_TRUE(own.overtimeDays.count(day)) << day;
            std::set<std::string> leaveDays;
            for (const char* kind : {"Y", "X", "O"})
                for (const auto& day : datesOf(rowsOf("hr/wageInfo_queryLeaves.action", {{"typeNo", kind}}, "lavDetailList"), "eclsDate"))
                    leaveDays.insert(day);
            for (const auto& day : leaveDays) EXPECT_TRUE(own.leaveDays.count(day)) << day;
            EXPECT_EQ(datesOf(rowsOf("hr/wageInfo_queryNoWorks.action", Json::object(), "atteemploymentList"), "whatDate"),
                      own.absentDays);
            EXPECT_EQ(datesOf(rowsOf("hr/wageInfo_queryDelayAndLeave.action", Json::object(), "atteemploymentList"), "whatDate"),
                      own.lateDays);
            EXPECT_EQ(datesOf(rowsOf("hr/wageInfo_queryCardException.action", Json::object(), "atteemploymentList"), "whatDate"),
                      own.cardDays);
            const Json meals = call("au/employeeSearch_queryPosXfdataByEmpNoAndDStartDateAndEndDateForDetail.action", who,
                                    {{"startDateStr", std::to_string(m.year) + "/" + std::to_string(m.month) + "/1"}});
            EXPECT_EQ(datesOf(meals.value("days", Json::array()), "day"), own.mealDays);
            EXPECT_EQ(jsonText(meals, "cardPosCostFact"), jsonText(slip, "foodPay"));
        }
}

// The rule printed under the sheet on the shipped records, whatever the year: A0001's
// 5.5 weekday hours (his refused report of 2.5 h unpaid, the one of his last work day paid
// the month after) and 8 rest-day hours less his half-day shift leave at
// (2860 + 420 + 500) / 21.75 / 8; A0002's 4.5 and 4 hours at (2100 + 260 + 300) / 21.75 / 8;
// holiday overtime only in a month with a statutory holiday (October's National Day);
// leave only where the days hold it, each kind at its factor; each insurance its printed
// share of the employee's own base.
TEST_F(PayslipFromAttendanceTest, TheRulePrintedUnderTheSheetGivesTheseFigures) {
    const struct {
        const char* who;
        Month month;
        const char* field;
        const char* expected;
    } rows[] = {
        {"A0001", latest(11), "overtimeFir", "5.5"},
        {"A0001", latest(11), "overtimePayFir", "179.22"},
        {"A0001", latest(11), "overtimeSen", "4"},
        {"A0001", latest(11), "overtimePaySen", "173.79"},
        {"A0001", latest(11), "overtimeThr", "0"},
        {"A0001", latest(11), "overtimePayThr", "0.00"},
        {"A0001", latest(10), "overtimeThr", "4"},
        {"A0001", latest(10), "overtimePayThr", "260.69"},
        {"A0002", latest(11), "overtimeFir", "4.5"},
        {"A0002", latest(11), "overtimePayFir", "103.19"},
        {"A0002", latest(11), "overtimeSen", "4"},
        {"A0002", latest(11), "overtimePaySen", "122.30"},
        {"A0002", latest(11), "overtimeThr", "0"},
        {"A0002", latest(10), "overtimeThr", "8"},
        {"A0002", latest(10), "overtimePayThr", "366.90"},
        // A0001's day of 事假 in November; A0002's afternoon of it.
        {"A0001", latest(11), "lavDay", "8"},
        {"A0001", latest(11), "lavDeduct", "173.79"},
        {"A0002", latest(11), "lavDay", "4"},
        {"A0002", latest(11), "lavDeduct", "61.15"},
        // A0002's November: a day of absence, 12 minutes late and 10 early, two fines.
        {"A0002", latest(11), "unworkDay", "8"},
        {"A0002", latest(11), "unworkDeduct", "122.30"},
        {"A0002", latest(11), "lateworkMin", "22"},
        {"A0002", latest(11), "lateworkDeduct", "20.00"},
        // A0002's two days of 病假 in February, at 0.4 of the hourly wage.
        {"A0002", latest(2), "sickLavDay", "16"},
        {"A0002", latest(2), "sickLavDeduct", "97.84"},
        {"A0002", latest(2), "lavDay", "0"},
        // A0002's day of 醫療期 in May, at 0.25 of the hourly wage.
        {"A0002", latest(5), "medicalDay", "1"},
        {"A0002", latest(5), "medicalDeduct", "30.57"},
        {"A0001", latest(5), "medicalDay", "0"},
        // Insurance: 8 %, 2 % and 0.25 % of 3780 and of 3280, the serious-illness fee fixed.
        {"A0001", latest(11), "pensionIns", "302.40"},
        {"A0001", latest(11), "medicalIns", "75.60"},
        {"A0001", latest(11), "unemployedIns", "9.45"},
        {"A0001", latest(11), "socialSecurityDeduct", "392.45"},
        {"A0002", latest(11), "pensionIns", "262.40"},
        {"A0002", latest(11), "medicalIns", "65.60"},
        {"A0002", latest(11), "unemployedIns", "8.20"},
        {"A0002", latest(11), "socialSecurityDeduct", "341.20"},
        // The bonus block: payable + additions - deductions - tax, the deduction 50 a day
        // of last month's 事假 (A0001's November day, A0002's July half day).
        {"A0001", latest(10), "yearPrizeRealPay", "1464.00"},
        {"A0001", latest(12), "yearPrizeRealPay", "1414.00"},
        {"A0002", latest(10), "yearPrizeRealPay", "1364.00"},
        {"A0002", latest(8), "yearPrizeRealPay", "1339.00"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.who) + " " + row.month.yyyymm() + " " + row.field);
        EXPECT_EQ(jsonText(payslip(row.who, row.month), row.field), row.expected);
    }
}

// The pay items the calendar decides: 全勤獎 in a month without lateness, early leave or
// absence; last month's overtime approved this month as back pay at its kind's rate; the
// bonus's deduction for last month's 事假; 夜班津貼 for the month's night shifts only.
TEST_F(PayslipFromAttendanceTest, PayItemsTheCalendarDecides) {
    auto items = [&](const std::string& who, Month m, const char* category) {
        return call("au/employeeSearch_queryWagesPlus.action", who, {{"condition", category}, {"month", std::stoi(m.yyyymm())}})
            .value("wagesPluses", Json::array());
    };
    auto find = [](const Json& rows, const std::string& name) {
        for (const Json& row : rows)
            if (jsonText(row, "categoryName") == name) return row;
        return Json();
    };
    const struct {
        const char* who;
        Month month;
        const char* category;
        const char* name;
        const char* item;    // empty: no such item
        const char* amount;
    } rows[] = {
        {"A0002", latest(12), "A1", "全勤獎", "當月無遲到早退及曠工", "100"},
        {"A0002", latest(11), "A1", "全勤獎", "", ""},  // absent, late and early in November
        {"A0002", latest(7), "A1", "全勤獎", "當月無遲到早退及曠工", "100"},  // a missed punch is no lateness
        {"A0001", latest(12), "A1", "全勤獎", "", ""},  // late every month
        {"A0001", latest(12), "A2", "上月加班費補發", "上月平日加班 2 小時補發", "65.17"},
        {"A0002", latest(12), "A2", "上月加班費補發", "上月平日加班 1.5 小時補發", "34.4"},
        {"A0001", latest(12), "F2", "請假扣減", "上月事假 1 天", "50"},
        {"A0002", latest(8), "F2", "請假扣減", "上月事假 0.5 天", "25"},
        {"A0002", latest(10), "F2", "請假扣減", "", ""},
        {"A0002", latest(12), "K1", "夜班津貼", "", ""},  // her shifts are all day shifts
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.who) + " " + row.month.yyyymm() + " " + row.category + " " + row.name);
        const Json found = find(items(row.who, row.month, row.category), row.name);
        if (!*row.item) {
            EXPECT_TRUE(found.is_null()) << found.dump();
            continue;
        }
        ASSERT_TRUE(found.is_object());
        EXPECT_EQ(jsonText(found, "plusItem"), row.item);
        EXPECT_EQ(record_detail::numberText(jsonDouble(found, "plusAmount")), row.amount);
    }

    // A0003 works nights: his allowance is 8 a night of the month's night shifts.
    const std::string token = sandbox->issueSession("A0003");
    const Month m = latest(11);
    const Json days = json(test::postToSandbox(
        *sandbox, "au/employeeSearch_queryAtteemploymentByEmpNoAndStartDateStrAndEndDateStr.action", token,
        {{"startDateStr", std::to_string(m.year) + "/11/1"}, {"endDateStr", std::to_string(m.year) + "/11/30"}}));
    int nights = 0;
    for (const Json& day : days.value("attendanceDayStrs", Json::array()))
        if (jsonText(day, "workTypeStr").find("夜班") != std::string::npos && jsonText(day, "attStr") != "(-)") ++nights;
    ASSERT_GT(nights, 15);
    const Json night = find(json(test::postToSandbox(*sandbox, "au/employeeSearch_queryWagesPlus.action", token,
                                                     {{"condition", "K1"}, {"month", std::stoi(m.yyyymm())}}))
                                .value("wagesPluses", Json::array()),
                            "夜班津貼");
    ASSERT_TRUE(night.is_object());
    EXPECT_EQ(jsonText(night, "plusItem"), "夜班 " + std::to_string(nights) + " 天，每天 8 元");
    EXPECT_EQ(jsonDouble(night, "plusAmount"), 8.0 * nights);
}

// A month without a payslip (this month, one still to come, one before January 2016, the
// first month payroll holds) answers every item list empty, as it answers no payslip.
TEST_F(PayslipFromAttendanceTest, AMonthWithoutPayslipHasNoItemRecords) {
    const struct {
        const char* path;
        Json extra;
        const char* list;
        bool lastMonthHasRows;  // for both employees, in any month
    } routes[] = {
        {"hr/wageInfo_queryOverWorks.action", {{"typeNo", "1"}}, "omsList90DayList", true},
        {"hr/wageInfo_queryOverWorks.action", {{"typeNo", "2"}}, "omsList90DayList", true},
        {"hr/wageInfo_queryOverWorks.action", {{"typeNo", "3"}}, "omsList90DayList", false},
        {"hr/wageInfo_queryLeaves.action", {{"typeNo", "Y"}}, "lavDetailList", false},
        {"hr/wageInfo_queryLeaves.action", {{"typeNo", "X"}}, "lavDetailList", false},
        {"hr/wageInfo_queryNoWorks.action", Json::object(), "atteemploymentList", false},
        {"hr/wageInfo_queryDelayAndLeave.action", Json::object(), "atteemploymentList", false},
        {"hr/wageInfo_queryCardException.action", Json::object(), "atteemploymentList", false},
        {"hr/wageInfo_queryDormitoryByEmpNoAndMonth.action", Json::object(), "dormitorieList", true},
        {"au/employeeSearch_queryPosXfdataByEmpNoAndDStartDateAndEndDateForDetail.action", Json::object(), "days", true},
        {"au/employeeSearch_queryWagesPlus.action", {{"condition", "A1"}}, "wagesPluses", true},
        {"au/employeeSearch_queryWagesPlus.action", {{"condition", "D1"}}, "wagesPluses", true},
    };
    auto body = [](const Json& extra, Month m) {
        Json b = extra;
        b.update({{"year", m.year}, {"month", m.month}, {"startDateStr", std::to_string(m.year) + "/" + std::to_string(m.month) + "/1"}});
        if (!b.contains("condition")) return b;
        b["month"] = std::stoi(m.yyyymm());
        return b;
    };
    const auto today = sandbox->clock().today();
    const Month without[] = {{today.year, today.month}, {today.year + 1, today.month}, {2030, 2}, {2015, 12}};
    for (const char* who : {"A0001", "A0002"}) {
        for (const auto& route : routes) {
            SCOPED_TRACE(std::string(who) + " " + route.path + " " + route.extra.dump());
            // Last month's list is there, so that an empty one below is the month's doing.
            if (route.lastMonthHasRows)
                EXPECT_FALSE(call(route.path, who, body(route.extra, monthBack(0))).value(route.list, Json::array()).empty());
            for (const Month& m : without)
                EXPECT_EQ(call(route.path, who, body(route.extra, m)).value(route.list, Json::array()), Json::array())
                    << m.yyyymm();
        }
        for (const Month& m : without) EXPECT_TRUE(payslip(who, m).is_null()) << who << " " << m.yyyymm();
    }
}

}  // namespace
