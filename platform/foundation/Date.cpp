/*
 * Turns the current Clock's wall time into a Date in fractional seconds.
 */
#include "platform/foundation/Date.h"

#include "platform/core/Clock.h"

namespace hv {

Date Date::now() {
    auto wall = Clock::current()->wallNow().time_since_epoch();
    return Date(std::chrono::duration<double>(wall).count());
}

}  // namespace hv
