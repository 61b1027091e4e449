#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"

namespace hv::sandbox {

// What the code routes answer while an account's code road is locked.
inline constexpr const char* kLockedText = "驗證碼錯誤次數過多，請稍後再試！";
inline constexpr const char* kTooOftenText = "驗證碼發送過於頻繁，請稍後再試！";

// The text-message codes the server has sent. Each requester (the address a request
// comes from) has its own code of an account: a code is good for ten minutes, for one
// use, and for five wrong tries, and only from the requester that asked for it; a new
// code of that requester replaces its old one. So what one stranger asks for or gets
// wrong touches his own codes and budgets, and the account's daily ones below, only:
// the owner, who reads the code on her phone, still asks for one and uses it, and
// whatever many strangers spend, she logs in on her own phone, which needs no code.
// What keeps a four-digit code from being guessed across codes, and one stranger from
// spending the owner's day:
// - each requester, and each network (its /24 or /64, see PeerNetwork), holds a share of
//   an account's wrong tries and of the texts to its number on file, well under half of
//   the account's day: so spending them takes several networks, and whatever one spends
//   the owner still gets her codes from hers; her own phone (a device the account has
//   logged in from) asks apart from them, five in any twelve hours as the app allows
//   itself, from a part of the account's day that no stranger spends;
// - a code asked on her own phone travels a road of that phone's: it is locked by the
//   wrong tries at that phone's codes (as many as a requester's share) and by its own
//   requester's and network's, never by the account's or another requester's or
//   network's, and the account's last wrong try leaves it live. The phone is known by the device identifier it logged in with, as the
//   login knows it; whoever claims that identifier shares its one budget of texts and of
//   wrong tries, so guessing on it stays bounded too;
// - a failure budget per account and requester, and per account and network, that a new
//   code does not refill: past it that code road (sending and checking) is locked until
//   old failures age out or the owner lifts the lock by logging in;
// - only a try at a live code is a failure: a try when no code is live (none was
//   asked for, or a parallel try already used it) could not have been right; nor is a
//   code that came with a wrong password, which was never tried (it spends one of the
//   code's own tries; the login's lock counts the password);
// - sending is throttled per account and requester (one a minute, a few an hour, the
//   share of the texts a day), per account and network (the share a day), per requester
//   over all accounts, and per number for numbers typed by a logged-in employee (a few an
//   hour and a few more a day);
// - over all requesters, an account takes a few wrong tries a day: past them the live
//   codes of other devices are void and none is sent or taken until the tries age out or
//   the owner logs in, and its number on file gets a few texts a day. So many addresses,
//   each with a code and a few guesses, guess no faster than one.
//
// Time is the process clock's (a script's clock inside hv, a test's manual clock), as the
// login's failure budget keeps it, so that a script that waits a minute may ask again.
class SmsCodes {
public:
    using Clock = std::chrono::steady_clock;

private:
    struct Issued {
        std::string code;
        std::string number;
        Clock::time_point expires;
        int triesLeft = kTries;
        std::string device;  // the known device it was asked on; empty: a stranger's share
    };

public:
    // What a take that proved a code used up: the code, none when it was proven elsewhere.
    // Handed to `giveBack` when the act the code proved could not be kept.
    struct Taken {
        std::string key;
        std::optional<Issued> code;
    };

