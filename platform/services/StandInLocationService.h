#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/LocationService.h"

namespace hv {

// The position service of this machine: switched on or off, with a position it
// reports as soon as updates start (none: it waits). Tests and hv move it and make it
// fail; every report goes through the main run loop, as a device's would.
class StandInLocationService : public LocationService {
public:
    bool servicesEnabled() const override { return enabled_; }
    void startUpdating(const LocationRequest& request, Update update, Failure failure) override;
    void stopUpdating() override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    // The position reported when updates start.
    void setPosition(std::optional<GeoPosition> position) { position_ = position; }
    // The device moved: an update while updating.
    void deliver(GeoPosition position);
    // The service failed with `error` (while updating).
    void fail(std::string error);

    bool isUpdating() const { return updating_; }
    const LocationRequest& request() const { return request_; }

    // A "latitude,longitude" setting in degrees; nothing for empty or unreadable text.
    static std::optional<GeoPosition> parsePosition(std::string_view text);
    // Installs a fresh stand-in as the shared service and returns it.
    static std::shared_ptr<StandInLocationService> installShared();

private:
    bool enabled_ = false;
    bool updating_ = false;
    std::optional<GeoPosition> position_;
    LocationRequest request_;
    Update update_;
    Failure failure_;
};

}  // namespace hv
