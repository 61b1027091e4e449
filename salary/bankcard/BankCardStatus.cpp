/*
 * Turns application status codes into display text and into the two decisions the list screen
 * takes from them: whether a row can be deleted and whether a new application is held back.
 */
#include "salary/bankcard/BankCardStatus.h"

#include "salary/bankcard/BankCardApplication.h"

namespace BankCardStatus {

std::string text(const std::string& code) {
    if (code == "0") return "開立";
    if (code == "1") return "確認";
    if (code == "3") return "作業中";
    if (code == "4") return "結案";
    if (code == "X") return "駁回";
    return {};
}

// Code "X" with reason "A" gives "駁回(A)"; without a reason it falls back to the plain "駁回".
std::string description(const BankCardApplication& apply) {
    if (apply.debitCardApplyStatus == "X" && !apply.rejectReason.empty()) return "駁回(" + apply.rejectReason + ")";
    return text(apply.debitCardApplyStatus);
}

bool isOpenOrRejected(const std::string& code) { return code == "0" || code == "X"; }

// Written as an exclusion so that unknown and empty codes block as well as "1" and "3". A finished
// "4" does not block, though it is not deletable either.
bool blocksNewApplication(const std::string& code) { return code != "0" && code != "X" && code != "4"; }

}  // namespace BankCardStatus