    enum class Issue { Sent, TooSoon, TooMany, Locked };
    // Sends `code` to the account at `number` for `requester`, unless throttled or locked.
    // A number a logged-in employee typed (a new number of his) is also throttled as a
    // number, whoever asks, so that no one floods another's phone; the number on file is
    // not, since that would let a stranger hold the owner's codes back.
    enum class Target { NumberOnFile, TypedNumber };
    Issue issue(const std::string& userNo, const std::string& requester, const std::string& number,
                const std::string& code, Clock::time_point now = hv::Clock::current()->now(), Target target = Target::NumberOnFile);
    // As issue to the number on file, asked on `device`, one the account has logged in from:
    // the owner's phone takes its own share instead of the requester's and the network's,
    // and its code road is locked only by that device's own wrong tries.
    Issue issueToKnownDevice(const std::string& userNo, const std::string& requester, const std::string& device,
                             const std::string& number, const std::string& code,
                             Clock::time_point now = hv::Clock::current()->now());
    // A code that came with an act refused on its own (a wrong password): one of the live
    // code's own tries is spent, as a wrong code spends one, but no budget of wrong codes
    // counts it, since the code was never tried.
    void spendTry(const std::string& userNo, const std::string& requester, Clock::time_point now = hv::Clock::current()->now());
    // Whether `code` is the requester's live code of the account; a match uses it up and
    // clears the requester's failures. Always false while the requester is locked.
    bool take(const std::string& userNo, const std::string& requester, const std::string& code,
              Clock::time_point now = hv::Clock::current()->now());
    // As take, and the code must have gone to one of `numbers`: a code sent to one
    // number proves nothing about another (a mismatch counts as a wrong try).
    bool takeSentTo(const std::string& userNo, const std::string& requester, const std::vector<std::string>& numbers,
                    const std::string& code, Clock::time_point now = hv::Clock::current()->now());
    // As takeSentTo, where a code may also have come from elsewhere (the SMS-verification
    // service): `provenElsewhere` says whether it did, and `liveElsewhere` whether a code
    // of the service was waiting, so that a wrong try counts when it was a try at one. What
    // the take used up, when the code proved.
    std::optional<Taken> takeSentToOrElsewhere(const std::string& userNo, const std::string& requester,
                                               const std::vector<std::string>& numbers, const std::string& code,
                                               const std::function<bool()>& provenElsewhere,
                                               const std::function<bool()>& liveElsewhere,
                                               Clock::time_point now = hv::Clock::current()->now());
    // Puts back what a take used up, for an act refused because it could not be kept: a
    // code is spent only by an act that is made. The code is live again with the tries it
    // had, unless a newer one replaced it meanwhile. (The requester's wrong tries the take
    // forgot stay forgotten: the code was right, and its network's still bound the road.)
    void giveBack(Taken taken);
    // A fresh four-digit code. Scripted flows fix it with HV_SANDBOX_SMS_CODE (four
    // digits; anything else is ignored).
    static std::string newCode();
    // Whether the requester's code road of the account is locked: by its own failures, its
    // network's or the account's over all requesters; while its live code is one asked on
    // a known device, by that device's in place of the account's.
    bool isLocked(const std::string& userNo, const std::string& requester, Clock::time_point now = hv::Clock::current()->now());
    // Forgets the account's failures from every requester, which lifts their locks: its
    // owner has proved themself another way (the password on a known device).
    void clearFailures(const std::string& userNo);
    // A code that just proved the phone on file from `requester` (a registration, a reset)
    // also stands for the login that follows from there: once, while a code would live,
    // and for as many wrong passwords as a code takes wrong tries.
    void grantLogin(const std::string& userNo, const std::string& requester, Clock::time_point now = hv::Clock::current()->now());
    bool takeLoginGrant(const std::string& userNo, const std::string& requester, Clock::time_point now = hv::Clock::current()->now());
    // A wrong password under the grant: one of its tries spent, the last ends it.
    void spendLoginGrantTry(const std::string& userNo, const std::string& requester);
    // Whether such a grant waits, without taking it: the device check of the login that
    // follows asks no code then.
    bool hasLoginGrant(const std::string& userNo, const std::string& requester, Clock::time_point now = hv::Clock::current()->now()) const;
    // What a code route answers for a refused issue; none when the code was sent.
    static const char* refusalText(Issue issue) {
        return issue == Issue::Sent ? nullptr : issue == Issue::Locked ? kLockedText : kTooOftenText;
    }

