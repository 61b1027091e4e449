#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/CampusDaysSandboxTest.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped data on campus days fixed here: leaves filed as the form files them (the
// first and last schedule days, the shift's times on them, a photo where the class needs
// one) and sent to sign-off, read back through the leave, attendance and payslip routes.
class LeaveAcrossTheYearTest : public test::CampusDaysSandboxTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(start("2026-12-18T09:00:00")); }

    // A full-day leave of `who` from `first` to `last` as the form sends it, with lengths
    // forged to one day: the server's own count decides.
    Json form(const std::string& who, const std::string& leaveClass, const std::string& first, const std::string& last) {
        Json leave{{"applyEmpNo", who},
                   {"applyTypeValueDesc", "全天假"},
                   {"leaveTypeValueDesc", leaveClass},
                   {"leaveStartTime", first + "T08:00:00"},
                   {"leaveEndTime", last + "T17:30:00"},
                   {"scheduleStartDate", first + "T00:00:00"},
                   {"scheduleEndDate", last + "T00:00:00"},
                   {"serialDays", 1},
                   {"applyDays", 1},
                   {"leaveReason", "家中有事"},
                   {"agentEmpNo", who == "A0001" ? "A0002" : "A0001"}};
        if (leaveClass != "事假") leave["affixGroupNo"] = test::uploadPicture(*sandbox, tokens[who]);
        return leave;
    }
    // What becomes of a leave on its way: the stored record once saved, and the refusals
    // met (empty where it passed) at the save, the submit check and the sign-off start.
    struct Filed {
        Json stored;
        std::string saved, checked, started;
    };
    Filed file(const std::string& who, const Json& leave) {
        Filed out;
        const Answer saved = call("hr/LeaveApply_insertLeave.action", who, Json{{"leaveApplyB", leave}});
        out.saved = refusal(saved);
        if (saved.status != 200) return out;
        out.stored = json(saved)["leaveApplyB"];
        out.checked = refusal(call("hr/LeaveApply_isChecked.action", who, Json{{"leaveApplyB", out.stored}}));
        out.started = refusal(startLeaveSignOff(who, jsonInt(out.stored, "leaveApplyHId", 0)));
        return out;
    }
    // The leave records of `year` whose first day begins with `day` ("2027-01-0"): "kind
    // days from to" each.
    std::string records(const std::string& who, int year, const std::string& day) {
        std::string out;
        const Json list = json(call("au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action", who,
                                    Json{{"year", year}}))["lavdetaillist"];
        for (const Json& r : list)
            if (jsonText(r, "lavBegtime").rfind(day, 0) == 0)
                out += (out.empty() ? "" : "; ") + jsonText(r, "lavHld") + " " + jsonText(r, "lavDays") + " " +
                       jsonText(r, "lavBegtime") + " " + jsonText(r, "lavEndtime");
        return out;
    }
    // The payslip of a month: its meal fees (伙食費) and what the meal card was charged on
    // the days named, "day money+money" each.
    std::string payslip(const std::string& who, int year, int month, const std::vector<std::string>& days) {
        const Json slip = json(call("au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", who,
                                    Json{{"year", year}, {"month", month}}))["salary"];
        if (!slip.is_object()) return "(no payslip)";
        char start[16];
        std::snprintf(start, sizeof start, "%d/%d/01", year, month);
        const Json meals = json(call("au/employeeSearch_queryPosXfdataByEmpNoAndDStartDateAndEndDateForDetail.action", who,
                                     Json{{"startDateStr", start}, {"endDateStr", start}}))["days"];
        std::string out = jsonText(slip, "foodPay");
        for (const std::string& day : days) {
            std::string bought;
            for (const Json& d : meals)
                if (jsonText(d, "day").rfind(day, 0) == 0)
                    for (const Json& p : d["child"]) bought += (bought.empty() ? "" : "+") + jsonText(p, "xfusemoney");
            out += " | " + day.substr(5) + " " + (bought.empty() ? "-" : bought);
        }
        return out;
    }
};

