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
//   account's code road (sending and checking) is locked until old failures age out;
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
    // service) and `provenElsewhere` says whether it did: a try that neither proves counts
    // as wrong even when this server has no live code for the account, since a guess
    // could have been right.
    bool takeSentToOrElsewhere(const std::string& userNo, const std::vector<std::string>& numbers,
                               const std::string& code, const std::function<bool()>& provenElsewhere,
                               Clock::time_point now = Clock::now());
    // A fresh four-digit code. Scripted flows fix it with HV_SANDBOX_SMS_CODE (four
    // digits; anything else is ignored).
    static std::string newCode();
    bool isLocked(const std::string& userNo, Clock::time_point now = Clock::now());
    // What a code route answers for a refused issue; none when the code was sent.
    static const char* refusalText(Issue issue) {
        return issue == Issue::Sent ? nullptr : issue == Issue::Locked ? kLockedText : kTooOftenText;
    }

    static constexpr auto kLifetime = std::chrono::minutes(10);
    static constexpr int kTries = 5;
    // Wrong codes an account may send in a day, whatever the number of codes sent.
    static constexpr int kFailureBudget = 10;
    static constexpr auto kFailureWindow = std::chrono::hours(24);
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
                    Clock::time_point now, bool countWithoutCode = false);

    std::mutex mutex_;
    std::map<std::string, Issued> codes_;
    std::map<std::string, Times> failures_;  // per account, within the failure window
    std::map<std::string, Times> sentTo_;    // per "account:" or "number:" key, within the issue window
};

}  // namespace hv::sandbox
