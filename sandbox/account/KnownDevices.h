#pragma once
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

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
    // Writes what is still to be written.
    ~KnownDevices();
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
    void changedLocked();
    void writeLoop();

    mutable std::mutex mutex_;
    std::condition_variable changed_, written_;
    // userNo -> digest of a device identifier -> when it was last used (the order of uses)
    std::map<std::string, std::map<std::string, unsigned long long>> devices_;
    unsigned long long uses_ = 0;
    std::filesystem::path file_;
    unsigned long long changes_ = 0, changesWritten_ = 0;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace hv::sandbox
