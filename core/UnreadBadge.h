#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Json.h"

namespace hv {
class TabBarItem;
}

// The one badge rule of the unread messages. Only the personal message types
// "A", "B", "C", "D", "E", "Y" and "G" are counted; the other keys of an
// unread-count answer ("A1", "B1", "C1", "M", ...) only raise a "!".
std::optional<std::string> unreadBadgeText(const hv::Json& typeMessageCount);

namespace UnreadBadge {

bool isCountedType(std::string_view messageType);
// The sum of the counted types' unread messages (0 without an answer).
long long countedSum(const hv::Json& typeMessageCount);
// Applies an answer's "typeMessageCount" (null when the answer had none) to the
// Mine tab's item (when given) and the icon badge: the tab shows
// `unreadBadgeText`; the icon shows the counted sum, 0 clearing it.
void apply(const hv::Json* typeMessageCount, hv::TabBarItem* mineTab);
// Raises (positive) or lowers the icon badge by `delta`, never below 0.
void changeIconBadge(long long delta);

}  // namespace UnreadBadge
