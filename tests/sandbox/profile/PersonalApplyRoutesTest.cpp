#include <gtest/gtest.h>

#include <fstream>

#include "sandbox/Sandbox.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The sandbox over its own data folder: the shipped employee book and code tables, and
// a few applications of A0001.
class PersonalApplyRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = home / "data";
        std::filesystem::create_directories(data / "profile");
        for (const char* file : {"employees.json", "profile-code-tables.json"})
            std::filesystem::copy_file(Sandbox::defaultDataDir() / "profile" / file, data / "profile" / file);
        std::filesystem::copy_file(Sandbox::defaultDataDir() / "app" / "accounts.json", data / "accounts.json");
        Json seed = Json::parse(R"({"A0001": [
            {"personalInfoApplyBId": 1, "personalInfoApplyHId": 11, "creater": "A0001", "applyType": "A",
             "personalInfoApplStatus": "0"},
            {"personalInfoApplyBId": 2, "personalInfoApplyHId": 12, "creater": "A0001", "applyType": "B",
             "personalInfoApplStatus": "V"},
            {"personalInfoApplyBId": 3, "personalInfoApplyHId": 13, "creater": "A0009", "applyType": "C",
             "personalInfoApplStatus": "0"}]})");
        std::ofstream(data / "profile" / "personal-applications.json") << seed.dump();
        sandbox = std::make_unique<Sandbox>(data);
        mine = sandbox->issueSession("A0001");
        other = sandbox->issueSession("A0002");
    }
    Answer call(const std::string& path, const std::string& token, Json body = Json::object()) {
        Request r;
        r.method = "POST";
        r.path = "vlhb/hr/" + path;
        r.headers.emplace("token", token);
        r.body = body.dump();
        return sandbox->dispatch(r);
    }
    Json json(const Answer& a) { return parseJson(a.body).value_or(Json()); }
    Json list(const std::string& token) {
        return json(call("personalApply_queryPersonalApplys.action", token))["personApplyBs"];
    }
    Answer state(const std::string& token, long long hId, const std::string& status) {
        return call("personalApply_updateInfoEditApplyState.action", token,
                    Json{{"personalInfoApplyHId", hId}, {"status", status}});
    }

    test::TempHome home;
    std::filesystem::path data;
    std::unique_ptr<Sandbox> sandbox;
    std::string mine, other;
};

TEST_F(PersonalApplyRoutesTest, EveryRouteAnsweringAnEmployeeReadsTheBook) {
    Json emp = json(call("personalApply_queryPersonalInfo.action", mine))["emp"];
    EXPECT_EQ(emp["empName"], "王小明");
    EXPECT_EQ(emp["idCardEnddate"], "2030-05-01T00:00:00");
    EXPECT_EQ(emp["departmentName"], "資訊處");
    EXPECT_EQ(emp["weChatNo"], "wxm_0001");
    // Every field of the app's employee record is there.
    for (const char* key : {"idNumber", "idCardAddress", "nation", "registrationType", "isMarried", "partnerName",
                            "partnerIdNumber", "partnerEmpNo", "degress", "college", "profession", "graduateDate",
                            "emergencyPersonName", "EMERGENCY_PERSON_TEL", "qqNo", "mobilePhone", "corporation"})
        EXPECT_TRUE(emp.contains(key)) << key;
    EXPECT_EQ(json(call("personalApply_queryPersonalInfo.action", other))["emp"]["empName"], "李美麗");
    EXPECT_EQ(call("personalApply_queryPersonalInfo.action", "").status, 550);

    Json signer = json(call("personalApply_queryPersonalInfoByEmpNo.action", mine, Json{{"empNo", "B3001"}}))["emp"];
    EXPECT_EQ(signer, (Json{{"empNo", "B3001"}, {"empName", "張專員"}, {"mailAddress", "B3001@campus.example"}}));
    // A number that is no employee's answers no employee, so a spouse look-up can tell.
    Json nobody = json(call("personalApply_queryPersonalInfoByEmpNo.action", mine, Json{{"empNo", "Z9"}}));
    EXPECT_FALSE(nobody.contains("emp"));
    // The leave's agent look-up names the same employees.
    EXPECT_EQ(json(call("LeaveApply_queryEmpName.action", mine, Json{{"empNo", "B3002"}}))["empName"], "劉專員");
    EXPECT_EQ(json(call("LeaveApply_queryEmpName.action", mine, Json{{"empNo", "Z9"}}))["empName"], "");

    Json nations = json(call("certificateApply_queryColumnDesc.action", mine,
                             Json{{"tableName", "HR_PERSON_CHANGE_FIELD"}, {"columnName", "NATION"}}))["types"];
    ASSERT_FALSE(nations.empty());
    EXPECT_EQ(nations[0]["valueDesc"], "漢族");
}