    static constexpr auto kLifetime = std::chrono::minutes(10);
    static constexpr int kTries = 5;
    static constexpr auto kFailureWindow = std::chrono::hours(24);
    // One account over all requesters, in the failure window: wrong tries, and texts to
    // the number on file.
    static constexpr int kAccountFailureBudget = 20;
    static constexpr int kAccountTextsPerDay = 15;
    // The account's known devices each take five texts in any twelve hours, what the app
    // allows itself for one number; every other requester shares the rest of the day, so
    // that strangers never spend the owner's part.
    static constexpr int kKnownDeviceTexts = 5;
    static constexpr auto kKnownDeviceWindow = std::chrono::hours(12);
    static constexpr int kStrangerTextsPerDay = kAccountTextsPerDay - kKnownDeviceTexts;
    // One requester's share of the wrong tries and of the strangers' texts, and one
    // network's: three tenths.
    static constexpr int kShareTenths = 3;
    // Wrong codes a requester, or a network, may send for an account in a day, whatever
    // the number of codes sent; past them its code road is locked until they age out.
    static constexpr int kFailureBudget = kAccountFailureBudget * kShareTenths / 10;
    static constexpr int kRequesterTextsPerDay = kStrangerTextsPerDay * kShareTenths / 10;
    // Sending: one code a minute (the app's own countdown) and five an hour.
    static constexpr auto kResendInterval = std::chrono::seconds(60);
    static constexpr int kIssuesPerWindow = 5;
    static constexpr auto kIssueWindow = std::chrono::hours(1);
    // One requester asking for many accounts' codes.
    static constexpr int kIssuesPerRequester = 20;
    // A number a logged-in employee typed, whoever asks: as many a day as strangers may
    // have sent to an account's number on file, besides the five an hour.
    static constexpr int kTypedNumberTextsPerDay = kStrangerTextsPerDay;

private:
    using Times = std::deque<Clock::time_point>;
    static void forgetBefore(Times& times, Clock::time_point limit);
    // The keys of an account's codes and failures from one requester (`holder`), and of
    // its failures and texts from the requester's network.
    struct Holder {
        std::string userNo, key, network;
        Holder(const std::string& userNo, const std::string& requester);
    };
    // The key of a known device's texts and failures of the account.
    static std::string deviceKey(const std::string& userNo, const std::string& device) {
        return userNo + "\ndevice " + device;
    }
    bool lockedLocked(const std::string& key, Clock::time_point now);
    bool accountLockedLocked(const std::string& userNo, Clock::time_point now);
    // Whether the road of a code the holder asks or holds is locked: by the requester's and
    // the network's failures, and one asked on a known `device` by that device's, any other
    // by the account's.
    bool roadLockedLocked(const Holder& holder, const std::string& device, Clock::time_point now);
    // The known device the holder's live code was asked on; empty when it has none or a
    // stranger's.
    std::string liveDeviceLocked(const Holder& holder, Clock::time_point now) const;
    // Counts a wrong try of the requester's, its network's, the account's and, at a code
    // asked on a known `device`, that device's; the account's last one voids every live
    // code of the account that no known device asked.
    void failLocked(const Holder& holder, const std::string& device, Clock::time_point now);
    static Issue throttled(Times& sent, Clock::time_point now, int perWindow, bool paced,
                           Clock::duration window = kIssueWindow);
    // A budget a text is counted in: at most `most` in `window` under `key` of `book`.
    struct Budget {
        std::map<std::string, Times>& book;
        std::string key;
        int most;
        bool paced;
        Clock::duration window;
    };
    // Sends unless the holder is locked or one of `budgets` refuses; then counts the text
    // in each of them.
    Issue issueLocked(const Holder& holder, std::vector<Budget> budgets, const std::string& number,
                      const std::string& code, Clock::time_point now, const std::string& device = {});
    // The holder's pace (one a minute, five an hour) and the requester's over all accounts.
    std::vector<Budget> paceOf(const Holder& holder, const std::string& requester);
    // Whether `code` proves; a proving take tells `taken` what it used up.
    bool takeLocked(const Holder& holder, const std::vector<std::string>* numbers, const std::string& code,
                    Clock::time_point now, bool liveElsewhere = false, Taken* taken = nullptr);

    // Lets go of what no budget reads any more: times past their window, codes and grants
    // past their lives, and the entries they leave empty.
    void forgetPassedLocked(Clock::time_point now);
    std::size_t heldLocked() const {
        return codes_.size() + failures_.size() + accountFailures_.size() + sent_.size() + dayTexts_.size() +
               loginGrants_.size();
    }

    mutable std::mutex mutex_;
    std::map<std::string, Issued> codes_;           // by holder
    std::map<std::string, Times> failures_;         // by holder, network and known device, within the failure window
    std::map<std::string, Times> accountFailures_;  // by account, within the failure window
    // Only texts sent and tries counted are kept, each until its window has passed.
    // by holder, "requester:" or "number:" key, within the issue window
    std::map<std::string, Times> sent_;
    // by account, the account's strangers, holder, network, known device and "number:" key,
    // within the failure window (a known device's, within its own)
    std::map<std::string, Times> dayTexts_;
    struct LoginGrant {
        Clock::time_point until;
        int triesLeft = kTries;
    };
    std::map<std::string, LoginGrant> loginGrants_;  // by holder
    std::size_t heldAfterForgetting_ = 0;
    Clock::time_point nextForgetting_{};
};

}  // namespace hv::sandbox
