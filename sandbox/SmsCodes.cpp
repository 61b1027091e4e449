#include "sandbox/SmsCodes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/foundation/Crypto.h"
#include "sandbox/PeerNetwork.h"

namespace hv::sandbox {

void SmsCodes::forgetBefore(Times& times, Clock::time_point limit) {
    while (!times.empty() && times.front() <= limit) times.pop_front();
}

SmsCodes::Holder::Holder(const std::string& userNo, const std::string& requester)
    : userNo(userNo), key(userNo + '\n' + requester), network(userNo + "\nnetwork " + networkOf(requester)) {}

bool SmsCodes::lockedLocked(const std::string& key, Clock::time_point now) {
    auto it = failures_.find(key);
    if (it == failures_.end()) return false;
    forgetBefore(it->second, now - kFailureWindow);
    return static_cast<int>(it->second.size()) >= kFailureBudget;
}

bool SmsCodes::accountLockedLocked(const std::string& userNo, Clock::time_point now) {
    auto it = accountFailures_.find(userNo);
    if (it == accountFailures_.end()) return false;
    forgetBefore(it->second, now - kFailureWindow);
    return static_cast<int>(it->second.size()) >= kAccountFailureBudget;
}

void SmsCodes::failLocked(const Holder& holder, Clock::time_point now) {
    failures_[holder.key].push_back(now);
    failures_[holder.network].push_back(now);
    Times& account = accountFailures_[holder.userNo];
    account.push_back(now);
    if (static_cast<int>(account.size()) < kAccountFailureBudget) return;
    const std::string prefix = holder.userNo + '\n';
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
    return anyLockedLocked(Holder(userNo, requester), now);
}

void SmsCodes::grantLogin(const std::string& userNo, const std::string& requester, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    loginGrants_[Holder(userNo, requester).key] = now + kLifetime;
}

bool SmsCodes::takeLoginGrant(const std::string& userNo, const std::string& requester, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    std::erase_if(loginGrants_, [now](const auto& entry) { return entry.second <= now; });
    return loginGrants_.erase(Holder(userNo, requester).key) > 0;
}

bool SmsCodes::hasLoginGrant(const std::string& userNo, const std::string& requester, Clock::time_point now) const {
    std::lock_guard lock(mutex_);
    auto it = loginGrants_.find(Holder(userNo, requester).key);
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
    const Holder holder(userNo, requester);
    const std::string& key = holder.key;
    if (anyLockedLocked(holder, now)) return Issue::Locked;
    Times& byHolder = sent_[key];
    Times& byRequester = sent_["requester:" + requester];
    Times* byNumber = target == Target::TypedNumber ? &sent_["number:" + number] : nullptr;
    Times* byNumberDay = target == Target::TypedNumber ? &sent_["number-day:" + number] : nullptr;
    Times* byAccount = target == Target::NumberOnFile ? &accountTexts_[userNo] : nullptr;
    // The requester's and its network's share of the texts to the number on file.
    Times* byHolderDay = target == Target::NumberOnFile ? &accountTexts_[key] : nullptr;
    Times* byNetworkDay = target == Target::NumberOnFile ? &accountTexts_[holder.network] : nullptr;
    if (Issue refusal = throttled(byHolder, now, kIssuesPerWindow, true); refusal != Issue::Sent) return refusal;
    if (Issue refusal = throttled(byRequester, now, kIssuesPerRequester, false); refusal != Issue::Sent) return refusal;
    if (byNumber)
        if (Issue refusal = throttled(*byNumber, now, kIssuesPerWindow, true); refusal != Issue::Sent) return refusal;
    if (byNumberDay)
        if (Issue refusal = throttled(*byNumberDay, now, kTypedNumberTextsPerDay, false, kFailureWindow);
            refusal != Issue::Sent)
            return refusal;
    for (Times* share : {byHolderDay, byNetworkDay})
        if (share)
            if (Issue refusal = throttled(*share, now, kRequesterTextsPerDay, false, kFailureWindow);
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
    for (Times* day : {byAccount, byHolderDay, byNetworkDay})
        if (day) day->push_back(now);
    codes_[key] = Issued{code, number, now + kLifetime, kTries};
    return Issue::Sent;
}

bool SmsCodes::take(const std::string& userNo, const std::string& requester, const std::string& code,
                    Clock::time_point now) {
    std::lock_guard lock(mutex_);
    return takeLocked(Holder(userNo, requester), nullptr, code, now);
}

bool SmsCodes::takeSentTo(const std::string& userNo, const std::string& requester,
                          const std::vector<std::string>& numbers, const std::string& code, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    return takeLocked(Holder(userNo, requester), &numbers, code, now);
}

bool SmsCodes::takeSentToOrElsewhere(const std::string& userNo, const std::string& requester,
                                     const std::vector<std::string>& numbers, const std::string& code,
                                     const std::function<bool()>& provenElsewhere,
                                     const std::function<bool()>& liveElsewhere, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    const Holder holder(userNo, requester);
    if (anyLockedLocked(holder, now)) return false;
    // Asked before the code is tried there, since a right code is used up by the try.
    const bool waitingElsewhere = liveElsewhere && liveElsewhere();
    if (!code.empty() && provenElsewhere && provenElsewhere()) {
        failures_.erase(holder.key);
        return true;
    }
    return takeLocked(holder, &numbers, code, now, waitingElsewhere);
}

bool SmsCodes::takeLocked(const Holder& holder, const std::vector<std::string>* numbers, const std::string& code,
                          Clock::time_point now, bool liveElsewhere) {
    if (anyLockedLocked(holder, now)) return false;
    const std::string& key = holder.key;
    auto it = codes_.find(key);
    if (it != codes_.end() && now >= it->second.expires) {
        codes_.erase(it);
        it = codes_.end();
    }
    if (it == codes_.end()) {
        if (liveElsewhere) failLocked(holder, now);
        return false;
    }
    if (code.empty() || code != it->second.code ||
        (numbers && std::find(numbers->begin(), numbers->end(), it->second.number) == numbers->end())) {
        // The account's last try may void the code along with the account's others.
        if (--it->second.triesLeft <= 0) codes_.erase(it);
        failLocked(holder, now);
        if (anyLockedLocked(holder, now)) codes_.erase(key);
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
