#pragma once
#include <optional>
#include <string>

#include "platform/foundation/GeoDistance.h"

// The device's last position as the mall front page keeps it in the user defaults:
// the latitude under "x", the longitude under "y", each as "%f" text. The shop rows
// and the shop list's query read it; nothing removes it.
class DevicePosition {
public:
    static constexpr const char* kLatitudeKey = "x";
    static constexpr const char* kLongitudeKey = "y";

    static void store(hv::GeoPosition position);
    // The stored position; nothing when either half is missing or unreadable.
    static std::optional<hv::GeoPosition> stored();
    // The texts as stored (either may be absent).
    static std::optional<std::string> latitudeText();
    static std::optional<std::string> longitudeText();
};