// A class of fixed length runs its days across the year's turn: on 18 December 2026 A0002
// files each from a December day, and the server keeps its class's length in calendar days
// (rest days and holidays too) whatever lengths the form sent, with the last day and the
// shift's end on it; each is checked and sent to sign-off. Its length must be one its class
// allows (one for each detail: 喪假 8, 5 or 3 days; 多胞胎 15 a baby past the first, two
// to nine); a class of free length is still split at the turn.
TEST_F(LeaveAcrossTheYearTest, AFixedLengthLeaveRunsAcrossTheYearsTurn) {
    constexpr const char* kNotItsLength = "請假天數與假別不符！";
    struct Case {
        const char* leaveClass;
        const char* first;
        const char* last;
        const char* saved;  // the save's refusal, "" when kept
        long days;          // its length kept, both figures
    };
    const Case cases[] = {
        {"產假", "2026-12-01", "2027-03-08", "", 98},
        {"生育獎勵假", "2026-12-21", "2027-02-18", "", 60},
        {"難產假", "2026-12-28", "2027-01-11", "", 15},
        {"看護假", "2026-12-24", "2027-01-07", "", 15},
        {"多胞胎生育假", "2026-12-31", "2027-01-14", "", 15},   // twins: the fewest
        {"多胞胎生育假", "2026-12-21", "2027-04-19", "", 120},  // nine babies: the most
        {"多胞胎生育假", "2026-12-21", "2027-05-04", kNotItsLength, 0},  // ten
        {"喪假", "2026-12-30", "2027-01-06", "", 8},
        {"喪假", "2026-12-29", "2027-01-02", "", 5},
        {"喪假", "2026-12-30", "2027-01-01", "", 3},
        {"喪假", "2026-12-30", "2027-01-02", kNotItsLength, 0},
        {"小產假", "2026-12-20", "2027-01-30", "", 42},
        {"節育假", "2026-12-31", "2027-01-01", "", 2},
        {"婚假", "2026-12-21", "2027-01-19", "", 30},
        {"事假", "2026-12-30", "2027-01-04", "此假別不能跨年申請，請分兩筆請假！", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.leaveClass) + " " + c.first + " to " + c.last);
        ASSERT_NO_FATAL_FAILURE(start("2026-12-18T09:00:00"));
        const Filed filed = file("A0002", form("A0002", c.leaveClass, c.first, c.last));
        EXPECT_EQ(filed.saved, c.saved);
        if (*c.saved) continue;
        EXPECT_EQ(jsonInt(filed.stored, "serialDays", -1), c.days);
        EXPECT_EQ(jsonDouble(filed.stored, "applyDays", -1), double(c.days));
        EXPECT_EQ(jsonText(filed.stored, "scheduleEndDate"), std::string(c.last) + "T00:00:00");
        EXPECT_EQ(jsonText(filed.stored, "leaveEndTime"), std::string(c.last) + "T17:30:00");
        EXPECT_EQ(filed.checked, "");
        EXPECT_EQ(filed.started, "");
    }
}

