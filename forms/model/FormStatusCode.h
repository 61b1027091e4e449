#pragma once
#include <optional>
#include <string>

// The one-character state of an application and the texts each list row and form
// state bar shows for it. Codes are compared whole, case and all: "s" is no code.
namespace FormStatusCode {

inline constexpr const char* kOpen = "0";            // 開立: saved, not submitted
inline constexpr const char* kInSignOff = "S";
inline constexpr const char* kConfirmed = "1";
inline constexpr const char* kApproved = "2";        // certificates: waiting to be taken up
inline constexpr const char* kInProcess = "3";       // certificates: ready for collection
inline constexpr const char* kClosed = "4";          // 結案
inline constexpr const char* kRejected = "X";        // 駁回
inline constexpr const char* kClosedAbnormally = "E";
inline constexpr const char* kAwaitingVerification = "V";

// The places that show a state, each with its own table of texts.
enum class Place {
    LeaveRow,
    LeaveStateBar,
    CardExceptRow,      // an exception with an application (form number)
    CardExceptUndoRow,  // an exception without one
    CardExceptStateBar,
    CertificateRow,
    CertificateStateBar,
};

// The text `place` shows for `code`; empty when the place shows none. Where a place
// names the reason of a rejection, "駁回(reason)" is shown when a reason is present
// (an empty one included), else "駁回".
std::string text(Place place, const std::string& code, const std::optional<std::string>& rejectReason = std::nullopt);

// Only open and rejected applications may be edited, saved, submitted or deleted.
bool isChangeable(const std::string& code);

}  // namespace FormStatusCode
