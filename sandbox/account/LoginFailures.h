#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/Clock.h"

namespace hv::sandbox {

// What the login answers while an account or a device must wait: how long, in whole
// seconds under a minute, else in whole minutes, rounded up ("登錄失敗次數過多，請30秒後再試！").
std::string tooManyLoginsText(std::chrono::steady_clock::duration wait);

// The failure budget of password logins, apart from the code budget: per account (a
// password guessed from many devices) and per device (many accounts tried from one).
// The first few failures are free; from then on each failure makes the account, or
// the device, wait twice as long as the last before the next try is even checked.
// A device the account has logged in from before answers for its own failures only:
// what strangers' devices did to the account's budget neither counts nor holds there,
// so no one without the owner's phone can shut the owner out of it.
// A success clears both; a password reset clears the account's. Time is the process
// clock's (a script's clock inside hv). The accounts' records are as many as the accounts;
// the devices' are any text anyone sends, so a fixed number of them is kept, the device
// whose last failure is the oldest forgotten first.
class LoginFailures {
public:
    using Clock = std::chrono::steady_clock;

    // How long a login of the account from the device must still wait; zero when it may
    // be tried now. An empty account or device counts for nothing.
    enum class Device { Unknown, KnownToAccount };
    Clock::duration wait(const std::string& userNo, const std::string& device,
                         Clock::time_point now = hv::Clock::current()->now(), Device kind = Device::Unknown);
    void fail(const std::string& userNo, const std::string& device, Clock::time_point now = hv::Clock::current()->now(),
              Device kind = Device::Unknown);
    void succeed(const std::string& userNo, const std::string& device);
    void clearAccount(const std::string& userNo);
    // The records kept, of accounts and devices.
    std::size_t size();

    static constexpr int kFreeFailures = 5;
    static constexpr auto kFirstWait = std::chrono::seconds(30);
    static constexpr auto kLongestWait = std::chrono::minutes(30);
    // Failures this old are forgotten.
    static constexpr auto kMemory = std::chrono::hours(24);
    // The devices whose failures are kept at most.
    static constexpr std::size_t kMostDevices = 10000;

private:
    struct Record {
        int failures = 0;
        Clock::time_point last;
        std::uint64_t failedAs = 0;  // a device's place in devicesByFailure_
    };
    Clock::duration waitLocked(const std::string& key, Clock::time_point now);
    void failLocked(const std::string& key, Clock::time_point now);
    void forgetOld(Clock::time_point now);
    void eraseLocked(const std::string& key);

    std::mutex mutex_;
    std::map<std::string, Record> records_;  // by "account:" or "device:" key
    std::map<std::uint64_t, std::string> devicesByFailure_;  // the devices' keys, the oldest failure first
    std::uint64_t failures_ = 0;
};

}  // namespace hv::sandbox
