#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/core/Clock.h"
#include "platform/foundation/Date.h"
#include "sandbox/CampusClock.h"
#include "sandbox/Sandbox.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The campus's holidays, days off in lieu and swapped work days over every year the
// records and payslips reach, as A0001 (day shift) meets them on his attendance days and
// payslips at campus 2026-12-16.
class CampusHolidaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto now = CampusClock::read("2026-12-16T10:00:00");
        ASSERT_TRUE(now);
        scope.clock().setWallNow(WallTime(std::chrono::seconds(static_cast<long long>(now->timeIntervalSince1970()))));
        sandbox = std::make_unique<Sandbox>();
        token = sandbox->issueSession("A0001");
    }
    Json ask(const std::string& path, const Json& body) {
        return parseJson(test::postToSandbox(*sandbox, path, token, body).body).value_or(Json::object());
    }
    // The day's attendance record ("yyyy/MM/dd"); null when there is none.
    Json day(const std::string& date) {
        Json list = ask("au/employeeSearch_queryAtteemploymentByEmpNoAndDateStr.action", Json{{"attendenceStr", date}})
                        ["attendanceDayStrs"];
        return list.is_array() && list.size() == 1 ? list[0] : Json();
    }

    ManualClockScope scope;
    std::unique_ptr<Sandbox> sandbox;
    std::string token;
};

// Every year the records reach, from the first payslip's (January 2016) to this one,
// starts with New Year's Day and has National Day on 1 October.
TEST_F(CampusHolidaysTest, EveryYearTheRecordsReachHasItsHolidays) {
    for (int year = 2016; year <= 2026; ++year) {
        SCOPED_TRACE(year);
        EXPECT_EQ(jsonText(day(std::to_string(year) + "/01/01"), "workTypeStr"), "H 法定節假日 元旦");
        EXPECT_EQ(jsonText(day(std::to_string(year) + "/10/01"), "workTypeStr"), "H 法定節假日 國慶節");
    }
}

// A statutory holiday, a weekday off in lieu and a weekend worked in its place, in every
// year the records reach.
TEST_F(CampusHolidaysTest, HolidaysDaysOffInLieuAndSwappedWorkDaysReadAsTheirKind) {
    constexpr const char* kWorkDay = "A1 常日班 08:00-17:30";
    struct Case {
        const char* date;
        const char* kind;
    };
    const Case cases[] = {
        {"2018/02/16", "H 法定節假日 春節"},  {"2018/02/19", "R 休息日"},   {"2018/02/11", kWorkDay},  // a Sunday
        {"2019/05/02", "R 休息日"},           {"2019/05/05", kWorkDay},     {"2020/10/02", "H 法定節假日 國慶節"},
        {"2020/10/08", "R 休息日"},           {"2020/10/10", kWorkDay},     {"2021/02/12", "H 法定節假日 春節"},
        {"2021/02/17", "R 休息日"},           {"2021/02/20", kWorkDay},     {"2022/04/04", "R 休息日"},
        {"2022/10/08", kWorkDay},             {"2023/09/29", "H 法定節假日 中秋節"}, {"2023/10/06", "R 休息日"},
        {"2023/10/07", kWorkDay},
        // The years before and after, as published: the Spring Festival's Saturday before
        // worked, its weekdays after off; National Day's weekdays off and the weekend after worked.
        {"2016/02/06", kWorkDay},             {"2016/02/11", "R 休息日"},   {"2016/05/02", "R 休息日"},  // May Day a Sunday
        {"2016/10/04", "R 休息日"},           {"2016/10/09", kWorkDay},     {"2017/01/22", kWorkDay},
        {"2017/02/01", "R 休息日"},           {"2017/04/01", kWorkDay},     {"2017/09/30", kWorkDay},
        {"2017/10/04", "H 法定節假日 中秋節"}, {"2017/10/06", "R 休息日"},   {"2024/02/04", kWorkDay},
        {"2024/02/15", "R 休息日"},           {"2024/05/11", kWorkDay},     {"2024/10/07", "R 休息日"},
        {"2025/01/26", kWorkDay},             {"2025/02/04", "R 休息日"},   {"2025/06/02", "R 休息日"},  // in lieu of a Saturday
        {"2025/10/06", "H 法定節假日 中秋節"}, {"2025/10/11", kWorkDay},     {"2026/01/02", "R 休息日"},
        {"2026/01/04", kWorkDay},             {"2026/02/23", "R 休息日"},   {"2026/02/28", kWorkDay},
        {"2026/05/05", "R 休息日"},           {"2026/09/20", kWorkDay},     {"2026/10/07", "R 休息日"},
        {"2026/10/10", kWorkDay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(jsonText(day(c.date), "workTypeStr"), c.kind);
    }
}

// A0001 misses his punch-out on the 10th work day of each month: in February 2021 that is
// the 18th, the work days after the Spring Festival break (Sunday the 7th worked), not
// the 12th, the first day of the festival, which his payslip of the month does not dock.
TEST_F(CampusHolidaysTest, ADayOfTheSpringFestivalIsNoMissedPunchOnThePayslip) {
    EXPECT_EQ(jsonText(day("2021/02/12"), "altStr").find("下班未打卡"), std::string::npos);
    EXPECT_NE(jsonText(day("2021/02/18"), "altStr").find("下班未打卡"), std::string::npos);
    const Json excepted = ask("hr/wageInfo_queryCardException.action", Json{{"year", 2021}, {"month", 2}});
    const std::string listed = excepted.dump();
    EXPECT_EQ(listed.find("2021-02-12"), std::string::npos) << listed;
    EXPECT_NE(listed.find("2021-02-18"), std::string::npos) << listed;
    const Json payslip =
        ask("au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", Json{{"year", 2021}, {"month", 2}})["salary"];
    EXPECT_EQ(jsonText(payslip, "swingCardExceptCount", "(absent)"), "1");
}

// The years whose arrangement is not published yet read as the earlier years with the same
// weekdays did (2027's National Day as 2021's, 2028's as 2017's), once their days have come.
TEST_F(CampusHolidaysTest, TheYearsAheadFollowTheUsualPattern) {
    const auto later = CampusClock::read("2028-12-31T10:00:00");
    ASSERT_TRUE(later);
    scope.clock().setWallNow(WallTime(std::chrono::seconds(static_cast<long long>(later->timeIntervalSince1970()))));
    token = sandbox->issueSession("A0001");  // a new login: the first has long expired
    constexpr const char* kWorkDay = "A1 常日班 08:00-17:30";
    const std::pair<const char*, const char*> cases[] = {
        {"2027/02/08", "H 法定節假日 春節"}, {"2027/02/10", "R 休息日"}, {"2027/02/13", kWorkDay},
        {"2027/05/04", "R 休息日"},          {"2027/09/26", kWorkDay},   {"2027/10/07", "R 休息日"},
        {"2028/01/03", "R 休息日"},          {"2028/01/23", kWorkDay},   {"2028/10/03", "H 法定節假日 中秋節"},
        {"2028/10/06", "R 休息日"},          {"2028/09/30", kWorkDay},
    };
    for (const auto& [date, kind] : cases) {
        SCOPED_TRACE(date);
        EXPECT_EQ(jsonText(day(date), "workTypeStr"), kind);
    }
}

}  // namespace
