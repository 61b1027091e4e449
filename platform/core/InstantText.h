#pragma once
#include <optional>
#include <string_view>

#include "platform/core/Clock.h"

namespace hv {

// An instant written "2026-12-14T23:30:00Z" (seconds may be left out; an offset such as
// "+08:00" may stand for the Z); nothing for any other text or a day the calendar lacks.
std::optional<WallTime> parseInstant(std::string_view text);

}  // namespace hv
