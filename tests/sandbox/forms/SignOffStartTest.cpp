#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Clock.h"
#include "sandbox/Sandbox.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

constexpr const char* kStart = "workflow/workFlow_startProcessByFormNo.action";
constexpr const char* kHistory = "workflow/workFlow_queryOrderInfoByUserOrderId.action";

// The shipped data: A0001's leaves (3000..), card exceptions (8001..), certificates
// (9500..), cash gifts (62001..) and club applications (8701..); A0002's cash gift 62101,
// filings (72001..), lounge applications (81001..) and club applications (8711, 8714).
class SignOffStartTest : public test::TwoEmployeesSandboxTest {
protected:
    // The leaves filed here are of December 2016, the seeded leaves' year: the campus
    // clock stands in it, as the server files a leave of this year or the next only.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::setCampusNow(clock.clock(), "2016-12-01T09:00:00"));
        TwoEmployeesSandboxTest::SetUp();
    }
    ManualClockScope clock;
    // The chain the app sends for `who`: the model's required steps, each with its first
    // signer, or `chief` on the first signing step of a club's joining.
    Json chainOf(const std::string& who, const std::string& process, const std::string& chief = "") {
        Json chain = test::signOffChain(*sandbox, tokens[who], process);
        if (!chief.empty())
            for (auto& step : chain)
                if (step["modelType"] == "TaskModel") {
                    step["signActores"] = Json::array({{{"actorEmpNo", chief}, {"actorEmpName", chief}}});
                    break;
                }
        return chain;
    }
    Answer start(const std::string& who, const std::string& process, long long headId, const Json& chain) {
        return call(kStart, who,
                    Json{{"formNo", process}, {"vars", Json::object()}, {"userOrderId", headId}, {"modeles", chain}});
    }
    Json tasksOf(const std::string& who, long long headId) {
        return json(call(kHistory, who, Json{{"userOrderId", headId}}))["taskes"];
    }
    // A new leave of `who` on the working days from `first` to `last` (December 2016), with
    // the photos of `group` when one is named.
    Json newLeave(const std::string& who, const char* leaveClass, const char* first, const char* last,
                  const std::string& group = "") {
        Json leave{{"applyEmpNo", who},
                   {"applyTypeValueDesc", "全天假"},
                   {"leaveTypeValueDesc", leaveClass},
                   {"leaveStartTime", std::string(first) + "T08:00:00"},
                   {"leaveEndTime", std::string(last) + "T17:30:00"},
                   {"scheduleStartDate", std::string(first) + "T00:00:00"},
                   {"scheduleEndDate", std::string(last) + "T00:00:00"},
                   {"leaveReason", "家中有事"},
                   {"agentEmpNo", who == "A0001" ? "A0002" : "A0001"}};
        if (!group.empty()) leave["affixGroupNo"] = group;
        Answer saved = call("hr/LeaveApply_insertLeave.action", who, Json{{"leaveApplyB", leave}});
        EXPECT_EQ(saved.status, 200) << saved.body;
        return json(saved)["leaveApplyB"];
    }
};

