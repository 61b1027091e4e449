#pragma once
#include <string>

// The server's date text "yyyy-MM-dd'T'HH:mm:ss" as the record screens show it;
// empty when it does not read.
namespace RecordDates {
// "yyyy年MM月dd日", the section titles.
std::string dayTitle(const std::string& serverDate);
// "HH時mm分", times of day.
std::string timeOfDay(const std::string& serverDate);
// The text with commas removed at both ends.
std::string trimCommas(const std::string& text);
}  // namespace RecordDates
