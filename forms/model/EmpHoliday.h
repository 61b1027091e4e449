#pragma once
#include <string>

#include "platform/foundation/Record.h"

// The employee's leave entitlements and balances, each a number of days as text
// (decimals allowed), shown as received.
struct EmpHoliday {
    std::string vEmpNo;
    std::string annualLeaveDaysRights;
    std::string annualLeaveDaysSurplus;
    std::string absenceLeaveRights;
    std::string absenceLeaveSurplus;
    std::string sickLeaveDaysRights;
    std::string sickLeaveDaysSurplus;
    std::string annualLeaveDaysPastRights;
    std::string annualLeaveDaysPastSurplus;
    std::string gestationCheckDaysRights;  // 0 or less: the employee has none
    std::string gestationCheckDaysSurplus;
    std::string restLeaveDaysSurplus;

    HV_RECORD(EmpHoliday, vEmpNo, annualLeaveDaysRights, annualLeaveDaysSurplus, absenceLeaveRights,
              absenceLeaveSurplus, sickLeaveDaysRights, sickLeaveDaysSurplus, annualLeaveDaysPastRights,
              annualLeaveDaysPastSurplus, gestationCheckDaysRights, gestationCheckDaysSurplus, restLeaveDaysSurplus)

    // The value of a days text for comparisons; a text that is no number counts as 0.
    static double days(const std::string& text);
    // A days-left value as the leave form shows it: "0天" below zero, else "<text>天".
    static std::string balanceText(const std::string& daysLeft);
    // The pregnancy-check balance, shown only to an employee entitled to it.
    std::string gestationCheckBalanceText() const;
};
