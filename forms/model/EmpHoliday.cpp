/*
 * Turns day counts received as text into numbers for comparison, while the display keeps the
 * received text, so "3.5" shows as "3.5天".
 */
#include "forms/model/EmpHoliday.h"

#include <cmath>

double EmpHoliday::days(const std::string& text) {
    double value = 0;
    // Text such as "nan" or "inf" may parse, so finiteness is tested separately.
    if (!hv::record_detail::parseDouble(text, value) || !std::isfinite(value)) return 0;
    return value;
}

std::string EmpHoliday::balanceText(const std::string& daysLeft) {
    return days(daysLeft) < 0 ? "0天" : daysLeft + "天";
}

// The entitlement decides whether anything is shown; the text itself comes from the remaining
// days.
std::string EmpHoliday::gestationCheckBalanceText() const {
    return days(gestationCheckDaysRights) > 0 ? gestationCheckDaysSurplus + "天" : std::string();
}
