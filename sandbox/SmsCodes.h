#pragma once
#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace hv::sandbox {

// The text-message codes the server has sent, one per account: a code is good for
// ten minutes, for one use, and for five wrong tries; a new code replaces the old.
class SmsCodes {
public:
    using Clock = std::chrono::steady_clock;

    void issue(const std::string& userNo, const std::string& code, Clock::time_point now = Clock::now());
    // Whether `code` is the live code of the account; a match uses it up.
    bool take(const std::string& userNo, const std::string& code, Clock::time_point now = Clock::now());

    static constexpr auto kLifetime = std::chrono::minutes(10);
    static constexpr int kTries = 5;

private:
    struct Issued {
        std::string code;
        Clock::time_point expires;
        int triesLeft = kTries;
    };
    std::mutex mutex_;
    std::map<std::string, Issued> codes_;
};

}  // namespace hv::sandbox
