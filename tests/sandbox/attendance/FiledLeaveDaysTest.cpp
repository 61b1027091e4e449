#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "sandbox/Sandbox.h"
#include "sandbox/forms/ApplicationBook.h"
#include "tests/support/CampusDaysSandboxTest.h"
#include "tests/support/PeriodQuestions.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped data, each employee with her own token: her leaves filed and sent to
// sign-off through the leave and sign-off routes, her days read through the attendance
// routes, on campus days fixed here.
class FiledLeaveDaysTest : public test::CampusDaysSandboxTest {
protected:
    void SetUp() override {
        employees.push_back("A0003");
        ASSERT_NO_FATAL_FAILURE(start("2027-01-25T09:00:00"));
    }

    // A leave of `who` on `day` saved, checked and sent to sign-off as the form does: its
    // head id, or 0 with the refusal met in `why`. An hour leave names the hour it ends
    // (上半天小時假) or starts (下半天小時假) at.
    long long fileLeave(const std::string& who, const std::string& type, const std::string& day, std::string& why,
                        const std::string& hour = "") {
        const std::string agent = who == "A0001" ? "A0002" : "A0001";
        Json leave{{"applyEmpNo", who},
                   {"applyTypeValueDesc", type},
                   {"leaveTypeValueDesc", "事假"},
                   {"leaveStartTime", day + "T" + (type == "下半天小時假" ? hour : "08:00") + ":00"},
                   {"leaveEndTime", day + "T" + (type == "上半天小時假" ? hour : "17:30") + ":00"},
                   {"scheduleStartDate", day + "T00:00:00"},
                   {"scheduleEndDate", day + "T00:00:00"},
                   {"leaveReason", "家中有事"},
                   {"agentEmpNo", agent}};
        const Answer saved = call("hr/LeaveApply_insertLeave.action", who, Json{{"leaveApplyB", leave}});
        const Json stored = json(saved)["leaveApplyB"];
        if (saved.status != 200) return why = "not saved: " + saved.body, 0;
        const Answer checked = call("hr/LeaveApply_isChecked.action", who, Json{{"leaveApplyB", stored}});
        if (checked.status != 200) return why = "not checked: " + checked.body, 0;
        const Answer started = startLeaveSignOff(who, jsonInt(stored, "leaveApplyHId", 0));
        if (started.status != 200) return why = "not started: " + started.body, 0;
        return jsonInt(stored, "leaveApplyHId", 0);
    }
    // What becomes of her leave in sign-off: "2" approved, "X" rejected, "X deleted" (and
    // she deletes it), "X sent again" (and she sends it to sign-off again).
    void signersAct(const std::string& who, long long head, const std::string& act) {
        // The signers' act, which no route of the employee's makes.
        ASSERT_TRUE(sandbox->applications().setStateOfHead(who, kLeaves, head, act.substr(0, 1)));
        if (act == "X deleted")
            EXPECT_EQ(call("hr/LeaveApply_deleteLeave.action", who, Json{{"leaveApplyHId", head}}).status, 200);
        if (act == "X sent again") EXPECT_TRUE(sendAgain(who, head));
    }
    // Sends her leave to sign-off again (a rejected one, mended or not).
    bool sendAgain(const std::string& who, long long head) { return startLeaveSignOff(who, head).status == 200; }

    // The month statistics of February 2027 as the screen asks for them: the days worked
    // (出勤統計) and the leave by kind ("Y 1, X 1").
    std::pair<std::string, std::string> february(const std::string& who) {
        const Json counts = json(call("au/employeeSearch_queryCountInfo.action", who,
                                      Json{{"startDateStr", "2027/2/01"}, {"endDateStr", "2027/2/28"}}));
        std::string leave;
        for (const Json& l : counts.value("lavdetaillist", Json::array()))
            leave += (leave.empty() ? "" : ", ") + jsonText(l, "lavHld") + " " + jsonText(l, "lavCount");
        return {jsonText(counts, "workDayCount", "(none)"), leave};
    }
};