// Each detail of each class of fixed length has its length, the form's for it: from Monday
// 21 December 2026, A0002's leave of that many days is kept with them (the record keeps no
// detail, so the server holds a leave to the lengths of its class's details).
TEST_F(LeaveAcrossTheYearTest, EachDetailOfAFixedLengthClassIsKeptAtItsLength) {
    struct Case {
        const char* leaveClass;
        const char* detail;  // as the form offers it; "" for a class without one
        long days;
        const char* last;
    };
    const Case cases[] = {
        {"產假", "", 98, "2027-03-28"},
        {"生育獎勵假", "", 60, "2027-02-18"},
        {"難產假", "", 15, "2027-01-04"},
        {"看護假", "", 15, "2027-01-04"},
        {"多胞胎生育假", "2", 15, "2027-01-04"},
        {"多胞胎生育假", "3", 30, "2027-01-19"},
        {"多胞胎生育假", "4", 45, "2027-02-03"},
        {"多胞胎生育假", "5", 60, "2027-02-18"},
        {"多胞胎生育假", "6", 75, "2027-03-05"},
        {"多胞胎生育假", "7", 90, "2027-03-20"},
        {"多胞胎生育假", "8", 105, "2027-04-04"},
        {"多胞胎生育假", "9", 120, "2027-04-19"},
        {"喪假", "父母、配偶、子女", 8, "2026-12-28"},
        {"喪假", "祖父母、外祖父母、兄弟姐妹", 5, "2026-12-25"},
        {"喪假", "其他親屬", 3, "2026-12-23"},
        {"小產假", "懷孕未滿2個月", 15, "2027-01-04"},
        {"小產假", "懷孕2至3個月", 30, "2027-01-19"},
        {"小產假", "懷孕3至4個月", 42, "2027-01-31"},
        {"小產假", "懷孕4個月以上", 98, "2027-03-28"},
        {"節育假", "放置宮內節育器", 21, "2027-01-10"},
        {"節育假", "取出宮內節育器", 14, "2027-01-03"},
        {"節育假", "輸精管結紮", 2, "2026-12-22"},
        {"節育假", "其他節育手術", 1, "2026-12-21"},
        {"婚假", "", 30, "2027-01-19"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.leaveClass) + " " + c.detail + " " + std::to_string(c.days));
        const Answer saved = call("hr/LeaveApply_insertLeave.action", "A0002",
                                  Json{{"leaveApplyB", form("A0002", c.leaveClass, "2026-12-21", c.last)}});
        EXPECT_EQ(refusal(saved), "");
        if (saved.status != 200) continue;
        const Json stored = json(saved)["leaveApplyB"];
        EXPECT_EQ(jsonInt(stored, "serialDays", -1), c.days);
        EXPECT_EQ(jsonDouble(stored, "applyDays", -1), double(c.days));
    }
}

// A fixed length counts its days on rest days too, as the form shows it: a one-day 節育假
// on Saturday 19 December 2026, a two-day one over that weekend and a 婚假 from Sunday the
// 20th are kept with their class's days and go to sign-off; 事假 on that Saturday is
// refused for its rest day.
TEST_F(LeaveAcrossTheYearTest, AFixedLengthLeaveOnRestDaysCountsItsDays) {
    struct Case {
        const char* leaveClass;
        const char* first;
        const char* last;
        const char* saved;
        double days;
    };
    const Case cases[] = {
        {"節育假", "2026-12-19", "2026-12-19", "", 1},
        {"節育假", "2026-12-19", "2026-12-20", "", 2},
        {"婚假", "2026-12-20", "2027-01-18", "", 30},
        {"事假", "2026-12-19", "2026-12-19", "休息天不能請假！", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.leaveClass) + " " + c.first);
        ASSERT_NO_FATAL_FAILURE(start("2026-12-18T09:00:00"));
        const Filed filed = file("A0002", form("A0002", c.leaveClass, c.first, c.last));
        EXPECT_EQ(filed.saved, c.saved);
        if (*c.saved) continue;
        EXPECT_EQ(jsonDouble(filed.stored, "applyDays", -1), c.days);
        EXPECT_EQ(filed.started, "");
    }
}

