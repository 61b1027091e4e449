#pragma once
#include <optional>
#include <string>

// The review states of a contribution and the texts the screens show for them.
namespace ContributeStatus {
inline constexpr const char* kOpen = "0";
inline constexpr const char* kReviewing = "S";
inline constexpr const char* kAccepted = "2";
inline constexpr const char* kRefused = "X";

// "開立", "審核中", "采稿", "退稿"; a code the app does not know reads "未知狀態"
// rather than passing for a refusal.
std::string text(const std::optional<std::string>& status);
// Under review or accepted: the forms show it read-only and the list keeps it.
bool isLocked(const std::optional<std::string>& status);
// Open or refused: it may be edited, submitted again and deleted.
bool isChangeable(const std::optional<std::string>& status);
}  // namespace ContributeStatus
