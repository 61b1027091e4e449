#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "sandbox/Sandbox.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped data: the leave process's model (課級主管 fixed to 王課長, 部級主管 chosen
// from 李經理 and 陳經理 and optional, 人資確認 entered by number, 張專員 offered, and
// optional), A0001 and A0002 applying for annual leave.
class WorkflowRoutesTest : public test::TwoEmployeesSandboxTest {
protected:
    // The leaves filed here are of December 2016, the seeded leaves' year: the campus
    // clock stands in it, as the server files a leave of this year or the next only.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::setCampusNow(clock.clock(), "2016-12-01T09:00:00"));
        TwoEmployeesSandboxTest::SetUp();
    }
    ManualClockScope clock;
    // A new open leave of `who` (a working day of December 2016): its head id.
    long long newLeave(const std::string& who, int day) {
        char date[16];
        std::snprintf(date, sizeof date, "2016-12-%02d", day);
        Json leave{{"applyEmpNo", who},          {"applyTypeValueDesc", "全天假"},
                   {"leaveTypeValueDesc", "年休假"}, {"leaveStartTime", std::string(date) + "T08:00:00"},
                   {"leaveEndTime", std::string(date) + "T17:30:00"},
                   {"scheduleStartDate", std::string(date) + "T00:00:00"},
                   {"scheduleEndDate", std::string(date) + "T00:00:00"},
                   {"leaveReason", "家中有事"},   {"agentEmpNo", who == "A0001" ? "A0002" : "A0001"}};
        Answer saved = call("hr/LeaveApply_insertLeave.action", who, Json{{"leaveApplyB", leave}});
        EXPECT_EQ(saved.status, 200) << saved.body;
        return jsonInt(json(saved)["leaveApplyB"], "leaveApplyHId", -1);
    }
    // The whole leave model, each signing step with a signer: the one the app settles.
    Json fullChain(const std::string& who) {
        Json model = json(call("workflow/workFlow_queryFormModel.action", who, Json{{"formNo", "HRM003-VLHB"}}));
        Json steps = model["modeles"];
        for (auto& step : steps) {
            if (step["modelNo"] == "n2") step["signActores"] = Json::array({step["signActores"][1]});
            if (step["modelNo"] == "n3")
                step["signActores"] = Json::array({{{"actorEmpNo", "B3001"}, {"actorEmpName", "張專員"}}});
        }
        return steps;
    }
    Answer start(const std::string& who, long long headId, const Json& steps) {
        return call("workflow/workFlow_startProcessByFormNo.action", who,
                    Json{{"formNo", "HRM003-VLHB"}, {"vars", Json::object()}, {"userOrderId", headId},
                         {"userOrderNo", "LA" + std::to_string(headId)}, {"modeles", steps}});
    }
    static Json& stepOf(Json& steps, const char* modelNo) {
        for (auto& step : steps)
            if (step["modelNo"] == modelNo) return step;
        return steps[0];
    }
    Json history(const std::string& who, long long headId) {
        return json(call("workflow/workFlow_queryOrderInfoByUserOrderId.action", who, Json{{"userOrderId", headId}}));
    }

};

