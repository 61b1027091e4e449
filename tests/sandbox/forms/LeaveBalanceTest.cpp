#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/Clock.h"
#include "platform/foundation/Date.h"
#include "sandbox/CampusClock.h"
#include "sandbox/DataFolder.h"
#include "sandbox/Sandbox.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// A shipped seed file, read as the tests take their employees and rights from it.
Json shippedLeaveSeed(const char* name) {
    std::ifstream in(DataFolder(Sandbox::defaultDataDir()).find(name));
    std::stringstream text;
    text << in.rdbuf();
    return parseJson(text.str()).value_or(Json::object());
}

// The balance record's keys of each class with a balance (shift swaps show only what is left).
struct BalanceKeys {
    const char* leaveClass;
    const char* rights;
    const char* left;
};
constexpr BalanceKeys kBalanceRecordKeys[] = {
    {"年休假", "annualLeaveDaysRights", "annualLeaveDaysSurplus"},
    {"上年度剩餘年假", "annualLeaveDaysPastRights", "annualLeaveDaysPastSurplus"},
    {"病假", "sickLeaveDaysRights", "sickLeaveDaysSurplus"},
    {"事假", "absenceLeaveRights", "absenceLeaveSurplus"},
    {"彈性調班", nullptr, "restLeaveDaysSurplus"},
    {"產檢假", "gestationCheckDaysRights", "gestationCheckDaysSurplus"},
};

constexpr const char* kOverBalance = "所請天數超出剩餘假期，不能提交！";

// The shipped data at campus 2026-11-20 10:00, a session for every seeded account: the
// balance page, the leave record page and the leave form over the wire.
class LeaveBalanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto now = CampusClock::read("2026-11-20T10:00:00");
        ASSERT_TRUE(now);
        clock.clock().setWallNow(WallTime(std::chrono::seconds(static_cast<long long>(now->timeIntervalSince1970()))));
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        for (const auto& account : sandbox->accounts().all()) tokens[account.userNo] = sandbox->issueSession(account.userNo);
        ASSERT_GE(tokens.size(), 2u);
    }
    Answer call(const std::string& path, const std::string& who, const Json& body) {
        return test::postToSandbox(*sandbox, path, tokens[who], body);
    }
    static Json json(const Answer& a) { return parseJson(a.body).value_or(Json()); }
    static std::string refusal(const Answer& a) { return a.status == 551 ? jsonText(json(a), "errormessage") : ""; }

    Json balance(const std::string& who, int year) {
        return json(call("au/employeeSearch_queryEmployeeHoliday.action", who, Json{{"year", year}}))["employeeHoliday"];
    }
    std::string annualLeft(const std::string& who, int year) {
        return jsonText(balance(who, year), "annualLeaveDaysSurplus");
    }

    // A leave of `who` saved and, when its check passes, sent to sign-off: the check's refusal.
    std::string fileLeave(const std::string& who, const char* leaveClass, const char* type, const std::string& first,
                          const std::string& last, bool toSignOff = true) {
        const std::string agent = who == "A0001" ? "A0002" : "A0001";
        Json leave{{"applyEmpNo", who},
                   {"applyTypeValueDesc", type},
                   {"leaveTypeValueDesc", leaveClass},
                   {"leaveStartTime", first + "T08:00:00"},
                   {"leaveEndTime", last + "T17:30:00"},
                   {"scheduleStartDate", first + "T00:00:00"},
                   {"scheduleEndDate", last + "T00:00:00"},
                   {"leaveReason", "家中有事"},
                   {"agentEmpNo", agent}};
        Answer saved = call("hr/LeaveApply_insertLeave.action", who, Json{{"leaveApplyB", leave}});
        if (saved.status != 200) return "not saved: " + saved.body;
        const Json stored = json(saved)["leaveApplyB"];
        const std::string checked = refusal(call("hr/LeaveApply_isChecked.action", who, Json{{"leaveApplyB", stored}}));
        if (!checked.empty() || !toSignOff) return checked;
        Answer started = call("workflow/workFlow_startProcessByFormNo.action", who,
                              Json{{"formNo", "HRM003-VLHB"},
                                   {"vars", Json::object()},
                                   {"userOrderId", stored["leaveApplyHId"]},
                                   {"modeles", test::signOffChain(*sandbox, tokens[who], "HRM003-VLHB")}});
        return started.status == 200 ? "" : "not started: " + started.body;
    }

    ManualClockScope clock;
    std::unique_ptr<Sandbox> sandbox;
    std::map<std::string, std::string> tokens;
};