// Each row on the shipped data: the book that keeps the process's applications decides
// whether this one exists, is the caller's and is in a state that goes to sign-off.
TEST_F(SignOffStartTest, OnlyTheCallersOwnApplicationInAnOpenOrRejectedStateStarts) {
    struct Case {
        const char* name;
        const char* who;
        const char* process;
        long long headId;
        const char* refusal;
        const char* chief;  // a club's joining: the club's chief signs first
    };
    const char* kNotYours = "不能為他人的申請發起簽核！";
    const char* kNone = "申請記錄不存在！";
    const char* kInSignOff = "表單已提交簽核，不能重複提交！";
    const char* kState = "表單狀態不能提交簽核！";
    const Case cases[] = {
        {"open leave", "A0001", "HRM003-VLHB", 3000, "", ""},
        {"rejected leave", "A0001", "HRM003-VLHB", 3006, "", ""},
        {"leave in sign-off", "A0001", "HRM003-VLHB", 3001, kInSignOff, ""},
        {"confirmed leave", "A0001", "HRM003-VLHB", 3002, kState, ""},
        {"approved leave", "A0001", "HRM003-VLHB", 3003, kState, ""},
        {"closed leave", "A0001", "HRM003-VLHB", 3012, kState, ""},
        {"leave closed abnormally", "A0001", "HRM003-VLHB", 3008, kState, ""},
        {"open sick leave without its attachment", "A0001", "HRM003-VLHB", 3009, "此假別需上傳附件，請先上傳附件！", ""},
        {"another's leave", "A0002", "HRM003-VLHB", 3000, kNotYours, ""},
        {"an id nobody has", "A0002", "HRM003-VLHB", 123456789, kNone, ""},
        {"a leave's id under the cash gift's process", "A0001", "HRM038-VLHB", 3000, kNone, ""},
        {"a process nobody keeps", "A0001", "ZZ-VLHB", 3000, "流程代碼有誤！", ""},
        {"open card exception", "A0001", "HRM002-VLHB", 8001, "", ""},
        {"rejected card exception", "A0001", "HRM002-VLHB", 8006, "", ""},
        {"card exception in sign-off", "A0001", "HRM002-VLHB", 8002, kInSignOff, ""},
        {"approved card exception", "A0001", "HRM002-VLHB", 8003, kState, ""},
        {"another's card exception", "A0002", "HRM002-VLHB", 8001, kNotYours, ""},
        {"open marriage-and-birth certificate", "A0001", "PU008-VLHB", 9508, "", ""},
        {"rejected marriage-and-birth certificate without its second child", "A0001", "PU008-VLHB", 9507,
         "孩子姓名不能為空", ""},
        {"certificate in sign-off", "A0001", "PU008-VLHB", 9501, kInSignOff, ""},
        {"confirmed certificate", "A0001", "PU008-VLHB", 9502, kState, ""},
        {"certificate taken up", "A0001", "PU008-VLHB", 9503, kState, ""},
        {"open certificate taken up without sign-off", "A0001", "PU008-VLHB", 9500, "此證明無需簽核！", ""},
        {"another's certificate", "A0002", "PU008-VLHB", 9508, kNotYours, ""},
        {"open cash gift", "A0001", "HRM038-VLHB", 62001, "", ""},
        {"cash gift in sign-off", "A0001", "HRM038-VLHB", 62004, kInSignOff, ""},
        {"approved cash gift", "A0001", "HRM038-VLHB", 62003, kState, ""},
        {"closed cash gift", "A0001", "HRM038-VLHB", 62006, kState, ""},
        {"another's cash gift", "A0002", "HRM038-VLHB", 62001, kNotYours, ""},
        {"open filing", "A0002", "HR005-VLHB", 72001, "", ""},
        {"rejected filing", "A0002", "HR005-VLHB", 72002, "", ""},
        {"filing in sign-off", "A0002", "HR005-VLHB", 72003, kInSignOff, ""},
        {"approved filing", "A0002", "HR005-VLHB", 72004, kState, ""},
        {"another's filing", "A0001", "HR005-VLHB", 72001, kNotYours, ""},
        {"open lounge application", "A0002", "PU007", 81001, "", ""},
        {"rejected lounge application", "A0002", "PU007", 81005, "", ""},
        {"lounge application in sign-off", "A0002", "PU007", 81002, kInSignOff, ""},
        {"approved lounge application", "A0002", "PU007", 81004, kState, ""},
        {"another's lounge application", "A0001", "PU007", 81001, kNotYours, ""},
        {"open club application", "A0001", "UNION-VLHB", 8705, "", "B0106"},
        {"club application signed first by another", "A0001", "UNION-VLHB", 8705, "第一簽核人須為社團負責人！", "B0101"},
        {"club application in review", "A0001", "UNION-VLHB", 8701, kInSignOff, "B0102"},
        {"approved club application", "A0001", "UNION-VLHB", 8702, kState, "B0103"},
        {"rejected club application not submitted again", "A0001", "UNION-VLHB", 8704, kState, "B0105"},
        {"another's club application", "A0002", "UNION-VLHB", 8705, kNotYours, "B0106"},
        {"a club application nobody has", "A0002", "UNION-VLHB", 123456789, kNone, "B0106"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // each row on the shipped data
        Json chain = chainOf(c.who, c.process, c.chief);
        Answer first = start(c.who, c.process, c.headId, chain);
        EXPECT_EQ(refusal(first), c.refusal) << first.body;
        if (*c.refusal) continue;
        EXPECT_EQ(first.status, 200) << first.body;
        // Started, it is in sign-off: a second start neither goes nor replaces its signers.
        EXPECT_EQ(refusal(start(c.who, c.process, c.headId, chain)), kInSignOff);
    }
}

// Ids are not taken by asking first: a start for the next id of a kind is refused, and
// its applicant starts it once it is his.
TEST_F(SignOffStartTest, AnIdNotYetGivenOutIsNobodysToTake) {
    EXPECT_EQ(refusal(start("A0002", "HRM003-VLHB", 900001, chainOf("A0002", "HRM003-VLHB"))), "申請記錄不存在！");
    Json leave = newLeave("A0001", "事假", "2016-12-05", "2016-12-05");
    ASSERT_EQ(jsonInt(leave, "leaveApplyHId", -1), 900001);
    Answer mine = start("A0001", "HRM003-VLHB", 900001, chainOf("A0001", "HRM003-VLHB"));
    EXPECT_EQ(mine.status, 200) << mine.body;
    EXPECT_EQ(refusal(call(kHistory, "A0002", Json{{"userOrderId", 900001}})), "不能查看他人的申請！");
}

// Nobody signs his own application, whichever step names him; an order in sign-off keeps
// the signers it started with.
TEST_F(SignOffStartTest, TheApplicantSignsNoneOfHisOwnAndAStartedChainStays) {
    Json chain = test::signOffChain(*sandbox, tokens["A0001"], "HRM003-VLHB");
    Json model = json(call("workflow/workFlow_queryFormModel.action", "A0001", Json{{"formNo", "HRM003-VLHB"}}));
    Json hr;
    for (const auto& step : model["modeles"])
        if (step["modelName"] == "人資確認") hr = step;
    ASSERT_TRUE(hr.is_object()) << model.dump();
    chain.insert(chain.end() - 1, hr);
    chain[chain.size() - 2]["signActores"] = Json::array({{{"actorEmpNo", "A0001"}, {"actorEmpName", "王小明"}}});
    EXPECT_EQ(refusal(start("A0001", "HRM003-VLHB", 3000, chain)), "申請人不能簽核自己的申請！");

    chain[chain.size() - 2]["signActores"] = Json::array({{{"actorEmpNo", "B3002"}, {"actorEmpName", "劉專員"}}});
    ASSERT_EQ(start("A0001", "HRM003-VLHB", 3000, chain).status, 200);
    chain[chain.size() - 2]["signActores"] = Json::array({{{"actorEmpNo", "B3001"}, {"actorEmpName", "張專員"}}});
    EXPECT_EQ(refusal(start("A0001", "HRM003-VLHB", 3000, chain)), "表單已提交簽核，不能重複提交！");
    Json tasks = tasksOf("A0001", 3000);
    ASSERT_EQ(tasks.size(), 3u) << tasks.dump();
    EXPECT_EQ(tasks[2]["actors"][0]["empName"], "劉專員");
}

// Each process has its own chain; its department steps are signed in the applicant's
// own department, and a seeded order in sign-off names a signer on every step.
TEST_F(SignOffStartTest, EachProcessHasItsOwnChainSignedInTheApplicantsDepartment) {
    tokens["A0003"] = sandbox->issueSession("A0003");  // of the production department
    auto steps = [&](const std::string& who, const char* process) {
        std::vector<std::string> names;
        Json model = json(call("workflow/workFlow_queryFormModel.action", who, Json{{"formNo", process}}));
        for (const auto& step : model["modeles"]) {
            if (step["modelType"] != "TaskModel" && step["modelType"] != "CustomModel") continue;
            std::string signers;
            for (const auto& actor : step["signActores"]) signers += "/" + jsonText(actor, "actorEmpName");
            names.push_back(jsonText(step, "modelName") + signers);
        }
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(steps("A0001", "HRM003-VLHB"), (Names{"課級主管/王課長", "部級主管/李經理/陳經理", "人資確認/張專員"}));
    EXPECT_EQ(steps("A0003", "HRM003-VLHB"), (Names{"課級主管/周課長", "部級主管/吳經理/鄭經理", "人資確認/張專員"}));
    EXPECT_EQ(steps("A0002", "HRM038-VLHB"),
              (Names{"課級主管/王課長", "部級主管/李經理/陳經理", "人資確認/張專員", "工會審核/許幹事"}));
    EXPECT_EQ(steps("A0003", "HR005-VLHB"), (Names{"課級主管/周課長", "部級主管/吳經理/鄭經理", "人資確認/張專員"}));
    EXPECT_EQ(steps("A0003", "PU007"), (Names{"課級主管/周課長", "工會審核/許幹事"}));

    // Seeded orders in sign-off: each step, waiting or to come, names its signer.
    const std::pair<const char*, long long> seeded[] = {
        {"A0001", 3001}, {"A0001", 8002}, {"A0001", 9501}, {"A0001", 62004}, {"A0002", 72003}, {"A0002", 81002}};
    for (const auto& [who, id] : seeded) {
        SCOPED_TRACE(id);
        Json tasks = tasksOf(who, id);
        ASSERT_GT(tasks.size(), 2u) << tasks.dump();
        for (std::size_t i = 1; i < tasks.size(); ++i)
            EXPECT_FALSE(jsonText(tasks[i]["actors"][0], "empName").empty()) << tasks[i].dump();
    }
    Json gift = tasksOf("A0001", 62004);
    EXPECT_EQ(gift.back()["displayName"], "工會審核");
}

// A leave starts only within its class's balance less the class's other leaves of this
// run in sign-off or approved: each employee's own, the boundary included. Every draft is
// saved first, each within the balance then (a draft holds no days); the submit check and
// the start answer alike, in order (each row keeps the leaves started before it). A draft
// whose days the rows before it took is then refused by a save too, in the form's words.
TEST_F(SignOffStartTest, ALeaveStartsOnlyWithinTheBalanceLessItsClassesOtherLiveLeaves) {
    struct Case {
        const char* who;
        const char* leaveClass;
        const char* first;
        const char* last;
        const char* refusal;
    };
    const char* kOver = "所請天數超出剩餘假期，不能提交！";
    // Annual leave left in 2016: A0001 2 days, A0002 7.
    const Case cases[] = {
        {"A0001", "年休假", "2016-12-05", "2016-12-06", ""},     // 2
        {"A0001", "年休假", "2016-12-07", "2016-12-07", kOver},  // 2 + 1
        {"A0001", "事假", "2016-12-26", "2016-12-30", ""},       // another class: 5 of 11.5
        {"A0002", "年休假", "2016-12-05", "2016-12-09", ""},     // her own balance: 5 of 7
        {"A0002", "年休假", "2016-12-12", "2016-12-13", ""},     // 7 of 7
        {"A0002", "年休假", "2016-12-14", "2016-12-14", kOver},  // 8
    };
    std::vector<Json> drafts;
    for (const auto& c : cases) drafts.push_back(newLeave(c.who, c.leaveClass, c.first, c.last));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Json& leave = drafts[i];
        SCOPED_TRACE(std::string(c.who) + " " + c.leaveClass + " " + c.first);
        EXPECT_EQ(refusal(call("hr/LeaveApply_isChecked.action", c.who, Json{{"leaveApplyB", leave}})), c.refusal);
        Answer started = start(c.who, "HRM003-VLHB", jsonInt(leave, "leaveApplyHId", -1), chainOf(c.who, "HRM003-VLHB"));
        EXPECT_EQ(refusal(started), c.refusal) << started.body;
        if (!*c.refusal) continue;
        Json edited = leave;
        edited["leaveReason"] = "家中有急事";
        EXPECT_EQ(refusal(call("hr/LeaveApply_updateLeave.action", c.who, Json{{"leaveApplyB", edited}})),
                  "所請天數超出所剩年休假天數");
    }
}

// A seeded leave that was open or rejected in the seed draws on its year's balance once it
// goes to sign-off in this run, as every live leave does; the balance the form shows for
// that year is the one the start allows. Each row keeps the leaves before it.
TEST_F(SignOffStartTest, ASeededLeaveGoneLiveInThisRunDrawsOnTheBalanceTheFormShows) {
    struct Case {
        const char* name;
        std::function<long long()> leave;  // A0001's annual leave to start: its head id
        const char* refusal;
        const char* left;  // A0001's annual leave of 2016 left as the form reads it afterwards
    };
    const char* kOver = "所請天數超出剩餘假期，不能提交！";
    auto fresh = [&](const char* first, const char* last) {
        return [=, this] { return jsonInt(newLeave("A0001", "年休假", first, last), "leaveApplyHId", -1); };
    };
    // Annual leave left in 2016: 2 days; the seeded leaves in sign-off or approved are in it already.
    const Case cases[] = {
        {"LA20161186, half a day open in the seed", [] { return 3014LL; }, "", "1.5"},
        {"a day of this run", fresh("2016-12-05", "2016-12-05"), "", "0.5"},
        {"LA20161194, a day rejected in the seed: more than is left", [] { return 3006LL; }, kOver, "0.5"},
    };
    auto annualLeft = [&](const std::string& who) {
        Json holiday = json(call("au/employeeSearch_queryEmployeeHoliday.action", who, Json{{"year", 2016}}));
        return jsonText(holiday["employeeHoliday"], "annualLeaveDaysSurplus");
    };
    EXPECT_EQ(annualLeft("A0001"), "2");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const long long id = c.leave();
        EXPECT_EQ(refusal(call("hr/LeaveApply_isChecked.action", "A0001", Json{{"leaveApplyB", {{"leaveApplyHId", id}}}})),
                  c.refusal);
        Answer started = start("A0001", "HRM003-VLHB", id, chainOf("A0001", "HRM003-VLHB"));
        EXPECT_EQ(refusal(started), c.refusal) << started.body;
        EXPECT_EQ(annualLeft("A0001"), c.left);
        EXPECT_EQ(annualLeft("A0002"), "7");  // hers is her own
    }
}

