#pragma once
#include <optional>
#include <string>
#include <vector>

// The five kinds of personal-data change: the text the list shows, the form each opens
// (by its identifier in the "Service" board, and the property a record is handed over
// under), the state a submit sets, and the type menu's row.
struct PersonalApplyKind {
    const char* code;
    const char* listTitle;
    const char* identifier;
    const char* property;
    const char* submitCode;
    const char* menuName;
    const char* menuFields;

    static constexpr const char* kStoryboard = "Service";

    // The kind of a code; null for any other code.
    static const PersonalApplyKind* find(const std::string& code);
    // The type menu's rows, in its order.
    static const std::vector<PersonalApplyKind>& menu();
};

// The states of a change application. Only open ("0") and rejected ("X") ones may be
// changed, submitted again or deleted; every other code, known or not, is read-only.
namespace PersonalApplyStatus {
inline constexpr const char* kOpen = "0";
inline constexpr const char* kRejected = "X";

// The text of a state; empty for a code the app does not know. A form names the
// rejection's reason when there is one.
std::string text(const std::string& code, const std::optional<std::string>& rejectReason = std::nullopt);
bool isOpen(const std::string& code);
}  // namespace PersonalApplyStatus