// For every seeded employee and year (this one and the next, which the form offers, and
// the years of the seeded leaves), each balance is the year's rights as the seed grants
// them less the days the leave record page lists for that class, less the class's live
// leaves (in sign-off or approved) that no listed record already is. Live and open leaves
// of this run are filed first, in both years.
TEST_F(LeaveBalanceTest, EveryEmployeesBalanceTiesToHisLeaveRecordsAndLiveLeaves) {
    Json rights = shippedLeaveSeed("leave.json")["rights"];
    Json leaveNames = shippedLeaveSeed("attendance-seed.json")["leaveNames"];
    const int thisYear = sandbox->clock().today().year;
    ASSERT_EQ(thisYear, 2026);
    for (const auto& [who, token] : tokens) {
        SCOPED_TRACE(who);
        EXPECT_EQ(fileLeave(who, "事假", "上半天假", "2026-11-23", "2026-11-23"), "");
        EXPECT_EQ(fileLeave(who, "年休假", "全天假", "2027-03-01", "2027-03-02"), "");
        EXPECT_EQ(fileLeave(who, "事假", "全天假", "2027-03-03", "2027-03-03", false), "");  // stays open
    }
    double recordedDays = 0, liveDays = 0;
    for (const auto& [who, token] : tokens) {
        const Json leaves = json(call("hr/LeaveApply_queryLeavesByPage.action", who, Json{{"page", 1}, {"pageSize", 1000}}))
                                .value("leaveApplyBList", Json::array());
        std::set<int> years{thisYear, thisYear + 1};
        for (const Json& leave : leaves) years.insert(std::atoi(jsonText(leave, "scheduleStartDate").substr(0, 4).c_str()));
        for (int year : years) {
            SCOPED_TRACE(who + " " + std::to_string(year));
            Json shown = balance(who, year);
            ASSERT_TRUE(shown.is_object() && !shown.empty()) << "no balance for a seeded employee";
            const Json records = json(call("au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action", who,
                                           Json{{"year", year}}))
                                     .value("lavdetaillist", Json::array());
            for (const auto& keys : kBalanceRecordKeys) {
                SCOPED_TRACE(keys.leaveClass);
                const double granted = jsonDouble(rights[who], keys.leaveClass, -1);
                ASSERT_GE(granted, 0) << "the seed grants no rights";
                double expected = granted;
                for (const Json& record : records)
                    if (jsonText(leaveNames, jsonText(record, "lavHld").c_str()) == keys.leaveClass) {
                        expected -= jsonDouble(record, "lavDays", 0);
                        recordedDays += jsonDouble(record, "lavDays", 0);
                    }
                for (const Json& leave : leaves) {
                    const std::string state = jsonText(leave, "leaveApplyStatus");
                    if (jsonText(leave, "leaveTypeValueDesc") != keys.leaveClass ||
                        std::string("S123").find(state) == std::string::npos || state.size() != 1 ||
                        jsonText(leave, "scheduleStartDate").substr(0, 4) != std::to_string(year))
                        continue;
                    const bool recorded = std::any_of(records.begin(), records.end(), [&](const Json& record) {
                        return jsonText(leaveNames, jsonText(record, "lavHld").c_str()) == keys.leaveClass &&
                               jsonText(record, "lavBegtime") == jsonText(leave, "leaveStartTime") &&
                               jsonText(record, "lavEndtime") == jsonText(leave, "leaveEndTime");
                    });
                    if (recorded) continue;
                    expected -= jsonDouble(leave, "applyDays", 0);
                    liveDays += jsonDouble(leave, "applyDays", 0);
                }
                EXPECT_DOUBLE_EQ(std::atof(jsonText(shown, keys.left, "nothing").c_str()), expected);
                if (keys.rights) EXPECT_DOUBLE_EQ(std::atof(jsonText(shown, keys.rights, "nothing").c_str()), granted);
            }
        }
    }
    // Both parts of the rule were at work.
    EXPECT_GT(recordedDays, 0);
    EXPECT_GT(liveDays, 0);
    // Without a year the page reads this one; a year that does not read is refused.
    EXPECT_EQ(json(call("au/employeeSearch_queryEmployeeHoliday.action", "A0002", Json::object()))["employeeHoliday"],
              balance("A0002", thisYear));
    EXPECT_EQ(refusal(call("au/employeeSearch_queryEmployeeHoliday.action", "A0002", Json{{"year", "明年"}})),
              "日期格式有誤！");
}

