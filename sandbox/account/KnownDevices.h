#pragma once
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace hv::sandbox {

// The devices each account has logged in from: a known device logs in without a text-
// message code. Kept in a file when one is named, so that a restart makes no owner's
// phone new. The file
// holds SHA-256 digests of the device identifiers, none that one could send.
class KnownDevices {
public:
    bool contains(const std::string& userNo, const std::string& device) const;
    // Makes a device known to the account; an empty identifier names no device.
    void add(const std::string& userNo, const std::string& device);
    // Keeps the devices in `file` from now on, and takes up those already there.
    void keepIn(std::filesystem::path file);

private:
    void saveLocked() const;

    mutable std::mutex mutex_;
    std::map<std::string, std::set<std::string>> devices_;  // userNo -> digests of device identifiers
    std::filesystem::path file_;
};

}  // namespace hv::sandbox