// A day his live leave holds is a leave day: A0001 files a leave on 25 January 2027 and
// sends it to sign-off; on 25 February the day reads as his leave, with no punches for the
// time on leave and no lateness or early leave for it, and February's days worked (出勤統計,
// up to the 24th) count it as worked only when he still punched for part of it; the
// month's leave by kind counts it. Monday 1 February is a plain work day punched on the
// minute (11 days worked of the 14 work days: the 13th absent, the 23rd and 24th a cold);
// the 23rd is the first day of that cold: with 事假 that day it is his 事假, and the cold
// holds the 24th alone. A rejected leave gives the day back, withdrawn or sent again as
// it goes, approved it keeps it; A0002's leave is hers alone.
TEST_F(FiledLeaveDaysTest, ADayHisLiveLeaveHoldsIsALeaveDayOnEveryView) {
    struct Case {
        const char* name;
        const char* type;   // the leave filed, none: nothing filed
        const char* day;
        const char* hour;   // an hour leave's chosen end (morning) or start (afternoon)
        const char* who;    // who files it
        const char* after;  // then: "2" approved, "X" rejected, "X deleted", "X sent again"; "" in sign-off
        const char* line;   // A0001's day as read on the 25th
        const char* worked;
        const char* leave;
    };
    constexpr const char* kWorked = "08:00-12:00 13:30-17:30 正常, · 未請假";
    constexpr const char* kOnLeave = "(-) 請假, · 事假 8.0H (08:00-17:30)";
    const Case cases[] = {
        {"nothing filed", nullptr, "2027-02-01", "", "A0001", "", kWorked, "11", "L 0.5, X 2"},
        {"nothing filed, the cold", nullptr, "2027-02-23", "", "A0001", "", "(-) 請假, · 病假 8.0H (08:00-17:30)", "11",
         "L 0.5, X 2"},
        {"a full day", "全天假", "2027-02-01", "", "A0001", "", kOnLeave, "10", "L 0.5, X 2, Y 1"},
        {"a full day approved", "全天假", "2027-02-01", "", "A0001", "2", kOnLeave, "10", "L 0.5, X 2, Y 1"},
        {"a full day over the cold", "全天假", "2027-02-23", "", "A0001", "", kOnLeave, "11", "L 0.5, X 1, Y 1"},
        {"the morning", "上半天假", "2027-02-01", "", "A0001", "", "13:30-17:30 正常, · 事假 4.0H (08:00-12:00)", "11",
         "L 0.5, X 2, Y 0.5"},
        {"the afternoon", "下半天假", "2027-02-01", "", "A0001", "", "08:00-12:00 正常, · 事假 4.0H (13:30-17:30)", "11",
         "L 0.5, X 2, Y 0.5"},
        {"the first two hours", "上半天小時假", "2027-02-01", "10:00", "A0001", "",
         "10:00-12:00 13:30-17:30 正常, · 事假 2.0H (08:00-10:00)", "11", "L 0.5, X 2, Y 0.25"},
        {"the last three hours", "下半天小時假", "2027-02-01", "14:30", "A0001", "",
         "08:00-12:00 13:30-14:30 正常, · 事假 3.0H (14:30-17:30)", "11", "L 0.5, X 2, Y 0.38"},
        {"rejected", "全天假", "2027-02-01", "", "A0001", "X", kWorked, "11", "L 0.5, X 2"},
        {"rejected and deleted", "全天假", "2027-02-01", "", "A0001", "X deleted", kWorked, "11", "L 0.5, X 2"},
        {"rejected and sent again", "全天假", "2027-02-01", "", "A0001", "X sent again", kOnLeave, "10", "L 0.5, X 2, Y 1"},
        {"rejected over the cold", "全天假", "2027-02-23", "", "A0001", "X", "(-) 請假, · 病假 8.0H (08:00-17:30)", "11",
         "L 0.5, X 2"},
        {"another employee's", "全天假", "2027-02-01", "", "A0002", "", kWorked, "11", "L 0.5, X 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(start("2027-01-25T09:00:00"));
        if (c.type) {
            std::string why;
            const long long head = fileLeave(c.who, c.type, c.day, why, c.hour);
            ASSERT_NE(head, 0) << why;
            if (*c.after) ASSERT_NO_FATAL_FAILURE(signersAct(c.who, head, c.after));
        }
        ASSERT_NO_FATAL_FAILURE(setCampus("2027-02-25T09:00:00"));
        EXPECT_EQ(dayLine("A0001", c.day), c.line);
        const auto [worked, leave] = february("A0001");
        EXPECT_EQ(worked, c.worked);
        EXPECT_EQ(leave, c.leave);
        if (c.type && std::string(c.who) == "A0002") EXPECT_EQ(dayLine("A0002", c.day).rfind(kOnLeave, 0), 0u);
    }
}

// What his days show does not hang on when a day was first read: on 10 March 2027 A0001
// reads Monday 1 February, worked, with February's figures on every view that reads his
// days (days worked, the leave record page, the payslip's 事假 hours and its days listed),
// then files 事假 for that past day and sends it to sign-off: each view of his days now
// reads it as his leave, as it would had he filed before ever reading it, while February's
// payslip, paid on 1 March, reads as paid (no 事假, no day listed); once the leave is
// rejected, each reads the worked day again.
TEST_F(FiledLeaveDaysTest, TheDayReadsTheSameWhenEverItWasFirstRead) {
    ASSERT_NO_FATAL_FAILURE(start("2027-03-10T09:00:00"));
    // Each view of February's days: "day line | days worked | the record page's leave
    // of 1 February | the payslip's 事假 hours (lavDay) and its days listed".
    auto views = [&] {
        std::string records;
        const Json leaves = json(call("au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action", "A0001",
                                      Json{{"year", 2027}}))["lavdetaillist"];
        for (const Json& r : leaves)
            if (jsonText(r, "lavBegtime").rfind("2027-02-01", 0) == 0)
                records += jsonText(r, "lavHld") + " " + jsonText(r, "lavDays") + " " + jsonText(r, "lavCause");
        const Json slip = json(call("au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", "A0001",
                                    Json{{"year", 2027}, {"month", 2}}))["salary"];
        std::string listed;
        const Json days = json(call("hr/wageInfo_queryLeaves.action", "A0001",
                                    Json{{"year", 2027}, {"month", 2}, {"typeNo", "Y"}}))["lavDetailList"];
        for (const Json& d : days)
            listed += " " + jsonText(d, "eclsDate").substr(0, 10) + " " + jsonText(d, "lavHour") + "H";
        return dayLine("A0001", "2027-02-01") + " | " + february("A0001").first + " | " + records + " | " +
               jsonText(slip, "lavDay", "(no payslip)") + listed;
    };
    const std::string worked = "08:00-12:00 13:30-17:30 正常, · 未請假 | 13 |  | 0";
    EXPECT_EQ(views(), worked);
    std::string why;
    const long long head = fileLeave("A0001", "全天假", "2027-02-01", why);
    ASSERT_NE(head, 0) << why;
    EXPECT_EQ(views(), "(-) 請假, · 事假 8.0H (08:00-17:30) | 12 | Y 1 家中有事 | 0");
    ASSERT_TRUE(sandbox->applications().setStateOfHead("A0001", kLeaves, head, "X"));
    EXPECT_EQ(views(), worked);
}

// A night worker's day of leave is no night worked: A0003 works the night shift (20:00 to
// 05:00 with an hour's break). On 10 March 2027 his February payslip pays 夜班津貼 for 16
// nights at 8.00, one each work day of the month; had he filed 事假 for the night of Monday
// 1 February on 25 February and sent it to sign-off, that night reads as leave over his own
// shift, with no punches, and the allowance is paid for 15 nights.
TEST_F(FiledLeaveDaysTest, ANightOfLeaveIsNoNightShiftOnThePayslip) {
    auto allowance = [&] {
        const Json rows = json(call("au/employeeSearch_queryWagesPlus.action", "A0003",
                                    Json{{"condition", "K1"}, {"month", "202702"}}))["wagesPluses"];
        return rows.empty() ? std::string("(none)") : jsonText(rows[0], "plusItem");
    };
    ASSERT_NO_FATAL_FAILURE(start("2027-03-10T09:00:00"));
    EXPECT_EQ(allowance(), "夜班 16 天，每天 8 元");
    ASSERT_NO_FATAL_FAILURE(start("2027-02-25T09:00:00"));
    std::string why;
    ASSERT_NE(fileLeave("A0003", "全天假", "2027-02-01", why), 0) << why;
    ASSERT_NO_FATAL_FAILURE(setCampus("2027-03-10T09:00:00"));
    EXPECT_EQ(dayLine("A0003", "2027-02-01"), "(-) 請假, · 事假 8.0H (20:00-05:00)");
    EXPECT_EQ(allowance(), "夜班 15 天，每天 8 元");
}

// A payslip, once paid, reads as paid on every later day: its figures are those of its
// month's days with the leaves filed by its pay day, the instant it is issued (the campus
// start of the month after), and a leave filed, approved or rejected later shows on no
// payslip, while his days, his leave records and his balance hear of it as ever. A0001's
// November 2026 payslip, read on 18 December, holds his 事假 of the 18th (8 hours) and pays
// 2895.20; with a full day of 事假 on Friday the 20th in sign-off by its pay day it holds 16
// hours and pays 2722.40. Each row files that day at the instants it names and then, on
// 18 December, reads every answer of the payslip routes about November (the payslip, its
// item lists, the salary report) and lets the signers act: those answers stay as read.
// December's payslip, read on 5 January, deducts November's 事假 days from its bonus as
// November's payslip counted them.
TEST_F(FiledLeaveDaysTest, APaidPayslipReadsTheSameWhateverIsFiledLater) {
    struct Step {
        const char* at;
        const char* act;  // "file": filed and sent to sign-off; else the signers' act on it
    };
    struct Case {
        const char* name;
        std::vector<Step> early;            // before the payslip is read on 18 December
        const char* late;                   // the signers' act after it is read ("": none)
        const char* paid;                   // 事假 hours and 實發 of the November payslip
        const char* december;               // December's 請假扣減 for November's 事假
        bool onLeave;                       // whether the 20th is his leave day in the end
        const char* left = nullptr;         // his 事假 left of 2026 in the end, if not as the 20th says
    };
    constexpr const char* kAsPaid = "8 2895.20";
    constexpr const char* kWithTheDay = "16 2722.40";
    constexpr const char* kOneDay = "上月事假 1 天";
    constexpr const char* kTwoDays = "上月事假 2 天";
    constexpr const char* kLate = "2026-12-18T10:00:00";
    const Case cases[] = {
        {"filed after the pay day, in sign-off", {{kLate, "file"}}, "", kAsPaid, kOneDay, true},
        {"filed after the pay day, approved", {{kLate, "file"}}, "2", kAsPaid, kOneDay, true},
        {"filed after the pay day, rejected", {{kLate, "file"}}, "X", kAsPaid, kOneDay, false},
        {"filed on the pay day's first second", {{"2026-12-01T00:00:00", "file"}}, "", kAsPaid, kOneDay, true},
        {"filed on the month's last second", {{"2026-11-30T23:59:59", "file"}}, "", kWithTheDay, kTwoDays, true},
        {"in sign-off by the pay day, approved after", {{"2026-11-25T09:00:00", "file"}}, "2", kWithTheDay, kTwoDays, true},
        {"in sign-off by the pay day, rejected after", {{"2026-11-25T09:00:00", "file"}}, "X", kWithTheDay, kTwoDays,
         false},
        {"in sign-off by the pay day, rejected on it",
         {{"2026-11-25T09:00:00", "file"}, {"2026-12-01T00:00:00", "X"}}, "", kWithTheDay, kTwoDays, false},
        {"in sign-off by the pay day, rejected after and deleted", {{"2026-11-25T09:00:00", "file"}}, "X deleted",
         kWithTheDay, kTwoDays, false},
        {"rejected before the pay day", {{"2026-11-25T09:00:00", "file"}, {"2026-11-26T09:00:00", "X"}}, "", kAsPaid,
         kOneDay, false},
        {"rejected before the pay day, sent again after it",
         {{"2026-11-25T09:00:00", "file"}, {"2026-11-26T09:00:00", "X"}, {"2026-12-02T09:00:00", "X sent again"}}, "",
         kAsPaid, kOneDay, true},
        {"in sign-off by the pay day, rejected after, moved to 21 December and sent again",
         {{"2026-11-25T09:00:00", "file"}}, "X moved", kWithTheDay, kTwoDays, false, "11.5"},
    };
    // Every question of the payslip's routes about November 2026, learnt from the route table.
    static const std::vector<test::PeriodQuestion> questions = [] {
        std::vector<test::PeriodQuestion> out;
        for (const auto& route : test::askedRoutes([](const Sandbox& probe, const std::string& path) {
                 return !probe.isWriteRoute(path) && (path.find("Salary") != std::string::npos ||
                                                       path.find("wage") != std::string::npos ||
                                                       path.find("Wage") != std::string::npos);
             }))
            for (auto& q : test::questionsAbout(route, 2026, 11)) out.push_back(std::move(q));
        return out;
    }();
    ASSERT_GE(questions.size(), 10u);
    auto payslipAnswers = [&] {
        std::map<std::string, std::string> answers;
        for (const auto& q : questions) {
            Request r;
            r.method = "POST";
            r.path = q.path;
            r.headers.emplace("token", tokens["A0001"]);
            r.body = q.body.dump();
            answers[q.key()] = sandbox->dispatch(r).body;
        }
        return answers;
    };
    auto paid = [&] {
        const Json slip = json(call("au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", "A0001",
                                    Json{{"year", 2026}, {"month", 11}}))["salary"];
        return jsonText(slip, "lavDay", "(no payslip)") + " " + jsonText(slip, "realPaySalary");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(start("2026-11-20T09:00:00"));
        long long head = 0;
        auto act = [&](const std::string& what) {
            if (what == "X moved") {
                // Rejected, she mends it to another day and sends it again.
                ASSERT_NO_FATAL_FAILURE(signersAct("A0001", head, "X"));
                Json leave = sandbox->applications().find("A0001", kLeaves, head).value_or(Json::object());
                leave.update(Json{{"leaveStartTime", "2026-12-21T08:00:00"}, {"leaveEndTime", "2026-12-21T17:30:00"},
                                  {"scheduleStartDate", "2026-12-21T00:00:00"}, {"scheduleEndDate", "2026-12-21T00:00:00"}});
                const Answer mended = call("hr/LeaveApply_updateLeave.action", "A0001", Json{{"leaveApplyB", leave}});
                ASSERT_EQ(mended.status, 200) << mended.body;
                ASSERT_TRUE(sendAgain("A0001", head));
                return;
            }
            if (what != "file") return signersAct("A0001", head, what);
            std::string why;
            head = fileLeave("A0001", "全天假", "2026-11-20", why);
            ASSERT_NE(head, 0) << why;
        };
        for (const Step& step : c.early) {
            ASSERT_NO_FATAL_FAILURE(setCampus(step.at));
            ASSERT_NO_FATAL_FAILURE(act(step.act));
        }
        ASSERT_NO_FATAL_FAILURE(setCampus(kLate));
        const auto read = payslipAnswers();
        EXPECT_EQ(paid(), c.paid);
        if (*c.late) ASSERT_NO_FATAL_FAILURE(act(c.late));
        const auto later = payslipAnswers();
        for (const auto& [question, answer] : read) EXPECT_EQ(later.at(question), answer) << question;

        // His day, his leave records and his 事假 balance of the year follow the leave.
        const std::string day = dayLine("A0001", "2026-11-20");
        EXPECT_EQ(day.find("事假 8.0H") != std::string::npos, c.onLeave) << day;
        std::string recorded;
        const Json records = json(call("au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action", "A0001",
                                       Json{{"year", 2026}}))["lavdetaillist"];
        for (const Json& r : records)
            if (jsonText(r, "lavBegtime").rfind("2026-11-20", 0) == 0) recorded += jsonText(r, "lavHld");
        EXPECT_EQ(recorded, c.onLeave ? "Y" : "");
        const Json balance = json(call("au/employeeSearch_queryEmployeeHoliday.action", "A0001", Json{{"year", 2026}}));
        EXPECT_EQ(jsonText(balance["employeeHoliday"], "absenceLeaveSurplus"), c.left ? c.left : c.onLeave ? "11.5" : "12.5");

        ASSERT_NO_FATAL_FAILURE(setCampus("2027-01-05T09:00:00"));
        const Json deduction = json(call("au/employeeSearch_queryWagesPlus.action", "A0001",
                                         Json{{"condition", "F2"}, {"month", "202612"}}))["wagesPluses"];
        EXPECT_EQ(deduction.empty() ? std::string("(none)") : jsonText(deduction[0], "plusItem"), c.december);
        EXPECT_EQ(paid(), c.paid);
    }
}

}  // namespace
