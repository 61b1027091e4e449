/*
 * Turns server date texts into display texts by parsing and formatting again through MixUtil, and
 * trims list texts.
 */
#include "core/RecordDates.h"

#include "core/MixUtil.h"

namespace RecordDates {

std::string dayTitle(const std::string& serverDate) {
    return MixUtil::convertDateToString(MixUtil::convertStringToDate(serverDate), "yyyy年MM月dd日");
}

std::string timeOfDay(const std::string& serverDate) {
    return MixUtil::convertDateToString(MixUtil::convertStringToDate(serverDate), "HH時mm分");
}

// Commas inside stay: ",a,b," gives first 1 and last 3, hence "a,b". A text of commas alone gives
// an empty one.
std::string trimCommas(const std::string& text) {
    auto first = text.find_first_not_of(',');
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(',');
    return text.substr(first, last - first + 1);
}

}  // namespace RecordDates
