#include "platform/services/LocationService.h"

#include <mutex>

#include "platform/services/StandInLocationService.h"

namespace hv {

namespace {
std::mutex gLocationMutex;
std::shared_ptr<LocationService> gLocationService;
}  // namespace

LocationService& LocationService::shared() {
    std::lock_guard lock(gLocationMutex);
    // Nothing installed: a stand-in with services off.
    if (!gLocationService) gLocationService = std::make_shared<StandInLocationService>();
    // The reference does not own the service: install() releases this pointer, so a reference
    // should not be held across a replacement.
    return *gLocationService;
}

void LocationService::install(std::shared_ptr<LocationService> implementation) {
    std::lock_guard lock(gLocationMutex);
    gLocationService = std::move(implementation);
}

}  // namespace hv
