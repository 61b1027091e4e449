#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/GeoDistance.h"

namespace hv {

// How closely and how often a client wants positions.
struct LocationRequest {
    static constexpr double kBestAccuracy = -1;
    double desiredAccuracy = kBestAccuracy;  // metres; kBestAccuracy: the best there is
    double distanceFilter = 0;               // metres moved before the next update
    bool pausesAutomatically = false;
};

// The device's position service. Updates and failures arrive on the main run loop
// while updating; one client at a time (a new start replaces the callbacks). One
// implementation is installed for the process; with none, services are off.
class LocationService {
public:
    // The positions since the last update, oldest first.
    using Update = std::function<void(const std::vector<GeoPosition>&)>;
    using Failure = std::function<void(const std::string& error)>;

    virtual ~LocationService() = default;
    // Whether the person has location services switched on.
    virtual bool servicesEnabled() const = 0;
    virtual void startUpdating(const LocationRequest& request, Update update, Failure failure) = 0;
    virtual void stopUpdating() = 0;

    static LocationService& shared();
    static void install(std::shared_ptr<LocationService> implementation);
};

}  // namespace hv
