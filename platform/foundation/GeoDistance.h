#pragma once

namespace hv {

// A point on the earth in degrees.
struct GeoPosition {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const GeoPosition&) const = default;
};

// The great-circle distance between two points in metres, on a sphere of the earth's
// mean radius (6,371,000 m).
double distanceMeters(GeoPosition from, GeoPosition to);

}  // namespace hv
