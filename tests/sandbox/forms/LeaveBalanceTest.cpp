#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/Clock.h"
#include "platform/foundation/Date.h"
#include "sandbox/CampusClock.h"
#include "sandbox/DataFolder.h"
#include "sandbox/Sandbox.h"
#include "sandbox/attendance/EmployeeCalendar.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

constexpr const char* kOverBalance = "所請天數超出剩餘假期，不能提交！";

// The shipped data at campus 2026-11-20 10:00, a session for every seeded account: the
// balance page, the leave record page and the leave form over the wire.
class LeaveBalanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto now = CampusClock::read("2026-11-20T10:00:00");
        ASSERT_TRUE(now);
        clock.clock().setWallNow(WallTime(std::chrono::seconds(static_cast<long long>(now->timeIntervalSince1970()))));
        sandbox = std::make_unique<Sandbox>(Sandbox::defaultDataDir());
        for (const auto& account : sandbox->accounts().all()) tokens[account.userNo] = sandbox->issueSession(account.userNo);
        ASSERT_GE(tokens.size(), 2u);
    }
    Answer call(const std::string& path, const std::string& who, const Json& body) {
        return test::postToSandbox(*sandbox, path, tokens[who], body);
    }
    static Json json(const Answer& a) { return parseJson(a.body).value_or(Json()); }
    static std::string refusal(const Answer& a) { return a.status == 551 ? jsonText(json(a), "errormessage") : ""; }

    Json balance(const std::string& who, int year) {
        return json(call("au/employeeSearch_queryEmployeeHoliday.action", who, Json{{"year", year}}))["employeeHoliday"];
    }
    std::string annualLeft(const std::string& who, int year) {
        return jsonText(balance(who, year), "annualLeaveDaysSurplus");
    }

    // A leave of `who` saved: the answer.
    Answer saveLeave(const std::string& who, const char* leaveClass, const char* type, const std::string& first,
                     const std::string& last) {
        const std::string agent = who == "A0001" ? "A0002" : "A0001";
        Json leave{{"applyEmpNo", who},
                   {"applyTypeValueDesc", type},
                   {"leaveTypeValueDesc", leaveClass},
                   {"leaveStartTime", first + "T08:00:00"},
                   {"leaveEndTime", last + "T17:30:00"},
                   {"scheduleStartDate", first + "T00:00:00"},
                   {"scheduleEndDate", last + "T00:00:00"},
                   {"leaveReason", "家中有事"},
                   {"agentEmpNo", agent}};
        return call("hr/LeaveApply_insertLeave.action", who, Json{{"leaveApplyB", leave}});
    }
    // A leave of `who` saved and, when its check passes, sent to sign-off: the check's refusal.
    std::string fileLeave(const std::string& who, const char* leaveClass, const char* type, const std::string& first,
                          const std::string& last, bool toSignOff = true) {
        Answer saved = saveLeave(who, leaveClass, type, first, last);
        if (saved.status != 200) return "not saved: " + saved.body;
        return sendLeave(who, json(saved)["leaveApplyB"], toSignOff);
    }
    // A stored leave of `who` checked and, when its check passes, sent to sign-off: the check's refusal.
    std::string sendLeave(const std::string& who, const Json& stored, bool toSignOff = true) {
        const std::string checked = refusal(call("hr/LeaveApply_isChecked.action", who, Json{{"leaveApplyB", stored}}));
        if (!checked.empty() || !toSignOff) return checked;
        Answer started = call("workflow/workFlow_startProcessByFormNo.action", who,
                              Json{{"formNo", "HRM003-VLHB"},
                                   {"vars", Json::object()},
                                   {"userOrderId", stored["leaveApplyHId"]},
                                   {"modeles", test::signOffChain(*sandbox, tokens[who], "HRM003-VLHB")}});
        return started.status == 200 ? "" : "not started: " + started.body;
    }

    // The campus clock at `campus`, with fresh sessions (a session does not last for months).
    void setCampus(const char* campus) {
        const auto now = CampusClock::read(campus);
        ASSERT_TRUE(now) << campus;
        clock.clock().setWallNow(WallTime(std::chrono::seconds(static_cast<long long>(now->timeIntervalSince1970()))));
        for (auto& [who, token] : tokens) token = sandbox->issueSession(who);
    }

    ManualClockScope clock;
    std::unique_ptr<Sandbox> sandbox;
    std::map<std::string, std::string> tokens;
};