// Each row forges one part of the chain the app sends; the start takes only the model's
// chain, less optional steps, with one signer of each step's scope.
TEST_F(WorkflowRoutesTest, TheStartTakesOnlyTheModelsChainWithSignersOfEachStepsScope) {
    using Change = void (*)(Json&);
    struct Case {
        const char* name;
        const char* who;
        Change change;
        const char* refusal;
    };
    const Case cases[] = {
        {"the model as settled", "A0001", [](Json&) {}, ""},
        {"the optional steps left out", "A0002",
         [](Json& s) {
             s.erase(2);
             s.erase(2);
             stepOf(s, "n1")["transitiones"][0]["toTarget"] = "end";
         },
         ""},
        {"a one-step chain signed by a made-up signer", "A0001",
         [](Json& s) {
             s = Json::array({{{"modelType", "TaskModel"}, {"modelName", "主管"},
                               {"signActores", Json::array({{{"actorEmpName", "我自己"}}})}}});
         },
         "簽核流程與表單的流程不符！"},
        {"the fixed signer replaced", "A0002",
         [](Json& s) { stepOf(s, "n1")["signActores"] = Json::array({{{"actorEmpNo", "A0005"}, {"actorEmpName", "林志遠"}}}); },
         "課級主管節點的簽核人錯誤！"},
        {"the fixed signer's name only", "A0001",
         [](Json& s) { stepOf(s, "n1")["signActores"] = Json::array({{{"actorEmpName", "王課長"}}}); },
         "課級主管節點的簽核人錯誤！"},
        {"a signer the step does not offer", "A0002",
         [](Json& s) { stepOf(s, "n2")["signActores"] = Json::array({{{"actorEmpNo", "A0005"}, {"actorEmpName", "林志遠"}}}); },
         "部級主管節點的簽核人錯誤！"},
        {"two candidates left on a step", "A0001",
         [](Json& s) {
             stepOf(s, "n2")["signActores"] = Json::array({{{"actorEmpNo", "B5002"}, {"actorEmpName", "李經理"}},
                                                          {{"actorEmpNo", "B5003"}, {"actorEmpName", "陳經理"}}});
         },
         "部級主管節點的簽核人錯誤！"},
        {"a number that is no employee", "A0002",
         [](Json& s) { stepOf(s, "n3")["signActores"] = Json::array({{{"actorEmpNo", "Z9999"}, {"actorEmpName", "張專員"}}}); },
         "人資確認節點的簽核人錯誤！"},
        {"the required step removed", "A0001", [](Json& s) { s.erase(1); }, "課級主管節點不能刪除！"},
        {"the end removed", "A0002", [](Json& s) { s.erase(s.size() - 1); }, "結束節點不能刪除！"},
        {"a step of no model", "A0001",
         [](Json& s) {
             Json extra = stepOf(s, "n1");
             extra["modelNo"] = "n9";
             s.insert(s.begin() + 2, extra);
         },
         "簽核流程與表單的流程不符！"},
        {"the steps out of order", "A0002", [](Json& s) { std::swap(s[1], s[2]); }, "課級主管節點不能刪除！"},
    };
    int day = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // December 2016's Saturdays and Sundays rest; A0001's calendar holds leave on the 12th
        // (a morning) and the 19th.
        while (day % 7 == 3 || day % 7 == 4 || day == 12 || day == 19) ++day;
        const long long headId = newLeave(c.who, day++);
        ASSERT_GT(headId, 0);
        Json steps = fullChain(c.who);
        c.change(steps);
        Answer a = start(c.who, headId, steps);
        EXPECT_EQ(refusal(a), c.refusal) << a.body;
        EXPECT_EQ(history(c.who, headId)["taskes"].size(), *c.refusal ? 1u : steps.size() - 1);
    }
    // Another employee's application is not started, whatever the chain.
    const long long theirs = newLeave("A0001", 21);
    EXPECT_EQ(refusal(start("A0002", theirs, fullChain("A0002"))), "不能為他人的申請發起簽核！");
}

