#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/core/Clock.h"
#include "platform/foundation/Date.h"
#include "sandbox/CampusClock.h"
#include "sandbox/Sandbox.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The attendance routes over a small calendar: in March 2016 every work day is punched
// 07:58-12:00 13:29-17:30, except the 2nd work day (late at 08:12, no punch-out); overtime
// on the 1st and 3rd work days (17:30 to 19:00, approved) and the 1st rest day (09:00 to
// 11:00); sick leave of a day and a half from the 5th work day and a morning on the 7th;
// annual leave in December; three purchases a work day; a door at each end of the day. In
// May overtime of minutes off the half hour: to 18:14, 18:15, 18:29, 18:44 and 18:45 on the
// 4th to 8th work days, and 08:00 to 13:45 on the 2nd rest day.
class AttendanceRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = home / "data";
        std::filesystem::create_directories(data);
        Json seed = Json::parse(R"json({
          "calendar": {
            "shift": {"code": "A1", "name": "常日班", "times": ["08:00", "12:00", "13:30", "17:30"]},
            "punchCycle": [[-2, 0, -1, 0]],
            "events": [
              {"on": "work", "nth": 1, "overtime": {"plan": ["17:30", "19:00"], "actual": ["17:30", "19:00"], "msttNo": "0"}},
              {"on": "work", "nth": 2, "late": 12, "missed": "out"},
              {"on": "work", "nth": 3, "overtime": {"plan": ["17:30", "19:00"], "actual": ["17:30", "19:00"], "msttNo": "9"}},
              {"on": "rest", "nth": 1, "overtime": {"plan": ["09:00", "11:00"], "actual": ["09:00", "11:00"], "msttNo": "0"}},
              {"on": "work", "nth": 5, "months": [3], "leave": {"kind": "X", "days": 1.5, "cause": "感冒"}},
              {"on": "work", "nth": 7, "months": [3], "leave": {"kind": "X", "days": 0.5, "part": "am"}},
              {"on": "work", "nth": 1, "months": [12], "leave": {"kind": "J", "days": 1}},
              {"on": "work", "nth": 4, "months": [5], "overtime": {"plan": ["17:30", "18:14"], "actual": ["17:30", "18:14"], "msttNo": "0"}},
              {"on": "work", "nth": 5, "months": [5], "overtime": {"plan": ["17:30", "18:15"], "actual": ["17:30", "18:15"], "msttNo": "0"}},
              {"on": "work", "nth": 6, "months": [5], "overtime": {"plan": ["17:30", "18:29"], "actual": ["17:30", "18:29"], "msttNo": "0"}},
              {"on": "work", "nth": 7, "months": [5], "overtime": {"plan": ["17:30", "18:44"], "actual": ["17:30", "18:44"], "msttNo": "0"}},
              {"on": "work", "nth": 8, "months": [5], "overtime": {"plan": ["17:30", "18:45"], "actual": ["17:30", "18:45"], "msttNo": "0"}},
              {"on": "rest", "nth": 2, "months": [5], "overtime": {"plan": ["08:00", "13:45"], "actual": ["08:00", "13:45"], "msttNo": "0"}}
            ]
          },
          "mealDays": [[{"time": "07:32:10", "money": "5.00"}, {"time": "11:58:20", "money": "15.00"},
                        {"time": "20:45:00", "money": "3.00"}]],
          "doorGates": ["南門", "北門"],
          "leaveNames": {"X": "病假", "J": "年休假"},
          "healthChecks": [{"dedate": "2026-01-01", "detype": "年度體檢"},
                           {"dedate": "2024-05-11", "detype": "入職體檢"}],
          "employees": {"A0001": {}}
        })json");
        std::ofstream(data / "attendance-seed.json") << seed.dump();
        sandbox = std::make_unique<Sandbox>(data);
        token = sandbox->issueSession("A0001");
    }
    Json call(const std::string& method, const std::string& path, Json params = Json::object()) {
        Request r;
        r.method = method;
        r.path = "vlhb/" + path;
        r.headers.emplace("token", token);
        if (method == "GET") {
            for (auto it = params.begin(); it != params.end(); ++it) r.params.emplace(it.key(), jsonAsText(it.value()));
        } else {
            r.body = params.dump();
        }
        return parseJson(sandbox->dispatch(r).body).value_or(Json());
    }

    test::TempHome home;
    std::filesystem::path data;
    std::unique_ptr<Sandbox> sandbox;
    std::string token;
};

