#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "sandbox/SeedFiles.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;

namespace {

// The shipped pay and time records of A0001 and A0002, read by each through the routes the
// payslip, the salary report, the bank-card pages, attendance and the meal card use.
class OwnPayAndTimeRecordsTest : public test::TwoEmployeesSandboxTest {
protected:
    test::StillClockScope still;  // one today for the test and the server
    struct Month {
        int year = 0, month = 0;
    };
    // Last month and the month `back` months before it, at the campus.
    Month monthBack(int back) const {
        const auto today = sandbox->clock().today();
        const int index = today.year * 12 + today.month - 1 - 1 - back;
        return {index / 12, index % 12 + 1};
    }
    Json payslip(const std::string& who, Month m) {
        return json(call("au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", who,
                         Json{{"year", m.year}, {"month", m.month}, {"empNo", "A0001"}}))["salary"];
    }
    Json reported(const std::string& who, Month m) {
        Json list = json(call("hr/wageInfo_querySalaryReport.action", who,
                              Json{{"startYear", m.year}, {"startMonth", m.month}, {"endYear", m.year},
                                   {"endMonth", m.month}}))["salaryList"];
        return list.is_array() && list.size() == 1 ? list[0] : Json();
    }
    // The days from `daysBack` days ago to today as the attendance routes take them.
    Json range(int daysBack) const {
        auto slashed = [](std::string day) {
            day = day.substr(0, 10);
            std::replace(day.begin(), day.end(), '-', '/');
            return day;
        };
        return Json{{"startDateStr", slashed(sandbox->clock().day(-daysBack))},
                    {"endDateStr", slashed(sandbox->clock().day(0))}};
    }
};

// Each employee's payslip carries his own card, insurance and housing-fund numbers and
// figures, and its net pay and bonus are what the salary report lists for the month.
TEST_F(OwnPayAndTimeRecordsTest, EachPayslipIsTheEmployeesOwnAndAgreesWithTheReport) {
    std::map<std::string, Json> latest;
    for (const char* who : {"A0001", "A0002"})
        for (int back : {0, 2, 11}) {
            SCOPED_TRACE(std::string(who) + ", " + std::to_string(back) + " months before last");
            const Month m = monthBack(back);
            Json slip = payslip(who, m), row = reported(who, m);
            ASSERT_TRUE(slip.is_object()) << slip.dump();
            ASSERT_TRUE(row.is_object());
            EXPECT_EQ(slip["empNo"], who);
            EXPECT_EQ(slip["realPaySalary"], row["realPaySalary"]);
            EXPECT_EQ(slip["bonus1"], row["bonus1"]);
            if (back == 0) latest[who] = slip;
        }
    // The card the pay goes to is the one the bank-card pages show in use.
    for (const char* who : {"A0001", "A0002"}) {
        SCOPED_TRACE(who);
        Json inUse;
        Json cards = json(call("hr/DebitCardApply_queryOldCards.action", who, Json::object()))["empDebitCardInfo"];
        for (const Json& card : cards)
            if (jsonText(card, "state") == "1") inUse = card;
        ASSERT_TRUE(inUse.is_object());
        std::string digits = jsonText(latest[who], "acctno");
        digits.erase(std::remove(digits.begin(), digits.end(), ' '), digits.end());
        EXPECT_EQ(digits, jsonText(inUse, "cardNo"));
        EXPECT_EQ(latest[who]["bank"], inUse["bankName"]);
    }
    EXPECT_EQ(latest["A0002"]["bank"], "交通銀行");
    for (const char* key : {"acctno", "medicalInsurance", "pafAcct", "retiredtAcct", "realPaySalary", "baseSal"})
        EXPECT_NE(latest["A0001"][key], latest["A0002"][key]) << key;
}

// The hours, counts and sums a payslip shows are those of the records its items open, and
// those records are the employee's own: the lists behind one person's payslip are not
// another's.
TEST_F(OwnPayAndTimeRecordsTest, EachPayslipItemIsTheSumOfTheEmployeesOwnRecordsBehindIt) {
    struct Item {
        const char* field;  // on the payslip
        const char* path;
        Json extra;          // besides the month
        const char* list;
        std::vector<const char*> summed;  // the record keys the figure adds up (count: none)
    };
    const std::vector<Item> items = {
        {"overtimeFir", "hr/wageInfo_queryOverWorks.action", {{"typeNo", "1"}}, "omsList90DayList", {"wkTimeNum2"}},
        {"overtimeSen", "hr/wageInfo_queryOverWorks.action", {{"typeNo", "2"}}, "omsList90DayList", {"wkTimeNum2"}},
        {"overtimeThr", "hr/wageInfo_queryOverWorks.action", {{"typeNo", "3"}}, "omsList90DayList", {"wkTimeNum2"}},
        {"lavDay", "hr/wageInfo_queryLeaves.action", {{"typeNo", "Y"}}, "lavDetailList", {"lavHour"}},
        {"sickLavDay", "hr/wageInfo_queryLeaves.action", {{"typeNo", "X"}}, "lavDetailList", {"lavHour"}},
        {"unworkDay", "hr/wageInfo_queryNoWorks.action", Json::object(), "atteemploymentList", {"sumQq"}},
        {"lateworkMin", "hr/wageInfo_queryDelayAndLeave.action", Json::object(), "atteemploymentList",
         {"timeDelay", "timeLeave"}},
        {"swingCardExceptCount", "hr/wageInfo_queryCardException.action", Json::object(), "atteemploymentList",
         {"exceptionCount"}},
    };
    auto number = [](const Json& value) {
        double n = 0;
        if (value.is_number()) n = value.get<double>();
        else if (value.is_string() && !value.get<std::string>().empty()) n = std::stod(value.get<std::string>());
        return n;
    };
    const Month m = monthBack(1);
    const Json month = {{"year", m.year}, {"month", m.month}};
    char yyyymm[8];
    std::snprintf(yyyymm, sizeof yyyymm, "%04d%02d", m.year, m.month);
    std::map<std::string, std::map<std::string, Json>> records;  // who -> field -> records
    std::map<std::string, Json> slips;
    for (const char* who : {"A0001", "A0002"}) {
        Json slip = slips[who] = payslip(who, m);
        ASSERT_TRUE(slip.is_object()) << who;
        for (const Item& item : items) {
            SCOPED_TRACE(std::string(who) + " " + item.field);
            Json body = month;
            body.update(item.extra);
            const Json rows = json(call(item.path, who, body))[item.list];
            ASSERT_TRUE(rows.is_array());
            double sum = 0;
            for (const Json& row : rows)
                for (const char* key : item.summed) sum += row.contains(key) ? number(row[key]) : 0;
            EXPECT_DOUBLE_EQ(number(slip[item.field]), sum);
            records[who][item.field] = rows;
        }
        SCOPED_TRACE(who);
        // The meal fees are the month's purchases the 伙食費 page lists.
        Json meals = json(call("au/employeeSearch_queryPosXfdataByEmpNoAndDStartDateAndEndDateForDetail.action",
                                     who, {{"startDateStr", std::to_string(m.year) + "/" + std::to_string(m.month) + "/1"}}));
        EXPECT_EQ(slip["foodPay"], meals["cardPosCostFact"]);
        // Itemised pay items: the additions, the month's bonus and the four insurances.
        for (const auto& [category, field] : std::map<std::string, std::string>{
                 {"A1", "addItemsFir"}, {"K2", "skillsAll"}, {"B1", "bonus1"}, {"D1", "socialSecurityDeduct"}}) {
            SCOPED_TRACE(category);
            Json listed = json(call("au/employeeSearch_queryWagesPlus.action", who,
                                          {{"month", yyyymm}, {"condition", category}}));
            double sum = 0;
            for (const Json& row : listed["wagesPluses"]) sum += number(row["plusAmount"]);
            EXPECT_NEAR(number(slip[field]), sum, 0.001);
        }
    }
    EXPECT_NE(records["A0001"]["overtimeFir"], records["A0002"]["overtimeFir"]);
    EXPECT_NE(slips["A0001"]["foodPay"], slips["A0002"]["foodPay"]);
}

// Form numbers and anomaly-report ids name one record across all employees.
TEST_F(OwnPayAndTimeRecordsTest, BankCardFormNumbersAndComplaintIdsAreUniqueAcrossEmployees) {
    for (const char* more : {"A0003", "A0004", "A0005", "A0006"}) tokens[more] = sandbox->issueSession(more);
    std::multiset<std::string> forms;
    for (const auto& [who, token] : tokens) {
        Json own = json(call("hr/DebitCardApply_queryDebitCards.action", who, Json::object()))["debitCardApplyB"];
        for (const Json& form : own) forms.insert(jsonText(form, "debitCardFormNo"));
    }
    EXPECT_GT(forms.size(), 6u);
    for (const auto& number : forms) EXPECT_EQ(forms.count(number), 1u) << number;

    const Month m = monthBack(0);
    char target[8];
    std::snprintf(target, sizeof target, "%04d%02d", m.year, m.month);
    ASSERT_EQ(call("party/partyComplaintRec_saveComplaint.action", "A0002",
                   Json{{"complain", {{"complainType", "C"}, {"target", target}, {"targetScope", "加班費"},
                                      {"complainContent", "加班費少算了兩小時。"}}}})
                  .status,
              200);
    // Each is listed on the payslip month it names: the seeded ones on the calendar months
    // their seed gives, the new one on last month's.
    std::set<std::pair<int, int>> months = {{m.year, m.month}};
    std::size_t seeded = 0;
    const Json seed =
        parseJson(sandbox::readFileBytes(sandbox::Sandbox::defaultDataDir() / "salary/salary-seed.json")).value_or(Json());
    for (const char* who : {"A0001", "A0002"})
        for (const Json& c : seed["employees"][who].value("complaints", Json::array())) {
            const std::string yyyymm = jsonText(c, "month");
            months.insert({std::atoi(yyyymm.substr(0, 4).c_str()), std::atoi(yyyymm.substr(4).c_str())});
            ++seeded;
        }
    ASSERT_GT(seeded, 0u);
    std::multiset<std::string> ids;
    for (const char* who : {"A0001", "A0002"})
        for (const auto& [year, month] : months) {
            Json listed = json(call("hr/wageInfo_queryComplaintsByMonth.action", who,
                                    Json{{"year", year}, {"month", month}}))["complaintRecList"];
            for (const Json& c : listed) ids.insert(jsonText(c, "complaintRecId"));
        }
    EXPECT_EQ(ids.size(), seeded + 1);  // the seeded ones, and the new one
    for (const auto& id : ids) EXPECT_EQ(ids.count(id), 1u) << id;
}

// Attendance, meal-card purchases and dormitory beds are each employee's own.
TEST_F(OwnPayAndTimeRecordsTest, TimeRecordsAreEachEmployeesOwn) {
    std::map<std::string, Json> days, meals, beds, rooms;
    for (const char* who : {"A0001", "A0002"}) {
        days[who] = json(call("au/employeeSearch_queryAtteemploymentByEmpNoAndStartDateStrAndEndDateStr.action", who,
                              range(20)))["attendanceDayStrs"];
        meals[who] = json(call("au/employeeSearch_queryPosXfdataByEmpNoAndDStartDateAndEndDate.action", who, range(20)))["days"];
        beds[who] = json(call("au/employeeSearch_queryEmpDormitories.action", who, Json::object()))["dormitories"];
        const Month last = monthBack(0);
        rooms[who] = json(call("hr/wageInfo_queryDormitoryByEmpNoAndMonth.action", who,
                               {{"year", last.year}, {"month", last.month}}))["dormitorieList"];
        EXPECT_EQ(days[who].size(), 21u) << who;
        EXPECT_FALSE(meals[who].empty()) << who;
        EXPECT_FALSE(beds[who].empty()) << who;
        ASSERT_EQ(rooms[who].size(), 1u) << who;
        for (const Json& day : meals[who])
            for (const Json& purchase : day["child"]) EXPECT_EQ(purchase["empno"], who);
    }
    EXPECT_NE(days["A0001"], days["A0002"]);
    EXPECT_NE(meals["A0001"], meals["A0002"]);
    std::set<std::string> his;
    for (const Json& stay : beds["A0001"]) his.insert(jsonText(stay, "roomBedName"));
    EXPECT_TRUE(his.count("B2-F305-3"));
    for (const Json& stay : beds["A0002"]) EXPECT_FALSE(his.count(jsonText(stay, "roomBedName"))) << stay.dump();
    EXPECT_NE(jsonText(rooms["A0001"][0], "dormBuildName") + jsonText(rooms["A0001"][0], "dormRoomName"),
              jsonText(rooms["A0002"][0], "dormBuildName") + jsonText(rooms["A0002"][0], "dormRoomName"));
}

// Overtime, leave, door readings, the door log behind card exceptions and health checks
// are each employee's own: what one person's pages list is not another's.
TEST_F(OwnPayAndTimeRecordsTest, OvertimeLeaveDoorAndHealthRecordsAreEachEmployeesOwn) {
    const Month m = monthBack(0);
    const int year = sandbox->clock().today().year;
    // A past Wednesday: its day, the day before and the day after are work days whose
    // readings have all happened, whatever the instant the test runs at.
    const std::string doorDay = "2016-03-02";
    struct Route {
        const char* path;
        Json body;
        const char* list;
    };
    const std::vector<Route> routes = {
        {"au/employeeSearch_queryOverTimeByEmpNoAndMonth.action", {{"year", m.year}, {"month", m.month}}, "omsList90Dayslist"},
        {"au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action", {{"year", year - 1}}, "lavdetaillist"},
        {"hr/CardExceptApply_queryMenJinInfos.action", {{"strDate", doorDay}}, "todayMenJinRecords"},
        {"au/employeeSearch_queryUserHealth.action", {{"year", 2025}, {"strDeType", "年度體檢"}}, "userHealth"},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.path);
        std::map<std::string, Json> seen;
        for (const char* who : {"A0001", "A0002"}) {
            const Json answer = json(call(route.path, who, route.body));
            seen[who] = answer.value(route.list, Json());
            EXPECT_FALSE(seen[who].empty()) << who << " " << answer.dump();
        }
        EXPECT_NE(seen["A0001"], seen["A0002"]);
    }
    // The shift leaves that offset A0001's overtime lie in the month asked for.
    const Json overtime = json(call("au/employeeSearch_queryOverTimeByEmpNoAndMonth.action", "A0001",
                                    {{"year", m.year}, {"month", m.month}}));
    ASSERT_FALSE(overtime["lavdetaillist"].empty()) << overtime.dump();
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%04d-%02d-", m.year, m.month);
    for (const Json& leave : overtime["lavdetaillist"]) {
        EXPECT_EQ(jsonText(leave, "lavBegtime").substr(0, 8), prefix);
        EXPECT_EQ(leave["lavHld"], "L");
    }
    // The door log behind a card exception answers for the card's owner only.
    const Json asked = {{"strDate", "2016-11-11"}, {"type", "V"}};
    EXPECT_EQ(json(call("hr/CardExceptApply_queryMenJin.action", "A0001", asked))["cardPlace"], "北門閘機");
    EXPECT_EQ(json(call("hr/CardExceptApply_queryMenJin.action", "A0002", asked)), Json::object());
}

}  // namespace
