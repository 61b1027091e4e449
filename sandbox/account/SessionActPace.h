#pragma once
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/Clock.h"

namespace hv::sandbox {

// What an act of her own session is told when her account's acts come too often.
inline constexpr const char* kActsTooOftenText = "操作過於頻繁，請稍後再試！";

// The acts of an account's own session that are written ahead to the disk (a logout, a
// password change), paced per account: a few in any minute, far more than a person makes.
// Only the account's own sessions reach its pace, so no stranger spends it; a reset by code
// has none (it is how she shuts out whoever holds her sessions). Time is the process clock's.
class SessionActPace {
public:
    using Clock = std::chrono::steady_clock;

    // Whether the account may act now; the act is counted when it may.
    bool take(const std::string& userNo, Clock::time_point now = hv::Clock::current()->now());

    static constexpr std::size_t kActs = 10;
    static constexpr auto kSpan = std::chrono::minutes(1);

private:
    std::mutex mutex_;
    std::map<std::string, std::deque<Clock::time_point>> acts_;  // by account, the oldest first
};

}  // namespace hv::sandbox
