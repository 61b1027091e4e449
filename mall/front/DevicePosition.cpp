/*
 * Keeps the device's last position in the user defaults as two texts, latitude and longitude, and
 * reads it back either as those texts or as numbers.
 */
#include "mall/front/DevicePosition.h"

#include <cstdio>

#include "platform/foundation/Record.h"
#include "platform/foundation/UserDefaults.h"

void DevicePosition::store(hv::GeoPosition position) {
    auto& defaults = hv::UserDefaults::standard();
    char text[64];
    // %f writes six decimals, so 22.5 is stored as "22.500000" and finer digits are rounded away.
    std::snprintf(text, sizeof text, "%f", position.latitude);
    defaults.setString(kLatitudeKey, text);
    std::snprintf(text, sizeof text, "%f", position.longitude);
    defaults.setString(kLongitudeKey, text);
}

std::optional<std::string> DevicePosition::latitudeText() {
    return hv::UserDefaults::standard().stringForKey(kLatitudeKey);
}

std::optional<std::string> DevicePosition::longitudeText() {
    return hv::UserDefaults::standard().stringForKey(kLongitudeKey);
}

std::optional<hv::GeoPosition> DevicePosition::stored() {
    auto lat = latitudeText(), lon = longitudeText();
    double latitude = 0, longitude = 0;
    // Both texts must be present and readable as numbers; a latitude without a longitude counts as
    // no position.
    if (!lat || !lon || !hv::record_detail::parseDouble(*lat, latitude) || !hv::record_detail::parseDouble(*lon, longitude))
        return std::nullopt;
    return hv::GeoPosition{latitude, longitude};
}
