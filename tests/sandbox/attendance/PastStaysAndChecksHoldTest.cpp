#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/foundation/Date.h"
#include "sandbox/CampusClock.h"
#include "sandbox/Sandbox.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped sandbox on the process clock, asked as one employee after another.
class ShippedSandbox {
public:
    ShippedSandbox() : sandbox_(std::make_unique<Sandbox>(Sandbox::defaultDataDir())) {}
    Json post(const std::string& empNo, const char* path, const Json& body = Json::object()) {
        if (!tokens_.count(empNo)) tokens_[empNo] = sandbox_->issueSession(empNo);
        return parseJson(test::postToSandbox(*sandbox_, path, tokens_[empNo], body).body).value_or(Json::object());
    }
    std::string today() const { return sandbox_->clock().day(0).substr(0, 10); }

private:
    std::unique_ptr<Sandbox> sandbox_;
    std::map<std::string, std::string> tokens_;
};

// A stay as the dormitory page shows it: its days and its fees.
std::string stayText(const Json& stay) {
    return jsonText(stay, "reasonType") + " " + jsonText(stay, "roomBedName") + " " + jsonText(stay, "inDate").substr(0, 10) +
           "--" + jsonText(stay, "outDate").substr(0, 10) + " " + jsonText(stay, "firstMonthPri") + "/" +
           jsonText(stay, "lastMonthPri") + "/" + jsonText(stay, "perMonthPri") + "x" + jsonText(stay, "monthCount");
}

// A stay dated in the past reads the same on every later day: its days and its fees do
// not move with today. A stay still running runs to today, its ordinary months those
// passed since it began; a stay not yet begun is not listed. A past month's payslip
// charges the same room, whatever the day it is read.
TEST(PastStaysAndChecksHoldTest, AStayAndTheRoomAPayslipChargesReadTheSameOnEveryLaterDay) {
    struct Instant {
        const char* campus;
        std::vector<std::string> a0001;  // his stays, as stayText writes them
        std::vector<std::string> a0003;
    };
    const std::string b2 = "1 B2-F305-3 2024-06-16--2025-10-16 75.5/135.5/150x15";
    const std::string moved = "2 C1-F412-1 2026-10-16--2026-10-16 0/0/0x0";
    const Instant instants[] = {
        {"2025-12-31T12:00:00", {b2, "1 C1-F412-1 2025-10-16--2025-12-31 60/120.25/120.25x1"}, {}},
        {"2026-01-16T08:00:00", {b2, "1 C1-F412-1 2025-10-16--2026-01-16 60/120.25/120.25x2"},
         {"1 B3-F102-4 2026-01-16--2026-01-16 80/0/150x0"}},
        {"2026-12-16T10:00:00", {b2, "1 C1-F412-1 2025-10-16--2026-12-16 60/120.25/120.25x13", moved},
         {"1 B3-F102-4 2026-01-16--2026-12-16 80/150/150x10"}},
        {"2027-01-01T00:30:00", {b2, "1 C1-F412-1 2025-10-16--2027-01-01 60/120.25/120.25x14", moved},
         {"1 B3-F102-4 2026-01-16--2027-01-01 80/150/150x11"}},
        {"2028-07-01T12:00:00", {b2, "1 C1-F412-1 2025-10-16--2028-07-01 60/120.25/120.25x32", moved},
         {"1 B3-F102-4 2026-01-16--2028-07-01 80/150/150x29"}},
    };
    // Payslip months and the room each charges: A0001 in B2, the month he moved to C1
    // (B2's last month and C1's first), A0003 before and in the month he moved in.
    struct Charged {
        const char* empNo;
        int year, month;
        const char* dormtoryPay;
        const char* building;  // the room of the month's record; "" none
    };
    const Charged charged[] = {
        {"A0001", 2024, 5, "0.00", ""},        {"A0001", 2024, 6, "75.50", "B2"},
        {"A0001", 2024, 12, "150.00", "B2"},   {"A0001", 2025, 10, "195.50", "C1"},
        {"A0001", 2025, 11, "120.25", "C1"},   {"A0003", 2025, 5, "0.00", ""},
        {"A0003", 2026, 1, "80.00", "B3"},
    };
    for (const Instant& instant : instants) {
        SCOPED_TRACE(instant.campus);
        ManualClockScope scope;
        ASSERT_NO_FATAL_FAILURE(test::setCampusNow(scope.clock(), instant.campus));
        ShippedSandbox at;
        for (const auto& [empNo, expected] : {std::pair{"A0001", instant.a0001}, std::pair{"A0003", instant.a0003}}) {
            std::vector<std::string> listed;
            for (const Json& stay : at.post(empNo, "au/employeeSearch_queryEmpDormitories.action").value("dormitories", Json::array()))
                listed.push_back(stayText(stay));
            EXPECT_EQ(listed, expected) << empNo;
        }
        for (const Charged& c : charged) {
            if (std::to_string(c.year * 100 + c.month) >= at.today().substr(0, 4) + at.today().substr(5, 2)) continue;
            SCOPED_TRACE(std::string(c.empNo) + " " + std::to_string(c.year) + "-" + std::to_string(c.month));
            const Json month = {{"year", c.year}, {"month", c.month}};
            const Json slip = at.post(c.empNo, "au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", month);
            EXPECT_EQ(jsonText(slip.value("salary", Json::object()), "dormtoryPay"), c.dormtoryPay);
            const Json rooms = at.post(c.empNo, "hr/wageInfo_queryDormitoryByEmpNoAndMonth.action", month)
                                   .value("dormitorieList", Json::array());
            EXPECT_EQ(rooms.size(), *c.building ? 1u : 0u) << rooms.dump();
            if (!rooms.empty()) EXPECT_EQ(jsonText(rooms[0], "dormBuildName"), c.building);
        }
    }
}

