#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/foundation/Calendar.h"
#include "sandbox/CampusClock.h"
#include "sandbox/Sandbox.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The sandbox over its own data folder: the shipped employee book, code tables and
// photo groups (1001 A0001's, 1201 A0002's), and a few applications of A0001.
class PersonalApplyRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = home / "data";
        std::filesystem::create_directories(data / "profile");
        for (const char* file : {"employees.json", "profile-code-tables.json"})
            std::filesystem::copy_file(Sandbox::defaultDataDir() / "profile" / file, data / "profile" / file);
        std::filesystem::copy_file(Sandbox::defaultDataDir() / "app" / "accounts.json", data / "accounts.json");
        std::filesystem::copy_file(Sandbox::defaultDataDir() / "ui" / "attachments.json", data / "attachments.json");
        Json seed = Json::parse(R"({"A0001": [
            {"personalInfoApplyBId": 1, "personalInfoApplyHId": 11, "creater": "A0001", "applyType": "A",
             "personalInfoApplStatus": "0", "affixGroupNo": "1001"},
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
    // The server started again over `count` open drafts of A0001's (ids 1, 2, ...) and nothing
    // else of anyone's.
    void restartWithDrafts(int count) {
        Json drafts = Json::array();
        for (int id = 1; id <= count; ++id)
            drafts.push_back({{"personalInfoApplyBId", id}, {"personalInfoApplyHId", 10 + id}, {"creater", "A0001"},
                              {"applyType", "B"}, {"personalInfoApplStatus", "0"}});
        std::ofstream(data / "profile" / "personal-applications.json") << Json{{"A0001", drafts}}.dump();
        sandbox = std::make_unique<Sandbox>(data);
        mine = sandbox->issueSession("A0001");
    }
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

// What the app reads about an account holder from the login (the sex code the forms
// compare with "0") and from HR (the record the server's own checks use) tell the same
// person, and a spouse named by number is the employee the book has under it.
TEST_F(PersonalApplyRoutesTest, AnAccountHoldersRecordAgreesWithTheLoginAndTheSpouseWithTheBook) {
    for (const char* userNo : {"A0001", "A0002", "A0003", "A0004"}) {
        SCOPED_TRACE(userNo);
        const std::string token = sandbox->issueSession(userNo);
        Request r;
        r.method = "POST";
        r.path = "vlhb/au/queryUser.action";
        r.headers.emplace("token", token);
        Json user = json(sandbox->dispatch(r))["loginUserInfo"];
        Json emp = json(call("personalApply_queryPersonalInfo.action", token))["emp"];
        ASSERT_TRUE(user.is_object());
        ASSERT_TRUE(emp.is_object());
        EXPECT_EQ(emp["empName"], user["userName"]);
        EXPECT_EQ(emp["empSex"], user["empSex"]);
        const std::string spouse = jsonText(emp, "partnerEmpNo");
        if (spouse.empty()) continue;
        Json named = json(call("personalApply_queryPersonalInfoByEmpNo.action", token, Json{{"empNo", spouse}}))["emp"];
        EXPECT_EQ(named["empName"], emp["partnerName"]) << spouse;
    }
}

TEST_F(PersonalApplyRoutesTest, EachEmployeeSeesAndChangesOnlyTheirOwn) {
    EXPECT_EQ(list(mine).size(), 3u);
    EXPECT_TRUE(list(other).empty());

    Json apply{{"applyType", "A"}, {"creater", "A0001"}, {"empNo", "A0001"}, {"affixGroupNo", "1201"},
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
    Json apply{{"applyType", "B"}, {"changeFields", {{{"changedFieldNo", "QQ_NO"}, {"currentValue", "20002001"}}}}};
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


// The mobile-number road: codes are shown on the person's screen and checked by the
// server when the application is saved.
class MobileCodeRoutesTest : public PersonalApplyRoutesTest {
protected:
    void SetUp() override {
        PersonalApplyRoutesTest::SetUp();
        Log::setNoticeSink([this](std::string_view text) { notices.emplace_back(text); });
    }
    void TearDown() override { Log::setNoticeSink({}); }
    Answer send(const std::string& token, const std::string& number) {
        return call("personalApply_sendSmsCode.action", token, Json{{"telephone", number}});
    }
    // The code the last text message carried.
    std::string lastCode() const {
        if (notices.empty()) return {};
        const std::string& n = notices.back();
        auto at = n.rfind("code ");
        return at == std::string::npos ? std::string() : n.substr(at + 5);
    }
    Answer saveMobile(const std::string& token, const std::string& to, const std::string& code) {
        Json apply{{"applyType", "E"},
                   {"personalInfoApplStatus", "1"},
                   {"changeFields", {{{"changedFieldNo", "MOBILE_PHONE"}, {"currentValue", to}}}}};
        return call("personalApply_savePersonalApplys.action", token, Json{{"personApplyB", apply}, {"smsCode", code}});
    }
    std::vector<std::string> notices;
};

TEST_F(MobileCodeRoutesTest, TheCodeIsShownNotHandedOutAndTheSaveChecksIt) {
    Answer sent = send(mine, "13912340000");
    ASSERT_EQ(sent.status, 200) << sent.body;
    const std::string code = lastCode();
    ASSERT_EQ(code.size(), 4u);
    EXPECT_EQ(sent.body.find(code), std::string::npos);
    EXPECT_FALSE(json(sent).contains("smsCode"));  // no digest to reverse on the phone

    const std::string wrong = code == "0000" ? "1111" : "0000";
    EXPECT_EQ(saveMobile(mine, "13912340000", "").status, 551);
    EXPECT_EQ(saveMobile(mine, "13912340000", wrong).status, 551);
    // A code sent to the new number does not change the number to a third one.
    EXPECT_EQ(saveMobile(mine, "13912345555", code).status, 551);
    Answer saved = saveMobile(mine, "13912340000", code);
    ASSERT_EQ(saved.status, 200) << saved.body;
    EXPECT_EQ(json(saved)["personApplyB"]["applyType"], "E");
    // Used up.
    EXPECT_EQ(call("personalApply_deletePersonalApply.action", mine,
                   Json{{"personalInfoApplyBId", json(saved)["personApplyB"]["personalInfoApplyBId"]}})
                  .status,
              200);
    EXPECT_EQ(saveMobile(mine, "13912340000", code).status, 551);
}

TEST_F(MobileCodeRoutesTest, ACodeToTheCurrentNumberAlsoProvesTheHolder) {
    ASSERT_EQ(send(mine, "13812345678").status, 200);
    EXPECT_EQ(saveMobile(mine, "13912340000", lastCode()).status, 200);
}

// The service's own numbers get their codes from the SMS-verification service: the
// server asks the service, and only about the numbers involved.
TEST_F(MobileCodeRoutesTest, AServiceNumbersCodeIsCheckedWithTheService) {
    std::vector<std::pair<std::string, std::string>> asked;
    sandbox->setServiceCodeCheck([&asked](const std::string& number, const std::string& code) {
        asked.emplace_back(number, code);
        return number == "13312345000" && code == "5791";
    });
    EXPECT_EQ(saveMobile(mine, "13912340000", "5791").status, 551);  // neither number is the service's
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(saveMobile(mine, "13312345000", "5792").status, 551);
    EXPECT_EQ(saveMobile(mine, "13312345000", "5791").status, 200);
    // Without the service nothing such is taken.
    sandbox->setServiceCodeCheck({});
    EXPECT_EQ(saveMobile(other, "13312345000", "5791").status, 551);
}

TEST_F(MobileCodeRoutesTest, SendingIsLimitedPerNumberAndPerEmployee) {
    struct Case {
        const char* who;
        const char* number;
        int expected;
    };
    const Case cases[] = {
        {"mine", "13912340000", 200},
        {"other", "13912340000", 552},  // the same number, asked by another employee
        {"mine", "13912349999", 552},   // the same employee, another number
        {"other", "13912348888", 200},
        {"other", "1391234", 551},
        {"", "13912347777", 550},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " " + c.number);
        std::string token = std::string(c.who) == "mine" ? mine : std::string(c.who) == "other" ? other : "";
        EXPECT_EQ(send(token, c.number).status, c.expected);
    }
    EXPECT_EQ(notices.size(), 2u);
}

// A save refused for another reason (her drafts are at their bound) leaves the code: once
// she deletes a draft, the same code saves the change.
TEST_F(MobileCodeRoutesTest, ASaveRefusedForItsDraftsLeavesTheCodeForTheNextSave) {
    restartWithDrafts(20);
    ASSERT_EQ(send(mine, "13912340000").status, 200);
    const std::string code = lastCode();
    Answer full = saveMobile(mine, "13912340000", code);
    EXPECT_EQ(full.status, 551);
    EXPECT_NE(full.body.find("已達20筆"), std::string::npos) << full.body;
    ASSERT_EQ(call("personalApply_deletePersonalApply.action", mine, Json{{"personalInfoApplyBId", 20}}).status, 200);
    Answer saved = saveMobile(mine, "13912340000", code);
    EXPECT_EQ(saved.status, 200) << saved.body;
}

TEST_F(MobileCodeRoutesTest, OnePendingMobileApplicationPerEmployee) {
    ASSERT_EQ(send(mine, "13912340000").status, 200);
    Answer first = saveMobile(mine, "13912340000", lastCode());
    ASSERT_EQ(first.status, 200);
    ASSERT_EQ(state(mine, json(first)["personApplyB"]["personalInfoApplyHId"].get<long long>(), "1").status, 200);
    // A second filing is refused whatever the code; another employee files their own.
    Answer second = saveMobile(mine, "13912341111", "1234");
    EXPECT_EQ(second.status, 551);
    EXPECT_NE(second.body.find("處理中"), std::string::npos) << second.body;
    ASSERT_EQ(send(other, "13912348888").status, 200);
    EXPECT_EQ(saveMobile(other, "13912348888", lastCode()).status, 200);
}


// Without a login: no token, so the routes tell nothing about a person and move only
// the filings made without a login.
class NoLoginMobileRoutesTest : public PersonalApplyRoutesTest {
protected:
    Answer callOpen(const std::string& path, Json body, int photos = 0) {
        Request r;
        r.method = "POST";
        r.path = "vlhb/hr_nau/" + path;
        r.body = body.dump();
        for (int i = 0; i < photos; ++i) r.files.push_back({"file", "證件.jpg", "image/jpeg", test::samplePicture()});
        return sandbox->dispatch(r);
    }
    // A group of two photos uploaded without a login, as the filing needs.
    std::string photoGroup() {
        return jsonText(json(callOpen("permissionImgUpload.action", Json::object(), 2)), "affixGroupNo");
    }
    Answer file(const std::string& empNo, const std::string& to, const std::string& group) {
        Json apply{{"applyType", "E"},
                   {"personalInfoApplStatus", "V"},
                   {"affixGroupNo", group},
                   {"changeFields", {{{"changedFieldNo", "MOBILE_PHONE"}, {"currentValue", to}}}}};
        return callOpen("savePhoneWhenNoLogin.action", Json{{"personApplyB", apply}, {"empNo", empNo}});
    }
    Answer submit(long long hId) {
        return callOpen("updateInfoEditApplyStateWhenNoLogin.action",
                        Json{{"personalInfoApplyHId", hId}, {"status", "V"}});
    }
};

TEST_F(NoLoginMobileRoutesTest, TheQueryNamesAnEmployeeAndNothingMore) {
    Json emp = json(callOpen("queryPersonalInfo.action", Json{{"empNo", "A0003"}}))["emp"];
    EXPECT_EQ(emp.size(), 3u) << emp.dump();
    EXPECT_FALSE(jsonText(emp, "empName").empty());
    EXPECT_FALSE(jsonText(emp, "deptNo").empty());
    EXPECT_FALSE(json(callOpen("queryPersonalInfo.action", Json{{"empNo", "Z9999"}})).contains("emp"));
}

TEST_F(NoLoginMobileRoutesTest, AFilingIsSentOnOnceAndStaysOpenToTheEmployee) {
    const std::string group = photoGroup();
    ASSERT_FALSE(group.empty());
    EXPECT_EQ(file("Z9999", "13912340000", group).status, 551);  // no such employee
    EXPECT_EQ(file("A0003", "1391234", group).status, 551);
    Answer filed = file("A0003", "13912340000", group);
    ASSERT_EQ(filed.status, 200) << filed.body;
    const long long hId = jsonInt(json(filed)["personApplyB"], "personalInfoApplyHId", -1);
    EXPECT_EQ(json(filed)["personApplyB"]["empNo"], "A0003");
    EXPECT_EQ(submit(11).status, 551);  // an application made with a login
    EXPECT_EQ(callOpen("updateInfoEditApplyStateWhenNoLogin.action",
                       Json{{"personalInfoApplyHId", hId}, {"status", "4"}})
                  .status,
              551);
    EXPECT_EQ(submit(hId).status, 200);
    EXPECT_EQ(submit(hId).status, 551);
    std::string token = sandbox->issueSession("A0003");
    Json stored = list(token)[0];
    EXPECT_EQ(stored["personalInfoApplStatus"], "0");
    EXPECT_EQ(stored["creater"], "A0003");
}

// A filing without a login only ever adds: a stranger naming A0002's open change by its ids,
// with her number or another's, leaves the change as it was, and at most files a new one
// of the employee the body names.
TEST_F(NoLoginMobileRoutesTest, AFilingNamingAStoredChangeLeavesItAndOnlyAdds) {
    const std::string hers = sandbox->issueSession("A0002");
    Answer saved = call("personalApply_savePersonalApplys.action", hers,
                        Json{{"personApplyB", {{"applyType", "B"},
                                               {"changeFields", {{{"changedFieldNo", "QQ_NO"}, {"currentValue", "20002001"}}}}}}});
    ASSERT_EQ(saved.status, 200) << saved.body;
    const Json change = json(saved)["personApplyB"];
    const auto changeIn = [&](const Json& rows) {
        for (const Json& row : rows)
            if (row["personalInfoApplyBId"] == change["personalInfoApplyBId"]) return row.dump();
        return std::string("(none)");
    };
    ASSERT_NE(changeIn(list(hers)), "(none)");
    struct Case {
        const char* what;
        const char* empNo;
    } cases[] = {{"her own number", "A0002"}, {"another employee's number", "A0003"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Json before = list(hers);
        const std::string token = sandbox->issueSession(c.empNo);
        const std::size_t theirsBefore = list(token).size();
        Json apply{{"applyType", "E"},
                   {"personalInfoApplStatus", "V"},
                   {"personalInfoApplyBId", change["personalInfoApplyBId"]},
                   {"personalInfoApplyHId", change["personalInfoApplyHId"]},
                   {"creater", "A0002"},
                   {"affixGroupNo", photoGroup()},
                   {"changeFields", {{{"changedFieldNo", "MOBILE_PHONE"}, {"currentValue", "13912340000"}}}}};
        callOpen("savePhoneWhenNoLogin.action", Json{{"personApplyB", apply}, {"empNo", c.empNo}});
        const Json after = list(hers);
        EXPECT_EQ(changeIn(after), changeIn(before)) << "her change, rewritten without a login";
        const Json theirs = list(token);
        ASSERT_LE(theirs.size(), theirsBefore + 1) << theirs.dump();
        if (theirs.size() > theirsBefore) {
            EXPECT_NE(theirs[0]["personalInfoApplyBId"], change["personalInfoApplyBId"]);
            EXPECT_EQ(theirs[0]["creater"], c.empNo);
            EXPECT_EQ(theirs[0]["applyType"], "E");
        }
        if (std::string(c.empNo) != "A0002") EXPECT_EQ(after.size(), before.size()) << "a record added to A0002's";
    }
}

// Her open changes are bounded at 20, a filing without a login among them: with 19 held her
// 20th is filed, a 21st is refused in the bound's words and keeps nothing against her: its
// photos take another, and once she deletes a draft the same filing with the same photos goes.
TEST_F(NoLoginMobileRoutesTest, AFilingRefusedByHerBoundLeavesItsPhotosFree) {
    restartWithDrafts(19);
    struct Case {
        const char* what;
        const char* refusal;  // "" when filed
    } cases[] = {
        {"her 20th open change", ""},
        {"a 21st", "未結案的資料變更申請已達20筆，請待結案或刪除草稿後再新增！"},
    };
    std::string refusedGroup;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string group = photoGroup();
        ASSERT_FALSE(group.empty());
        const Answer filed = file("A0001", "13912340000", group);
        EXPECT_EQ(filed.status, *c.refusal ? 551 : 200) << filed.body;
        EXPECT_EQ(jsonText(json(filed), "errormessage"), c.refusal);
        if (*c.refusal) refusedGroup = group;
    }
    ASSERT_FALSE(refusedGroup.empty());
    const Answer added = callOpen("permissionImgUpload.action", Json{{"affixGroupNo", refusedGroup}}, 1);
    EXPECT_EQ(added.status, 200) << "the refused filing's photos are frozen: " << added.body;
    ASSERT_EQ(call("personalApply_deletePersonalApply.action", mine, Json{{"personalInfoApplyBId", 1}}).status, 200);
    const Answer again = file("A0001", "13912340000", refusedGroup);
    EXPECT_EQ(again.status, 200) << again.body;
}

// An application is refused beyond the lengths a person's data can have: 500 characters
// a text, 64 KB in all; and its rows are its kind's fields, each once.
TEST_F(PersonalApplyRoutesTest, AnApplicationBeyondAPersonsDataIsRefused) {
    auto rows = [](std::size_t count, const std::string& value) {
        Json list = Json::array();
        for (std::size_t i = 0; i < count; ++i) list.push_back({{"changedFieldNo", "QQ_NO"}, {"currentValue", value}});
        return list;
    };
    std::string longest, tooLong;
    for (int i = 0; i < 500; ++i) longest += "路";
    tooLong = longest + "路";
    struct Case {
        const char* what;
        std::string token;
        Json changes;
        std::string padding;  // more bytes in the body beside the application
        const char* refusal;  // "" when saved
        int status = 551;     // of a refusal
    } cases[] = {
        // Read as far as its value, which no QQ number could be.
        {"a text of 500 characters", other, rows(1, longest), "", "QQ號只能是數字，請重新填寫"},
        {"a text of 501 characters", mine, rows(1, tooLong), "", "申請內容過多！"},
        {"a body just under 64 KB", other, rows(1, "20002001"), std::string(64 * 1024 - 200, 'x'), ""},
        {"a body beyond 64 KB", mine, rows(1, "20002001"), std::string(64 * 1024, 'x'), "申請內容過多！"},
        // More members than any body the server takes: refused before it is read.
        {"20,000 rows", other, rows(20000, "20002001"), "", "請求內容過多：至多4096個鍵或項、16層！", 413},
        {"one field twice", mine, rows(2, "20002001"), "", "申請內容有誤！"},
    };
    for (const auto& c : cases) {
        Json body{{"personApplyB", {{"applyType", "B"}, {"changeFields", c.changes}}}};
        if (!c.padding.empty()) body["note"] = c.padding;
        Answer answer = call("personalApply_savePersonalApplys.action", c.token, body);
        EXPECT_EQ(answer.status, *c.refusal ? c.status : 200) << c.what << ": " << answer.body.substr(0, 200);
        EXPECT_EQ(*c.refusal ? jsonText(json(answer), "errormessage") : "", c.refusal) << c.what;
    }
}

}  // namespace

namespace {

// The shipped data: A0001's seeded applications (60001 an open identity-data change with
// the photos of group 1001) and photo groups 1001 (A0001's) and 1201 (A0002's, her bed
// application's). A save naming kNewPapersGroup names a new group of the employee's own, for a
// group backs one live record.
constexpr const char* kNewPapersGroup = "new";

class PersonalApplyValuesTest : public test::TwoEmployeesSandboxTest {
protected:
    Answer save(const std::string& who, const char* kind, const Json& changes, const std::string& group) {
        Json apply{{"applyType", kind}, {"changeFields", changes}};
        if (group == kNewPapersGroup) apply["affixGroupNo"] = test::uploadPicture(*sandbox, tokens[who]);
        else if (!group.empty()) apply["affixGroupNo"] = group;
        return call("hr/personalApply_savePersonalApplys.action", who, Json{{"personApplyB", apply}});
    }
};

Json entry(const char* code, const char* value) { return Json::array({{{"changedFieldNo", code}, {"currentValue", value}}}); }

// A value is saved only as its form would send it: given, of its pattern, code table or
// day, not what HR holds; identity data, marriage and education only with the
// employee's own photos of the papers behind them.
TEST_F(PersonalApplyValuesTest, AChangeIsSavedOnlyWithValuesItsFormAcceptsAndItsPapers) {
    struct Case {
        const char* name;
        const char* who;
        const char* kind;
        Json changes;
        const char* group;
        const char* refusal;
    };
    const Case cases[] = {
        {"an ID number of letters", "A0001", "A", entry("ID_NUMBER", "hello"), kNewPapersGroup,
         "身份證號只能是數字或最後一位為X或x，請重新填寫"},
        {"an empty name", "A0001", "A", entry("EMP_NAME", " "), kNewPapersGroup, "姓名處於編輯狀態不能為空"},
        {"a name of Latin letters", "A0001", "A", entry("EMP_NAME", "Wang"), kNewPapersGroup, "姓名只能是漢字或字母，請重新填寫"},
        {"the name HR holds", "A0001", "A", entry("EMP_NAME", "王小明"), kNewPapersGroup, "修改值與原來值相同"},
        {"an address of one character", "A0001", "A", entry("ID_CARD_ADDRESS", "廣"), kNewPapersGroup,
         "由2～50個字組成,且不能與原來值相同"},
        {"an end date that is no date", "A0001", "A", entry("ID_CARD_ENDDATE", "not-a-date"), kNewPapersGroup, "身份證結束日期有誤！"},
        {"a nation of no code", "A0001", "A", entry("NATION", "ZZ"), kNewPapersGroup, "民族有誤！"},
        {"a registration of no code", "A0001", "A", entry("REGISTRATION_TYPE", "9"), kNewPapersGroup, "戶口類型有誤！"},
        {"identity data without photos", "A0001", "A", entry("ID_NUMBER", "44030119900412123X"), "",
         "請上傳所需附件"},
        {"identity data with another's photos", "A0001", "A", entry("ID_NUMBER", "44030119900412123X"), "1201",
         "附件不存在或不是您的附件！"},
        {"identity data with one's own photos", "A0002", "A", entry("ID_NUMBER", "44030119930920123x"), kNewPapersGroup, ""},
        {"an end date as a day", "A0001", "A", entry("ID_CARD_ENDDATE", "2040-05-01T00:00:00"), kNewPapersGroup, ""},
        {"a QQ number of letters", "A0001", "B", entry("QQ_NO", "abc"), "", "QQ號只能是數字，請重新填寫"},
        {"an empty QQ number", "A0001", "B", entry("QQ_NO", ""), "", "QQ號碼處於編輯狀態不能為空"},
        {"a telephone too short", "A0001", "B", entry("EMERGENCY_PERSON_TEL", "1390000"), "",
         "聯繫人電話只能是固話或手機號碼，請重新填寫"},
        {"contacts without photos", "A0001", "B", entry("EMERGENCY_PERSON_TEL", "0755-26001234"), "", ""},
        {"a marriage code of no state", "A0001", "C", entry("IS_MARRIED", "ZZ"), kNewPapersGroup, "婚否有誤！"},
        {"one's own name as the spouse's", "A0002", "C", entry("PARTNER_NAME", "李美麗"), kNewPapersGroup,
         "配偶姓名只能是漢字或字母，請重新填寫"},
        {"a spouse number of no pattern", "A0002", "C", entry("PARTNER_EMP_NO", "A-1"), kNewPapersGroup, "工號可為數字、字母，請重新填寫"},
        {"marriage without photos", "A0002", "C", entry("PARTNER_NAME", "王大同"), "", "請上傳所需附件"},
        {"marriage with photos", "A0002", "C", entry("PARTNER_NAME", "王大同"), kNewPapersGroup, ""},
        {"a graduation that is no date", "A0001", "D", entry("GRADUATE_DATE", "not-a-date"), kNewPapersGroup, "畢業日期有誤！"},
        {"the graduation HR holds, as a day", "A0001", "D", entry("GRADUATE_DATE", "2012-07-01"), kNewPapersGroup,
         "修改值與原來值相同"},
        {"a degree of no code", "A0001", "D", entry("DEGRESS", "ZZ"), kNewPapersGroup, "學歷有誤！"},
        {"a school in Latin letters", "A0001", "D", entry("COLLEGE", "MIT"), kNewPapersGroup, "學校名稱必須為漢字，請重新填寫"},
        {"education without photos", "A0001", "D", entry("COLLEGE", "清華大學"), "", "請上傳所需附件"},
        {"education with photos", "A0001", "D", entry("GRADUATE_DATE", "2013-07-01"), kNewPapersGroup, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer a = save(c.who, c.kind, c.changes, c.group);
        EXPECT_EQ(refusal(a), c.refusal) << a.body;
        if (*c.refusal) continue;
        // Numbered in the campus clock's year.
        const std::string year = std::to_string(sandbox->clock().today().year);
        EXPECT_EQ(jsonText(json(a)["personApplyB"], "personalInfoFormNo").substr(0, 6), "PI" + year);
    }
}

// A day is one its form's picker offers: an ID card's end from a month ago to fifty years
// ahead, a graduation from a hundred years ago to eight years ahead, counted from the
// campus's today with a day's room either way for a phone in another zone.
TEST_F(PersonalApplyValuesTest, ADayIsWithinItsPickersBounds) {
    const Calendar campus{TimeZone(CampusClock::kZone)};
    const Date now = sandbox->clock().now();
    auto day = [&](int months, int days) {
        return CampusClock::text(campus.addingDays(campus.addingMonths(now, months), days), "yyyy-MM-dd");
    };
    struct Case {
        const char* name;
        const char* kind;
        const char* code;
        std::string value;
        const char* refusal;
    };
    const Case cases[] = {
        {"an ID card valid to 1900", "A", "ID_CARD_ENDDATE", "1900-01-01", "身份證結束日期有誤！"},
        {"an ID card ended a month and a day ago", "A", "ID_CARD_ENDDATE", day(-1, -1), ""},
        {"an ID card ended a month and two days ago", "A", "ID_CARD_ENDDATE", day(-1, -2), "身份證結束日期有誤！"},
        {"an ID card valid fifty years and a day", "A", "ID_CARD_ENDDATE", day(50 * 12, 1) + "T00:00:00", ""},
        {"an ID card valid fifty years and two days", "A", "ID_CARD_ENDDATE", day(50 * 12, 2), "身份證結束日期有誤！"},
        {"a graduation in 2099", "D", "GRADUATE_DATE", "2099-07-01", "畢業日期有誤！"},
        {"a graduation eight years and a day ahead", "D", "GRADUATE_DATE", day(8 * 12, 1), ""},
        {"a graduation eight years and two days ahead", "D", "GRADUATE_DATE", day(8 * 12, 2), "畢業日期有誤！"},
        {"a graduation a hundred years and a day ago", "D", "GRADUATE_DATE", day(-100 * 12, -1), ""},
        {"a graduation a hundred years and two days ago", "D", "GRADUATE_DATE", day(-100 * 12, -2), "畢業日期有誤！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json changes = Json::array({{{"changedFieldNo", c.code}, {"currentValue", c.value}}});
        EXPECT_EQ(refusal(save("A0002", c.kind, changes, kNewPapersGroup)), c.refusal) << c.value;
    }
}

// A change whose papers must be checked goes on for checking only while its photos are
// there: removed after the save, the submit is refused.
TEST_F(PersonalApplyValuesTest, AChangeNeedingPapersIsSentOnOnlyWhileItsPhotosAreThere) {
    auto submit = [&](const std::string& who, const Json& saved, const char* status) {
        return call("hr/personalApply_updateInfoEditApplyState.action", who,
                    Json{{"personalInfoApplyHId", saved["personalInfoApplyHId"]}, {"status", status}});
    };
    Json contacts = json(save("A0002", "B", entry("QQ_NO", "20002001"), ""))["personApplyB"];
    const std::string group = test::uploadPicture(*sandbox, tokens["A0002"]);
    Json identity = json(save("A0002", "A", entry("NATION", "05"), group))["personApplyB"];
    ASSERT_TRUE(identity.contains("personalInfoApplyHId"));
    EXPECT_EQ(refusal(submit("A0002", contacts, "1")), "");  // contacts need no papers
    Json photos = json(call("hr/queryAffix.action", "A0002", Json{{"affixGroupNo", group}}));
    ASSERT_FALSE(photos["fileInfoList"].empty());
    for (const auto& photo : photos["fileInfoList"])
        ASSERT_EQ(call("hr/deleteImg.action", "A0002", Json{{"keyword", photo["affixId"]}}).status, 200);
    EXPECT_EQ(refusal(submit("A0002", identity, "V")), "請上傳所需附件");
    EXPECT_EQ(refusal(submit("A0002", identity, "0")), "");  // still open, and may be saved again
    // A0001's seeded identity change keeps its photos and goes on.
    EXPECT_EQ(refusal(call("hr/personalApply_updateInfoEditApplyState.action", "A0001",
                           Json{{"personalInfoApplyHId", 60501}, {"status", "V"}})),
              "");
}

}  // namespace
