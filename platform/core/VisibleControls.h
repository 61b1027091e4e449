#pragma once
#include <string>
#include <string_view>

namespace hv {

// The text safe to print on a terminal: control characters (C0, DEL and C1) written
// visibly as "\x1b" or "\u009b", so text from a server cannot move the cursor,
// recolour or retitle the terminal; the bidirectional overrides, isolates and marks as
// "\u202e" or "\u200f", so a text cannot reorder what follows it. Line feed and tab stay unless `lineBreaks` is false
// (one log line must stay one line).
std::string visibleControls(std::string_view text, bool lineBreaks = true);

}  // namespace hv
