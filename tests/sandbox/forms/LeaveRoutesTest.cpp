#include <gtest/gtest.h>

#include <regex>

#include "sandbox/Sandbox.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped data: A0001 and A0002, their balances, rest days in December 2016.
class LeaveRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        mine = sandbox->issueSession("A0001");
        other = sandbox->issueSession("A0002");
    }
    Answer call(const std::string& path, const std::string& token, const Json& body = Json::object()) {
        return test::postToSandbox(*sandbox, path, token, body);
    }
    Json json(const Answer& a) { return parseJson(a.body).value_or(Json()); }
    std::string refusal(const Answer& a) { return a.status == 551 ? jsonText(json(a), "errormessage") : ""; }

    // A personal leave of A0001 on two working days.
    static Json leave() {
        return Json{{"applyEmpNo", "A0001"},          {"applyType", "1"},
                    {"applyTypeValueDesc", "全天假"}, {"leaveType", "01"},
                    {"leaveTypeValueDesc", "事假"},   {"leaveStartTime", "2016-12-05T08:00:00"},
                    {"leaveEndTime", "2016-12-06T17:30:00"}, {"scheduleStartDate", "2016-12-05T00:00:00"},
                    {"scheduleEndDate", "2016-12-06T00:00:00"}, {"serialDays", 2},
                    {"applyDays", 2},                 {"leaveReason", "家中有事"},
                    {"agentEmpNo", "A0002"},          {"agentEmpName", "李美麗"}};
    }
    Json insert(const Json& l) {
        Answer a = call("hr/LeaveApply_insertLeave.action", mine, Json{{"leaveApplyB", l}, {"deptNo", "D100"}});
        EXPECT_EQ(a.status, 200) << a.body;
        return json(a)["leaveApplyB"];
    }

    std::unique_ptr<Sandbox> sandbox;
    std::string mine, other;
};

TEST_F(LeaveRoutesTest, ShiftsRestDaysAndWorkingDaysComeFromTheData) {
    Json workday = json(call("hr/LeaveApply_queryEmpClsInfo.action", mine, Json{{"eclsDate", "2016-12-05T00:00:00"}}));
    EXPECT_EQ(workday["empWorkClass"]["workStartTimeAm"], "2016-12-05 08:00");
    EXPECT_EQ(workday["empWorkClass"]["workEndTimePm"], "2016-12-05 17:30");
    Json rest = json(call("hr/LeaveApply_queryEmpClsInfo.action", mine, Json{{"eclsDate", "2016-12-04T00:00:00"}}));
    EXPECT_EQ(rest["empWorkClass"]["workClassNo"], "OT");
    Json days = json(call("hr/LeaveApply_queryRealDay.action", mine,
                          Json{{"leaveStartTime", "2016-12-02"}, {"leaveEndTime", "2016-12-05"}}));
    EXPECT_EQ(days["realDay"], 3);
    EXPECT_EQ(call("hr/LeaveApply_queryRealDay.action", mine,
                   Json{{"leaveStartTime", "2016-12-05"}, {"leaveEndTime", "2016-12-02"}}).status, 551);
    EXPECT_EQ(json(call("au/employeeSearch_queryEmployeeHoliday.action", other))["employeeHoliday"]["vEmpNo"], "A0002");
}

TEST_F(LeaveRoutesTest, SavesAreCheckedAndOnlyTheApplicantsOwn) {
    struct Case {
        const char* key;
        Json value;
        const char* refusal;
    };
    std::string longestReason;
    for (int i = 0; i < 200; ++i) longestReason += "事";
    const Case cases[] = {
        {"agentEmpNo", "A0001", "代理人工號有誤！"},
        {"agentEmpNo", "Z9999", "代理人工號有誤！"},
        {"leaveReason", "我", "請假事由須為2~200字！"},
        {"leaveReason", "有事", ""},  // two characters: the fewest taken
        {"leaveReason", longestReason, ""},
        {"leaveReason", longestReason + "事", "請假事由須為2~200字！"},
        {"applyDays", 0, "請假實際天數為0，不能申請"},
        {"leaveEndTime", "2016-12-04T17:30:00", "請假時間有誤！"},
        {"leaveTypeValueDesc", "長假", "請選擇假別！"},
        {"applyEmpNo", "A0002", "只能為自己申請請假！"},
    };
    for (const auto& c : cases) {
        Json l = leave();
        l[c.key] = c.value;
        EXPECT_EQ(refusal(call("hr/LeaveApply_insertLeave.action", mine, Json{{"leaveApplyB", l}})), c.refusal)
            << c.key;
    }
    Json stored = insert(leave());
    EXPECT_EQ(stored["leaveApplyStatus"], "0");
    EXPECT_EQ(stored["leaveFormNo"], "LA" + std::to_string(stored["leaveApplyHId"].get<long long>()));
    // Another employee neither updates, resets nor submits it.
    for (const char* path : {"hr/LeaveApply_updateLeave.action", "hr/LeaveApply_isChecked.action"})
        EXPECT_EQ(call(path, other, Json{{"leaveApplyB", stored}}).status, 551) << path;
    EXPECT_EQ(call("hr/LeaveApply_updateLeaveHState.action", other,
                   Json{{"leaveApplyHId", stored["leaveApplyHId"]}, {"state", "0"}}).status, 551);
    // The applicant's update keeps the server's own fields.
    Json changed = stored;
    changed["leaveReason"] = "另有原因";
    changed["leaveApplyStatus"] = "4";
    Json updated = json(call("hr/LeaveApply_updateLeave.action", mine, Json{{"leaveApplyB", changed}}))["leaveApplyB"];
    EXPECT_EQ(updated["leaveReason"], "另有原因");
    EXPECT_EQ(updated["leaveApplyStatus"], "0");
}

