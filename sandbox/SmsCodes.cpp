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

bool SmsCodes::accountLockedLocked(const std::string& userNo, Clock::time_point now) {
    auto it = accountFailures_.find(userNo);
    if (it == accountFailures_.end()) return false;
    forgetBefore(it->second, now - kFailureWindow);
    return static_cast<int>(it->second.size()) >= kAccountFailureBudget;
}

void SmsCodes::failLocked(const std::string& userNo, const std::string& key, Clock::time_point now) {
    failures_[key].push_back(now);
    Times& account = accountFailures_[userNo];
    account.push_back(now);
    if (static_cast<int>(account.size()) < kAccountFailureBudget) return;
    const std::string prefix = userNo + '\n';
    std::erase_if(codes_, [&prefix](const auto& entry) { return entry.first.starts_with(prefix); });
}

void SmsCodes::clearFailures(const std::string& userNo) {
    std::lock_guard lock(mutex_);
    const std::string prefix = userNo + '\n';
    std::erase_if(failures_, [&prefix](const auto& entry) { return entry.first.starts_with(prefix); });
    accountFailures_.erase(userNo);
}

bool SmsCodes::isLocked(const std::string& userNo, const std::string& requester, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    return eitherLockedLocked(userNo, holder(userNo, requester), now);
}

void SmsCodes::grantLogin(const std::string& userNo, const std::string& requester, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    loginGrants_[holder(userNo, requester)] = now + kLifetime;
}

bool SmsCodes::takeLoginGrant(const std::string& userNo, const std::string& requester, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    std::erase_if(loginGrants_, [now](const auto& entry) { return entry.second <= now; });
    return loginGrants_.erase(holder(userNo, requester)) > 0;
}

bool SmsCodes::hasLoginGrant(const std::string& userNo, const std::string& requester, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = loginGrants_.find(holder(userNo, requester));
    return it != loginGrants_.end() && it->second > now;
}

SmsCodes::Issue SmsCodes::throttled(Times& sent, Clock::time_point now, int perWindow, bool paced,
                                    Clock::duration window) {
    forgetBefore(sent, now - window);
    if (paced && !sent.empty() && now - sent.back() < kResendInterval) return Issue::TooSoon;
    if (static_cast<int>(sent.size()) >= perWindow) return Issue::TooMany;
    return Issue::Sent;
}

SmsCodes::Issue SmsCodes::issue(const std::string& userNo, const std::string& requester, const std::string& number,
                                const std::string& code, Clock::time_point now, Target target) {
    std::lock_guard lock(mutex_);
    const std::string key = holder(userNo, requester);
    if (eitherLockedLocked(userNo, key, now)) return Issue::Locked;
    Times& byHolder = sent_[key];
    Times& byRequester = sent_["requester:" + requester];
    Times* byNumber = target == Target::TypedNumber ? &sent_["number:" + number] : nullptr;
    Times* byNumberDay = target == Target::TypedNumber ? &sent_["number-day:" + number] : nullptr;
    Times* byAccount = target == Target::NumberOnFile ? &accountTexts_[userNo] : nullptr;
    if (Issue refusal = throttled(byHolder, now, kIssuesPerWindow, true); refusal != Issue::Sent) return refusal;
    if (Issue refusal = throttled(byRequester, now, kIssuesPerRequester, false); refusal != Issue::Sent) return refusal;
    if (byNumber)
        if (Issue refusal = throttled(*byNumber, now, kIssuesPerWindow, true); refusal != Issue::Sent) return refusal;
    if (byNumberDay)
        if (Issue refusal = throttled(*byNumberDay, now, kTypedNumberTextsPerDay, false, kFailureWindow);
            refusal != Issue::Sent)
            return refusal;
    if (byAccount)
        if (Issue refusal = throttled(*byAccount, now, kAccountTextsPerDay, false, kFailureWindow);
            refusal != Issue::Sent)
            return refusal;
    byHolder.push_back(now);
    byRequester.push_back(now);
    if (byNumber) byNumber->push_back(now);
    if (byNumberDay) byNumberDay->push_back(now);
    if (byAccount) byAccount->push_back(now);
    codes_[key] = Issued{code, number, now + kLifetime, kTries};
    return Issue::Sent;
}

bool SmsCodes::take(const std::string& userNo, const std::string& requester, const std::string& code,
                    Clock::time_point now) {
    std::lock_guard lock(mutex_);
    return takeLocked(userNo, holder(userNo, requester), nullptr, code, now);
}

bool SmsCodes::takeSentTo(const std::string& userNo, const std::string& requester,
                          const std::vector<std::string>& numbers, const std::string& code, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    return takeLocked(userNo, holder(userNo, requester), &numbers, code, now);
}

bool SmsCodes::takeSentToOrElsewhere(const std::string& userNo, const std::string& requester,
                                     const std::vector<std::string>& numbers, const std::string& code,
                                     const std::function<bool()>& provenElsewhere,
                                     const std::function<bool()>& liveElsewhere, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    const std::string key = holder(userNo, requester);
    if (eitherLockedLocked(userNo, key, now)) return false;
    // Asked before the code is tried there, since a right code is used up by the try.
    const bool waitingElsewhere = liveElsewhere && liveElsewhere();
    if (!code.empty() && provenElsewhere && provenElsewhere()) {
        failures_.erase(key);
        return true;
    }
    return takeLocked(userNo, key, &numbers, code, now, waitingElsewhere);
}

bool SmsCodes::takeLocked(const std::string& userNo, const std::string& key, const std::vector<std::string>* numbers,
                          const std::string& code, Clock::time_point now, bool liveElsewhere) {
    if (eitherLockedLocked(userNo, key, now)) return false;
    auto it = codes_.find(key);
    if (it != codes_.end() && now >= it->second.expires) {
        codes_.erase(it);
        it = codes_.end();
    }
    if (it == codes_.end()) {
        if (liveElsewhere) failLocked(userNo, key, now);
        return false;
    }
    if (code.empty() || code != it->second.code ||
        (numbers && std::find(numbers->begin(), numbers->end(), it->second.number) == numbers->end())) {
        // The account's last try may void the code along with the account's others.
        if (--it->second.triesLeft <= 0) codes_.erase(it);
        failLocked(userNo, key, now);
        if (lockedLocked(key, now)) codes_.erase(key);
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