// The balance page as each seeded employee meets it at campus 2026-11-20: the days his
// rights give less every leave his calendar holds in that year, those still to come
// included (A0001's annual leave of 2026: 10 less 5 in March and 1 booked for 17 December;
// of 2027: 10 less 5 from 17 March and 1 in December), then the same page once a live leave of this run
// (in sign-off) and an open one are filed: only the live one draws. A figure the page
// lacks fails by name.
TEST_F(LeaveBalanceTest, EachEmployeeMeetsHisRightsLessEveryLeaveHisCalendarHoldsAndHisLiveLeaves) {
    struct Row {
        const char* who;
        int year;
        const char* key;
        const char* shown;
    };
    const Row before[] = {
        {"A0001", 2026, "annualLeaveDaysRights", "10"},   {"A0001", 2026, "annualLeaveDaysSurplus", "4"},
        {"A0001", 2026, "absenceLeaveRights", "15"},      {"A0001", 2026, "absenceLeaveSurplus", "12.5"},
        {"A0001", 2026, "sickLeaveDaysRights", "30"},     {"A0001", 2026, "sickLeaveDaysSurplus", "26.5"},
        {"A0001", 2026, "annualLeaveDaysPastRights", "1"}, {"A0001", 2026, "annualLeaveDaysPastSurplus", "0"},
        {"A0001", 2026, "restLeaveDaysSurplus", "2"},     {"A0001", 2026, "gestationCheckDaysSurplus", "0"},
        {"A0001", 2027, "annualLeaveDaysSurplus", "4"},   {"A0001", 2027, "absenceLeaveSurplus", "12.5"},
        {"A0002", 2026, "annualLeaveDaysRights", "12"},   {"A0002", 2026, "annualLeaveDaysSurplus", "7"},
        {"A0002", 2026, "absenceLeaveSurplus", "14"},     {"A0002", 2026, "sickLeaveDaysSurplus", "28"},
        {"A0002", 2026, "annualLeaveDaysPastSurplus", "4"}, {"A0002", 2026, "gestationCheckDaysRights", "8"},
        {"A0002", 2027, "annualLeaveDaysSurplus", "7"},
        {"A0003", 2026, "annualLeaveDaysSurplus", "5"},   {"A0003", 2026, "absenceLeaveSurplus", "14"},
        {"A0004", 2026, "annualLeaveDaysSurplus", "7"},   {"A0005", 2026, "annualLeaveDaysSurplus", "5"},
        {"A0006", 2026, "annualLeaveDaysSurplus", "10"},
    };
    for (const auto& row : before) {
        SCOPED_TRACE(std::string(row.who) + " " + std::to_string(row.year) + " " + row.key);
        EXPECT_EQ(jsonText(balance(row.who, row.year), row.key, "(absent)"), row.shown);
    }
    for (const char* who : {"A0001", "A0002"}) {
        SCOPED_TRACE(who);
        EXPECT_EQ(fileLeave(who, "事假", "上半天假", "2026-11-23", "2026-11-23"), "");      // in sign-off
        EXPECT_EQ(fileLeave(who, "年休假", "全天假", "2027-03-01", "2027-03-02"), "");    // in sign-off
        EXPECT_EQ(fileLeave(who, "事假", "全天假", "2027-03-03", "2027-03-03", false), "");  // stays open
    }
    const Row after[] = {
        {"A0001", 2026, "absenceLeaveSurplus", "12"}, {"A0001", 2026, "annualLeaveDaysSurplus", "4"},
        {"A0001", 2027, "annualLeaveDaysSurplus", "2"}, {"A0001", 2027, "absenceLeaveSurplus", "12.5"},
        {"A0002", 2026, "absenceLeaveSurplus", "13.5"}, {"A0002", 2027, "annualLeaveDaysSurplus", "5"},
        {"A0003", 2026, "absenceLeaveSurplus", "14"},
    };
    for (const auto& row : after) {
        SCOPED_TRACE(std::string("after filing: ") + row.who + " " + std::to_string(row.year) + " " + row.key);
        EXPECT_EQ(jsonText(balance(row.who, row.year), row.key, "(absent)"), row.shown);
    }
    // The leave record page lists the leaves the page counts, the booked one too.
    const Json records = json(call("au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action", "A0001",
                                   Json{{"year", 2026}}))["lavdetaillist"];
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const Json& r) {
        return jsonText(r, "lavBegtime") == "2026-12-17T08:00:00" && jsonText(r, "lavHld") == "J";
    })) << records.dump();
    // Without a year the page reads this one; a year that does not read is refused.
    EXPECT_EQ(json(call("au/employeeSearch_queryEmployeeHoliday.action", "A0002", Json::object()))["employeeHoliday"],
              balance("A0002", 2026));
    EXPECT_EQ(refusal(call("au/employeeSearch_queryEmployeeHoliday.action", "A0002", Json{{"year", "明年"}})),
              "日期格式有誤！");
}

