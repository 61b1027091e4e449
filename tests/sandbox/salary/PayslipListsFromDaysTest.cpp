/*
 * Walks twelve months of two employees, oldest first, turning the texts of each attendance day
 * into numbers and holding the payslip, its lists, the overtime page, the statistics and the leave
 * page against them. shown() parses one day record into a DayShown, and the test keeps these in a
 * map by date that the later checks look up and total. Worked overtime is split into paid,
 * approved but unpaid, and pending. The approved but unpaid part passes through carried to the
 * next month's back pay, so the months must run in order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "tests/support/CampusInstant.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;

namespace {

// Every list behind a payslip is what the month's day records show, read over the wire
// as the app reads them, for two employees and every month with a payslip; the
// statistics and the overtime page count the same hours.
class PayslipListsFromDaysTest : public test::TwoEmployeesSandboxTest {
protected:
    test::StillClockScope still;  // one today for the test and the server
    struct Month {
        int year = 0, month = 0;
        // Counts months from year 0, so stepping over a year's end is plain arithmetic: December
        // 2026 is 2026 * 12 + 11 = 24323, and 24324 turns back into January 2027 through of().
        int index() const { return year * 12 + month - 1; }
        static Month of(int index) { return {index / 12, index % 12 + 1}; }
        std::string name() const { return std::to_string(year) + "-" + std::to_string(month); }
        // The calendar gives the length, so February of a leap year yields 29. The same number
        // ends the range asked for and is the count of day records expected back.
        unsigned lastDay() const {
            return unsigned(std::chrono::year_month_day_last(std::chrono::year(year),
                                                             std::chrono::month_day_last(std::chrono::month(unsigned(month))))
                                .day());
        }
        Json range() const {
            return {{"startDateStr", std::to_string(year) + "/" + std::to_string(month) + "/1"},
                    {"endDateStr", std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(lastDay())}};
        }
        Json asked() const { return {{"year", year}, {"month", month}}; }
    };
    // The month before today's. The 2 taken off is one for the zero-based month and one for the
    // step back: in January 2027 the index is 24324 + 1 - 2 = 24323, which is December 2026.
    Month lastMonth() const {
        const auto today = sandbox->clock().today();
        return Month::of(today.year * 12 + today.month - 2);
    }
    // Hides the base class's call of the same name, so the qualified name is needed to reach it;
    // without it the function would call itself.
    Json call(const std::string& path, const std::string& who, const Json& body) {
        return json(TwoEmployeesSandboxTest::call(path, who, body));
    }
    // extra comes by value because the month is merged into it, and year and month from m win over
    // the same keys in extra. An answer without the list under key reads as an empty list, so a
    // missing list shows up as missing rows in the comparisons.
    Json rows(const std::string& path, const std::string& who, Month m, Json extra, const char* key) {
        extra.update(m.asked());
        return call(path, who, extra).value(key, Json::array());
    }

    // What one day record shows.
    struct DayShown {
        std::string kind;  // "1" work day, "2" rest day, "3" holiday: its kind of overtime
        std::vector<std::pair<int, int>> punches;  // minutes; -1 for "(-)"
        double overtimeHours = 0;
        std::map<std::string, double> leaveHours;  // by leave name
        std::vector<std::pair<int, int>> leaveSpans;
        std::string alt;
        double lateMinutes = 0, earlyMinutes = 0;
        // Minutes after midnight, like the punches. They stay 0 on rest days and holidays, and on
        // a work day whose text is too short to hold a shift.
        int shiftStart = 0, shiftEnd = 0;
    };
    // Minutes after midnight: "13:30" gives 13 * 60 + 30 = 810. A text shorter than five
    // characters or without a colon in third place gives -1, which is how the "(-)" of a missing
    // punch becomes -1.
    static int minutes(const std::string& hhmm) {
        if (hhmm.size() < 5 || hhmm[2] != ':') return -1;
        return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(3, 2));
    }
    static DayShown shown(const Json& record) {
        DayShown day;
        const std::string type = jsonText(record, "workTypeStr");
        // The prefix decides the kind of day, and a text with neither prefix counts as a work day,
        // an empty one included.
        day.kind = type.rfind("R ", 0) == 0 ? "2" : type.rfind("H ", 0) == 0 ? "3" : "1";
        // The shift is cut from the end because the name before it varies in length and takes
        // several bytes a character. "08:00-17:30" is 11 bytes, so the example gives 480 and 1050.
        if (day.kind == "1" && type.size() >= 11) {  // "A1 常日班 08:00-17:30"
            day.shiftStart = minutes(type.substr(type.size() - 11, 5));
            day.shiftEnd = minutes(type.substr(type.size() - 5, 5));
        }
        std::istringstream punches(jsonText(record, "attStr"));
        for (std::string pair; punches >> pair;) {  // "08:00-12:00", "(-)-12:00", "13:30-(-)"
            if (pair == "(-)") continue;
            // A missing first punch has a dash inside its own brackets, at position 1, so that
            // form takes the dash at position 3 instead. "(-)-12:00" gives {-1, 720} and
            // "13:30-(-)" gives {810, -1}.
            const std::size_t dash = pair.rfind("(-)-", 0) == 0 ? 3 : pair.find('-');
            if (dash != std::string::npos) day.punches.push_back({minutes(pair.substr(0, dash)), minutes(pair.substr(dash + 1))});
        }
        std::istringstream overtime(jsonText(record, "omsStr"));  // "18:00-20:00 加班2.0H"
        // The time span before the hours is passed over because it lacks the prefix. std::stod
        // stops at the H, so "加班2.0H" adds 2.0, and several reports on one day add up.
        for (std::string word; overtime >> word;)
            if (word.rfind("加班", 0) == 0) day.overtimeHours += std::stod(word.substr(std::string("加班").size()));
        std::istringstream leave(jsonText(record, "lavStr"));  // "事假 4.0H (13:30-17:30)"
        // Reads three words a turn, so a leave name must hold no space. In "(13:30-17:30)" the
        // times begin at positions 1 and 7, giving {810, 1050}; two leaves of one name on a day
        // add their hours but keep separate spans.
        for (std::string name, hours, span; leave >> name >> hours >> span;) {
            day.leaveHours[name] += std::stod(hours);
            day.leaveSpans.push_back({minutes(span.substr(1, 5)), minutes(span.substr(7, 5))});
        }
        day.alt = jsonText(record, "altStr");
        day.lateMinutes = jsonDouble(record, "timeDelay");
        day.earlyMinutes = jsonDouble(record, "timeLeave");
        return day;
    }
    // The states that count as approved here. Worked overtime in another state is taken as pending
    // by the test.
    static bool approved(const std::string& state) { return state == "0" || state == "8" || state == "9"; }
    // A report counts as worked when it has actual hours and its state is neither 10 nor 20. This
    // is wider than approved(), since pending overtime already shows in the day records and the
    // statistics.
    static bool worked(const Json& record) {
        const std::string state = jsonText(record, "msttNo");
        return !jsonText(record, "wkTimeNum2").empty() && state != "10" && state != "20";
    }
    static std::string dateOf(const Json& row, const char* key) { return jsonText(row, key).substr(0, 10); }
    // The time starts after the ten characters of the date and one separator, so "2026-10-05
    // 18:00:00" gives 1080. A text shorter than 11 characters makes substr throw
    // std::out_of_range.
    static int timeOf(const Json& row, const char* key) { return minutes(jsonText(row, key).substr(11, 5)); }
    // Sums of doubles can differ in their last bits depending on the order of adding, so hours are
    // compared as rounded whole hundredths: 0.1 + 0.2 and 0.3 both become 30.
    static long long hundredths(double value) { return std::llround(value * 100); }
};

// The leave kinds by the name the day records give them.
const std::map<std::string, std::string> kLeaveCodes = {{"事假", "Y"}, {"病假", "X"}, {"醫療期", "O"},   {"年休假", "J"},
                                                         {"上年度剩餘年假", "J1"}, {"調班", "L"}, {"公假", "P"}};

// For each month the day records are read first and become the expected values; the overtime
// checks then fill the totals by kind that the back pay and statistics checks reuse. An ASSERT
// ends the whole test, while an EXPECT lets the remaining comparisons run.
TEST_F(PayslipListsFromDaysTest, EachListBehindThePayslipIsWhatTheMonthsDaysShow) {
    const Month last = lastMonth();
    for (const char* who : {"A0001", "A0002"}) {
        // Approved overtime of a month not on its payslip, paid as back pay the month after.
        std::map<std::string, double> carried;
        // Twelve months, last month included. They run forward because carried holds what the
        // month before left unpaid.
        for (int index = last.index() - 11; index <= last.index(); ++index) {
            const Month m = Month::of(index);
            SCOPED_TRACE(std::string(who) + " " + m.name());
            ASSERT_TRUE(call("au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", who, m.asked())
                            .value("salary", Json())
                            .is_object());

            // The month's days as the attendance records show them.
            std::map<std::string, DayShown> days;
            for (const Json& record : call("au/employeeSearch_queryAtteemploymentByEmpNoAndStartDateStrAndEndDateStr.action",
                                           who, m.range())
                                          .value("attendanceDayStrs", Json::array()))
                days[dateOf(record, "attDate")] = shown(record);
            // The map is keyed by date, so a missing day and a day sent twice both make the count
            // fall short, unless a date from outside the month fills the gap.
            ASSERT_EQ(days.size(), m.lastDay());

            // No day is charged twice: an hour of leave is neither absence nor lateness.
            bool fullAttendance = true;
            std::set<std::string> absent, late, card;
            std::map<std::string, double> lateness;
            for (const auto& [date, day] : days) {
                double leave = 0;
                for (const auto& [name, hours] : day.leaveHours) leave += hours;
                // The whole text must match here, so these are days marked with absence alone. The
                // looser search further down also finds the word beside other marks.
                if (day.alt == "曠工,") {
                    absent.insert(date);
                    EXPECT_LT(leave, 8) << date << ": a day of leave is no absence";
                    EXPECT_TRUE(day.punches.empty()) << date;
                }
                if (day.alt.find("遲到") != std::string::npos || day.alt.find("早退") != std::string::npos) {
                    late.insert(date);
                    lateness[date] = day.lateMinutes + day.earlyMinutes;
                    // Late by the punches, counted from the first half not on leave.
                    ASSERT_FALSE(day.punches.empty()) << date;
                    // The start of the shift, moved to 13:30 when a leave covers it: a leave from
                    // 08:00 to 12:00 gives {480, 720}, which holds 480 and sets 810. Without
                    // leave, a first punch at 08:12 against an 08:00 shift must read as 492 - 480
                    // = 12 minutes late.
                    int expectedIn = day.shiftStart;
                    for (const auto& span : day.leaveSpans)
                        if (span.first <= expectedIn && span.second > expectedIn) expectedIn = 13 * 60 + 30;
                    if (day.lateMinutes > 0) EXPECT_EQ(day.punches.front().first - expectedIn, day.lateMinutes) << date;
                    for (const auto& span : day.leaveSpans)
                        EXPECT_FALSE(day.lateMinutes > 0 && span.first <= day.shiftStart) << date << ": late on a morning of leave";
                }
                // One day of absence, lateness or early leaving loses the month's award. A
                // forgotten card, collected just below, does not.
                if (day.alt.find("曠工") != std::string::npos || day.alt.find("遲到") != std::string::npos ||
                    day.alt.find("早退") != std::string::npos)
                    fullAttendance = false;
                if (day.alt.find("未打卡") != std::string::npos) card.insert(date);
            }

            // Overtime: each report on a day of its own kind, worked within the day's punches.
            std::map<std::string, double> workedByKind, paidByKind, pendingByKind;
            std::map<std::string, double> workedByDay;
            std::set<std::string> approvedRecords;  // "date kind hours"
            const Json page = call("au/employeeSearch_queryOverTimeByEmpNoAndMonth.action", who, m.asked());
            const Json records = page.value("omsList90Dayslist", Json::array());
            for (const Json& record : records) {
                const std::string date = dateOf(record, "wkDate");
                ASSERT_TRUE(days.count(date)) << date;
                const DayShown& day = days[date];
                // Checked before unworked reports are skipped, so a report still without actual
                // hours must name the right kind of day too.
                EXPECT_EQ(jsonText(record, "typNo"), day.kind) << date << ": overtime of another kind of day";
                if (!worked(record)) continue;
                const std::string kind = jsonText(record, "typNo");
                const double hours = jsonDouble(record, "wkTimeNum2");
                workedByKind[kind] += hours;
                workedByDay[date] += hours;
                const int begin = timeOf(record, "bgTime2"), end = timeOf(record, "edTime2");
                ASSERT_FALSE(day.punches.empty()) << date << ": overtime without a punch";
                // The overtime must lie between the first punch in and the last punch out of the
                // day. A missing last punch is -1 and fails the second check.
                EXPECT_LE(day.punches.front().first, begin) << date;
                EXPECT_GE(day.punches.back().second, end) << date;
                // The shift end is meaningful on work days alone; on the other kinds it is 0 and
                // would prove nothing.
                if (kind == "1") EXPECT_GE(begin, day.shiftEnd) << date << ": weekday overtime within the shift";
                // The key joins date, kind and hundredths of hours, as in "2026-10-05 1 200" for
                // two weekday hours. The paid rows are turned into the same form below, so both
                // sides must build it alike.
                if (approved(jsonText(record, "msttNo")))
                    approvedRecords.insert(date + " " + kind + " " + std::to_string(hundredths(hours)));
                else
                    pendingByKind[kind] += hours;
            }
            // Goes over the days rather than the reports, so a day showing overtime that no report
            // explains fails as well: its missing entry in workedByDay reads as 0.
            for (const auto& [date, day] : days)
                EXPECT_EQ(hundredths(day.overtimeHours), hundredths(workedByDay[date])) << date;
            double total = 0;
            for (const auto& [kind, hours] : workedByKind) total += hours;
            // The month's total is read from the last record and covers pending hours as well as
            // approved ones. An empty list has no last record to read.
            if (!records.empty()) EXPECT_EQ(hundredths(jsonDouble(records.back(), "totalWkTime")), hundredths(total));

            // The payslip pays the approved ones of its month, each a day's hours of its kind;
            // those approved later come with the next month's back pay.
            double shiftLeave = 0;
            // Leave on the overtime page is given in days of 8 hours. It is set against the rest
            // day overtime on the payslip below.
            for (const Json& leave : page.value("lavdetaillist", Json::array())) shiftLeave += jsonDouble(leave, "lavDays") * 8;
            std::set<std::string> paid;
            for (const char* kind : {"1", "2", "3"})
                for (const Json& row : rows("hr/wageInfo_queryOverWorks.action", who, m, {{"typeNo", kind}}, "omsList90DayList")) {
                    const double hours = jsonDouble(row, "wkTimeNum2");
                    // A negative row is accepted under kind 2 alone and is left out of the sum,
                    // because shiftLeave already takes that offset from the payslip figure. Adding
                    // it here would subtract the leave twice.
                    if (hours < 0) {
                        EXPECT_STREQ(kind, "2");
                        continue;  // the shift leave offset
                    }
                    const std::string key = dateOf(row, "wkDate") + " " + kind + " " + std::to_string(hundredths(hours));
                    EXPECT_TRUE(approvedRecords.count(key)) << key << " is not an approved report of its day";
                    paid.insert(key);
                    paidByKind[kind] += hours;
                }
            std::map<std::string, double> latePaid;
            // Cuts the key apart by position: ten characters of date and a space put the kind at
            // 11 and the hundredths at 13. "2026-10-05 1 200" adds 200 / 100 = 2 hours to kind 1.
            for (const auto& key : approvedRecords)
                if (!paid.count(key)) latePaid[key.substr(11, 1)] += std::stod(key.substr(13)) / 100;
            const Json slip = call("au/employeeSearch_querySalaryDetailByEmpNoAndDate.action", who, m.asked())["salary"];
            EXPECT_EQ(hundredths(jsonDouble(slip, "overtimeFir")), hundredths(paidByKind["1"]));
            // Shift leave uses up rest day overtime but cannot push it below zero: 16 hours paid
            // against 8 of leave leave 8, and 8 against 16 leave 0.
            EXPECT_EQ(hundredths(jsonDouble(slip, "overtimeSen")), hundredths(std::max(0.0, paidByKind["2"] - shiftLeave)));
            EXPECT_EQ(hundredths(jsonDouble(slip, "overtimeThr")), hundredths(paidByKind["3"]));
            // Each worked hour must be in exactly one of three places: on this payslip, approved
            // but not on it, or pending. Reading the maps with [] also enters a 0 for a kind
            // without overtime, which the statistics check below then covers.
            for (const char* kind : {"1", "2", "3"})
                EXPECT_EQ(hundredths(workedByKind[kind]), hundredths(paidByKind[kind] + latePaid[kind] + pendingByKind[kind]))
                    << "kind " << kind;

            // Last month's overtime approved in this month is this month's back pay.
            std::map<std::string, double> backPay;
            bool award = false;
            const char* kindNames[][2] = {{"1", "平日"}, {"2", "休息日"}, {"3", "節假日"}};
            auto items = [&](const char* category) {
                return call("au/employeeSearch_queryWagesPlus.action", who, {{"condition", category}, {"month", m.year * 100 + m.month}})
                    .value("wagesPluses", Json::array());
            };
            // The hours stand in the item's text after the words for last month, the kind and
            // overtime, such as "上月平日加班 2.0". The prefix must match from the start, and its
            // lengths are in bytes, so std::stod begins right at the number.
            for (const Json& item : items("A2"))
                for (const auto& [kind, name] : kindNames)
                    if (const std::string text = jsonText(item, "plusItem"); text.rfind(std::string("上月") + name + "加班 ", 0) == 0)
                        backPay[kind] += std::stod(text.substr(std::string("上月").size() + std::string(name).size() + std::string("加班 ").size()));
            // The oldest month is left out because the month before it was not walked, so carried
            // is still empty there.
            if (index > last.index() - 11)
                for (const char* kind : {"1", "2", "3"})
                    EXPECT_EQ(hundredths(backPay[kind]), hundredths(carried[kind])) << "back pay of kind " << kind;
            // Replaced after the comparison above, not before it, or this month's unpaid hours
            // would be held against this month's own back pay.
            carried = latePaid;
            for (const Json& item : items("A1"))
                if (jsonText(item, "categoryName") == "全勤獎") award = true;
            // Compared both ways: a month of full attendance must have the award, and a month that
            // lost it must not.
            EXPECT_EQ(award, fullAttendance) << "全勤獎";

            // The statistics of the month count the same overtime and leave.
            const Json stats = call("au/employeeSearch_queryCountInfo.action", who, m.range());
            std::map<std::string, double> statsOvertime, statsLeave, dayLeave;
            for (const Json& row : stats.value("omsList90Dayslist", Json::array()))
                statsOvertime[jsonText(row, "typNo")] += jsonDouble(row, "wkCount");
            for (const auto& [kind, hours] : workedByKind) EXPECT_EQ(hundredths(statsOvertime[kind]), hundredths(hours)) << kind;
            for (const Json& row : stats.value("lavdetaillist", Json::array()))
                statsLeave[jsonText(row, "lavHld")] += jsonDouble(row, "lavCount") * 8;
            std::map<std::string, std::set<std::string>> leaveDays;
            for (const auto& [date, day] : days)
                for (const auto& [name, hours] : day.leaveHours) {
                    // Stops with the unknown name before at() would throw on it. The loop over
                    // leave kinds further down relies on this check.
                    ASSERT_TRUE(kLeaveCodes.count(name)) << name;
                    dayLeave[kLeaveCodes.at(name)] += hours;
                    leaveDays[kLeaveCodes.at(name)].insert(date);
                }
            // The sizes are compared first because the next loop's [] adds absent kinds to
            // statsLeave. Equal sizes rule out a kind that the statistics count and the days do
            // not show.
            EXPECT_EQ(statsLeave.size(), dayLeave.size());
            for (const auto& [kind, hours] : dayLeave) EXPECT_EQ(hundredths(statsLeave[kind]), hundredths(hours)) << kind;

            // Leave, sick leave and the medical period, day by day.
            for (const char* kind : {"Y", "X", "O"}) {
                std::map<std::string, double> listed;
                for (const Json& row : rows("hr/wageInfo_queryLeaves.action", who, m, {{"typeNo", kind}}, "lavDetailList"))
                    listed[dateOf(row, "eclsDate")] += jsonDouble(row, "lavHour");
                std::map<std::string, double> fromDays;
                for (const auto& [date, day] : days)
                    for (const auto& [name, hours] : day.leaveHours)
                        if (kLeaveCodes.at(name) == kind) fromDays[date] += hours;
                // Whole maps are compared, so a date listed without leave, a leave day not listed
                // and differing hours each fail.
                EXPECT_EQ(listed, fromDays) << kind;
            }
            // The leave page holds the same leaves.
            std::map<std::string, double> leavePage;
            // Asked by year alone, so the leaves are narrowed to the month here by the start of
            // their begin time, "2026-10-" for October 2026. A leave is counted in full in the
            // month it begins.
            for (const Json& leave : call("au/employeeSearch_queryLavDetailBetweenStartAndEndDate.action", who, {{"year", m.year}})
                                         .value("lavdetaillist", Json::array())) {
                char prefix[16];
                std::snprintf(prefix, sizeof prefix, "%04d-%02d-", m.year, m.month);
                if (jsonText(leave, "lavBegtime").rfind(prefix, 0) == 0)
                    leavePage[jsonText(leave, "lavHld")] += jsonDouble(leave, "lavDays") * 8;
            }
            for (const auto& [kind, hours] : dayLeave) EXPECT_EQ(hundredths(leavePage[kind]), hundredths(hours)) << kind;

            // Absence, lateness and card exceptions.
            std::set<std::string> listedAbsent, listedLate, listedCard;
            for (const Json& row : rows("hr/wageInfo_queryNoWorks.action", who, m, Json::object(), "atteemploymentList")) {
                listedAbsent.insert(dateOf(row, "whatDate"));
                double leave = 0;
                // A listed date outside the month would enter days as an empty day with no leave.
                // The comparison of the date sets below still reports it.
                for (const auto& [name, hours] : days[dateOf(row, "whatDate")].leaveHours) leave += hours;
                // A day of absence is charged for what leave does not cover: with 4 hours of leave
                // the row must show 8 - 4 = 4.
                EXPECT_EQ(hundredths(jsonDouble(row, "sumQq")), hundredths(8 - leave)) << dateOf(row, "whatDate");
            }
            for (const Json& row : rows("hr/wageInfo_queryDelayAndLeave.action", who, m, Json::object(), "atteemploymentList")) {
                listedLate.insert(dateOf(row, "whatDate"));
                // Late and early minutes are compared as one sum. A listed date that the day
                // records do not mark reads as 0 in lateness.
                EXPECT_EQ(jsonDouble(row, "timeDelay") + jsonDouble(row, "timeLeave"), lateness[dateOf(row, "whatDate")]);
            }
            for (const Json& row : rows("hr/wageInfo_queryCardException.action", who, m, Json::object(), "atteemploymentList"))
                listedCard.insert(dateOf(row, "whatDate"));
            // Equal sets mean that neither side has a date the other lacks, which the checks on
            // single rows above cannot show.
            EXPECT_EQ(listedAbsent, absent);
            EXPECT_EQ(listedLate, late);
            EXPECT_EQ(listedCard, card);
        }
    }
}

}  // namespace
