#pragma once
#include <optional>

#include "platform/foundation/Date.h"

struct Activity;

// When an activity takes sign-ups: from the moment its sign-up opens to the end of the
// day it closes, at the campus. None when either end is missing or does not read.
class SignUpWindow {
public:
    static bool open(const Activity& activity, hv::Date now);
};