// A day holds one leave across the turn too: with A0001's eight-day 喪假 from 30 December
// 2026 in sign-off, 事假 on Tuesday 5 January 2027, or a three-day 喪假 from the 4th, is
// saved as a draft but refused at the check and at the start in words naming it; the day
// after its last is free, and A0002's own 事假 on the 5th goes. Without it, a 婚假 from 21
// December meets the half day of 調班 his calendar holds on 13 January, the month's 8th
// work day, and is refused at the start naming that day.
TEST_F(LeaveAcrossTheYearTest, AJanuaryDayHeldByADecemberLeaveTakesNoOther) {
    const Filed funeral = file("A0001", form("A0001", "喪假", "2026-12-30", "2027-01-06"));
    ASSERT_EQ(funeral.started, "") << funeral.saved << funeral.checked;
    const std::string held = "該時段已有請假記錄" + jsonText(funeral.stored, "leaveFormNo") + "，不能重複申請！";
    struct Case {
        const char* who;
        const char* leaveClass;
        const char* first;
        const char* last;
        std::string refused;  // at the check and the start; the save keeps the draft
    };
    const Case cases[] = {
        {"A0001", "事假", "2027-01-05", "2027-01-05", held},
        {"A0001", "喪假", "2027-01-04", "2027-01-06", held},
        {"A0001", "事假", "2027-01-07", "2027-01-07", ""},
        {"A0002", "事假", "2027-01-05", "2027-01-05", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " " + c.leaveClass + " " + c.first);
        const Filed filed = file(c.who, form(c.who, c.leaveClass, c.first, c.last));
        EXPECT_EQ(filed.saved, "");
        EXPECT_EQ(filed.checked, c.refused);
        EXPECT_EQ(filed.started, c.refused);
    }
    // Without the 喪假, a 婚假 from 21 December meets the 調班 of 13 January.
    ASSERT_NO_FATAL_FAILURE(start("2026-12-18T09:00:00"));
    const Filed marriage = file("A0001", form("A0001", "婚假", "2026-12-21", "2027-01-19"));
    EXPECT_EQ(marriage.saved, "");
    EXPECT_EQ(marriage.checked, "2027-01-13已有調班記錄，不能重複請假！");
    EXPECT_EQ(marriage.started, "2027-01-13已有調班記錄，不能重複請假！");
}

// Its days are hers in both years: A0001's eight-day 喪假 from 30 December 2026 lies in the
// leave records of 2026 for its two days there and of 2027 for its six (1 January a
// holiday, the 2nd and 3rd a weekend), his days read as leave in each, and the payslips of
// December and January each charge the meals of a day off (16.00) on its work days that
// fall in them in place of a work day's: December's meal fees go from 640.30 to 626.50
// (the 30th's 4.50+13.80 and the 31st's 15.00+9.50+3.00 become 16.00 each), January's from
// 615.00 to 600.20 (the 4th to the 6th); the 7th is a work day again. Filed on 18 December
// it is on December's payslip, paid on 1 January; filed on 4 January (last year's leave,
// still in time) it is on his records and on January's payslip, while December's reads as
// paid.
TEST_F(LeaveAcrossTheYearTest, ItsDaysAreOnTheRecordsAndPayslipsOfBothYears) {
    const std::vector<std::string> december = {"2026-12-30", "2026-12-31"};
    const std::vector<std::string> january = {"2027-01-04", "2027-01-05", "2027-01-06", "2027-01-07"};
    const std::string decemberAsWorked = "640.30 | 12-30 4.50+13.80 | 12-31 15.00+9.50+3.00";
    const std::string januaryAsWorked =
        "615.00 | 01-04 5.00+12.00 | 01-05 5.00+12.50+10.00 | 01-06 4.50+13.80 | 01-07 15.00+9.50+3.00";
    ASSERT_NO_FATAL_FAILURE(start("2027-02-10T09:00:00"));
    EXPECT_EQ(payslip("A0001", 2026, 12, december), decemberAsWorked);
    EXPECT_EQ(payslip("A0001", 2027, 1, january), januaryAsWorked);
    struct Case {
        const char* filedAt;
        std::string december;  // December's payslip as read in February
    };
    const Case cases[] = {
        {"2026-12-18T09:00:00", "626.50 | 12-30 16.00 | 12-31 16.00"},
        {"2027-01-04T09:00:00", decemberAsWorked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filedAt);
        ASSERT_NO_FATAL_FAILURE(start(c.filedAt));
        const Filed funeral = file("A0001", form("A0001", "喪假", "2026-12-30", "2027-01-06"));
        ASSERT_EQ(funeral.started, "") << funeral.saved << funeral.checked;
        // A leave of 2026 alone, listed there only.
        const Filed personal = file("A0001", form("A0001", "事假", "2026-11-27", "2026-11-27"));
        ASSERT_EQ(personal.started, "") << personal.saved << personal.checked;
        ASSERT_NO_FATAL_FAILURE(setCampus("2027-02-10T09:00:00"));
        EXPECT_EQ(records("A0001", 2026, "2026-11-27"), "Y 1 2026-11-27T08:00:00 2026-11-27T17:30:00");
        EXPECT_EQ(records("A0001", 2026, "2026-12-3"), "D 2 2026-12-30T08:00:00 2026-12-31T17:30:00");
        EXPECT_EQ(records("A0001", 2027, "2027-01-0"), "D 6 2027-01-01T08:00:00 2027-01-06T17:30:00");
        for (const char* day : {"2026-12-31", "2027-01-04", "2027-01-06"})
            EXPECT_EQ(dayLine("A0001", day), "(-) 請假, · 喪假 8.0H (08:00-17:30)") << day;
        EXPECT_EQ(dayLine("A0001", "2027-01-07").find("喪假"), std::string::npos);
        EXPECT_EQ(payslip("A0001", 2026, 12, december), c.december);
        EXPECT_EQ(payslip("A0001", 2027, 1, january),
                  "600.20 | 01-04 16.00 | 01-05 16.00 | 01-06 16.00 | 01-07 15.00+9.50+3.00");
    }
}

