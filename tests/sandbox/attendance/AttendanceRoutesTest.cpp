#include <gtest/gtest.h>

#include <fstream>

#include "sandbox/Sandbox.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The attendance routes over a small seed: March 2016 has work days cycling through
// two entries (normal, late), overtime on the 1st (G1) and 2nd (G2) and leaves in
// March and December.
class AttendanceRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = home / "data";
        std::filesystem::create_directories(data);
        Json seed = Json::parse(R"({
          "workDays": [{"altStr": "正常,"}, {"altStr": "遲到,"}],
          "restDay": {"altStr": "休息,"},
          "overtime": [{"day": 1, "typNo": "1", "wkTimeNum2": "1.5"}, {"day": 2, "typNo": "2", "wkTimeNum2": "0.25"},
                       {"day": 3, "typNo": "1", "wkTimeNum2": "2.5"}, {"day": 4, "typNo": "1"}],
          "leaves": [{"month": 3, "day": 7, "endDay": 8, "lavHld": "X", "lavDays": "1.5", "lavCause": "感冒"},
                     {"month": 3, "day": 9, "lavHld": "X", "lavDays": "0.5"},
                     {"month": 12, "day": 1, "lavHld": "J", "lavDays": "1"}],
          "healthChecks": [{"yearsAgo": 0, "month": 1, "day": 1, "detype": "年度體檢"},
                           {"yearsAgo": 2, "month": 5, "day": 11, "detype": "入職體檢"}],
          "doorReads": [{"offset": -1, "time": "07:51:08", "pos": "南門"}, {"offset": 1, "time": "17:40:02", "pos": "北門"}],
          "employees": {"A0001": {}}
        })");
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

TEST_F(AttendanceRoutesTest, CountsAPeriodFromTheSameSeedAsTheDailyRecords) {
    Json march = call("GET", "au/employeeSearch_queryCountInfo.action",
                      Json{{"startDateStr", "2016/3/01"}, {"endDateStr", "2016/3/31"}});
    EXPECT_EQ(march["workDayCount"], "23");  // the work days of March 2016
    ASSERT_EQ(march["atteemploymentlist"].size(), 1u);
    EXPECT_EQ(march["atteemploymentlist"][0]["alt"], "遲到,");
    EXPECT_EQ(march["omsList90Dayslist"],
              Json::parse(R"([{"typNo": "1", "wkCount": "4"}, {"typNo": "2", "wkCount": "0.25"}])"));
    EXPECT_EQ(march["lavdetaillist"], Json::parse(R"([{"lavHld": "X", "lavCount": "2"}])"));

    Json leaves = call("GET", "au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action", Json{{"year", "2016"}});
    ASSERT_EQ(leaves["lavdetaillist"].size(), 3u);
    EXPECT_EQ(leaves["lavdetaillist"][0]["lavEndtime"], "2016-03-08T17:30:00");
}

TEST_F(AttendanceRoutesTest, DoorReadsAroundADayAndHealthChecksWithAnEmptyYear) {
    Json door = call("POST", "hr/CardExceptApply_queryMenJinInfos.action", Json{{"strDate", "2016-03-02"}});
    EXPECT_EQ(door["beforeMenJinRecords"], Json::parse(R"([{"cardtime": "2016-03-01T07:51:08", "pos": "南門"}])"));
    EXPECT_EQ(door["todayMenJinRecords"], Json::array());
    EXPECT_EQ(door["afterMenJinRecords"].size(), 1u);

    int thisYear = std::stoi(jsonText(call("POST", "au/employeeSearch_queryFirstCheckYear.action"), "firstCheckYear")) + 2;
    Json types = call("POST", "au/employeeSearch_queryUserHealthDeType.action", Json{{"year", std::to_string(thisYear - 1)}});
    EXPECT_EQ(types["userHealthList"], Json::array());
    Json record = call("POST", "au/employeeSearch_queryUserHealth.action",
                       Json{{"year", std::to_string(thisYear - 2)}, {"strDeType", "入職體檢"}});
    EXPECT_EQ(record["userHealth"]["empNo"], "A0001");
    std::string date = jsonText(record["userHealth"], "dedate");
    Json byDate = call("POST", "au/employeeSearch_queryUserHealthByDeDate.action", Json{{"deDate", date}});
    EXPECT_EQ(byDate["userHealth"]["detype"], "入職體檢");
    EXPECT_EQ(byDate["deDate"], date);
}

}  // namespace
