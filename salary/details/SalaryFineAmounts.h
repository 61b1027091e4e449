#pragma once
#include <optional>
#include <string>

struct AttendanceRecord;

// The wording and arithmetic of the payslip item details.
namespace SalaryFineAmounts {

// A decimal text as a number; 0 when it is missing or does not read.
double number(const std::string& text);
// "%@" of a number as the server sent it ("7.5", "15"); empty when absent.
std::string numberText(const std::optional<double>& value);
// Whole minutes of a day's absence hours (1.5 gives 90, 0.26 gives 15).
long long absenceMinutes(const AttendanceRecord& record);
// The amount column of the absence (4), late/early (5) and card-exception (6) rows.
std::string attendanceText(int type, const AttendanceRecord& record);
// The minutes a late/early row adds to the total: late when "T" is marked, else early
// when "S" is, else none.
double lateOrEarlyMinutes(const AttendanceRecord& record);

// The first and last day of a payslip month, "yyyy/MM/dd", as the meal-card look-up
// takes them. Counted on the calendar alone, so no time zone can shift the month.
struct MonthDays {
    std::string first, last;
};
MonthDays monthDays(int year, int month);

}  // namespace SalaryFineAmounts