// The counts of March 2016 are those of its days: 23 work days less the one on leave
// all day, the late day once, overtime by the kind of its day, a day and a half and a
// half day of sick leave.
TEST_F(AttendanceRoutesTest, CountsAPeriodFromTheSameDaysAsTheDailyRecords) {
    Json march = call("GET", "au/employeeSearch_queryCountInfo.action",
                      Json{{"startDateStr", "2016/3/01"}, {"endDateStr", "2016/3/31"}});
    EXPECT_EQ(march["workDayCount"], "22");
    ASSERT_EQ(march["atteemploymentlist"].size(), 1u);
    EXPECT_EQ(march["atteemploymentlist"][0]["alt"], "遲到,下班未打卡,");
    EXPECT_EQ(march["omsList90Dayslist"],
              Json::parse(R"([{"typNo": "1", "wkCount": "3"}, {"typNo": "2", "wkCount": "2"}])"));
    EXPECT_EQ(march["lavdetaillist"], Json::parse(R"([{"lavHld": "X", "lavCount": "2"}])"));

    Json leaves = call("GET", "au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action", Json{{"year", "2016"}});
    ASSERT_EQ(leaves["lavdetaillist"].size(), 3u);
    EXPECT_EQ(leaves["lavdetaillist"][0]["lavBegtime"], "2016-03-07T08:00:00");
    EXPECT_EQ(leaves["lavdetaillist"][0]["lavEndtime"], "2016-03-08T12:00:00");
    EXPECT_EQ(leaves["lavdetaillist"][0]["lavDays"], "1.5");

    // The days show the same: the leave, the half day at work after it, the rest day's overtime.
    Json days = call("GET", "au/employeeSearch_queryAtteemploymentByEmpNoAndStartDateStrAndEndDateStr.action",
                     Json{{"startDateStr", "2016/3/05"}, {"endDateStr", "2016/3/08"}})["attendanceDayStrs"];
    ASSERT_EQ(days.size(), 4u);
    EXPECT_EQ(days[0]["attStr"], "08:56-11:03");
    EXPECT_EQ(days[0]["omsStr"], "09:00-11:00 加班2.0H");
    EXPECT_EQ(days[0]["workTypeStr"], "R 休息日");
    EXPECT_EQ(days[2]["attStr"], "(-)");
    EXPECT_EQ(days[2]["altStr"], "請假,");
    EXPECT_EQ(days[2]["lavStr"], "病假 8.0H (08:00-17:30)");
    EXPECT_EQ(days[3]["attStr"], "13:29-17:30");
    EXPECT_EQ(days[3]["altStr"], "正常,");
    EXPECT_EQ(days[3]["lavStr"], "病假 4.0H (08:00-12:00)");
}

TEST_F(AttendanceRoutesTest, DoorReadsAroundADayAndHealthChecksWithAnEmptyYear) {
    // Through the gate before each punch-in, out after each punch-out; none for a missed one.
    Json door = call("POST", "hr/CardExceptApply_queryMenJinInfos.action", Json{{"strDate", "2016-03-02"}});
    EXPECT_EQ(door["beforeMenJinRecords"], Json::parse(R"([{"cardtime": "2016-03-01T07:55:00", "pos": "南門"},
        {"cardtime": "2016-03-01T12:04:00", "pos": "北門"}, {"cardtime": "2016-03-01T13:26:00", "pos": "南門"},
        {"cardtime": "2016-03-01T19:07:00", "pos": "北門"}])"));
    EXPECT_EQ(door["todayMenJinRecords"].size(), 3u);
    EXPECT_EQ(door["afterMenJinRecords"].size(), 4u);
    // A rest day without overtime has none.
    EXPECT_EQ(call("POST", "hr/CardExceptApply_queryMenJinInfos.action", Json{{"strDate", "2016-03-13"}})["todayMenJinRecords"],
              Json::array());

    // Checks in 2024 and 2026, none in 2025.
    EXPECT_EQ(jsonText(call("POST", "au/employeeSearch_queryFirstCheckYear.action"), "firstCheckYear"), "2024");
    Json types = call("POST", "au/employeeSearch_queryUserHealthDeType.action", Json{{"year", "2025"}});
    EXPECT_EQ(types["userHealthList"], Json::array());
    Json record = call("POST", "au/employeeSearch_queryUserHealth.action",
                       Json{{"year", "2024"}, {"strDeType", "入職體檢"}});
    EXPECT_EQ(record["userHealth"]["empNo"], "A0001");
    std::string date = jsonText(record["userHealth"], "dedate");
    Json byDate = call("POST", "au/employeeSearch_queryUserHealthByDeDate.action", Json{{"deDate", date}});
    EXPECT_EQ(byDate["userHealth"]["detype"], "入職體檢");
    EXPECT_EQ(byDate["deDate"], date);
}