// A running stay's fee for this month (the caption 本月費用) is what this month's payslip
// charges for the room once the month is over: the page and the payslip read one figure,
// at a stay's first month (A0003 in January 2026) as at an ordinary one, in either year.
TEST(PastStaysAndChecksHoldTest, ThisMonthsFeeOfARunningStayIsWhatItsPayslipCharges) {
    struct Month {
        const char* during;  // a day of the month, and a day of the next when its payslip is out
        const char* after;
        const char* empNo;
        const char* charged;  // the page's figure for the month, in yuan
    };
    const Month months[] = {
        {"2026-12-16T10:00:00", "2027-01-20T10:00:00", "A0001", "120.25"},
        {"2026-12-16T10:00:00", "2027-01-20T10:00:00", "A0003", "150.00"},
        {"2026-01-16T10:00:00", "2026-02-20T10:00:00", "A0003", "80.00"},
        {"2027-01-05T10:00:00", "2027-02-20T10:00:00", "A0001", "120.25"},
    };
    auto monthOf = [](const std::string& day) { return day.substr(0, 7); };
    for (const Month& m : months) {
        SCOPED_TRACE(std::string(m.during) + " " + m.empNo);
        ManualClockScope scope;
        ASSERT_NO_FATAL_FAILURE(test::setCampusNow(scope.clock(), m.during));
        std::string thisMonth;
        double charged = 0;
        {
            ShippedSandbox at;
            thisMonth = monthOf(at.today());
            for (const Json& stay : at.post(m.empNo, "au/employeeSearch_queryEmpDormitories.action").value("dormitories", Json::array())) {
                if (jsonText(stay, "reasonType") != "1") continue;
                const std::string in = monthOf(jsonText(stay, "inDate")), out = monthOf(jsonText(stay, "outDate"));
                if (in == thisMonth) charged += jsonDouble(stay, "firstMonthPri", 0);
                if (out == thisMonth && in != thisMonth) charged += jsonDouble(stay, "lastMonthPri", 0);
                if (in < thisMonth && thisMonth < out) charged += jsonDouble(stay, "perMonthPri", 0);
            }
        }
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.2f", charged);
        EXPECT_EQ(std::string(shown), m.charged);
        ASSERT_NO_FATAL_FAILURE(test::setCampusNow(scope.clock(), m.after));
        ShippedSandbox later;
        const Json month = {{"year", std::stoi(thisMonth.substr(0, 4))}, {"month", std::stoi(thisMonth.substr(5, 2))}};
        const Json slip = later.post(m.empNo, "au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", month);
        EXPECT_EQ(jsonText(slip.value("salary", Json::object()), "dormtoryPay"), m.charged) << slip.dump();
    }
}

