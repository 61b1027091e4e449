#pragma once
#include <optional>
#include <string>

struct ComplaintRecord;

// How the complaint screens read a record's codes.
namespace ComplaintTexts {

// "投訴" for kind "A", "舉報" for any other.
std::string kindName(const std::optional<std::string>& complainType);
// "匿名" when the record is filed as anonymous ("Y"), else "實名"; then the kind.
std::string nameAndKind(const ComplaintRecord& record);
// The state of exactly one of the codes "0", "1", "2", "4", "X"; empty for any other
// code, which the screens then leave unnamed.
std::string stateName(const std::optional<std::string>& status);
// The party's kind for the list: "生產單位", "服務單位", "餐飲", else "其他".
std::string targetKindName(const std::optional<std::string>& targetType);
// The kind, the scope and, when named, the party, joined by "-".
std::string targetText(const ComplaintRecord& record);
// Whether the union's result is shown (closed or rejected).
bool hasResult(const ComplaintRecord& record);

}  // namespace ComplaintTexts
