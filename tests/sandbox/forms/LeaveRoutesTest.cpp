#include <gtest/gtest.h>

#include <regex>

#include "platform/core/Clock.h"
#include "sandbox/Sandbox.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped data: A0001 and A0002, their balances, the campus's rest days.
class LeaveRoutesTest : public ::testing::Test {
protected:
    // The leaves filed here are of December 2016, the seeded leaves' year: the campus
    // clock stands in it, as the server files a leave of this year or the next only.
    void SetUp() override {
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        ASSERT_NO_FATAL_FAILURE(at("2016-12-01T09:00:00"));
    }
    // The campus clock at `campus`, with fresh sessions (a session does not last for years).
    void at(const char* campus) {
        ASSERT_NO_FATAL_FAILURE(test::setCampusNow(clock.clock(), campus));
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

    ManualClockScope clock;
    std::unique_ptr<Sandbox> sandbox;
    std::string mine, other;
};

TEST_F(LeaveRoutesTest, ShiftsRestDaysAndWorkingDaysComeFromTheData) {
    Json workday = json(call("hr/LeaveApply_queryEmpClsInfo.action", mine, Json{{"eclsDate", "2016-12-05T00:00:00"}}));
    EXPECT_EQ(workday["empWorkClass"]["workStartTimeAm"], "2016-12-05 08:00");
    EXPECT_EQ(workday["empWorkClass"]["workEndTimePm"], "2016-12-05 17:30");
    // A rest day is marked and still gives the shift's times, where a leave of fixed length starts.
    Json rest = json(call("hr/LeaveApply_queryEmpClsInfo.action", mine, Json{{"eclsDate", "2016-12-04T00:00:00"}}));
    EXPECT_EQ(rest["empWorkClass"]["workClassNo"], "OT");
    EXPECT_EQ(rest["empWorkClass"]["workStartTimeAm"], "2016-12-04 08:00");
    EXPECT_EQ(rest["empWorkClass"]["workEndTimeAm"], "2016-12-04 12:00");
    EXPECT_EQ(rest["empWorkClass"]["workStartTimePm"], "2016-12-04 13:30");
    EXPECT_EQ(rest["empWorkClass"]["workEndTimePm"], "2016-12-04 17:30");
    Json days = json(call("hr/LeaveApply_queryRealDay.action", mine,
                          Json{{"leaveStartTime", "2016-12-02"}, {"leaveEndTime", "2016-12-05"}}));
    EXPECT_EQ(days["realDay"], 2);  // Friday and Monday: the weekend is the campus's rest
    EXPECT_EQ(call("hr/LeaveApply_queryRealDay.action", mine,
                   Json{{"leaveStartTime", "2016-12-05"}, {"leaveEndTime", "2016-12-02"}}).status, 551);
    EXPECT_EQ(json(call("au/employeeSearch_queryEmployeeHoliday.action", other))["employeeHoliday"]["vEmpNo"], "A0002");
}

// Every year the campus calendar holds has its rest days on the leave form: in late September
// 2026 the Mid-Autumn holiday (Friday 25th) and the weekend after it rest, so the day look-up
// shows them as rest and a leave over them counts only Thursday and Monday; a personal leave
// starting or ending on one of them is refused, as the form refuses it.
TEST_F(LeaveRoutesTest, RestDaysOfEveryCalendarYearAreNotCountedInALeave) {
    ASSERT_NO_FATAL_FAILURE(at("2026-09-01T09:00:00"));
    struct Day {
        const char* day;
        const char* workClassNo;
    };
    for (const Day& d : {Day{"2026-09-24", "A1"}, Day{"2026-09-25", "OT"}, Day{"2026-09-26", "OT"},
                         Day{"2026-09-27", "OT"}, Day{"2026-09-28", "A1"}, Day{"2026-10-01", "OT"}}) {
        Json shift = json(call("hr/LeaveApply_queryEmpClsInfo.action", mine,
                               Json{{"eclsDate", std::string(d.day) + "T00:00:00"}}));
        EXPECT_EQ(shift["empWorkClass"]["workClassNo"], d.workClassNo) << d.day;
    }
    EXPECT_EQ(json(call("hr/LeaveApply_queryRealDay.action", mine,
                        Json{{"leaveStartTime", "2026-09-24"}, {"leaveEndTime", "2026-09-28"}}))["realDay"], 2);

    struct Case {
        const char* name;
        const char* type;
        const char* first;
        const char* last;
        const char* refusal;
        double applyDays;
        long serialDays;
    };
    const Case cases[] = {
        {"Thursday to Monday over the holiday and the weekend", "全天假", "2026-09-24", "2026-09-28", "", 2, 5},
        {"the holiday and the weekend only", "全天假", "2026-09-25", "2026-09-27", "休息天不能請假！", 0, 0},
        {"Thursday to the holiday", "全天假", "2026-09-24", "2026-09-25", "休息天不能請假！", 0, 0},
        {"Sunday to Monday", "全天假", "2026-09-27", "2026-09-28", "休息天不能請假！", 0, 0},
        {"half a statutory holiday", "上半天假", "2026-10-01", "2026-10-01", "休息天不能請假！", 0, 0},
        {"half a Saturday", "下半天假", "2026-09-26", "2026-09-26", "休息天不能請假！", 0, 0},
        {"an hour of a Saturday", "上半天小時假", "2026-09-26", "2026-09-26", "休息天不能請假！", 0, 0},
        {"half the Monday after", "下半天假", "2026-09-28", "2026-09-28", "", 0.5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json l = leave();
        l["applyTypeValueDesc"] = c.type;
        l["leaveStartTime"] = std::string(c.first) + "T08:00:00";
        l["leaveEndTime"] = std::string(c.last) + "T17:30:00";
        l["scheduleStartDate"] = std::string(c.first) + "T00:00:00";
        l["scheduleEndDate"] = std::string(c.last) + "T00:00:00";
        Answer a = call("hr/LeaveApply_insertLeave.action", mine, Json{{"leaveApplyB", l}});
        EXPECT_EQ(refusal(a), c.refusal);
        if (*c.refusal) continue;
        Json stored = json(a)["leaveApplyB"];
        EXPECT_EQ(jsonDouble(stored, "applyDays", -1), c.applyDays);
        EXPECT_EQ(jsonInt(stored, "serialDays", -1), c.serialDays);
    }
}

// Each seeded leave lies on work days of the campus calendar, and a full-day one counts
// as many days as the server works out for its schedule days.
TEST_F(LeaveRoutesTest, SeededLeavesLieOnWorkDays) {
    std::size_t seen = 0;
    for (const auto& [who, token] : {std::pair{"A0001", mine}, std::pair{"A0002", other}}) {
        Json page = json(call("hr/LeaveApply_queryLeavesByPage.action", token, Json{{"page", 1}, {"pageSize", 1000}}));
        for (const Json& leave : page["leaveApplyBList"]) {
            ++seen;
            const std::string form = jsonText(leave, "leaveFormNo");
            SCOPED_TRACE(std::string(who) + " " + form);
            const std::string first = jsonText(leave, "scheduleStartDate").substr(0, 10);
            const std::string last = jsonText(leave, "scheduleEndDate").substr(0, 10);
            Json workDays = json(call("hr/LeaveApply_queryRealDay.action", token,
                                      Json{{"leaveStartTime", first}, {"leaveEndTime", last}}));
            EXPECT_EQ(jsonInt(workDays, "realDay", -1), jsonInt(leave, "serialDays", -2)) << "a rest day among its days";
            if (jsonText(leave, "applyTypeValueDesc") == "全天假")
                EXPECT_EQ(jsonDouble(leave, "applyDays", -1), jsonDouble(workDays, "realDay", -2));
            else
                EXPECT_LT(jsonDouble(leave, "applyDays", -1), 1);
        }
    }
    EXPECT_GT(seen, 0u);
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
        // Blanks count where the reason is kept: a megabyte of them around two characters.
        {"leaveReason", "有事" + std::string(1 << 20, ' '), "請假事由須為2~200字！"},
        {"scheduleEndDate", "2016-12-04T00:00:00", "請假時間有誤！"},  // before its first day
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

// A new leave keeps only what its form fills in; who applies, when, from which department,
// its state and its rejection are the server's, for each employee his own.
TEST_F(LeaveRoutesTest, AnInsertKeepsTheFormsColumnsAndTheServerStampsTheRest) {
    const Json forged{{"rejectReason", "已駁回"},     {"applyDate", "2001-01-01T00:00:00"}, {"creater", "冒名者"},
                      {"applyDeptNo", "D999"},        {"leaveApplyStatus", "2"},            {"applyEmpName", "冒名者"},
                      {"empName", "冒名者"},          {"mobilePhoneNo", "10000000000"},     {"leaveFormNo", "LA1"},
                      {"leaveApplyStatusDesc", "核准"}, {"salary", "99999"}};
    for (const auto& [who, token] : {std::pair{"A0001", mine}, std::pair{"A0002", other}}) {
        SCOPED_TRACE(who);
        Json l = leave();
        l["applyEmpNo"] = who;
        l["agentEmpNo"] = std::string(who) == "A0001" ? "A0002" : "A0001";
        for (const auto& [key, value] : forged.items()) l[key] = value;
        Answer a = call("hr/LeaveApply_insertLeave.action", token, Json{{"leaveApplyB", l}, {"deptNo", "D999"}});
        ASSERT_EQ(a.status, 200) << a.body;
        const Json stored = json(a)["leaveApplyB"];
        const Json hr = sandbox->answerAs(who, "vlhb/hr/personalApply_queryPersonalInfo.action", Json::object())["emp"];
        EXPECT_FALSE(stored.contains("rejectReason"));
        EXPECT_FALSE(stored.contains("leaveApplyStatusDesc"));
        EXPECT_FALSE(stored.contains("salary"));
        EXPECT_EQ(stored["applyDate"], sandbox->clock().text());
        EXPECT_EQ(stored["applyDeptNo"], jsonText(hr, "deptNo"));
        EXPECT_NE(stored["applyDeptNo"], "D999");
        for (const char* name : {"creater", "applyEmpName", "empName"}) EXPECT_EQ(stored[name], jsonText(hr, "empName")) << name;
        EXPECT_EQ(stored["mobilePhoneNo"], jsonText(hr, "mobilePhone"));
        EXPECT_EQ(stored["leaveApplyStatus"], "0");
        EXPECT_EQ(stored["leaveFormNo"], "LA" + std::to_string(jsonInt(stored, "leaveApplyHId")));
        EXPECT_EQ(stored["leaveReason"], l["leaveReason"]);
        // The list shows what was kept.
        Json page = json(call("hr/LeaveApply_queryLeavesByPage.action", token, Json{{"page", 1}, {"pageSize", 1}}));
        ASSERT_EQ(page["leaveApplyBList"].size(), 1u);
        Json listed = page["leaveApplyBList"][0];
        listed.erase("totalCount");  // the list's, not the record's
        EXPECT_EQ(listed, stored);
    }
}

// The length of a leave is the server's, worked out from its schedule days and the shift;
// every figure and time the client sends for it is a forged field of its own row.
TEST_F(LeaveRoutesTest, TheServerWorksOutTheLengthWhateverTheClientSends) {
    struct Case {
        const char* name;
        Json changes;
        const char* refusal;
        double applyDays;
        long serialDays;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {"full days, applyDays forged", {{"applyDays", 0.5}}, "", 2, 2, "2016-12-05T08:00:00", "2016-12-06T17:30:00"},
        {"full days, serialDays forged",
         {{"scheduleEndDate", "2016-12-19T00:00:00"}, {"serialDays", 1}, {"applyDays", 1}},
         "", 11, 15, "2016-12-05T08:00:00", "2016-12-19T17:30:00"},
        {"full days, times forged", {{"leaveStartTime", "2016-12-05T03:00:00"}, {"leaveEndTime", "2016-12-09T23:00:00"}},
         "", 2, 2, "2016-12-05T08:00:00", "2016-12-06T17:30:00"},
        {"half day, end day forged", {{"applyTypeValueDesc", "上半天假"}, {"scheduleEndDate", "2016-12-28T00:00:00"},
                                     {"applyDays", 9}},
         "", 0.5, 1, "2016-12-05T08:00:00", "2016-12-05T12:00:00"},
        {"hour leave, two hours", {{"applyTypeValueDesc", "上半天小時假"}, {"leaveEndTime", "2016-12-05T10:00:00"},
                                  {"applyDays", 0.125}},
         "", 0.25, 1, "2016-12-05T08:00:00", "2016-12-05T10:00:00"},
        {"hour leave, three hours: the most", {{"applyTypeValueDesc", "下半天小時假"}, {"leaveStartTime", "2016-12-05T14:30:00"}},
         "", 0.375, 1, "2016-12-05T14:30:00", "2016-12-05T17:30:00"},
        {"hour leave, four hours", {{"applyTypeValueDesc", "下半天小時假"}, {"leaveStartTime", "2016-12-05T13:30:00"}},
         "小時假必須請1、2、3小時", 0, 0, "", ""},
        {"a rest day only", {{"scheduleStartDate", "2016-12-04T00:00:00"}, {"scheduleEndDate", "2016-12-04T00:00:00"},
                             {"applyDays", 1}},
         "休息天不能請假！", 0, 0, "", ""},
        // A class of fixed length is whole days only, as the form offers it.
        {"marriage leave as half a day", {{"applyTypeValueDesc", "上半天假"}, {"leaveTypeValueDesc", "婚假"},
                                         {"scheduleEndDate", "2016-12-05T00:00:00"}, {"applyDays", 0.5}},
         "此假別只能請全天假！", 0, 0, "", ""},
        {"one-day birth control leave as an hour", {{"applyTypeValueDesc", "上半天小時假"}, {"leaveTypeValueDesc", "節育假"},
                                                   {"leaveEndTime", "2016-12-05T09:00:00"}},
         "此假別只能請全天假！", 0, 0, "", ""},
        {"across the year", {{"scheduleEndDate", "2017-01-03T00:00:00"}},
         "此假別不能跨年申請，請分兩筆請假！", 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json l = leave();
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it) l[it.key()] = it.value();
        Answer a = call("hr/LeaveApply_insertLeave.action", mine, Json{{"leaveApplyB", l}});
        EXPECT_EQ(refusal(a), c.refusal);
        if (*c.refusal) continue;
        Json stored = json(a)["leaveApplyB"];
        EXPECT_EQ(jsonDouble(stored, "applyDays", -1), c.applyDays);
        EXPECT_EQ(jsonInt(stored, "serialDays", -1), c.serialDays);
        EXPECT_EQ(stored["leaveStartTime"], c.start);
        EXPECT_EQ(stored["leaveEndTime"], c.end);
        // The schedule days are the server's too: those the leave starts and ends on.
        EXPECT_EQ(jsonText(stored, "scheduleStartDate"), std::string(c.start).substr(0, 10) + "T00:00:00");
        EXPECT_EQ(jsonText(stored, "scheduleEndDate"), std::string(c.end).substr(0, 10) + "T00:00:00");
    }
}

// The balance and the two-week mark are judged on the server's figures, for each employee
// against his own balance: the save refuses more days than are left in the form's words,
// and once a day of each one's annual leave went live, the check refuses the drafts it no
// longer leaves room for.
TEST_F(LeaveRoutesTest, TheSubmitCheckReadsTheServersFiguresAgainstEachEmployeesBalance) {
    constexpr const char* kOver = "所請天數超出剩餘假期，不能提交！";
    struct Case {
        const char* who;
        const char* leaveClass;
        const char* first;
        const char* last;
        const char* saveRefusal;
        const char* twoWeeks;
        const char* laterRefusal;  // the check's, once a day of his annual leave went live
    };
    const Case cases[] = {
        // December 2016 draws on 2016's rights less that year's leave records and live
        // leaves: A0001 has 2 days of annual leave (10 less 6 recorded less 2 in sign-off or
        // approved) and 11.5 of personal leave left, A0002 7 and 14. Working days are those
        // of the campus calendar: weekends and statutory holidays rest.
        {"A0001", "年休假", "2016-12-05", "2016-12-06", "", "N", kOver},                 // 2 working days
        {"A0001", "年休假", "2016-12-05", "2016-12-07", "所請天數超出所剩年休假天數", "", ""},  // 3
        {"A0001", "事假", "2016-12-20", "2016-12-30", "", "N", ""},  // 9 working days in 11
        {"A0002", "年休假", "2016-12-05", "2016-12-13", "", "N", kOver},                 // 7
        {"A0002", "年休假", "2016-12-05", "2016-12-14", "所請天數超出所剩年休假天數", "", ""},  // 8
        {"A0002", "事假", "2016-11-01", "2016-11-18", "", "Y", ""},                      // 14 of 14
    };
    auto form = [](const std::string& who, const char* leaveClass, const char* first, const char* last) {
        Json l = leave();
        l["applyEmpNo"] = who;
        l["agentEmpNo"] = who == "A0001" ? "A0002" : "A0001";
        l["leaveTypeValueDesc"] = leaveClass;
        l["scheduleStartDate"] = std::string(first) + "T00:00:00";
        l["scheduleEndDate"] = std::string(last) + "T00:00:00";
        l["applyDays"] = 0.5;  // forged: the server's own count decides
        l["serialDays"] = 1;
        return l;
    };
    auto tokenOf = [&](const std::string& who) -> const std::string& { return who == "A0001" ? mine : other; };
    std::vector<std::pair<const Case*, Json>> drafts;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " " + c.leaveClass + " " + c.first + " " + c.last);
        Answer saved = call("hr/LeaveApply_insertLeave.action", tokenOf(c.who),
                            Json{{"leaveApplyB", form(c.who, c.leaveClass, c.first, c.last)}});
        EXPECT_EQ(refusal(saved), c.saveRefusal);
        if (*c.saveRefusal) continue;
        ASSERT_EQ(saved.status, 200) << saved.body;
        Answer check = call("hr/LeaveApply_isChecked.action", tokenOf(c.who), Json{{"leaveApplyB", json(saved)["leaveApplyB"]}});
        EXPECT_EQ(refusal(check), "");
        EXPECT_EQ(json(check)["moreOrEqual14"], c.twoWeeks);
        drafts.emplace_back(&c, json(saved)["leaveApplyB"]);
    }
    // A day of annual leave each goes live, on a day their calendars leave free.
    for (const auto& [who, day] : {std::pair{"A0001", "2016-12-08"}, std::pair{"A0002", "2016-12-15"}}) {
        SCOPED_TRACE(who);
        Answer saved = call("hr/LeaveApply_insertLeave.action", tokenOf(who),
                            Json{{"leaveApplyB", form(who, "年休假", day, day)}});
        ASSERT_EQ(saved.status, 200) << saved.body;
        Answer started = call("workflow/workFlow_startProcessByFormNo.action", tokenOf(who),
                              Json{{"formNo", "HRM003-VLHB"},
                                   {"vars", Json::object()},
                                   {"userOrderId", json(saved)["leaveApplyB"]["leaveApplyHId"]},
                                   {"modeles", test::signOffChain(*sandbox, tokenOf(who), "HRM003-VLHB")}});
        ASSERT_EQ(started.status, 200) << started.body;
    }
    for (const auto& [c, stored] : drafts) {
        SCOPED_TRACE(std::string("later: ") + c->who + " " + c->leaveClass + " " + c->first + " " + c->last);
        Answer check = call("hr/LeaveApply_isChecked.action", tokenOf(c->who), Json{{"leaveApplyB", stored}});
        EXPECT_EQ(refusal(check), c->laterRefusal);
        if (!*c->laterRefusal) EXPECT_EQ(json(check)["moreOrEqual14"], c->twoWeeks);
    }
}

TEST_F(LeaveRoutesTest, TheSubmitCheckRefusesMissingAttachmentsExcessAndLiveOverlapsThenSignOffStarts) {
    Json sick = leave();
    sick["leaveTypeValueDesc"] = "病假";
    sick["scheduleStartDate"] = "2016-12-07T00:00:00";
    sick["scheduleEndDate"] = "2016-12-07T00:00:00";
    EXPECT_EQ(refusal(call("hr/LeaveApply_isChecked.action", mine, Json{{"leaveApplyB", insert(sick)}})),
              "此假別需上傳附件，請先上傳附件！");
    Json long_ = leave();  // 14 working days; personal leave left in 2016: 11.5 days
    long_["scheduleStartDate"] = "2016-12-12T00:00:00";
    long_["scheduleEndDate"] = "2016-12-28T00:00:00";
    EXPECT_EQ(refusal(call("hr/LeaveApply_insertLeave.action", mine, Json{{"leaveApplyB", long_}})),
              "所請天數超出所剩事假天數");
    // 10 working days (of August, free on his calendar), within the 11.5 while saved; once
    // the first below goes live, 9.5 are left.
    Json ten = leave();
    ten["scheduleStartDate"] = "2016-08-19T00:00:00";
    ten["scheduleEndDate"] = "2016-09-01T00:00:00";
    const Json tenDays = insert(ten);
    EXPECT_EQ(jsonDouble(tenDays, "applyDays", -1), 10);
    EXPECT_EQ(call("hr/LeaveApply_isChecked.action", mine, Json{{"leaveApplyB", tenDays}}).status, 200);

    Json first = insert(leave());
    Json check = json(call("hr/LeaveApply_isChecked.action", mine, Json{{"leaveApplyB", first}}));
    EXPECT_EQ(check["moreOrEqual14"], "N");
    Json overlapping = leave();
    overlapping["scheduleStartDate"] = "2016-12-06T00:00:00";
    Json second = insert(overlapping);
    // A draft holds no day: the second passes while the first is a draft.
    EXPECT_EQ(call("hr/LeaveApply_isChecked.action", mine, Json{{"leaveApplyB", second}}).status, 200);

    Json start{{"formNo", "HRM003-VLHB"},
               {"vars", Json::object()},
               {"userOrderId", first["leaveApplyHId"]},
               {"modeles", test::signOffChain(*sandbox, mine, "HRM003-VLHB")}};
    // Only the applicant starts the sign-off of a leave kept in this run.
    EXPECT_EQ(refusal(call("workflow/workFlow_startProcessByFormNo.action", other, start)), "不能為他人的申請發起簽核！");
    EXPECT_EQ(call("workflow/workFlow_startProcessByFormNo.action", mine, start).status, 200);
    // Live, the first holds its days: the ten days no longer fit, and the check of the
    // second names the first.
    EXPECT_EQ(refusal(call("hr/LeaveApply_isChecked.action", mine, Json{{"leaveApplyB", tenDays}})),
              "所請天數超出剩餘假期，不能提交！");
    EXPECT_EQ(refusal(call("hr/LeaveApply_isChecked.action", mine, Json{{"leaveApplyB", second}})),
              "該時段已有請假記錄" + jsonText(first, "leaveFormNo") + "，不能重複申請！");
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
