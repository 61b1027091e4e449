/*
 * Simulates a position source by keeping the latest position and the callbacks of the current
 * start. Starting reports a known position at once, and later moves or failures are reported only
 * while updating. Reports are posted to the main run loop, never called directly.
 */
#include "platform/services/StandInLocationService.h"

#include <charconv>
#include <cmath>

#include "platform/core/RunLoop.h"

namespace hv {

void StandInLocationService::startUpdating(const LocationRequest& request, Update update, Failure failure) {
    request_ = request;
    update_ = std::move(update);
    failure_ = std::move(failure);
    updating_ = true;
    // Must come last: deliver drops the report unless the callback and the updating flag are
    // already set.
    if (position_) deliver(*position_);
}

void StandInLocationService::stopUpdating() {
    updating_ = false;
    update_ = nullptr;
    failure_ = nullptr;
}

void StandInLocationService::deliver(GeoPosition position) {
    // Stored even while stopped, so that the next start reports the latest place.
    position_ = position;
    if (!updating_ || !update_) return;
    // The callback as it is now: a later start or stop does not reach a report under way.
    RunLoop::main().post([update = update_, position] { update({position}); });
}

void StandInLocationService::fail(std::string error) {
    // Failing does not end the updates; later positions are still delivered until stopUpdating.
    if (!updating_ || !failure_) return;
    RunLoop::main().post([failure = failure_, error = std::move(error)] { failure(error); });
}

std::optional<GeoPosition> StandInLocationService::parsePosition(std::string_view text) {
    auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto number = [](std::string_view part) -> std::optional<double> {
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        double value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The whole part must be a number, so "31.2N" or a second comma is refused. The finite
        // check is needed because from_chars also accepts "inf" and "nan".
        if (ec != std::errc() || end != part.data() + part.size() || !std::isfinite(value)) return std::nullopt;
        return value;
    };
    auto lat = number(text.substr(0, comma)), lon = number(text.substr(comma + 1));
    // The limits themselves are valid: "90,-180" is accepted, "91,0" is not.
    if (!lat || !lon || std::abs(*lat) > 90 || std::abs(*lon) > 180) return std::nullopt;
    return GeoPosition{*lat, *lon};
}

std::shared_ptr<StandInLocationService> StandInLocationService::installShared() {
    auto standIn = std::make_shared<StandInLocationService>();
    LocationService::install(standIn);
    return standIn;
}

}  // namespace hv