// A leave is held to what its year leaves, the calendar's booked leave counted: exactly the
// days left are saved and go to sign-off, half a day more is refused by the save in the
// form's words, for this year (A0001's calendar leaves him 4 days of annual leave, A0002's
// 7) and the next (4 of A0001's 10). Each row keeps the leaves before it; the balance the
// form reads afterwards is the one the save and the check used. A day's draft each saved
// first, while its days were left, is stored; once the rows took them, its check refuses it.
TEST_F(LeaveBalanceTest, ALeaveOverTheDaysLeftIsRefusedAtTheBoundary) {
    const std::string kSavedOver = "not saved: {\"errormessage\":\"所請天數超出所剩年休假天數\"}";
    struct Case {
        const char* who;
        const char* type;
        const char* first;
        const char* last;
        std::string refusal;
        int year;
        const char* left;  // annual leave of that year left afterwards
    };
    const Case cases[] = {
        {"A0001", "全天假", "2026-11-23", "2026-11-25", "", 2026, "1"},
        {"A0001", "下半天假", "2026-11-26", "2026-11-26", "", 2026, "0.5"},
        {"A0001", "全天假", "2026-11-27", "2026-11-27", kSavedOver, 2026, "0.5"},  // half a day more
        {"A0001", "上半天假", "2026-11-30", "2026-11-30", "", 2026, "0"},          // exactly what is left
        {"A0001", "下半天假", "2026-12-01", "2026-12-01", kSavedOver, 2026, "0"},
        {"A0001", "全天假", "2027-03-01", "2027-03-04", "", 2027, "0"},            // 4 of next year's 4
        {"A0001", "上半天假", "2027-03-05", "2027-03-05", kSavedOver, 2027, "0"},
        {"A0002", "全天假", "2026-11-23", "2026-12-01", "", 2026, "0"},            // 7 of her 7
        {"A0002", "上半天假", "2026-12-02", "2026-12-02", kSavedOver, 2026, "0"},
    };
    EXPECT_EQ(annualLeft("A0001", 2026), "4");
    EXPECT_EQ(annualLeft("A0002", 2026), "7");
    EXPECT_EQ(annualLeft("A0001", 2027), "4");
    struct Draft {
        const char* who;
        const char* day;
        Json stored;
    };
    Draft drafts[] = {{"A0001", "2026-12-02", {}}, {"A0001", "2027-03-08", {}}, {"A0002", "2026-12-03", {}}};
    for (Draft& d : drafts) {
        const Answer saved = saveLeave(d.who, "年休假", "全天假", d.day, d.day);
        ASSERT_EQ(saved.status, 200) << d.who << " " << d.day << ": " << saved.body;
        d.stored = json(saved)["leaveApplyB"];
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " " + c.type + " " + c.first + ".." + c.last);
        EXPECT_EQ(fileLeave(c.who, "年休假", c.type, c.first, c.last), c.refusal);
        EXPECT_EQ(annualLeft(c.who, c.year), c.left);
    }
    for (const Draft& d : drafts) {
        SCOPED_TRACE(std::string("the draft saved first: ") + d.who + " " + d.day);
        EXPECT_EQ(sendLeave(d.who, d.stored), kOverBalance);
    }
    // Next year's leave left this year's balance alone, and one's leave the other's.
    EXPECT_EQ(annualLeft("A0001", 2026), "0");
    EXPECT_EQ(annualLeft("A0002", 2027), "7");
}