// A health check is dated in its calendar year: a past year's checks read the same on
// every later day, a check is listed once its day has come, and the health message opens
// the check it names.
TEST(PastStaysAndChecksHoldTest, AHealthCheckIsDatedInItsYearOnEveryLaterDay) {
    struct Check {
        const char* empNo;
        const char* dedate;
        const char* detype;
        const char* deresult;
    };
    const Check seeded[] = {
        {"A0001", "2023-05-11", "入職體檢", "合格"},
        {"A0001", "2025-04-20", "年度體檢", "血脂偏高"},
        {"A0001", "2026-03-15", "年度體檢", "未見明顯異常"},
        {"A0001", "2026-06-02", "職業病體檢", "聽力輕度下降"},
        {"A0002", "2025-03-18", "年度體檢", "未見明顯異常"},
        {"A0002", "2026-03-15", "年度體檢", "輕度貧血"},
        {"A0002", "2026-09-20", "女工體檢", "未見異常"},
    };
    const char* instants[] = {"2026-03-14T23:00:00", "2026-03-15T09:00:00", "2026-12-16T10:00:00",
                              "2027-03-14T23:00:00", "2027-03-16T09:00:00", "2029-01-01T00:30:00"};
    for (const char* campus : instants) {
        SCOPED_TRACE(campus);
        ManualClockScope scope;
        ASSERT_NO_FATAL_FAILURE(test::setCampusNow(scope.clock(), campus));
        ShippedSandbox at;
        const std::string today = at.today();
        for (const char* empNo : {"A0001", "A0002"}) {
            SCOPED_TRACE(empNo);
            // What each year lists, by type, and what each check reads.
            std::map<int, std::vector<std::string>> expected, listed;
            for (const Check& c : seeded)
                if (std::string(c.empNo) == empNo && c.dedate <= today)
                    expected[std::stoi(std::string(c.dedate).substr(0, 4))].push_back(std::string(c.dedate) + " " + c.detype +
                                                                                      " " + c.deresult);
            const int first = std::stoi(jsonText(at.post(empNo, "au/employeeSearch_queryFirstCheckYear.action"), "firstCheckYear"));
            EXPECT_EQ(first, expected.begin()->first);
            for (int year = 2022; year <= std::stoi(today.substr(0, 4)); ++year) {
                const Json types = at.post(empNo, "au/employeeSearch_queryUserHealthDeType.action", {{"year", std::to_string(year)}});
                for (const Json& type : types.value("userHealthList", Json::array())) {
                    const Json check = at.post(empNo, "au/employeeSearch_queryUserHealth.action",
                                               {{"year", std::to_string(year)}, {"strDeType", type["detype"]}})
                                           .value("userHealth", Json::object());
                    EXPECT_EQ(check["empNo"], empNo);
                    listed[year].push_back(jsonText(check, "dedate") + " " + jsonText(check, "detype") + " " +
                                           jsonText(check, "deresult"));
                }
            }
            EXPECT_EQ(listed, expected);
            // The health message, sent on 2026-03-20 at 13:30, names the 2026 annual check;
            // before it is sent it is not listed; once the check's day has come it opens it.
            const Json messages = at.post(empNo, "au/personalsetupservice_queryUserMessageByType.action",
                                          {{"messageType", "D"}, {"isPubNotice", "N"}})
                                      .value("message", Json::array());
            if (std::string(campus) < "2026-03-20T13:30:00") {
                EXPECT_TRUE(messages.empty()) << messages.dump();
            } else {
                ASSERT_FALSE(messages.empty());
                EXPECT_EQ(messages[0]["messageLink"], "D|HC-2026/03/15");
            }
            const Json opened = at.post(empNo, "au/employeeSearch_queryUserHealthByDeDate.action", {{"deDate", "2026/03/15"}});
            EXPECT_EQ(jsonText(opened.value("userHealth", Json::object()), "dedate"), today >= "2026-03-15" ? "2026-03-15" : "");
        }
    }
}

}  // namespace