// An order's history is the chain it started with, none of its steps signed yet; a seeded
// application's follows its state; an unknown id and another's order are refused.
TEST_F(WorkflowRoutesTest, EachOrderShowsItsOwnChainAndUnknownOrdersAreRefused) {
    const long long headId = newLeave("A0002", 5);
    Json steps = fullChain("A0002");
    steps.erase(2);  // without 部級主管
    stepOf(steps, "n1")["transitiones"][0]["toTarget"] = "n3";
    stepOf(steps, "n3")["signActores"][0]["actorEmpName"] = "我自己";  // the name is the server's
    ASSERT_EQ(start("A0002", headId, steps).status, 200);
    Json tasks = history("A0002", headId)["taskes"];
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_EQ(tasks[1]["displayName"], "課級主管");
    EXPECT_EQ(tasks[1]["taskStatus"], "2");
    EXPECT_EQ(tasks[1]["actors"][0]["empName"], "王課長");
    EXPECT_EQ(tasks[2]["displayName"], "人資確認");
    EXPECT_EQ(tasks[2]["taskStatus"], "1");
    EXPECT_EQ(tasks[2]["actors"][0]["empName"], "張專員");
    for (auto& task : tasks) EXPECT_FALSE(task.contains("signResult")) << task.dump();

    // Another's order, started in this run or seeded (A0001's approved leave 3003, its
    // signers and comments), and one that does not exist.
    const struct {
        const char* what;
        const char* who;
        long long id;
        const char* refusal;
    } refused[] = {
        {"A0002's order started here, read by A0001", "A0001", headId, "不能查看他人的申請！"},
        {"A0001's seeded leave 3003, read by A0002", "A0002", 3003, "不能查看他人的申請！"},
        {"an order nobody started", "A0001", 123456789, "簽核單不存在！"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        Answer answer = call("workflow/workFlow_queryOrderInfoByUserOrderId.action", c.who, Json{{"userOrderId", c.id}});
        EXPECT_EQ(refusal(answer), c.refusal);
        EXPECT_EQ(answer.body.find("taskes"), std::string::npos) << answer.body;
    }

    // A0001's seeded applications: leaves in sign-off (3001), approved (3003, applied for on
    // 23 November), rejected with its story (3006), rejected without one (3007, applied for
    // on 19 November), open (3000); a card exception confirmed (8007, of 18 September). A
    // signed step carries its time; past a rejection no step is still to come ("1").
    struct Seeded {
        long long id;
        std::vector<std::string> states;
        std::vector<std::string> results;
        std::vector<std::string> times;
    };
    const Seeded seeded[] = {
        {3001, {"3", "2", "1", "1"}, {"", "", "", ""}, {"", "", "", ""}},
        {3003,
         {"3", "3", "3", "3"},
         {"", "Y", "Y", "Y"},
         {"", "2016-11-24T10:00:00", "2016-11-25T10:00:00", "2016-11-26T10:00:00"}},
        {3006, {"3", "3", "3", "4"}, {"", "Y", "N", ""}, {"", "2016-11-21T09:12:00", "2016-11-21T10:30:00", ""}},
        {3007, {"3", "3", "3", "4"}, {"", "Y", "N", ""}, {"", "2016-11-20T10:00:00", "2016-11-21T10:00:00", ""}},
        {3000, {"3"}, {""}, {""}},
        {8007, {"3", "3", "3", "3"}, {"", "Y", "Y", "Y"},
         {"", "2016-09-19T10:00:00", "2016-09-20T10:00:00", "2016-09-21T10:00:00"}},
    };
    for (const auto& s : seeded) {
        SCOPED_TRACE(s.id);
        Json got = history("A0001", s.id)["taskes"];
        ASSERT_EQ(got.size(), s.states.size()) << got.dump();
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i]["taskStatus"], s.states[i]) << i;
            EXPECT_EQ(jsonText(got[i], "signResult"), s.results[i]) << i;
            EXPECT_EQ(jsonText(got[i], "finishTime"), s.times[i]) << i;
        }
    }
    // Seen on a day its last step's time has not come yet, that step was signed by now.
    {
        ManualClockScope pinned;
        pinned.clock().setWallNow(WallTime(std::chrono::seconds(1480046400)));  // 2016-11-25T12:00:00 at the campus
        Json got = history("A0001", 3003)["taskes"];
        ASSERT_EQ(got.size(), 4u) << got.dump();
        EXPECT_EQ(got[2]["finishTime"], "2016-11-25T10:00:00");
        EXPECT_EQ(got[3]["finishTime"], "2016-11-25T12:00:00");
    }
    // Her own club application in review waits for the club's manager.
    Json club = history("A0002", 8711)["taskes"];
    ASSERT_EQ(club.size(), 2u) << club.dump();
    EXPECT_EQ(club[1]["taskStatus"], "2");
    EXPECT_EQ(club[1]["actors"][0]["empName"], "陳美玲");
}

}  // namespace
