#include "sandbox/SmsCodes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/foundation/Crypto.h"

namespace hv::sandbox {

void SmsCodes::forgetBefore(Times& times, Clock::time_point limit) {
    while (!times.empty() && times.front() <= limit) times.pop_front();
}

bool SmsCodes::lockedLocked(const std::string& userNo, Clock::time_point now) {
    auto it = failures_.find(userNo);
    if (it == failures_.end()) return false;
    forgetBefore(it->second, now - kFailureWindow);
    return static_cast<int>(it->second.size()) >= kFailureBudget && now - it->second.back() < kLockTime;
}

void SmsCodes::clearFailures(const std::string& userNo) {
    std::lock_guard lock(mutex_);
    failures_.erase(userNo);
}

bool SmsCodes::isLocked(const std::string& userNo, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    return lockedLocked(userNo, now);
}

SmsCodes::Issue SmsCodes::throttled(Times& sent, Clock::time_point now) {
    forgetBefore(sent, now - kIssueWindow);
    if (!sent.empty() && now - sent.back() < kResendInterval) return Issue::TooSoon;
    if (static_cast<int>(sent.size()) >= kIssuesPerWindow) return Issue::TooMany;
    return Issue::Sent;
}

SmsCodes::Issue SmsCodes::issue(const std::string& userNo, const std::string& number, const std::string& code,
                                Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (lockedLocked(userNo, now)) return Issue::Locked;
    Times& byAccount = sentTo_["account:" + userNo];
    Times& byNumber = sentTo_["number:" + number];
    for (Times* sent : {&byAccount, &byNumber})
        if (Issue refusal = throttled(*sent, now); refusal != Issue::Sent) return refusal;
    byAccount.push_back(now);
    byNumber.push_back(now);
    codes_[userNo] = Issued{code, number, now + kLifetime, kTries};
    return Issue::Sent;
}

bool SmsCodes::take(const std::string& userNo, const std::string& code, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    return takeLocked(userNo, nullptr, code, now);
}

bool SmsCodes::takeSentTo(const std::string& userNo, const std::vector<std::string>& numbers,
                          const std::string& code, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    return takeLocked(userNo, &numbers, code, now);
}

bool SmsCodes::takeSentToOrElsewhere(const std::string& userNo, const std::vector<std::string>& numbers,
                                     const std::string& code, const std::function<bool()>& provenElsewhere,
                                     const std::function<bool()>& liveElsewhere, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (lockedLocked(userNo, now)) return false;
    // Asked before the code is tried there, since a right code is used up by the try.
    const bool waitingElsewhere = liveElsewhere && liveElsewhere();
    if (!code.empty() && provenElsewhere && provenElsewhere()) {
        failures_.erase(userNo);
        return true;
    }
    return takeLocked(userNo, &numbers, code, now, waitingElsewhere);
}

bool SmsCodes::takeLocked(const std::string& userNo, const std::vector<std::string>* numbers, const std::string& code,
                          Clock::time_point now, bool liveElsewhere) {
    if (lockedLocked(userNo, now)) return false;
    auto it = codes_.find(userNo);
    if (it != codes_.end() && now >= it->second.expires) {
        codes_.erase(it);
        it = codes_.end();
    }
    if (it == codes_.end()) {
        if (liveElsewhere) failures_[userNo].push_back(now);
        return false;
    }
    if (code.empty() || code != it->second.code || (numbers && std::find(numbers->begin(), numbers->end(), it->second.number) == numbers->end())) {
        failures_[userNo].push_back(now);
        if (--it->second.triesLeft <= 0 || lockedLocked(userNo, now)) codes_.erase(it);
        return false;
    }
    codes_.erase(it);
    failures_.erase(userNo);
    return true;
}

std::string SmsCodes::newCode() {
    if (const char* fixed = std::getenv("HV_SANDBOX_SMS_CODE")) {
        std::string code = fixed;
        if (code.size() == 4 && code.find_first_not_of("0123456789") == std::string::npos) return code;
    }
    std::string bytes = randomBytes(4);
    unsigned value = 0;
    for (unsigned char b : bytes) value = (value << 8) | b;
    char text[8];
    std::snprintf(text, sizeof text, "%04u", value % 10000u);
    return text;
}

}  // namespace hv::sandbox
