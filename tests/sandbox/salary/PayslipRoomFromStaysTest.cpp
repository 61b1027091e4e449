#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// A month as a count of months, from "yyyy-MM..." or a year and a month.
int monthOf(const std::string& date) { return std::stoi(date.substr(0, 4)) * 12 + std::stoi(date.substr(5, 2)) - 1; }
long long centsOf(const Json& record, const char* key) { return std::llround(jsonDouble(record, key) * 100); }

// Every employee the pay and time seeds name.
std::vector<std::string> employeesWithPayslips() {
    std::set<std::string> employees;
    for (const char* seed : {"salary/salary-seed.json", "attendance/attendance-seed.json"}) {
        const Json named = readJsonFile(Sandbox::defaultDataDir() / seed).value_or(Json::object()).value("employees", Json::object());
        for (const auto& [empNo, part] : named.items()) employees.insert(empNo);
    }
    return {employees.begin(), employees.end()};
}

// Months named below: A0001 in B2 (150 a month) and the month he moved from B2 to C1
// (B2's last month, 135.50, and C1's first, 60); A0003 before and in the month he moved in.
const std::map<std::pair<std::string, int>, long long> kNamedMonths = {
    {{"A0001", 2024 * 12 + 11}, 15000}, {{"A0001", 2025 * 12 + 9}, 19550},
    {{"A0003", 2025 * 12 + 4}, 0},      {{"A0003", 2026 * 12 + 0}, 8000},
};

class PayslipRoomFromStaysTest : public ::testing::TestWithParam<std::string> {};

// Every seeded payslip charges for the room what the employee's stays of its month cost,
// as the dormitory page lists them: a stay's first month's fee in the month he moved in,
// its last month's in the month he moved out, the ordinary fee in the months between,
// nothing in a month without stay. The month's list behind 住宿費 is one record of that
// month's room whose fees add up to the charge, none without stay.
TEST_P(PayslipRoomFromStaysTest, EveryPayslipChargesTheStaysOfItsMonth) {
    const std::string empNo = GetParam();
    Sandbox sandbox(Sandbox::defaultDataDir());
    const auto today = sandbox.clock().today();
    const int thisMonth = today.year * 12 + today.month - 1;
    const std::string token = sandbox.issueSession(empNo);
    auto post = [&](const char* path, const Json& body) {
        return parseJson(test::postToSandbox(sandbox, path, token, body).body).value_or(Json::object());
    };
    const Json stays = post("au/employeeSearch_queryEmpDormitories.action", Json::object()).value("dormitories", Json::array());
    std::size_t payslips = 0, namedMet = 0;
    for (int m = 2016 * 12; m < thisMonth; ++m) {
        const Json month = {{"year", m / 12}, {"month", m % 12 + 1}};
        const Json slip = post("au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", month);
        if (!slip.contains("salary")) continue;
        ++payslips;
        SCOPED_TRACE(month.dump());
        long long expected = 0;
        std::string room;
        for (const Json& stay : stays) {
            if (jsonText(stay, "reasonType") != "1") continue;
            const int in = monthOf(jsonText(stay, "inDate")), out = monthOf(jsonText(stay, "outDate"));
            if (m < in || m > out) continue;
            if (m == in) expected += centsOf(stay, "firstMonthPri");
            if (m == out) expected += centsOf(stay, "lastMonthPri");
            if (m > in && m < out) expected += centsOf(stay, "perMonthPri");
            room = jsonText(stay, "dormBuildName");
        }
        EXPECT_EQ(std::llround(std::stod(jsonText(slip["salary"], "dormtoryPay", "0")) * 100), expected);
        const Json list = post("hr/wageInfo_queryDormitoryByEmpNoAndMonth.action", month).value("dormitorieList", Json::array());
        ASSERT_EQ(list.size(), room.empty() ? 0u : 1u) << list.dump();
        if (!room.empty()) {
            EXPECT_EQ(jsonText(list[0], "dormBuildName"), room);
            EXPECT_EQ(centsOf(list[0], "waterPrice") + centsOf(list[0], "electriPrice") + centsOf(list[0], "managePrice") +
                          centsOf(list[0], "stayPrice"),
                      expected);
        }
        if (auto it = kNamedMonths.find({empNo, m}); it != kNamedMonths.end()) {
            EXPECT_EQ(expected, it->second);
            ++namedMet;
        }
    }
    EXPECT_GT(payslips, 0u);
    std::size_t named = 0;
    for (const auto& [key, cents] : kNamedMonths) named += key.first == empNo;
    EXPECT_EQ(namedMet, named);
}

INSTANTIATE_TEST_SUITE_P(SeededEmployees, PayslipRoomFromStaysTest, ::testing::ValuesIn(employeesWithPayslips()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