// The night before a booked leave: at campus 2026-12-16 23:50 A0001 reads 4 days of
// annual leave left, the 17 December leave already counted; five days over the next
// week are refused by the save, four the week after go to sign-off, and a day's draft saved
// before them is then refused by its check (were the booked day not counted, one would be
// left for it); after midnight, when the booked day comes,
// the page still reads what it read less what he filed. In March 2027 his 2027 balance
// counts the leave booked from 17 March before that day comes.
TEST_F(LeaveBalanceTest, ABookedLeaveCountsFromTheDayItIsBookedNotTheDayItComes) {
    ASSERT_NO_FATAL_FAILURE(setCampus("2026-12-16T23:50:00"));
    EXPECT_EQ(annualLeft("A0001", 2026), "4");
    const Answer draft = saveLeave("A0001", "年休假", "全天假", "2026-12-18", "2026-12-18");
    ASSERT_EQ(draft.status, 200) << draft.body;
    EXPECT_EQ(fileLeave("A0001", "年休假", "全天假", "2026-12-21", "2026-12-25"),
              "not saved: {\"errormessage\":\"所請天數超出所剩年休假天數\"}");
    EXPECT_EQ(fileLeave("A0001", "年休假", "全天假", "2026-12-28", "2026-12-31"), "");
    EXPECT_EQ(sendLeave("A0001", json(draft)["leaveApplyB"]), kOverBalance);
    EXPECT_EQ(annualLeft("A0001", 2026), "0");
    ASSERT_NO_FATAL_FAILURE(setCampus("2026-12-17T00:00:15"));
    EXPECT_EQ(annualLeft("A0001", 2026), "0");
    EXPECT_EQ(annualLeft("A0001", 2027), "4");
    ASSERT_NO_FATAL_FAILURE(setCampus("2027-03-10T09:00:00"));
    EXPECT_EQ(annualLeft("A0001", 2027), "4");
    ASSERT_NO_FATAL_FAILURE(setCampus("2027-03-20T09:00:00"));
    EXPECT_EQ(annualLeft("A0001", 2027), "4");
}

// A leave over times the calendar already holds as leave, of any class, is refused with
// the day and the leave held; the other half of a day the calendar holds half of is free.
// A0001's calendar holds annual leave from 17 March 2026 and on 17 December 2026, and a
// morning of shift leave on 10 December 2026.
TEST_F(LeaveBalanceTest, ALeaveOverADayTheCalendarHoldsAsLeaveIsRefused) {
    struct Case {
        const char* leaveClass;
        const char* type;
        const char* day;
        const char* refusal;
    };
    const Case cases[] = {
        {"年休假", "全天假", "2026-12-17", "2026-12-17已有年休假記錄，不能重複請假！"},
        {"事假", "全天假", "2026-12-17", "2026-12-17已有年休假記錄，不能重複請假！"},
        {"事假", "全天假", "2026-03-19", "2026-03-19已有年休假記錄，不能重複請假！"},
        {"事假", "下半天假", "2026-12-17", "2026-12-17已有年休假記錄，不能重複請假！"},
        {"事假", "上半天假", "2026-12-10", "2026-12-10已有調班記錄，不能重複請假！"},
        {"事假", "下半天假", "2026-12-10", ""},
        {"事假", "全天假", "2026-12-18", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.leaveClass) + " " + c.type + " " + c.day);
        EXPECT_EQ(fileLeave("A0001", c.leaveClass, c.type, c.day, c.day), c.refusal);
    }
    EXPECT_EQ(annualLeft("A0001", 2026), "4");
    EXPECT_EQ(jsonText(balance("A0001", 2026), "absenceLeaveSurplus"), "11");
}

