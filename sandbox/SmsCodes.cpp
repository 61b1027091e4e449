#include "sandbox/SmsCodes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/foundation/Crypto.h"

namespace hv::sandbox {

void SmsCodes::forgetBefore(Times& times, Clock::time_point limit) {
    while (!times.empty() && times.front() <= limit) times.pop_front();
}

std::string SmsCodes::holder(const std::string& userNo, const std::string& requester) {
    return userNo + '\n' + requester;
}

bool SmsCodes::lockedLocked(const std::string& key, Clock::time_point now) {
    auto it = failures_.find(key);
    if (it == failures_.end()) return false;
    forgetBefore(it->second, now - kFailureWindow);
    return static_cast<int>(it->second.size()) >= kFailureBudget && now - it->second.back() < kLockTime;
}

void SmsCodes::clearFailures(const std::string& userNo) {
    std::lock_guard lock(mutex_);
    const std::string prefix = userNo + '\n';
    std::erase_if(failures_, [&prefix](const auto& entry) { return entry.first.starts_with(prefix); });
}

bool SmsCodes::isLocked(const std::string& userNo, const std::string& requester, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    return lockedLocked(holder(userNo, requester), now);
}

SmsCodes::Issue SmsCodes::throttled(Times& sent, Clock::time_point now, int perWindow, bool paced) {
    forgetBefore(sent, now - kIssueWindow);
    if (paced && !sent.empty() && now - sent.back() < kResendInterval) return Issue::TooSoon;
    if (static_cast<int>(sent.size()) >= perWindow) return Issue::TooMany;
    return Issue::Sent;
}

SmsCodes::Issue SmsCodes::issue(const std::string& userNo, const std::string& requester, const std::string& number,
                                const std::string& code, Clock::time_point now, Target target) {
    std::lock_guard lock(mutex_);
    const std::string key = holder(userNo, requester);
    if (lockedLocked(key, now)) return Issue::Locked;
    Times& byHolder = sent_[key];
    Times& byRequester = sent_["requester:" + requester];
    Times* byNumber = target == Target::TypedNumber ? &sent_["number:" + number] : nullptr;
    if (Issue refusal = throttled(byHolder, now, kIssuesPerWindow, true); refusal != Issue::Sent) return refusal;
    if (Issue refusal = throttled(byRequester, now, kIssuesPerRequester, false); refusal != Issue::Sent) return refusal;
    if (byNumber)
        if (Issue refusal = throttled(*byNumber, now, kIssuesPerWindow, true); refusal != Issue::Sent) return refusal;
    byHolder.push_back(now);
    byRequester.push_back(now);
    if (byNumber) byNumber->push_back(now);
    codes_[key] = Issued{code, number, now + kLifetime, kTries};
    return Issue::Sent;
}

bool SmsCodes::take(const std::string& userNo, const std::string& requester, const std::string& code,
                    Clock::time_point now) {
    std::lock_guard lock(mutex_);
    return takeLocked(holder(userNo, requester), nullptr, code, now);
}

bool SmsCodes::takeSentTo(const std::string& userNo, const std::string& requester,
                          const std::vector<std::string>& numbers, const std::string& code, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    return takeLocked(holder(userNo, requester), &numbers, code, now);
}

bool SmsCodes::takeSentToOrElsewhere(const std::string& userNo, const std::string& requester,
                                     const std::vector<std::string>& numbers, const std::string& code,
                                     const std::function<bool()>& provenElsewhere,
                                     const std::function<bool()>& liveElsewhere, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    const std::string key = holder(userNo, requester);
    if (lockedLocked(key, now)) return false;
    // Asked before the code is tried there, since a right code is used up by the try.
    const bool waitingElsewhere = liveElsewhere && liveElsewhere();
    if (!code.empty() && provenElsewhere && provenElsewhere()) {
        failures_.erase(key);
        return true;
    }
    return takeLocked(key, &numbers, code, now, waitingElsewhere);
}

bool SmsCodes::takeLocked(const std::string& key, const std::vector<std::string>* numbers, const std::string& code,
                          Clock::time_point now, bool liveElsewhere) {
    if (lockedLocked(key, now)) return false;
    auto it = codes_.find(key);
    if (it != codes_.end() && now >= it->second.expires) {
        codes_.erase(it);
        it = codes_.end();
    }
    if (it == codes_.end()) {
        if (liveElsewhere) failures_[key].push_back(now);
        return false;
    }
    if (code.empty() || code != it->second.code ||
        (numbers && std::find(numbers->begin(), numbers->end(), it->second.number) == numbers->end())) {
        failures_[key].push_back(now);
        if (--it->second.triesLeft <= 0 || lockedLocked(key, now)) codes_.erase(it);
        return false;
    }
    codes_.erase(it);
    failures_.erase(key);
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
