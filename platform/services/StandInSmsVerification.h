#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/services/SmsVerification.h"

namespace hv {

// The SMS-verification service of this machine. Sending makes a four-digit code and
// "texts" it as a note for the person ("text message to <number>: code <code>", which
// a front end shows on its status line; never a log line); the last code sent to a
// number is the one that checks. Tests script the outcome of the next operations
// instead.
class StandInSmsVerification : public SmsVerification {
public:
    void registerApp(const std::string& appKey, const std::string& appSecret) override;
    bool isRegistered() const override;
    void getVerificationCode(const std::string& phoneNumber, const std::string& zone,
                             SmsVerificationCompletion completion) override;
    void commitVerificationCode(const std::string& code, const std::string& phoneNumber,
                                const std::string& zone, SmsVerificationCompletion completion) override;

    // Scripting: every later send / commit reports this outcome (nullopt = success)
    // without touching the codes; `clearScript` returns to the normal behaviour.
    void scriptSend(SmsVerificationResult outcome);
    void scriptCommit(SmsVerificationResult outcome);
    void clearScript();

    // The code last sent to a number, if any (tests).
    std::optional<std::string> codeSentTo(const std::string& phoneNumber) const;
    // Whether `code` is the one last sent to the number; a match uses it up. How a
    // server asks the service about a code it is shown: once, like its own codes.
    bool takeCode(const std::string& phoneNumber, const std::string& code);
    // Puts back a code `takeCode` used up, for an act that could not be kept: it checks
    // again, unless a newer code was sent to the number meanwhile.
    void returnCode(const std::string& phoneNumber, const std::string& code);
    // Requests seen so far.
    int sendCount() const;
    int commitCount() const;

    // Installs a fresh stand-in as the shared implementation and returns it.
    static std::shared_ptr<StandInSmsVerification> installShared();

    // Error codes of the stand-in's own refusals.
    static constexpr long kWrongCode = 468;
    static constexpr long kNoCodeSent = 467;

private:
    mutable std::mutex mutex_;
    bool registered_ = false;
    std::map<std::string, std::string> codes_;  // zone+number -> code
    std::map<std::string, std::string> taken_;  // zone+number -> the code last taken, for returnCode
    std::optional<SmsVerificationResult> sendScript_, commitScript_;
    int sends_ = 0, commits_ = 0;
};

}  // namespace hv