TEST_F(LeaveRoutesTest, TheSubmitCheckRefusesMissingAttachmentsExcessAndOverlapsThenSignOffStarts) {
    Json sick = leave();
    sick["leaveTypeValueDesc"] = "病假";
    sick["leaveStartTime"] = "2016-12-07T08:00:00";
    sick["leaveEndTime"] = "2016-12-07T17:30:00";
    EXPECT_EQ(refusal(call("hr/LeaveApply_isChecked.action", mine, Json{{"leaveApplyB", insert(sick)}})),
              "此假別需上傳附件，請先上傳附件！");
    Json long_ = leave();
    long_["applyDays"] = 13;  // personal leave left: 12 days
    long_["leaveStartTime"] = "2016-12-12T08:00:00";
    long_["leaveEndTime"] = "2016-12-28T17:30:00";
    EXPECT_EQ(refusal(call("hr/LeaveApply_isChecked.action", mine, Json{{"leaveApplyB", insert(long_)}})),
              "所請天數超出剩餘假期，不能提交！");

    Json first = insert(leave());
    Json check = json(call("hr/LeaveApply_isChecked.action", mine, Json{{"leaveApplyB", first}}));
    EXPECT_EQ(check["moreOrEqual14"], "N");
    Json overlapping = leave();
    overlapping["leaveStartTime"] = "2016-12-06T08:00:00";
    Json second = insert(overlapping);
    EXPECT_NE(refusal(call("hr/LeaveApply_isChecked.action", mine, Json{{"leaveApplyB", second}})).find("該時段已有請假記錄"),
              std::string::npos);

    Json start{{"formNo", "HRM003-VLHB"},
               {"vars", Json::object()},
               {"userOrderId", first["leaveApplyHId"]},
               {"modeles", Json::array({{{"modelType", "TaskModel"},
                                         {"modelName", "課級主管"},
                                         {"signActores", Json::array({{{"actorEmpNo", "B1001"},
                                                                       {"actorEmpName", "王課長"}}})}}})}};
    // Only the applicant starts the sign-off of a leave kept in this run.
    EXPECT_EQ(refusal(call("workflow/workFlow_startProcessByFormNo.action", other, start)), "不能為他人的申請發起簽核！");
    EXPECT_EQ(call("workflow/workFlow_startProcessByFormNo.action", mine, start).status, 200);
    Json page = json(call("hr/LeaveApply_queryLeavesByPage.action", mine, Json{{"page", 1}, {"pageSize", 10}}));
    for (auto& row : page["leaveApplyBList"])
        if (row["leaveApplyHId"] == first["leaveApplyHId"]) EXPECT_EQ(row["leaveApplyStatus"], "S");
    EXPECT_EQ(refusal(call("hr/LeaveApply_isChecked.action", mine, Json{{"leaveApplyB", first}})),
              "表單已提交簽核，不能重複提交！");
    // Its sign-off progress is the applicant's to see, not another employee's.
    const Json progress{{"userOrderId", first["leaveApplyHId"]}};
    EXPECT_EQ(refusal(call("workflow/workFlow_queryOrderInfoByUserOrderId.action", other, progress)),
              "不能查看他人的申請！");
    EXPECT_EQ(call("workflow/workFlow_queryOrderInfoByUserOrderId.action", mine, progress).status, 200);
}

}  // namespace