// A start runs the save's checks of its kind on the application as stored, its photos
// those still in the applicant's group: what was deleted or never filled in after the save
// keeps it from sign-off. Each row on the shipped data.
TEST_F(SignOffStartTest, AStartRunsTheSavesChecksOnTheApplicationAsStored) {
    auto withoutPictures = [&](const char* who, const char* group) {
        EXPECT_GT(test::removePictures(*sandbox, tokens[who], group), 0) << group;
    };
    // A sick leave of A0002 with photos of hers, kept or deleted after the save.
    auto sickLeave = [&](bool keepPictures) {
        return [=, this] {
            const std::string group = test::uploadPicture(*sandbox, tokens["A0002"]);
            const long long id = jsonInt(newLeave("A0002", "病假", "2016-12-07", "2016-12-07", group), "leaveApplyHId", -1);
            if (!keepPictures) withoutPictures("A0002", group.c_str());
            return id;
        };
    };
    struct Case {
        const char* name;
        const char* who;
        const char* process;
        std::function<long long()> application;  // made ready: its head id
        const char* refusal;
    };
    const Case cases[] = {
        {"sick leave with its photos", "A0002", "HRM003-VLHB", sickLeave(true), ""},
        {"sick leave whose photos were deleted", "A0002", "HRM003-VLHB", sickLeave(false),
         "此假別需上傳附件，請先上傳附件！"},
        {"marriage certificate with its photos", "A0001", "PU008-VLHB", [] { return 9508LL; }, ""},
        {"marriage certificate whose photos were deleted", "A0001", "PU008-VLHB",
         [&] {
             withoutPictures("A0001", "1513");
             return 9508LL;
         },
         "請上傳本人廠牌,結婚證,戶口本本人頁,身份證照片"},
        {"marriage certificate without its second child", "A0001", "PU008-VLHB", [] { return 9507LL; },
         "孩子姓名不能為空"},
        {"card exception backed by photos", "A0001", "HRM002-VLHB", [] { return 8006LL; }, ""},
        {"card exception whose photos were deleted", "A0001", "HRM002-VLHB",
         [&] {
             withoutPictures("A0001", "1510");
             return 8006LL;
         },
         "請上傳相關監控照片"},
        // Each filing keeps photos of its own: those of another filing going leave it whole.
        {"card exception after a certificate's and another exception's photos were deleted", "A0001", "HRM002-VLHB",
         [&] {
             withoutPictures("A0001", "1513");
             withoutPictures("A0001", "1511");
             return 8006LL;
         },
         ""},
        {"card exception backed by the door log, photos deleted", "A0002", "HRM002-VLHB",
         [&] {
             withoutPictures("A0002", "1519");
             return 8101LL;
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const long long id = c.application();
        Answer started = start(c.who, c.process, id, chainOf(c.who, c.process));
        EXPECT_EQ(refusal(started), c.refusal) << started.body;
    }
}

// Two members re-apply to one club, each with their own rejected application; both are
// submitted and both go to sign-off with the club's chief.
TEST_F(SignOffStartTest, TwoMembersReapplyingToOneClubBothStartTheirSignOff) {
    std::map<std::string, std::string> formNos;
    for (const char* who : {"A0001", "A0002"}) {
        SCOPED_TRACE(who);
        Json club = json(call("party/union_queryUnionInfoById.action", who, Json{{"unionInfoId", 5}}))["unionInfo"];
        ASSERT_EQ(club["unionName"], "合唱團");
        ASSERT_EQ(club["status"], "X");
        Answer submitted = call("party/union_submitUnionApply.action", who,
                                Json{{"unionApply",
                                      {{"experience", "合唱"}, {"honor", ""}, {"empNo", who}, {"unionInfoId", 5},
                                       {"formNo", club["formNo"]}, {"unionEnterId", club["unionEnterId"]}}}});
        ASSERT_EQ(submitted.status, 200) << submitted.body;
        Json saved = json(submitted)["unionApply"];
        formNos[who] = jsonText(saved, "formNo");
        const long long enterId = std::stoll(jsonText(saved, "unionEnterId"));
        Answer started = start(who, "UNION-VLHB", enterId, chainOf(who, "UNION-VLHB", jsonText(club, "unionManagerEmpNo")));
        EXPECT_EQ(started.status, 200) << started.body;
        EXPECT_EQ(json(call("party/union_queryUnionInfoById.action", who, Json{{"unionInfoId", 5}}))["unionInfo"]["status"],
                  "S");
    }
    EXPECT_EQ(formNos["A0001"], "UA00008704");
    EXPECT_EQ(formNos["A0002"], "UA00008714");
}

}  // namespace
