#include <gtest/gtest.h>

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The lounge as shipped: A0002 has filings and applications in every state; A0001 has
// neither; A0004 has a filing and no application.
class LoungeRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        her = sandbox->issueSession("A0002");
        other = sandbox->issueSession("A0001");
        third = sandbox->issueSession("A0004");
    }
    Answer call(const std::string& path, const std::string& token, const Json& body = Json::object()) {
        return test::postToSandbox(*sandbox, "party/" + path, token, body);
    }
    Json json(const Answer& a) { return parseJson(a.body).value_or(Json()); }
    Answer save(const std::string& token, long long bed, int begin, int end, Json extra = Json::object()) {
        Json apply{{"specialWomanBedId", bed}, {"specialBeginDate", CampusClock().day(begin)}, {"specialEndDate", CampusClock().day(end)},
                   {"state", "0"}, {"applyType", "1"}, {"empNo", "A0002"}};
        apply.update(extra);
        return call("womanZone_saveBedApply.action", token, Json{{"apply", apply}});
    }
    Json records(const std::string& token) {
        return json(call("womanZone_queryRecordsByEmpNo.action", token, Json{{"empNo", "A0002"}}))["roomApplyInfoList"];
    }

    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::string her, other, third;
};

TEST_F(LoungeRoutesTest, EachEmployeeSeesHerOwnApplicationsAndFilingWhateverTheBodyNames) {
    EXPECT_EQ(records(her).size(), 5u);
    EXPECT_TRUE(records(other).empty());
    EXPECT_TRUE(json(call("womanZone_queryRecentSpecialWomanApply.action", her)).contains("specialWomanApply"));
    EXPECT_FALSE(json(call("womanZone_queryRecentSpecialWomanApply.action", other)).contains("specialWomanApply"));
    EXPECT_EQ(call("womanZone_queryRecordsByEmpNo.action", "").status, 550);
}

// Free rooms and beds: a full area offers no room, a held or taken bed is not offered.
TEST_F(LoungeRoutesTest, OnlyFreeRoomsAndBedsAreOffered) {
    auto rooms = [&](const char* area) {
        return json(call("womanZone_queryAvailableRoomByAreaType.action", her, Json{{"areaType", area}}))["specialWomanRoomList"];
    };
    EXPECT_EQ(rooms("1").size(), 2u);
    EXPECT_TRUE(rooms("2").empty());
    Json beds = json(call("womanZone_queryAvailabelBedByRoomId.action", her, Json{{"roomId", 11}}))["specialWomanBedList"];
    ASSERT_EQ(beds.size(), 1u);
    EXPECT_EQ(beds[0]["bedNo"], "A-03");
}

TEST_F(LoungeRoutesTest, ABedGoesWithAFilingForAnOrderedPeriodAndNeverTwice) {
    struct Case {
        const char* what;
        std::string token;
        long long bed;
        int begin, end;
        const char* refusal;  // empty: granted
    };
    for (const Case& c : {Case{"no filing", other, 113, 100, 120, "請先備案再申請"},
                          Case{"reversed period", her, 113, 120, 100, "開始時間不能大於結束時間"},
                          // A0002 holds bed A-01 from day 10 to day 60.
                          Case{"the bed another employee holds, overlapping", third, 111, 50, 80, "該床位在所選期間已被申請！"},
                          Case{"the bed another employee holds, on her last day", third, 111, 60, 70, "該床位在所選期間已被申請！"},
                          Case{"another bed of hers on those days", her, 113, 20, 30, "您在所選期間已有床位申請！"},
                          Case{"no such bed", her, 999, 100, 120, "床位不存在！"},
                          Case{"a free bed on free days", her, 113, 100, 120, ""},
                          Case{"the bed another employee held, the day after", third, 111, 61, 70, ""}}) {
        Answer answer = save(c.token, c.bed, c.begin, c.end);
        const std::string refusal = jsonText(parseJson(answer.body).value_or(Json::object()), "errormessage");
        EXPECT_EQ(answer.status == 200, !*c.refusal) << c.what << ": " << answer.body;
        EXPECT_EQ(refusal, c.refusal) << c.what;
    }
    Json saved = records(her)[0];
    EXPECT_EQ(saved["bedNo"], "A-03");
    EXPECT_EQ(saved["applyNo"], "A0002");
    EXPECT_EQ(saved["areaTypeDesc"], "一廠區");
    // Her rejected one may change; her application in sign-off may not.
    EXPECT_EQ(save(her, 311, 200, 210, {{"specialWroomApplyHId", 81005}}).status, 200);
    EXPECT_EQ(save(her, 311, 300, 310, {{"specialWroomApplyHId", 81002}}).status, 551);
}

TEST_F(LoungeRoutesTest, OnlyHerOwnOpenOrRejectedApplicationsAreDeleted) {
    const char* remove = "womanZone_deleteRoomApplyInfoById.action";
    EXPECT_EQ(call(remove, other, Json{{"roomApplyInfoId", "81001"}}).status, 551);
    EXPECT_EQ(call(remove, her, Json{{"roomApplyInfoId", "81002"}}).status, 551);  // in sign-off
    EXPECT_EQ(call(remove, her, Json{{"roomApplyInfoId", "81001"}}).status, 200);
    EXPECT_EQ(records(her).size(), 4u);
}

}  // namespace
