#include "sandbox/account/KnownDevices.h"

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Json.h"
#include "sandbox/KeptFile.h"

namespace hv::sandbox {

bool KnownDevices::contains(const std::string& userNo, const std::string& device) const {
    if (device.empty()) return false;
    std::lock_guard lock(mutex_);
    auto it = devices_.find(userNo);
    return it != devices_.end() && it->second.count(sha256Hex(device)) > 0;
}

void KnownDevices::add(const std::string& userNo, const std::string& device) {
    if (device.empty()) return;
    std::lock_guard lock(mutex_);
    if (devices_[userNo].insert(sha256Hex(device)).second) saveLocked();
}

void KnownDevices::keepIn(std::filesystem::path file) {
    const Json kept = readKeptFile(file);
    std::lock_guard lock(mutex_);
    file_ = std::move(file);
    if (!kept.is_object()) return;
    for (const auto& [userNo, digests] : kept.items()) {
        if (!digests.is_array()) continue;
        for (const auto& digest : digests)
            if (digest.is_string()) devices_[userNo].insert(digest.get<std::string>());
    }
}

void KnownDevices::saveLocked() const {
    if (!file_.empty()) writeKeptFile(file_, Json(devices_));
}

}  // namespace hv::sandbox
