/*
 * Turns an employee's holiday record into six captioned balance lines and refuses requests that
 * exceed them. The default constructor lays out the lines from a constant table, the other one
 * fills in their texts, and the refusal check reads the numbers back out of those texts. The
 * constant table, the lines and the filled-in texts are matched by position only.
 */
#include "forms/leave/LeaveBalances.h"

#include "forms/leave/LeaveKinds.h"
#include "forms/model/EmpHoliday.h"

namespace {
struct BalanceKind {
    const char* leaveClass;
    const char* caption;
    const char* refusal;
};
constexpr BalanceKind kKinds[] = {
    {"年休假", "年休假:", "所請天數超出所剩年休假天數"},
    {"病假", "病假:", "所請天數超出所剩病假天數"},
    {"事假", "事假:", "所請天數超出所剩事假天數"},
    {"上年度剩餘年假", "上年度剩餘年假:", "所請天數超出上年度剩餘年假"},
    {"彈性調班", "彈性調班:", "所請天數超出所剩彈性調班天數"},
    {"產檢假", "產檢假:", "所請天數超出所剩產檢假天數"},
};
// Must stay the position of the 上年度剩餘年假 row in kKinds; if rows move, the unparsed balance would be
// applied to another class.
constexpr std::size_t kLastYearLine = 3;
}  // namespace

LeaveBalances::LeaveBalances() {
    for (const auto& kind : kKinds) lines_.push_back({kind.leaveClass, kind.caption, {}});
}

LeaveBalances::LeaveBalances(const EmpHoliday& holiday) : LeaveBalances() {
    // Same order as kKinds, one text per row; a new row there needs its text here, or the loop
    // below reads past the array.
    const std::string shown[] = {EmpHoliday::balanceText(holiday.annualLeaveDaysSurplus),
                                 EmpHoliday::balanceText(holiday.sickLeaveDaysSurplus),
                                 EmpHoliday::balanceText(holiday.absenceLeaveSurplus),
                                 EmpHoliday::balanceText(holiday.annualLeaveDaysPastSurplus),
                                 EmpHoliday::balanceText(holiday.restLeaveDaysSurplus),
                                 holiday.gestationCheckBalanceText()};
    for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i].shown = shown[i];
    lastYearAnnual_ = static_cast<float>(EmpHoliday::days(holiday.annualLeaveDaysPastSurplus));
}

std::optional<std::string> LeaveBalances::refusal(const std::string& leaveClass, double days) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].leaveClass != leaveClass) continue;
        // Last year's days count as received (a debt stays negative); the others as shown.
        double left = i == kLastYearLine ? lastYearAnnual_
                                           : static_cast<float>(LeaveKinds::leadingNumber(lines_[i].shown).value_or(0));
        // Using the balance up exactly is allowed: with 2.5 left, 2.5 passes and 3 is refused. A
        // text without a leading number counts as 0, so even 0.5 is refused.
        if (days > left) return std::string(kKinds[i].refusal);
    }
    return std::nullopt;
}
