/*
 * Writes the shifted clock's time as local date text, with localtime_r because server threads may
 * call it together.
 */
#include "sandbox/mall/MallClock.h"

namespace hv::sandbox {

std::string MallClock::text() const {
    const std::time_t t = seconds();
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local);
    return buffer;
}

}  // namespace hv::sandbox