// On 5 January 2027 the year ahead holds only the leave a person books before its day:
// A0001's annual leave from 17 March and in December, his personal leave and shift
// swaps; not the colds and the dentist his calendar has him meet in February and August,
// so his sick leave reads all 30 days, and A0002's personal leave on 12 February (the
// day of an illness of hers in 2026) is hers to take. Each illness enters the books on
// its first day, as a filed one would: A0001's cold of 23 February on that morning.
TEST_F(LeaveBalanceTest, AheadOfTheDayOnlyLeaveThatIsBookedAheadIsOnTheBooks) {
    struct Row {
        const char* campus;
        const char* who;
        int year;
        const char* key;
        const char* shown;
    };
    const Row rows[] = {
        {"2027-01-05T09:00:00", "A0001", 2027, "sickLeaveDaysSurplus", "30"},
        {"2027-01-05T09:00:00", "A0001", 2027, "annualLeaveDaysSurplus", "4"},
        {"2027-01-05T09:00:00", "A0001", 2027, "absenceLeaveSurplus", "12.5"},
        {"2027-01-05T09:00:00", "A0002", 2027, "sickLeaveDaysSurplus", "30"},
        {"2027-01-05T09:00:00", "A0001", 2026, "sickLeaveDaysSurplus", "26.5"},  // a past year keeps its illnesses
        {"2027-02-22T23:59:00", "A0001", 2027, "sickLeaveDaysSurplus", "30"},
        {"2027-02-23T00:00:30", "A0001", 2027, "sickLeaveDaysSurplus", "28"},
        {"2027-08-31T12:00:00", "A0001", 2027, "sickLeaveDaysSurplus", "26.5"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.campus) + " " + row.who + " " + std::to_string(row.year) + " " + row.key);
        ASSERT_NO_FATAL_FAILURE(setCampus(row.campus));
        EXPECT_EQ(jsonText(balance(row.who, row.year), row.key, "(absent)"), row.shown);
    }
    ASSERT_NO_FATAL_FAILURE(setCampus("2027-01-05T09:00:00"));
    const Json records = json(call("au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action", "A0001",
                                   Json{{"year", 2027}}))["lavdetaillist"];
    EXPECT_TRUE(std::none_of(records.begin(), records.end(), [](const Json& r) { return jsonText(r, "lavHld") == "X"; }))
        << records.dump();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const Json& r) {
        return jsonText(r, "lavBegtime") == "2027-03-17T08:00:00" && jsonText(r, "lavHld") == "J";
    })) << records.dump();
    EXPECT_EQ(fileLeave("A0002", "事假", "全天假", "2027-02-12", "2027-02-12"), "");
}

// A day holds one leave, whatever its source: an illness the calendar holds keeps off the
// days her own live leave holds, so each day is counted once, on the balance page, the
// record page and the payslip alike. A0001 files 事假 on 20 February 2027 for the 23rd, the
// first day of a cold his calendar has him meet on the 23rd and 24th; A0002 on the 10th for
// the 12th, the first day of her illness of the 12th and 13th, and in May for the 17th, her
// 醫療期. On the day the illness is absent (病假 30 of 30, 事假 one day less); from its next
// day it holds that day alone. Each row, in time order, files a leave or reads a figure.
TEST_F(LeaveBalanceTest, AnIllnessOfTheCalendarKeepsOffTheDaysHerOwnLeaveHolds) {
    struct Row {
        const char* campus;
        const char* who;
        const char* files;  // the day of a full-day 事假 filed and sent to sign-off, or a figure read:
        const char* reads;  // "病假" / "事假" days left this year, "records X" the record page's leave of
                            // kind X (first day and days), "payslip X" last month's payslip days of X
        const char* shown;
    };
    const Row rows[] = {
        {"2027-02-10T09:00:00", "A0002", "2027-02-12", nullptr, ""},
        {"2027-02-12T09:00:00", "A0002", nullptr, "病假", "30"},
        {"2027-02-12T09:00:00", "A0002", nullptr, "事假", "13"},
        {"2027-02-12T09:00:00", "A0002", nullptr, "records X", ""},
        {"2027-02-13T09:00:00", "A0002", nullptr, "病假", "29"},
        {"2027-02-13T09:00:00", "A0002", nullptr, "records X", "2027-02-13 1"},
        {"2027-02-20T09:00:00", "A0001", "2027-02-23", nullptr, ""},
        {"2027-02-23T09:00:00", "A0001", nullptr, "病假", "30"},
        {"2027-02-23T09:00:00", "A0001", nullptr, "事假", "11.5"},
        {"2027-02-23T09:00:00", "A0001", nullptr, "records X", ""},
        {"2027-02-24T09:00:00", "A0001", nullptr, "病假", "29"},
        {"2027-02-24T09:00:00", "A0001", nullptr, "事假", "11.5"},
        {"2027-02-24T09:00:00", "A0001", nullptr, "records X", "2027-02-24 1"},
        {"2027-03-10T09:00:00", "A0001", nullptr, "payslip X", "2027-02-24"},
        {"2027-03-10T09:00:00", "A0002", nullptr, "payslip X", "2027-02-13"},
        {"2027-05-14T09:00:00", "A0002", "2027-05-17", nullptr, ""},
        {"2027-05-17T09:00:00", "A0002", nullptr, "records O", ""},
        {"2027-05-18T09:00:00", "A0002", nullptr, "records O", ""},
        {"2027-06-10T09:00:00", "A0002", nullptr, "payslip O", ""},
    };
    auto read = [&](const std::string& who, const std::string& what) {
        const auto today = sandbox->clock().today();
        if (what == "病假" || what == "事假")
            return jsonText(balance(who, today.year), what == "病假" ? "sickLeaveDaysSurplus" : "absenceLeaveSurplus",
                            "(absent)");
        const std::string kind = what.substr(what.find(' ') + 1);
        std::string found;
        if (what.rfind("records", 0) == 0) {
            const Json records = json(call("au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action", who,
                                           Json{{"year", today.year}}))["lavdetaillist"];
            for (const Json& r : records)
                if (jsonText(r, "lavHld") == kind)
                    found += (found.empty() ? "" : ", ") + jsonText(r, "lavBegtime").substr(0, 10) + " " + jsonText(r, "lavDays");
        } else {
            const int month = today.month == 1 ? 12 : today.month - 1, year = today.month == 1 ? today.year - 1 : today.year;
            const Json days = json(call("hr/wageInfo_queryLeaves.action", who,
                                        Json{{"year", year}, {"month", month}, {"typeNo", kind}}))["lavDetailList"];
            for (const Json& d : days) found += (found.empty() ? "" : ", ") + jsonText(d, "eclsDate").substr(0, 10);
        }
        return found;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.campus) + " " + row.who + " " + (row.files ? row.files : row.reads));
        ASSERT_NO_FATAL_FAILURE(setCampus(row.campus));
        if (row.files) EXPECT_EQ(fileLeave(row.who, "事假", "全天假", row.files, row.files), row.shown);
        else EXPECT_EQ(read(row.who, row.reads), row.shown);
    }
}

