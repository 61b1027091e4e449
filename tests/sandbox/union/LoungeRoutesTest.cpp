#include <gtest/gtest.h>

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The lounge as shipped: A0002 has filings and applications in every state; A0001 has
// neither.
class LoungeRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        her = sandbox->issueSession("A0002");
        other = sandbox->issueSession("A0001");
    }
    Answer call(const std::string& path, const std::string& token, const Json& body = Json::object()) {
        return test::postToSandbox(*sandbox, "party/" + path, token, body);
    }
    Json json(const Answer& a) { return parseJson(a.body).value_or(Json()); }
    Answer save(const std::string& token, long long bed, int begin, int end, Json extra = Json::object()) {
        Json apply{{"specialWomanBedId", bed}, {"specialBeginDate", seedDay(begin)}, {"specialEndDate", seedDay(end)},
                   {"state", "0"}, {"applyType", "1"}, {"empNo", "A0002"}};
        apply.update(extra);
        return call("womanZone_saveBedApply.action", token, Json{{"apply", apply}});
    }
    Json records(const std::string& token) {
        return json(call("womanZone_queryRecordsByEmpNo.action", token, Json{{"empNo", "A0002"}}))["roomApplyInfoList"];
    }

    test::TempHome home;
    std::unique_ptr<Sandbox> sandbox;
    std::string her, other;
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
        bool granted;
    };
    for (const Case& c : {Case{"no filing", other, 113, 100, 120, false},
                          Case{"reversed period", her, 113, 120, 100, false},
                          Case{"the bed held on those days", her, 111, 50, 80, false},
                          Case{"another bed of hers on those days", her, 113, 20, 30, false},
                          Case{"no such bed", her, 999, 100, 120, false},
                          Case{"a free bed on free days", her, 113, 100, 120, true}}) {
        Answer answer = save(c.token, c.bed, c.begin, c.end);
        EXPECT_EQ(answer.status == 200, c.granted) << c.what << ": " << answer.body;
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
