/*
 * Converts the text and optional numbers of attendance records into amounts and wording, and works
 * out a month's date range. The functions keep no state; missing or unreadable numbers count as 0
 * in sums and as empty text in wording.
 */
#include "salary/details/SalaryFineAmounts.h"

#include <chrono>
#include <cstdio>

#include "attendance/records/AttendanceRecord.h"
#include "platform/foundation/CheckedNumber.h"
#include "platform/foundation/Record.h"

namespace SalaryFineAmounts {

double number(const std::string& text) {
    double value = 0;
    return hv::record_detail::parseDouble(text, value) ? value : 0;
}

std::string numberText(const std::optional<double>& value) {
    return value ? hv::record_detail::numberText(*value) : std::string();
}

long long absenceMinutes(const AttendanceRecord& record) { return hv::clampedInteger<long long>(number(record.sumQq) * 60); }

// The order of the tests decides when several marks are present: for type 5 a remk with both "T"
// and "S" reads as late, and for type 6 "U" wins over "V". Whatever matches none of them, type 4
// included, shows its absence minutes.
std::string attendanceText(int type, const AttendanceRecord& record) {
    const bool late = record.remk.find('T') != std::string::npos;
    const bool early = record.remk.find('S') != std::string::npos;
    if (type == 5 && late) return "遲到：" + numberText(record.timeDelay) + "分鐘";
    if (type == 5 && early) return "早退：" + numberText(record.timeLeave) + "分鐘";
    if (type == 6 && record.remk.find('U') != std::string::npos) return "上班異常：" + record.exceptionCount + "次";
    if (type == 6 && record.remk.find('V') != std::string::npos) return "下班異常：" + record.exceptionCount + "次";
    return std::to_string(absenceMinutes(record)) + "分鐘";
}

// Tests "T" before "S" as attendanceText does, so the total counts the same figure that the row
// displays.
double lateOrEarlyMinutes(const AttendanceRecord& record) {
    if (record.remk.find('T') != std::string::npos) return record.timeDelay.value_or(0);
    if (record.remk.find('S') != std::string::npos) return record.timeLeave.value_or(0);
    return 0;
}

// Leap years come from the calendar type: 2024 and 2 give "2024/02/01" and "2024/02/29", while
// 2023 ends on the 28th. The month has to be 1 to 12.
MonthDays monthDays(int year, int month) {
    using namespace std::chrono;
    const year_month_day_last last{std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) / std::chrono::last};
    char first[16], end[16];
    std::snprintf(first, sizeof first, "%04d/%02d/01", year, month);
    std::snprintf(end, sizeof end, "%04d/%02d/%02u", year, month, static_cast<unsigned>(last.day()));
    return {first, end};
}

}  // namespace SalaryFineAmounts