// Whoever reads, on whatever day of either year: no leave of a kind a person cannot book
// ahead starts after the day it is read, on the leave record page of this year or the next;
// the pages do hold such leave in the past and booked leave ahead, so the check bites.
TEST_F(LeaveBalanceTest, NoLeaveThatCannotBeBookedAheadLiesAfterTheDayItIsRead) {
    std::size_t pastIllnesses = 0, bookedAhead = 0;
    for (const char* campus : {"2026-11-20T10:00:00", "2026-12-31T23:59:00", "2027-01-01T00:00:10", "2027-01-05T09:00:00",
                               "2027-05-17T08:00:00", "2027-09-30T18:00:00"}) {
        ASSERT_NO_FATAL_FAILURE(setCampus(campus));
        const std::string today = std::string(campus).substr(0, 10);
        const int year = std::atoi(campus);
        for (const auto& [who, token] : tokens)
            for (int y : {year, year + 1}) {
                const Json records = json(call("au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action", who,
                                               Json{{"year", y}}))["lavdetaillist"];
                for (const Json& r : records) {
                    const std::string first = jsonText(r, "lavBegtime").substr(0, 10), kind = jsonText(r, "lavHld");
                    if (EmployeeCalendar::bookableAhead(kind)) {
                        bookedAhead += first > today;
                        continue;
                    }
                    ++pastIllnesses;
                    EXPECT_LE(first, today) << who << " reads on " << campus << ": " << r.dump();
                }
            }
    }
    EXPECT_GT(pastIllnesses, 0u);
    EXPECT_GT(bookedAhead, 0u);
}