// Today's records as far as today has come at the campus: at 09:00 the day shows its
// punch-in and a status that does not call the day done, no overtime, purchase or door
// reading still to come, and totals of what has been bought; in the evening what has
// happened since; after midnight the whole day. At 00:30 on New Year's Day nothing yet.
TEST_F(AttendanceRoutesTest, RecordsOfTodayStopAtTheCampusClock) {
    struct Instant {
        const char* campus;    // now at the campus
        const char* asked;     // the day asked for, "yyyy/MM/dd"
        const char* attStr;    // that day's punches
        const char* altStr;    // its status
        const char* omsStr;    // its overtime ("" none)
        std::vector<std::string> purchases;  // the times of its purchases
        double monthTotal;     // spent in its month
        const char* overtime;  // the month's overtime hours ("" no record)
        std::vector<std::string> doorAfter;  // readings of the day asked for, asked as the day after
        const char* workDays;  // the month's days worked
    };
    const std::vector<Instant> instants = {
        {"2016-03-03T09:00:00", "2016/03/03", "07:58-", "考勤未結束,", "", {"07:32:10"}, 46 + 5, "1.5",
         {"2016-03-03T07:55:00"}, "2"},
        {"2016-03-03T19:30:00", "2016/03/03", "07:58-12:00 13:29-19:03", "考勤未結束,", "17:30-19:00 加班1.5H",
         {"07:32:10", "11:58:20"}, 46 + 20, "3",
         {"2016-03-03T07:55:00", "2016-03-03T12:04:00", "2016-03-03T13:26:00", "2016-03-03T19:07:00"}, "2"},
        {"2016-03-02T20:00:00", "2016/03/02", "08:12-12:00 13:29-", "考勤未結束,", "", {"07:32:10", "11:58:20"},
         23 + 20, "1.5", {"2016-03-02T08:09:00", "2016-03-02T12:04:00", "2016-03-02T13:26:00"}, "1"},
        {"2016-03-04T00:30:00", "2016/03/03", "07:58-12:00 13:29-19:03", "正常,", "17:30-19:00 加班1.5H",
         {"07:32:10", "11:58:20", "20:45:00"}, 69, "3",
         {"2016-03-03T07:55:00", "2016-03-03T12:04:00", "2016-03-03T13:26:00", "2016-03-03T19:07:00"}, "3"},
        // New Year's Day, half an hour old.
        {"2027-01-01T00:30:00", "2027/01/01", "(-)", "考勤未結束,", "", {}, 0, "", {}, "0"},
    };
    for (const Instant& at : instants) {
        SCOPED_TRACE(at.campus);
        ManualClockScope scope;
        auto now = CampusClock::read(at.campus);
        ASSERT_TRUE(now);
        scope.clock().setWallNow(WallTime(std::chrono::seconds(static_cast<long long>(now->timeIntervalSince1970()))));
        const std::string day = at.asked, month = day.substr(0, 8);

        Json days = call("GET", "au/employeeSearch_queryAtteemploymentByEmpNoAndDateStr.action", {{"attendenceStr", day}});
        ASSERT_EQ(days["attendanceDayStrs"].size(), 1u) << days.dump();
        const Json& record = days["attendanceDayStrs"][0];
        EXPECT_EQ(record["attStr"], at.attStr);
        EXPECT_EQ(record["altStr"], at.altStr);
        EXPECT_EQ(jsonText(record, "omsStr"), at.omsStr);
        EXPECT_EQ(record["abnormal"], false);
        // The range's last day is the same record as the day's own.
        Json range = call("GET", "au/employeeSearch_queryAtteemploymentByEmpNoAndStartDateStrAndEndDateStr.action",
                          {{"startDateStr", month + "01"}, {"endDateStr", day}});
        ASSERT_FALSE(range["attendanceDayStrs"].empty());
        EXPECT_EQ(range["attendanceDayStrs"].back(), record);

        std::vector<std::string> bought;
        const Json recs = call("GET", "au/employeeSearch_queryPosXfdataByEmpNoAndDay.action", {{"day", day}})["recs"];
        for (const Json& p : recs)
            bought.push_back(jsonText(p, "date").substr(11));
        EXPECT_EQ(bought, at.purchases);
        Json meals = call("GET", "au/employeeSearch_queryPosXfdataByEmpNoAndDStartDateAndEndDate.action",
                          {{"startDateStr", day}, {"endDateStr", day}})["days"];
        EXPECT_EQ(meals.empty() ? 0u : meals[0]["child"].size(), at.purchases.size());
        const std::string year = day.substr(0, 4), monthNumber = std::to_string(std::stoi(day.substr(5, 2)));
        Json total = call("GET", "au/employeeSearch_queryMonthPosXfSumByEmp.action", {{"year", year}, {"month", monthNumber}});
        EXPECT_DOUBLE_EQ(total["monthPayCount"].get<double>(), at.monthTotal);

        Json overtime = call("GET", "au/employeeSearch_queryOverTimeByEmpNoAndMonth.action",
                             {{"year", year}, {"month", monthNumber}})["omsList90Dayslist"];
        EXPECT_EQ(overtime.empty() ? "" : jsonText(overtime.back(), "totalWkTime"), at.overtime);
        for (const Json& rec : overtime) EXPECT_LE(jsonText(rec, "edTime1"), std::string(at.campus));

        // The door log of the day before holds the day asked for as its day after.
        const Date before = CampusClock::read(day, "yyyy/MM/dd")->dateByAddingTimeInterval(-86400);
        const Json door = call("POST", "hr/CardExceptApply_queryMenJinInfos.action",
                               {{"strDate", CampusClock::text(before, "yyyy-MM-dd")}});
        std::vector<std::string> after;
        for (const Json& r : door["afterMenJinRecords"])
            after.push_back(jsonText(r, "cardtime"));
        EXPECT_EQ(after, at.doorAfter);

        Json counted = call("GET", "au/employeeSearch_queryCountInfo.action",
                            {{"startDateStr", month + "01"}, {"endDateStr", month + "31"}});
        EXPECT_EQ(counted["workDayCount"], at.workDays);
    }
}

