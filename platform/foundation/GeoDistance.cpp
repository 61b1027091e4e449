/*
 * Computes distance with the haversine formula after turning degrees into radians.
 */
#include "platform/foundation/GeoDistance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hv {

double distanceMeters(GeoPosition from, GeoPosition to) {
    constexpr double kEarthRadius = 6371000.0;
    constexpr double kRadians = std::numbers::pi / 180.0;
    const double lat1 = from.latitude * kRadians, lat2 = to.latitude * kRadians;
    const double dLat = lat2 - lat1, dLon = (to.longitude - from.longitude) * kRadians;
    // The squared sine of half dLon repeats every 360 degrees, so longitudes 179 and -179 count as
    // 2 degrees apart, not 358.
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding may carry h a hair past 1 for antipodes.
    return 2 * kEarthRadius * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
}

}  // namespace hv
