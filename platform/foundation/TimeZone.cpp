/*
 * Checks zone ids against ICU, keeps the process-wide device zone and computes offsets. The device
 * id is detected at the first read unless setDevice came before, and a mutex guards it.
 */
#include "platform/foundation/TimeZone.h"

#include <mutex>

#include "platform/core/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/IcuSupport.h"

namespace hv {

namespace {
std::mutex gDeviceZoneMutex;
std::optional<std::string>& deviceSlot() {
    static std::optional<std::string> id;
    return id;
}

// An id counts as unknown when the zone looked up for it carries ICU's unknown-zone id.
bool isKnown(std::string_view id) {
    const icu::TimeZone& z = icu_support::zone(std::string(id));
    icu::UnicodeString found;
    z.getID(found);
    return found != icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID, -1, US_INV);
}
}  // namespace

TimeZone::TimeZone(std::string_view id) : id_(isKnown(id) ? std::string(id) : std::string("GMT")) {}

std::optional<TimeZone> TimeZone::named(std::string_view id) {
    if (!isKnown(id)) return std::nullopt;
    return TimeZone(id);
}

TimeZone TimeZone::gmt() { return TimeZone("GMT"); }

TimeZone TimeZone::device() {
    // Counted even when a test has set it: the next test may meet the machine's zone.
    noteHostZoneRead();
    std::lock_guard lock(gDeviceZoneMutex);
    if (!deviceSlot()) {
        std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
        icu::UnicodeString id;
        host->getID(id);
        deviceSlot() = icu_support::utf8(id);
    }
    return TimeZone(*deviceSlot());
}

void TimeZone::setDevice(std::string_view id) {
    std::lock_guard lock(gDeviceZoneMutex);
    // Stored unchecked; device() passes it through the constructor, where an unknown id becomes
    // GMT.
    deviceSlot() = std::string(id);
}

int TimeZone::secondsFromGMT(Date date) const {
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // ICU takes milliseconds, and false marks the date as UTC, not local time. Shanghai's
    // 28,800,000 ms give 28,800 seconds.
    icu_support::zone(id_).getOffset(date.timeIntervalSince1970() * 1000.0, false, raw, dst, status);
    if (U_FAILURE(status)) return 0;
    return (raw + dst) / 1000;
}

}  // namespace hv