// Overtime is counted in half hours, to the nearest: a quarter hour past a half hour counts
// as the next half hour, less does not. On every page it shows (the day, the overtime page,
// the statistics), May 2016's overtime reads 44 minutes as 0.5 hours, 45 and 59 minutes as 1,
// 74 as 1, 75 as 1.5, and the rest day's 08:00 to 13:45 (4 hours 15 outside the meal break)
// as 4.5.
TEST_F(AttendanceRoutesTest, OvertimeIsCountedToTheNearestHalfHour) {
    ManualClockScope scope;
    ASSERT_NO_FATAL_FAILURE(test::setCampusNow(scope.clock(), "2016-06-01T09:00:00"));
    struct Case {
        const char* day;
        const char* omsStr;  // the day's overtime line
        const char* hours;   // its hours on the overtime page
    };
    const Case cases[] = {
        {"2016/05/05", "17:30-18:14 加班0.5H", "0.5"},  // 44 minutes: below the quarter, down
        {"2016/05/06", "17:30-18:15 加班1.0H", "1"},    // 45: at the quarter, up
        {"2016/05/09", "17:30-18:29 加班1.0H", "1"},    // 59
        {"2016/05/10", "17:30-18:44 加班1.0H", "1"},    // 74: below the quarter, down
        {"2016/05/11", "17:30-18:45 加班1.5H", "1.5"},  // 75: at the quarter, up
        {"2016/05/07", "08:00-13:45 加班4.5H", "4.5"},  // 4 h 15 outside the meal break
    };
    const Json overtime = call("GET", "au/employeeSearch_queryOverTimeByEmpNoAndMonth.action",
                               {{"year", "2016"}, {"month", "5"}})["omsList90Dayslist"];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        const Json days = call("GET", "au/employeeSearch_queryAtteemploymentByEmpNoAndDateStr.action",
                               {{"attendenceStr", c.day}})["attendanceDayStrs"];
        ASSERT_EQ(days.size(), 1u) << days.dump();
        EXPECT_EQ(jsonText(days[0], "omsStr"), c.omsStr);
        std::string dashed = c.day;
        std::replace(dashed.begin(), dashed.end(), '/', '-');
        std::string hours = "(no record)";
        for (const Json& rec : overtime)
            if (jsonText(rec, "wkDate").rfind(dashed, 0) == 0) hours = jsonText(rec, "wkTimeNum2");
        EXPECT_EQ(hours, c.hours);
    }
    // The month's statistics add the same: 1.5 on each of the 1st and 3rd work days and
    // 5.0 above on weekdays, 2 and 4.5 on the rest days.
    const Json counted = call("GET", "au/employeeSearch_queryCountInfo.action",
                              {{"startDateStr", "2016/5/01"}, {"endDateStr", "2016/5/31"}});
    EXPECT_EQ(counted["omsList90Dayslist"],
              Json::parse(R"([{"typNo": "1", "wkCount": "8"}, {"typNo": "2", "wkCount": "6.5"}])"));
}

}  // namespace
