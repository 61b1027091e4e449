/*
 * Keeps one-use codes in memory and decides, by counting past texts and wrong tries, whether a
 * code may be issued or accepted. An issue gathers the budgets it falls under, passes the lock
 * check and then each budget, and only then counts the text and stores the code under account and
 * requester. A take looks that code up, and a wrong answer feeds the failure lists that lock later
 * issues and takes. Login grants sit beside the codes and touch no failure count. The public
 * methods that use these books hold one mutex, which the helpers expect to be held already. The
 * text itself is recorded here, not transmitted.
 */
#include "sandbox/SmsCodes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/foundation/Crypto.h"
#include "sandbox/PeerNetwork.h"

namespace hv::sandbox {

// Relies on the oldest time standing first, which holds because times are appended as they happen.
// A time exactly at the limit goes too, so a try made just 24 hours ago no longer counts.
void SmsCodes::forgetBefore(Times& times, Clock::time_point limit) {
    while (!times.empty() && times.front() <= limit) times.pop_front();
}

// The newline ends the account number inside the key, so a prefix search for account 42 cannot
// also match account 421.
SmsCodes::Holder::Holder(const std::string& userNo, const std::string& requester)
    : userNo(userNo), key(userNo + '\n' + requester), network(userNo + "\nnetwork " + networkOf(requester)) {}

// Trims the list before counting it, so a lock lifts by itself as tries age out. The budget is 20
// * 3 / 10 = 6, so the sixth wrong try within the window locks. A key with no entry is not locked,
// and none is made for it.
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

// Every road is bounded by its requester's and its network's failures; a code asked on a
// known device also by that device's, any other by the account's over all requesters.
bool SmsCodes::roadLockedLocked(const Holder& holder, const std::string& device, Clock::time_point now) {
    if (lockedLocked(holder.key, now) || lockedLocked(holder.network, now)) return true;
    return device.empty() ? accountLockedLocked(holder.userNo, now) : lockedLocked(deviceKey(holder.userNo, device), now);
}

// An expired code may still be in the map, so its time is checked here. An empty answer puts the
// caller on the account-wide budget.
std::string SmsCodes::liveDeviceLocked(const Holder& holder, Clock::time_point now) const {
    auto it = codes_.find(holder.key);
    return it != codes_.end() && now < it->second.expires ? it->second.device : std::string();
}

// May erase entries from codes_, both in the clean-up and when the account's budget is reached, so
// a caller must not use an iterator into codes_ after this call.
void SmsCodes::failLocked(const Holder& holder, const std::string& device, Clock::time_point now) {
    forgetPassedLocked(now);
    failures_[holder.key].push_back(now);
    failures_[holder.network].push_back(now);
    if (!device.empty()) failures_[deviceKey(holder.userNo, device)].push_back(now);
    Times& account = accountFailures_[holder.userNo];
    account.push_back(now);
    if (static_cast<int>(account.size()) < kAccountFailureBudget) return;
    // Strangers' tries void strangers' codes: the one her own phone was sent stays hers.
    const std::string prefix = holder.userNo + '\n';
    std::erase_if(codes_, [&prefix](const auto& entry) {
        return entry.first.starts_with(prefix) && entry.second.device.empty();
    });
}

void SmsCodes::clearFailures(const std::string& userNo) {
    std::lock_guard lock(mutex_);
    // Requester, network and device keys all begin with the account and a newline, so one prefix
    // clears all three kinds.
    const std::string prefix = userNo + '\n';
    std::erase_if(failures_, [&prefix](const auto& entry) { return entry.first.starts_with(prefix); });
    accountFailures_.erase(userNo);
}

bool SmsCodes::isLocked(const std::string& userNo, const std::string& requester, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    const Holder holder(userNo, requester);
    return roadLockedLocked(holder, liveDeviceLocked(holder, now), now);
}

void SmsCodes::grantLogin(const std::string& userNo, const std::string& requester, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    forgetPassedLocked(now);
    // A second grant replaces the first, with a full ten minutes and five tries again.
    loginGrants_[Holder(userNo, requester).key] = LoginGrant{now + kLifetime, kTries};
}

bool SmsCodes::takeLoginGrant(const std::string& userNo, const std::string& requester, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    // Expired grants go first, so the erase below finds only a live one, and its count tells
    // whether there was one to take.
    std::erase_if(loginGrants_, [now](const auto& entry) { return entry.second.until <= now; });
    return loginGrants_.erase(Holder(userNo, requester).key) > 0;
}

// Takes no time, as taking a grant and asking for one both check its end themselves.
void SmsCodes::spendLoginGrantTry(const std::string& userNo, const std::string& requester) {
    std::lock_guard lock(mutex_);
    auto it = loginGrants_.find(Holder(userNo, requester).key);
    if (it != loginGrants_.end() && --it->second.triesLeft <= 0) loginGrants_.erase(it);
}

bool SmsCodes::hasLoginGrant(const std::string& userNo, const std::string& requester, Clock::time_point now) const {
    std::lock_guard lock(mutex_);
    auto it = loginGrants_.find(Holder(userNo, requester).key);
    return it != loginGrants_.end() && it->second.until > now;
}

void SmsCodes::spendTry(const std::string& userNo, const std::string& requester, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = codes_.find(Holder(userNo, requester).key);
    if (it == codes_.end()) return;
    // An expired code goes without spending a try. Otherwise the count drops from 5, and the fifth
    // call removes the code.
    if (now >= it->second.expires || --it->second.triesLeft <= 0) codes_.erase(it);
}

// Texts at 0, 60, 120, 180 and 240 seconds each pass, being a full minute apart. One at 300 is
// TooMany, with five in the hour; at 3600 the first has aged out, four remain and the text passes.
SmsCodes::Issue SmsCodes::throttled(Times& sent, Clock::time_point now, int perWindow, bool paced,
                                    Clock::duration window) {
    forgetBefore(sent, now - window);
    if (paced && !sent.empty() && now - sent.back() < kResendInterval) return Issue::TooSoon;
    if (static_cast<int>(sent.size()) >= perWindow) return Issue::TooMany;
    return Issue::Sent;
}

// The budgets refer to sent_ itself, so the list must be used under the same lock. The second key
// leaves the account out, which makes it count one requester over all accounts.
std::vector<SmsCodes::Budget> SmsCodes::paceOf(const Holder& holder, const std::string& requester) {
    return {{sent_, holder.key, kIssuesPerWindow, true, kIssueWindow},
            {sent_, "requester:" + requester, kIssuesPerRequester, false, kIssueWindow}};
}

SmsCodes::Issue SmsCodes::issue(const std::string& userNo, const std::string& requester, const std::string& number,
                                const std::string& code, Clock::time_point now, Target target) {
    std::lock_guard lock(mutex_);
    forgetPassedLocked(now);
    const Holder holder(userNo, requester);
    std::vector<Budget> budgets = paceOf(holder, requester);
    if (target == Target::TypedNumber) {
        // The key holds only the number, so texts to it add up across accounts and requesters.
        budgets.push_back({sent_, "number:" + number, kIssuesPerWindow, true, kIssueWindow});
        budgets.push_back({dayTexts_, "number:" + number, kTypedNumberTextsPerDay, false, kFailureWindow});
    } else {
        // The requester's and its network's share of the strangers' texts to the number on
        // file, the strangers' part of the account's day, and the whole day.
        budgets.push_back({dayTexts_, holder.key, kRequesterTextsPerDay, false, kFailureWindow});
        budgets.push_back({dayTexts_, holder.network, kRequesterTextsPerDay, false, kFailureWindow});
        // Known devices are not counted under this key but are under the next. Once strangers have
        // used their 10, the account's 15 still leave 5 for the owner's devices.
        budgets.push_back({dayTexts_, userNo + "\nstrangers", kStrangerTextsPerDay, false, kFailureWindow});
        budgets.push_back({dayTexts_, userNo, kAccountTextsPerDay, false, kFailureWindow});
    }
    return issueLocked(holder, std::move(budgets), number, code, now);
}

SmsCodes::Issue SmsCodes::issueToKnownDevice(const std::string& userNo, const std::string& requester,
                                             const std::string& device, const std::string& number,
                                             const std::string& code, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    forgetPassedLocked(now);
    const Holder holder(userNo, requester);
    std::vector<Budget> budgets = paceOf(holder, requester);
    // This list is trimmed to twelve hours when it is checked, so a device key must not share its
    // entry with a budget of a longer window.
    budgets.push_back({dayTexts_, deviceKey(userNo, device), kKnownDeviceTexts, false, kKnownDeviceWindow});
    budgets.push_back({dayTexts_, userNo, kAccountTextsPerDay, false, kFailureWindow});
    return issueLocked(holder, std::move(budgets), number, code, now, device);
}

SmsCodes::Issue SmsCodes::issueLocked(const Holder& holder, std::vector<Budget> budgets, const std::string& number,
                                      const std::string& code, Clock::time_point now, const std::string& device) {
    if (roadLockedLocked(holder, device, now)) return Issue::Locked;
    // Looked up, not made: a text refused keeps nothing, whatever number it was for.
    for (Budget& budget : budgets)
        if (auto it = budget.book.find(budget.key); it != budget.book.end())
            if (Issue refusal = throttled(it->second, now, budget.most, budget.paced, budget.window); refusal != Issue::Sent)
                return refusal;
    // Counted only after every budget has agreed, so a text refused by the last one costs nothing
    // in the others.
    for (Budget& budget : budgets) budget.book[budget.key].push_back(now);
    // Overwrites the requester's older code and starts with five fresh tries; the failure lists
    // are left as they are, so asking again buys no more guesses.
    codes_[holder.key] = Issued{code, number, now + kLifetime, kTries, device};
    return Issue::Sent;
}

// If 100 entries were left by the last pass, the next comes at 264 entries or after an hour. Old
// entries can therefore linger, and readers must check times for themselves.
void SmsCodes::forgetPassedLocked(Clock::time_point now) {
    const std::size_t held = heldLocked();
    // A pass over everything when the books have doubled since the last one or an issue
    // window has passed: each entry costs its pass once, and none outlives its window by
    // more than that.
    if (held < 2 * heldAfterForgetting_ + 64 && now < nextForgetting_) return;
    const auto forget = [](std::map<std::string, Times>& book, Clock::time_point limit) {
        for (auto it = book.begin(); it != book.end();) {
            forgetBefore(it->second, limit);
            it = it->second.empty() ? book.erase(it) : std::next(it);
        }
    };
    forget(sent_, now - kIssueWindow);
    // Known-device texts stay here for the longer day window; their own twelve hours are applied
    // when the budget is checked.
    forget(dayTexts_, now - kFailureWindow);
    forget(failures_, now - kFailureWindow);
    forget(accountFailures_, now - kFailureWindow);
    std::erase_if(codes_, [now](const auto& entry) { return entry.second.expires <= now; });
    std::erase_if(loginGrants_, [now](const auto& entry) { return entry.second.until <= now; });
    // Measured after the clean-up, so the next threshold follows what survived.
    heldAfterForgetting_ = heldLocked();
    nextForgetting_ = now + kIssueWindow;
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

// Both callbacks run while the mutex is held, so they must not call back into this object, or the
// thread would deadlock.
std::optional<SmsCodes::Taken> SmsCodes::takeSentToOrElsewhere(const std::string& userNo, const std::string& requester,
                                                               const std::vector<std::string>& numbers,
                                                               const std::string& code,
                                                               const std::function<bool()>& provenElsewhere,
                                                               const std::function<bool()>& liveElsewhere,
                                                               Clock::time_point now) {
    std::lock_guard lock(mutex_);
    const Holder holder(userNo, requester);
    // Checked before either callback, so a locked requester cannot go on guessing at codes from
    // elsewhere.
    if (roadLockedLocked(holder, liveDeviceLocked(holder, now), now)) return std::nullopt;
    Taken taken{holder.key, std::nullopt};
    // Asked before the code is tried there, since a right code is used up by the try.
    const bool waitingElsewhere = liveElsewhere && liveElsewhere();
    if (!code.empty() && provenElsewhere && provenElsewhere()) {
        // Only the requester's own failures are cleared. A code stored here stays live, and the
        // result carries none, so giving it back does nothing.
        failures_.erase(holder.key);
        return taken;
    }
    if (!takeLocked(holder, &numbers, code, now, waitingElsewhere, &taken)) return std::nullopt;
    return taken;
}

void SmsCodes::giveBack(Taken taken) {
    std::lock_guard lock(mutex_);
    // A code sent since is the live one, as any newer code replaces an older.
    if (taken.code) codes_.try_emplace(taken.key, std::move(*taken.code));
}

bool SmsCodes::takeLocked(const Holder& holder, const std::vector<std::string>* numbers, const std::string& code,
                          Clock::time_point now, bool liveElsewhere, Taken* taken) {
    const std::string& key = holder.key;
    auto it = codes_.find(key);
    if (it != codes_.end() && now >= it->second.expires) {
        codes_.erase(it);
        it = codes_.end();
    }
    // Copied, because the entry may be erased before the device is needed again.
    const std::string device = it == codes_.end() ? std::string() : it->second.device;
    if (roadLockedLocked(holder, device, now)) return false;
    if (it == codes_.end()) {
        // With no code here, the try counts only if one was waiting elsewhere.
        if (liveElsewhere) failLocked(holder, device, now);
        return false;
    }
    if (code.empty() || code != it->second.code ||
        (numbers && std::find(numbers->begin(), numbers->end(), it->second.number) == numbers->end())) {
        // The account's last try may void the code along with the account's others.
        if (--it->second.triesLeft <= 0) codes_.erase(it);
        failLocked(holder, device, now);
        // Erased by key, since the entry may already be gone. After five wrong tries at one code,
        // the first wrong try at the next is the sixth failure, and that code goes with four tries
        // left.
        if (roadLockedLocked(holder, device, now)) codes_.erase(key);
        return false;
    }
    // Moved out with its expiry and remaining tries, so that giving it back restores it as it was.
    if (taken) taken->code = std::move(it->second);
    codes_.erase(it);
    // The network's and the account's failures stay, so one right code does not reset the wider
    // budgets.
    failures_.erase(key);
    if (!device.empty()) failures_.erase(deviceKey(holder.userNo, device));
    return true;
}

std::string SmsCodes::newCode() {
    if (const char* fixed = std::getenv("HV_SANDBOX_SMS_CODE")) {
        std::string code = fixed;
        // A value such as 123 or 12a4 falls through to a random code.
        if (code.size() == 4 && code.find_first_not_of("0123456789") == std::string::npos) return code;
    }
    std::string bytes = randomBytes(4);
    unsigned value = 0;
    for (unsigned char b : bytes) value = (value << 8) | b;
    char text[8];
    // The remainder keeps the last four decimal digits, padded with zeros: the bytes 00 01 86 A5
    // make 100005, which gives 0005.
    std::snprintf(text, sizeof text, "%04u", value % 10000u);
    return text;
}

}  // namespace hv::sandbox