TEST_F(PersonalApplyRoutesTest, EachEmployeeSeesAndChangesOnlyTheirOwn) {
    EXPECT_EQ(list(mine).size(), 3u);
    EXPECT_TRUE(list(other).empty());

    Json apply{{"applyType", "A"}, {"creater", "A0001"}, {"empNo", "A0001"},
               {"changeFields", {{{"changedFieldNo", "EMP_NAME"}, {"currentValue", "王曉明"}}}}};
    Json saved = json(call("personalApply_savePersonalApplys.action", other, Json{{"personApplyB", apply}}))["personApplyB"];
    // Filed by the asker for the asker, whatever the body claims.
    EXPECT_EQ(saved["creater"], "A0002");
    EXPECT_EQ(saved["empNo"], "A0002");
    EXPECT_EQ(saved["createrName"], "李美麗");
    EXPECT_EQ(saved["applyDeptNo"], "D100");
    EXPECT_EQ(saved["personalInfoApplStatus"], "0");
    EXPECT_FALSE(jsonText(saved, "personalInfoFormNo").empty());
    EXPECT_EQ(list(other).size(), 1u);
    EXPECT_EQ(list(mine).size(), 3u);

    // Another employee's application can be neither saved, moved on nor deleted.
    Json theirs = apply;
    theirs["personalInfoApplyBId"] = 1;
    EXPECT_EQ(call("personalApply_savePersonalApplys.action", other, Json{{"personApplyB", theirs}}).status, 551);
    EXPECT_EQ(state(other, 11, "V").status, 551);
    EXPECT_EQ(call("personalApply_deletePersonalApply.action", other, Json{{"personalInfoApplyBId", 1}}).status, 551);
    // Nor one somebody else created in this employee's list.
    EXPECT_EQ(state(mine, 13, "1").status, 551);
    EXPECT_EQ(call("personalApply_deletePersonalApply.action", mine, Json{{"personalInfoApplyBId", 3}}).status, 551);
    EXPECT_EQ(list(mine).size(), 3u);
}

TEST_F(PersonalApplyRoutesTest, StatesMoveOnlyFromOpenToOpenOrTheKindsSubmitCode) {
    struct Case {
        long long hId;
        const char* status;
        int expected;
    };
    const Case cases[] = {
        {11, "1", 551},  // kind A submits as "V"
        {11, "4", 551},  // HR's states are HR's
        {11, "0", 200},  // the current code again is harmless
        {11, "V", 200},
        {11, "V", 200},
        {11, "0", 551},  // waiting for verification: no way back
        {12, "0", 551},
        {99, "0", 551},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hId) + " " + c.status);
        Answer a = state(mine, c.hId, c.status);
        EXPECT_EQ(a.status, c.expected) << a.body;
        if (a.status == 200) EXPECT_EQ(json(a)["status"], c.status);
    }
    EXPECT_FALSE(jsonText(json(state(mine, 11, "V")), "msg").empty());
    EXPECT_EQ(list(mine)[0]["personalInfoApplStatus"], "V");
    // A submitted application is deleted no more; an open one is.
    EXPECT_EQ(call("personalApply_deletePersonalApply.action", mine, Json{{"personalInfoApplyBId", 1}}).status, 551);
    Json apply{{"applyType", "B"}, {"changeFields", {{{"changedFieldNo", "QQ_NO"}, {"currentValue", "1"}}}}};
    Json saved = json(call("personalApply_savePersonalApplys.action", mine, Json{{"personApplyB", apply}}))["personApplyB"];
    EXPECT_EQ(call("personalApply_deletePersonalApply.action", mine,
                   Json{{"personalInfoApplyBId", saved["personalInfoApplyBId"]}})
                  .status,
              200);
    EXPECT_EQ(list(mine).size(), 3u);
}

TEST_F(PersonalApplyRoutesTest, ASaveWithoutAKindOrChangesIsRefused) {
    for (const Json& apply : {Json{{"applyType", "Q"}, {"changeFields", {{{"changedFieldNo", "X"}}}}},
                              Json{{"applyType", "A"}, {"changeFields", Json::array()}}, Json{{"applyType", "A"}}})
        EXPECT_EQ(call("personalApply_savePersonalApplys.action", mine, Json{{"personApplyB", apply}}).status, 551);
    EXPECT_EQ(list(mine).size(), 3u);
}

}  // namespace