// A leave is checked against what its year leaves: exactly the days left go to sign-off,
// half a day more is refused, for this year (A0001's records leave 5 days of annual leave,
// A0002's 7) and the next (all 10 of A0001's rights). Each row keeps the leaves before it;
// the balance the form reads afterwards is the one the check used.
TEST_F(LeaveBalanceTest, ALeaveOverTheDaysLeftIsRefusedAtTheBoundary) {
    struct Case {
        const char* who;
        const char* type;
        const char* first;
        const char* last;
        const char* refusal;
        int year;
        const char* left;  // annual leave of that year left afterwards
    };
    const Case cases[] = {
        {"A0001", "全天假", "2026-11-23", "2026-11-26", "", 2026, "1"},
        {"A0001", "下半天假", "2026-11-27", "2026-11-27", "", 2026, "0.5"},
        {"A0001", "全天假", "2026-11-30", "2026-11-30", kOverBalance, 2026, "0.5"},  // half a day more
        {"A0001", "上半天假", "2026-12-01", "2026-12-01", "", 2026, "0"},            // exactly what is left
        {"A0001", "下半天假", "2026-12-02", "2026-12-02", kOverBalance, 2026, "0"},
        {"A0001", "全天假", "2027-03-01", "2027-03-12", "", 2027, "0"},              // 10 of next year's 10
        {"A0001", "上半天假", "2027-03-15", "2027-03-15", kOverBalance, 2027, "0"},
        {"A0002", "全天假", "2026-11-23", "2026-12-01", "", 2026, "0"},              // 7 of her 7
        {"A0002", "上半天假", "2026-12-02", "2026-12-02", kOverBalance, 2026, "0"},
    };
    EXPECT_EQ(annualLeft("A0001", 2026), "5");
    EXPECT_EQ(annualLeft("A0002", 2026), "7");
    EXPECT_EQ(annualLeft("A0001", 2027), "10");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " " + c.type + " " + c.first + ".." + c.last);
        EXPECT_EQ(fileLeave(c.who, "年休假", c.type, c.first, c.last), c.refusal);
        EXPECT_EQ(annualLeft(c.who, c.year), c.left);
    }
    // Next year's leave left this year's balance alone, and one's leave the other's.
    EXPECT_EQ(annualLeft("A0001", 2026), "0");
    EXPECT_EQ(annualLeft("A0002", 2027), "12");
}

// A live leave that the calendar already holds as a leave record (the same class over the
// same times) counts once; another day of the class counts. A0001's calendar has a day of
// annual leave on 19 December 2016, his 2016 balance 2 days.
TEST_F(LeaveBalanceTest, ALiveLeaveTheRecordsAlreadyShowCountsOnce) {
    EXPECT_EQ(annualLeft("A0001", 2016), "2");
    EXPECT_EQ(fileLeave("A0001", "年休假", "全天假", "2016-12-19", "2016-12-19"), "");
    EXPECT_EQ(annualLeft("A0001", 2016), "2");
    EXPECT_EQ(fileLeave("A0001", "年休假", "全天假", "2016-12-20", "2016-12-20"), "");
    EXPECT_EQ(annualLeft("A0001", 2016), "1");
}

}  // namespace