// A fixed-length leave holds every day it runs, rest days and holidays too, and nothing but
// the leave happens on them. A0001 worked 1 January 2027 (元旦, 08:00-12:00, 4 hours of
// holiday overtime) and Sunday 3 January (08:00-17:30, 8 hours of rest-day overtime, 4 of
// them made up by the half day of 調班 on the 13th); with his eight-day 喪假 from 30
// December in sign-off, those days read as the leave, with no punch or overtime, January's
// statistics count the 喪假 as its records do (6 days: the 1st to the 6th) and no overtime
// of those days, and January's payslip pays none for them. As a draft it holds no day.
// A one-day 節育假 on Sunday 6 December 2026, the day of his 8 hours of December's rest-day
// overtime, takes them off December's payslip when filed before it was paid (1 January);
// filed on 4 January, December's payslip stays as it was paid, while his days read the leave.
TEST_F(LeaveAcrossTheYearTest, ItHoldsItsRestDaysAndHolidaysWithNoOvertimeOnThem) {
    // The day as the attendance page shows it: punches and status, overtime, leave.
    auto dayRecord = [&](const std::string& day) {
        const Json d = attendanceDay("A0001", day);
        if (d.is_null()) return std::string("(no record)");
        return jsonText(d, "attStr") + " " + jsonText(d, "altStr") + " · " + jsonText(d, "omsStr", "未提報加班") + " · " +
               jsonText(d, "lavStr", "未請假");
    };
    // The month's statistics: overtime hours by kind ("G2 8"), then leave days by kind ("D 6").
    auto counted = [&](int year, int month) {
        const std::string first = std::to_string(year) + "/" + std::to_string(month) + "/01";
        const std::string last = std::to_string(year) + "/" + std::to_string(month) + "/31";
        const Json counts = json(call("au/employeeSearch_queryCountInfo.action", "A0001",
                                      Json{{"startDateStr", first}, {"endDateStr", last}}));
        std::string out;
        for (const Json& o : counts.value("omsList90Dayslist", Json::array()))
            out += "G" + jsonText(o, "typNo") + " " + jsonText(o, "wkCount") + " ";
        out += "|";
        for (const Json& l : counts.value("lavdetaillist", Json::array()))
            out += " " + jsonText(l, "lavHld") + " " + jsonText(l, "lavCount");
        return out;
    };
    // The payslip's rest-day and holiday overtime, hours and pay, and its gross and net.
    auto paid = [&](int year, int month) {
        const Json slip = json(call("au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", "A0001",
                                    Json{{"year", year}, {"month", month}}))["salary"];
        if (!slip.is_object()) return std::string("(no payslip)");
        return "法定節假日上班 " + jsonText(slip, "overtimeThr") + "小時 " + jsonText(slip, "overtimePayThr") +
               "元 · 休息日上班未補休 " + jsonText(slip, "overtimeSen") + "小時 " + jsonText(slip, "overtimePaySen") +
               "元 · 应发总额 " + jsonText(slip, "shouldPaySalay") + " · 实发薪资 " + jsonText(slip, "realPaySalary");
    };
    const std::string onLeave = "(-) 請假, · 未提報加班 · 喪假 8.0H (08:00-17:30)";
    const std::string sundayOnLeave = "(-) 請假, · 未提報加班 · 節育假 8.0H (08:00-17:30)";
    // January as worked pays 4 holiday hours at ×3 and 4 rest-day hours at ×2 of 21.72 an
    // hour; on leave neither, nor what the leave's work days take (the 2 weekday hours of
    // the 5th and of 31 December paid in January, the fine for the 6th's lateness, the meals).
    const std::string januaryAsWorked =
        "法定節假日上班 4小時 260.69元 · 休息日上班未補休 4小時 173.79元 · 应发总额 4911.29 · 实发薪资 3440.89";
    const std::string januaryOnLeave =
        "法定節假日上班 0小時 0.00元 · 休息日上班未補休 0小時 0.00元 · 应发总额 4356.47 · 实发薪资 2900.87";
    const std::string decemberAsPaid =
        "法定節假日上班 0小時 0.00元 · 休息日上班未補休 4小時 173.79元 · 应发总额 4524.39 · 实发薪资 3028.69";
    const std::string decemberOnLeave =
        "法定節假日上班 0小時 0.00元 · 休息日上班未補休 0小時 0.00元 · 应发总额 4350.60 · 实发薪资 2854.90";
    struct Case {
        const char* what;
        const char* leaveClass;
        const char* first;
        const char* last;
        const char* filedAt;
        bool sent;  // to sign-off, or only saved
        int year, month;
        std::vector<std::pair<std::string, std::string>> days;
        std::string counted, paid;
    };
    const Case cases[] = {
        {"喪假 in sign-off", "喪假", "2026-12-30", "2027-01-06", "2026-12-18T09:00:00", true, 2027, 1,
         {{"2027-01-01", onLeave}, {"2027-01-02", onLeave}, {"2027-01-03", onLeave}},
         "G1 5.5 | D 6 L 0.5 Y 1", januaryOnLeave},
        {"喪假 as a draft", "喪假", "2026-12-30", "2027-01-06", "2026-12-18T09:00:00", false, 2027, 1,
         {{"2027-01-01", "07:56-12:03 休息, · 08:00-12:00 加班4.0H · 未請假"},
          {"2027-01-03", "07:56-12:01 13:28-17:33 休息, · 08:00-17:30 加班8.0H · 未請假"}},
         "G1 7.5 G2 8 G3 4 | L 0.5 Y 1", januaryAsWorked},
        {"節育假 filed before December was paid", "節育假", "2026-12-06", "2026-12-06", "2026-12-18T09:00:00", true, 2026, 12,
         {{"2026-12-06", sundayOnLeave}}, "G1 7.5 | C2 1 J 1 L 0.5", decemberOnLeave},
        {"節育假 filed after December was paid", "節育假", "2026-12-06", "2026-12-06", "2027-01-04T09:00:00", true, 2026, 12,
         {{"2026-12-06", sundayOnLeave}}, "G1 7.5 | C2 1 J 1 L 0.5", decemberAsPaid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(start(c.filedAt));
        const Json leave = form("A0001", c.leaveClass, c.first, c.last);
        if (c.sent) {
            const Filed filed = file("A0001", leave);
            ASSERT_EQ(filed.started, "") << filed.saved << filed.checked;
        } else {
            ASSERT_EQ(refusal(call("hr/LeaveApply_insertLeave.action", "A0001", Json{{"leaveApplyB", leave}})), "");
        }
        ASSERT_NO_FATAL_FAILURE(setCampus("2027-02-10T09:00:00"));
        for (const auto& [day, line] : c.days) EXPECT_EQ(dayRecord(day), line) << day;
        EXPECT_EQ(counted(c.year, c.month), c.counted);
        EXPECT_EQ(paid(c.year, c.month), c.paid);
    }
}

}  // namespace
