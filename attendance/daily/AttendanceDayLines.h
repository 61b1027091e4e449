#pragma once
#include <string>

#include "platform/ui/AttributedText.h"

struct AttendanceDayEvaluation;

// The four lines of one day, shared by the day view and the list rows.
namespace AttendanceDayLines {
// "無數據 <alt>" when the attendance text is "(-)", else "<attStr> <alt>"; system font
// 15, the first occurrence of the exception text in red or blue.
hv::AttributedText attendanceLine(const AttendanceDayEvaluation& day, bool exceptional);
std::string overtimeLine(const AttendanceDayEvaluation& day);
std::string leaveLine(const AttendanceDayEvaluation& day);
std::string workTypeLine(const AttendanceDayEvaluation& day);
// A list row marks the day as exceptional unless `mark` is "N".
bool rowIsExceptional(const AttendanceDayEvaluation& day);
}  // namespace AttendanceDayLines