namespace {

TEST_F(LeaveRoutesTest, SeededLeavesAreCompleteAndNameColleaguesTheFormAcceptsAsAgents) {
    const std::regex agentRule("^[A-Z0-9][0-9]{5,7}$", std::regex::icase);
    Json page = json(call("hr/LeaveApply_queryLeavesByPage.action", mine, Json{{"page", 1}, {"pageSize", 100}}));
    ASSERT_FALSE(page["leaveApplyBList"].empty());
    for (const auto& l : page["leaveApplyBList"]) {
        SCOPED_TRACE(jsonText(l, "leaveFormNo"));
        EXPECT_FALSE(jsonText(l, "scheduleStartDate").empty());
        EXPECT_FALSE(jsonText(l, "scheduleEndDate").empty());
        const std::string type = jsonText(l, "applyTypeValueDesc");
        const bool half = type == "上半天假" || type == "下半天假";
        EXPECT_EQ(jsonDouble(l, "applyDays", 0), half ? 0.5 : 1.0);
        EXPECT_EQ(jsonText(l, "leaveEndTime").substr(11, 5), type == "上半天假" ? "12:00" : "17:30");
        const std::string agent = jsonText(l, "agentEmpNo");
        EXPECT_TRUE(std::regex_match(agent, agentRule)) << agent;
        EXPECT_EQ(json(call("hr/LeaveApply_queryEmpName.action", mine, Json{{"empNo", agent}}))["empName"],
                  jsonText(l, "agentEmpName"));
    }
    // A colleague whose number fits the form's rule stands in.
    Json withColleague = leave();
    withColleague["agentEmpNo"] = "B2003001";
    withColleague["agentEmpName"] = "吳佩珊";
    EXPECT_EQ(insert(withColleague)["agentEmpNo"], "B2003001");
}

// Every route that reads or changes one application, on the shipped data, answers for the
// token's employee only; another's record stays as it was.
class RecordOwnershipTest : public LeaveRoutesTest {
protected:
    // A0001's three lists as they stand.
    Json ownLists() {
        Json lists = Json::array();
        for (const char* path : {"hr/LeaveApply_queryLeavesByPage.action", "hr/certificateApply_queryCertificateApply.action",
                                 "hr/CardExceptApply_queryCardExcepts.action"})
            lists.push_back(json(call(path, mine, Json{{"page", 1}, {"pageSize", 100}})));
        return lists;
    }
};

TEST_F(RecordOwnershipTest, AnotherEmployeesRecordIsNeitherReadNorChanged) {
    // A0001's open leave 3000, open card exception 7001 (head 8001) and open certificate 9000 (head 9500).
    const Json theirs{{"leaveApplyHId", 3000}, {"leaveApplyBId", 5000}, {"applyEmpNo", "A0001"}, {"leaveReason", "改了"}};
    const struct {
        const char* path;
        Json body;
    } routes[] = {
        {"hr/LeaveApply_updateLeave.action", {{"leaveApplyB", theirs}}},
        {"hr/LeaveApply_updateLeaveHState.action", {{"leaveApplyHId", 3000}, {"state", "0"}}},
        {"hr/LeaveApply_isChecked.action", {{"leaveApplyB", theirs}}},
        {"hr/LeaveApply_deleteLeave.action", {{"leaveApplyHId", 3000}}},
        {"hr/CardExceptApply_insertCardExcept.action",
         {{"cardExcept", {{"cardExceptApplyBId", 7000}, {"exceptionDate", "2016-11-25T00:00:00"}, {"exceptionTypeNo", "U"}}},
          {"deptNo", "D100"}}},
        {"hr/CardExceptApply_updateCardExcept.action",
         {{"cardExceptApplyB", {{"cardExceptApplyHId", 8001}, {"cardExceptApplyBId", 7001}, {"exceptionReason", "改了"}}}}},
        {"hr/CardExceptApply_deleteCardExceptById.action", {{"cardExceptApplyBId", 7001}}},
        {"hr/certificateApply_updateCertificateApply.action",
         {{"cerB", {{"certificateApplyBId", 9000}, {"certificateApplyHId", 9500}, {"certificateReason", "改了"}}}}},
        {"hr/certificateApply_updateCertificateApplyHState.action", {{"certificateApplyHId", 9500}, {"status", "2"}}},
        {"hr/certificateApply_deleteCertificateApplyByBId.action", {{"certificateApplyBId", 9000}}},
        {"workflow/workFlow_startProcessByFormNo.action",
         {{"formNo", "HRM003-VLHB"}, {"userOrderId", 3000}, {"vars", Json::object()},
          {"modeles", Json::array({{{"modelType", "TaskModel"}, {"signActores", Json::array({{{"actorEmpName", "張"}}})}}})}}},
    };
    const Json before = ownLists();
    for (const auto& route : routes) {
        Answer a = call(route.path, other, route.body);
        EXPECT_EQ(a.status, 551) << route.path << " " << a.body;
    }
    EXPECT_EQ(ownLists(), before);
}

}  // namespace
