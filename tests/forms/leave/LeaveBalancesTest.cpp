/*
 * Checks how LeaveBalances turns an employee's stored balance texts into captioned lines and into
 * refusals of requests that ask for too much. Both tests build it from the same record, and each
 * also uses a default-constructed one for the state before any balances are known.
 */
#include <gtest/gtest.h>

#include "forms/leave/LeaveBalances.h"
#include "forms/model/EmpHoliday.h"

namespace {

// Covers whole, fractional, zero and negative balances; gestationCheckDaysSurplus stays unset, so
// the 產檢假 line shows its caption alone.
EmpHoliday holiday() {
    EmpHoliday h;
    h.annualLeaveDaysSurplus = "5";
    h.sickLeaveDaysSurplus = "-1";
    h.absenceLeaveSurplus = "3.5";
    h.annualLeaveDaysPastSurplus = "-2";
    h.restLeaveDaysSurplus = "2";
    h.gestationCheckDaysRights = "0";
    return h;
}

TEST(LeaveBalancesTest, ShowsEachBalanceWithItsCaption) {
    const LeaveBalances balances(holiday()), unknown;
    std::vector<std::string> shown;
    for (const auto& line : balances.lines()) shown.push_back(line.caption + line.shown);
    EXPECT_EQ(shown, (std::vector<std::string>{"年休假:5天", "病假:0天", "事假:3.5天", "上年度剩餘年假:0天",
                                               "彈性調班:2天", "產檢假:"}));
    for (const auto& line : unknown.lines()) EXPECT_EQ(line.shown, "") << line.caption;
    // The past surplus is "-2", and a debt does not count as having last year's leave.
    EXPECT_FALSE(balances.hasLastYearAnnual());
}

TEST(LeaveBalancesTest, ARequestPastItsBalanceIsRefusedWithItsMessage) {
    struct Case {
        const char* leaveClass;
        double days;
        std::optional<std::string> refusal;
    } cases[] = {
        {"年休假", 5, std::nullopt},
        {"年休假", 5.5, "所請天數超出所剩年休假天數"},
        {"病假", 0.125, "所請天數超出所剩病假天數"},  // owed days count as none
        {"事假", 3.5, std::nullopt},
        {"事假", 4, "所請天數超出所剩事假天數"},
        {"上年度剩餘年假", 0, "所請天數超出上年度剩餘年假"},  // a debt counts as received
        {"彈性調班", 3, "所請天數超出所剩彈性調班天數"},
        {"產檢假", 1, "所請天數超出所剩產檢假天數"},
        {"婚假", 30, std::nullopt},  // keeps no balance
    };
    const LeaveBalances balances(holiday());
    // A request equal to its balance passes, so 5 of 5 days gives nullopt while 5.5 gives the
    // message.
    for (const auto& c : cases) EXPECT_EQ(balances.refusal(c.leaveClass, c.days), c.refusal) << c.leaveClass << c.days;
    // Before the balances arrive every class with one refuses any day.
    EXPECT_EQ(LeaveBalances().refusal("年休假", 0.5), "所請天數超出所剩年休假天數");
}

}  // namespace
