/*
 * Counts failed logins per account and per device in one map and turns a count and the time of the
 * last failure into a wait. A login asks wait() first and then reports to fail() or succeed(), all
 * under mutex_, which the private helpers expect to be held already. devicesByFailure_ lists the
 * device records by a rising failure number, so whatever removes a device's record must remove its
 * entry there too.
 */
#include "sandbox/account/LoginFailures.h"

#include <algorithm>

namespace hv::sandbox {

namespace {

// An empty name gives an empty key, which the helpers pass over; the prefixes keep an account and
// a device of the same text apart.
std::string accountKey(const std::string& userNo) { return userNo.empty() ? std::string() : "account:" + userNo; }
std::string deviceKey(const std::string& device) { return device.empty() ? std::string() : "device:" + device; }

}  // namespace

std::string tooManyLoginsText(std::chrono::steady_clock::duration wait) {
    using namespace std::chrono;
    // Rounded up twice, so nobody is told to return too early: 60 s gives 1 minute, 61 s gives (61
    // + 59) / 60 = 2.
    const auto seconds = duration_cast<std::chrono::seconds>(ceil<std::chrono::seconds>(wait)).count();
    const std::string span = seconds < 60 ? std::to_string(std::max<long long>(seconds, 1)) + "秒"
                                          : std::to_string((seconds + 59) / 60) + "分鐘";
    return "登錄失敗次數過多，請" + span + "後再試！";
}

LoginFailures::Clock::duration LoginFailures::waitLocked(const std::string& key, Clock::time_point now) {
    auto it = records_.find(key);
    if (key.empty() || it == records_.end() || it->second.failures < kFreeFailures) return Clock::duration::zero();
    // 30 s after the fifth failure, a minute after the sixth, ... at most half an hour.
    Clock::duration backOff = kFirstWait;
    // Seven failures leave extra at 2: 30 s, 60 s, 120 s. Stopping at the longest wait keeps a
    // large count from overflowing the duration.
    for (int extra = it->second.failures - kFreeFailures; extra > 0 && backOff < kLongestWait; --extra) backOff *= 2;
    backOff = std::min<Clock::duration>(backOff, kLongestWait);
    const auto until = it->second.last + backOff;
    return until > now ? until - now : Clock::duration::zero();
}

LoginFailures::Clock::duration LoginFailures::wait(const std::string& userNo, const std::string& device, Clock::time_point now,
                                                   Device kind) {
    std::lock_guard lock(mutex_);
    forgetOld(now);
    const Clock::duration ownWait = waitLocked(deviceKey(device), now);
    if (kind == Device::KnownToAccount) return ownWait;
    return std::max(waitLocked(accountKey(userNo), now), ownWait);
}

void LoginFailures::failLocked(const std::string& key, Clock::time_point now) {
    if (key.empty()) return;
    Record& record = records_[key];
    ++record.failures;
    record.last = now;
    if (!key.starts_with("device:")) return;
    // A new record has failedAs 0, and numbers start at 1, so this removes nothing for it; a
    // repeated failure moves the device to the back.
    devicesByFailure_.erase(record.failedAs);
    record.failedAs = ++failures_;
    devicesByFailure_.emplace(record.failedAs, key);
    while (devicesByFailure_.size() > kMostDevices) eraseLocked(devicesByFailure_.begin()->second);
}

void LoginFailures::eraseLocked(const std::string& key) {
    // The key may be the very string held in devicesByFailure_, so it is looked up first and not
    // read after that entry is erased.
    auto it = records_.find(key);
    if (it == records_.end()) return;
    devicesByFailure_.erase(it->second.failedAs);
    records_.erase(it);
}

void LoginFailures::fail(const std::string& userNo, const std::string& device, Clock::time_point now, Device kind) {
    std::lock_guard lock(mutex_);
    if (kind == Device::Unknown) failLocked(accountKey(userNo), now);
    failLocked(deviceKey(device), now);
}

void LoginFailures::succeed(const std::string& userNo, const std::string& device) {
    std::lock_guard lock(mutex_);
    eraseLocked(accountKey(userNo));
    eraseLocked(deviceKey(device));
}

void LoginFailures::clearAccount(const std::string& userNo) {
    std::lock_guard lock(mutex_);
    // An account's record has no entry in devicesByFailure_, so erasing it here is enough.
    records_.erase(accountKey(userNo));
}

std::size_t LoginFailures::size() {
    std::lock_guard lock(mutex_);
    return records_.size();
}

void LoginFailures::forgetOld(Clock::time_point now) {
    std::erase_if(records_, [this, now](const auto& entry) {
        if (now - entry.second.last < kMemory) return false;
        devicesByFailure_.erase(entry.second.failedAs);
        return true;
    });
}

}  // namespace hv::sandbox
