/*
 * Maps a stored status code to its screen text and to two groups that never overlap, locked and
 * changeable; an unset or unknown code belongs to neither, so both tests answer false for it.
 */
#include "news/contributions/ContributeStatus.h"

namespace ContributeStatus {

std::string text(const std::optional<std::string>& status) {
    const std::string code = status.value_or("");
    if (code == kOpen) return "開立";
    if (code == kReviewing) return "審核中";
    if (code == kAccepted) return "采稿";
    if (code == kRefused) return "退稿";
    return "未知狀態";
}

bool isLocked(const std::optional<std::string>& status) {
    return status == std::string(kReviewing) || status == std::string(kAccepted);
}

bool isChangeable(const std::optional<std::string>& status) {
    return status == std::string(kOpen) || status == std::string(kRefused);
}

}  // namespace ContributeStatus
