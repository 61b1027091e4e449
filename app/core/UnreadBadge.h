#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

// The Mine tab's badge over an unread-count answer's "typeMessageCount": the sum of
// the listed message types as a number, else "!" when another type has unread
// messages, else no badge.
std::optional<std::string> unreadBadgeText(const hv::Json& typeMessageCount);
