#pragma once
#include <optional>
#include <string>

#include "platform/core/Clock.h"
#include "platform/foundation/Json.h"

namespace hv {

// A notification the app schedules for the user at a given time.
struct LocalNotification {
    WallTime fireDate{};
    std::string timeZone;     // empty: the fire date is absolute
    std::string alertBody;
    std::string alertAction;  // the caption of the button that opens the app
    std::string soundName;
    std::optional<int> applicationIconBadgeNumber;
    Json userInfo;            // null when none
};

}  // namespace hv
