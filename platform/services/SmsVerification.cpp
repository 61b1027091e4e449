#include "platform/services/SmsVerification.h"

#include <mutex>

#include "platform/services/StandInSmsVerification.h"

namespace hv {

namespace {
std::mutex gMutex;
std::shared_ptr<SmsVerification> gShared;
}  // namespace

SmsVerification& SmsVerification::shared() {
    std::lock_guard lock(gMutex);
    // Without an installed client, an unregistered stand-in: every operation then
    // reports that the service is not registered.
    if (!gShared) gShared = std::make_shared<StandInSmsVerification>();
    return *gShared;
}

void SmsVerification::install(std::shared_ptr<SmsVerification> implementation) {
    std::lock_guard lock(gMutex);
    gShared = std::move(implementation);
}

}  // namespace hv