// A leave is filed in a year the server keeps rights for: this year and the next, while
// the campus calendar lists it (it ends with 2028), and last year's through January, for
// the last days of December a person files when back. At 2027-01-04 a leave of 30 December
// 2026 goes to sign-off, and one of 31 December at the last minute of January; from 1
// February, or for the year before last, the refusal names the last day it could be filed.
// Those taken draw on 2026's rights, not 2027's. A leave of 2029 is refused in 2027, and in
// 2028 for want of its calendar.
TEST_F(LeaveBalanceTest, ALeaveIsFiledForThisYearTheNextOrLastYearThroughJanuary) {
    constexpr const char* kNotThisOrNextYear = "只能申請今年或明年的假期！";
    struct Case {
        const char* campus;
        const char* day;
        const char* refusal;
    };
    const Case cases[] = {
        {"2027-01-04T09:00:00", "2026-12-30", ""},
        {"2027-01-31T23:59:00", "2026-12-31", ""},
        {"2027-02-01T00:00:10", "2026-12-29", "2026年的假期只能補請至2027年1月31日，已過補請期限！"},
        {"2027-01-04T09:00:00", "2025-12-30", "2025年的假期只能補請至2026年1月31日，已過補請期限！"},
        {"2027-01-05T09:00:00", "2027-01-06", ""},
        {"2027-01-05T09:00:00", "2028-03-01", ""},
        {"2027-01-05T09:00:00", "2029-03-01", kNotThisOrNextYear},
        {"2027-01-05T09:00:00", "2090-03-01", kNotThisOrNextYear},
        {"2028-06-01T09:00:00", "2028-06-05", ""},
        {"2028-06-01T09:00:00", "2029-03-01", "2029年的行事曆尚未發佈，暫不能請假！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.campus) + " " + c.day);
        ASSERT_NO_FATAL_FAILURE(setCampus(c.campus));
        const std::string got = fileLeave("A0001", "事假", "全天假", c.day, c.day);
        EXPECT_EQ(got, *c.refusal ? std::string("not saved: {\"errormessage\":\"") + c.refusal + "\"}" : "");
    }
    // 事假 of 2026: 12.5 left less 30 and 31 December; of 2027: 12.5 booked ahead less 6 January.
    EXPECT_EQ(jsonText(balance("A0001", 2026), "absenceLeaveSurplus"), "10.5");
    EXPECT_EQ(jsonText(balance("A0001", 2027), "absenceLeaveSurplus"), "11.5");
}

// A draft of December is sent in January at the check and the start of its sign-off, and
// saved again; from 1 February another is refused at all three, in words.
TEST_F(LeaveBalanceTest, ADecemberDraftIsSentInJanuaryAndRefusedFromFebruary) {
    constexpr const char* kPastWindow = "2026年的假期只能補請至2027年1月31日，已過補請期限！";
    ASSERT_NO_FATAL_FAILURE(setCampus("2026-12-28T09:00:00"));
    ASSERT_EQ(fileLeave("A0001", "事假", "全天假", "2026-12-29", "2026-12-29", false), "");
    ASSERT_EQ(fileLeave("A0001", "事假", "全天假", "2026-12-30", "2026-12-30", false), "");
    const Json open = json(call("hr/LeaveApply_queryLeavesByPage.action", "A0001", Json{{"page", 1}, {"pageSize", 2}}));
    const Json later = open["leaveApplyBList"][0], earlier = open["leaveApplyBList"][1];
    ASSERT_EQ(jsonText(later, "scheduleStartDate"), "2026-12-30T00:00:00") << open.dump();
    ASSERT_EQ(jsonText(earlier, "scheduleStartDate"), "2026-12-29T00:00:00") << open.dump();
    auto start = [&](const Json& leave) {
        return call("workflow/workFlow_startProcessByFormNo.action", "A0001",
                    Json{{"formNo", "HRM003-VLHB"},
                         {"vars", Json::object()},
                         {"userOrderId", leave["leaveApplyHId"]},
                         {"modeles", test::signOffChain(*sandbox, tokens["A0001"], "HRM003-VLHB")}});
    };
    struct Step {
        const char* campus;
        const Json& leave;
        const char* refusal;
    };
    const Step steps[] = {{"2027-01-04T09:00:00", earlier, ""}, {"2027-02-01T08:00:00", later, kPastWindow}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.campus);
        ASSERT_NO_FATAL_FAILURE(setCampus(step.campus));
        Json edited = step.leave;
        edited["leaveReason"] = "家中有事，補請";
        EXPECT_EQ(refusal(call("hr/LeaveApply_updateLeave.action", "A0001", Json{{"leaveApplyB", edited}})), step.refusal);
        EXPECT_EQ(refusal(call("hr/LeaveApply_isChecked.action", "A0001", Json{{"leaveApplyB", step.leave}})), step.refusal);
        const Answer started = start(step.leave);
        EXPECT_EQ(refusal(started), step.refusal);
        EXPECT_EQ(started.status == 200, !*step.refusal) << started.body;
    }
    EXPECT_EQ(jsonText(balance("A0001", 2026), "absenceLeaveSurplus"), "11.5");
}

}  // namespace
