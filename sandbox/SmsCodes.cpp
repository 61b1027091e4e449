#include "sandbox/SmsCodes.h"

namespace hv::sandbox {

void SmsCodes::issue(const std::string& userNo, const std::string& code, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    codes_[userNo] = Issued{code, now + kLifetime, kTries};
}

bool SmsCodes::take(const std::string& userNo, const std::string& code, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = codes_.find(userNo);
    if (it == codes_.end()) return false;
    if (now >= it->second.expires) {
        codes_.erase(it);
        return false;
    }
    if (code.empty() || code != it->second.code) {
        if (--it->second.triesLeft <= 0) codes_.erase(it);  // no guessing through the whole range
        return false;
    }
    codes_.erase(it);
    return true;
}

}  // namespace hv::sandbox
