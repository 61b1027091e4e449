/*
 * Turns a filing's state code into display text; the list and the state bar share one table and
 * differ in the wording for "S" and in the text for an empty code.
 */
#include "union/womencare/WomenCareFiling.h"

namespace {

std::string namedState(const std::string& code, const std::string& reason, const char* inSignOff) {
    if (code == "0") return "開立";
    if (code == "S") return inSignOff;
    if (code == "2") return "核准";
    if (code == "3") return "作業中";
    if (code == "4") return "結案";
    // Reason "A" gives "駁回(A)"; no reason gives plain "駁回".
    if (code == "X") return reason.empty() ? "駁回" : "駁回(" + reason + ")";
    return {};
}

}  // namespace

std::string WomenCareFiling::listText(const std::string& code, const std::string& rejectReason) {
    return code.empty() ? "未處理" : namedState(code, rejectReason, "審核中");
}

std::string WomenCareFiling::stateBarText(const std::string& code, const std::string& rejectReason) {
    return namedState(code, rejectReason, "簽核中");
}
