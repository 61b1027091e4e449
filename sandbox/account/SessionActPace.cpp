#include "sandbox/account/SessionActPace.h"

namespace hv::sandbox {

bool SessionActPace::take(const std::string& userNo, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    // One entry an account that ever acted: as many as the accounts.
    auto& times = acts_[userNo];
    while (!times.empty() && now - times.front() >= kSpan) times.pop_front();
    if (times.size() >= kActs) return false;
    times.push_back(now);
    return true;
}

}  // namespace hv::sandbox
