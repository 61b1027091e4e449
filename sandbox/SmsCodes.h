#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace hv::sandbox {

// What the code routes answer while an account's code road is locked.
inline constexpr const char* kLockedText = "驗證碼錯誤次數過多，請稍後再試！";
inline constexpr const char* kTooOftenText = "驗證碼發送過於頻繁，請稍後再試！";

// The text-message codes the server has sent, one per account: a code is good for
// ten minutes, for one use, and for five wrong tries; a new code replaces the old.
// What keeps a four-digit code from being guessed across codes:
// - a failure budget per account that a new code does not refill: past it the
//   account's code road (sending and checking) is locked for a short while after each
//   further failure, until old failures age out or the owner lifts the lock by
//   logging in;
// - only a try at a live code is a failure: a try when no code is live (none was
//   asked for, or a parallel try already used it) could not have been right, and
//   counting it would let anyone lock anyone's code road;
// - sending is throttled per account and per number (one a minute, a few an hour).
class SmsCodes {
public:
    using Clock = std::chrono::steady_clock;

    enum class Issue { Sent, TooSoon, TooMany, Locked };
    // Sends `code` to the account at `number`, unless throttled or locked.
    Issue issue(const std::string& userNo, const std::string& number, const std::string& code,
                Clock::time_point now = Clock::now());
    // Whether `code` is the live code of the account; a match uses it up and clears
    // the account's failures. Always false while the account is locked.
    bool take(const std::string& userNo, const std::string& code, Clock::time_point now = Clock::now());
    // As take, and the code must have gone to one of `numbers`: a code sent to one
    // number proves nothing about another (a mismatch counts as a wrong try).
    bool takeSentTo(const std::string& userNo, const std::vector<std::string>& numbers, const std::string& code,
                    Clock::time_point now = Clock::now());
    // As takeSentTo, where a code may also have come from elsewhere (the SMS-verification
    // service): `provenElsewhere` says whether it did, and `liveElsewhere` whether a code
    // of the service was waiting, so that a wrong try counts when it was a try at one.
    bool takeSentToOrElsewhere(const std::string& userNo, const std::vector<std::string>& numbers,
                               const std::string& code, const std::function<bool()>& provenElsewhere,
                               const std::function<bool()>& liveElsewhere, Clock::time_point now = Clock::now());
    // A fresh four-digit code. Scripted flows fix it with HV_SANDBOX_SMS_CODE (four
    // digits; anything else is ignored).
    static std::string newCode();
    bool isLocked(const std::string& userNo, Clock::time_point now = Clock::now());
    // Forgets the account's failures, which lifts its lock: its owner has proved
    // themself another way (the password on a known device).
    void clearFailures(const std::string& userNo);
    // What a code route answers for a refused issue; none when the code was sent.
    static const char* refusalText(Issue issue) {
        return issue == Issue::Sent ? nullptr : issue == Issue::Locked ? kLockedText : kTooOftenText;
    }

    static constexpr auto kLifetime = std::chrono::minutes(10);
    static constexpr int kTries = 5;
    // Wrong codes an account may send in a day, whatever the number of codes sent; past
    // them each further failure locks the code road for a quarter of an hour.
    static constexpr int kFailureBudget = 10;
    static constexpr auto kFailureWindow = std::chrono::hours(24);
    static constexpr auto kLockTime = std::chrono::minutes(15);
    // Sending: one code a minute (the app's own countdown) and five an hour.
    static constexpr auto kResendInterval = std::chrono::seconds(60);
    static constexpr int kIssuesPerWindow = 5;
    static constexpr auto kIssueWindow = std::chrono::hours(1);

private:
    struct Issued {
        std::string code;
        std::string number;
        Clock::time_point expires;
        int triesLeft = kTries;
    };
    using Times = std::deque<Clock::time_point>;
    static void forgetBefore(Times& times, Clock::time_point limit);
    bool lockedLocked(const std::string& userNo, Clock::time_point now);
    Issue throttled(Times& sent, Clock::time_point now);
    bool takeLocked(const std::string& userNo, const std::vector<std::string>* numbers, const std::string& code,
                    Clock::time_point now, bool liveElsewhere = false);

    std::mutex mutex_;
    std::map<std::string, Issued> codes_;
    std::map<std::string, Times> failures_;  // per account, within the failure window
    std::map<std::string, Times> sentTo_;    // per "account:" or "number:" key, within the issue window
};

}  // namespace hv::sandbox
