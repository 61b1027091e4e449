#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "sandbox/KeptFileWriter.h"

namespace hv::sandbox {

// The devices each account has logged in from: a known device logs in without a text-
// message code. An account keeps a few, as it keeps a few sessions: past them, the device
// it logged in from least recently is forgotten (and asks for a code again).
//
// Kept in a file when one is named, so that a restart makes no owner's phone new: SHA-256
// digests of the device identifiers, none that one could send, each account's from the
// least to the most recently used. The file is written whole on a thread of its own after
// a change (several changes at once, once): no login waits for it.
class KnownDevices {
public:
    KnownDevices() = default;
    KnownDevices(const KnownDevices&) = delete;
    KnownDevices& operator=(const KnownDevices&) = delete;

    bool contains(const std::string& userNo, const std::string& device) const;
    // Makes a device known to the account, as its most recently used; an empty identifier
    // names no device.
    void add(const std::string& userNo, const std::string& device);
    // Keeps the devices in `file` from now on, and takes up those already there.
    void keepIn(std::filesystem::path file);
    // Returns once every change made so far is in the file.
    void flush();
    // The devices the account keeps.
    std::size_t countOf(const std::string& userNo) const;

    // As many as the sessions an account holds at once.
    static constexpr std::size_t kPerAccount = 16;

private:
    Json contentOfFile() const;

    mutable std::mutex mutex_;
    // userNo -> digest of a device identifier -> when it was last used (the order of uses)
    std::map<std::string, std::map<std::string, unsigned long long>> devices_;
    unsigned long long uses_ = 0;
    // Last: it goes first, writing what is left while the devices are still here.
    std::unique_ptr<KeptFileWriter> writer_;
};

}  // namespace hv::sandbox
