#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace hv {

// What an SMS-verification operation reports: nothing on success, else the
// service's error code and description.
struct SmsVerificationError {
    long code = 0;
    std::string description;
};
using SmsVerificationResult = std::optional<SmsVerificationError>;
using SmsVerificationCompletion = std::function<void(const SmsVerificationResult&)>;

// The SMS-verification service: sends a code to a mobile number by text message and
// checks a typed code for that number. Completions run on the main loop. One
// implementation is installed for the process (the service's client where one
// exists, a stand-in here); with none installed, or one without its keys, every
// operation reports an error.
class SmsVerification {
public:
    virtual ~SmsVerification() = default;

    // Takes the service's keys (done once at start-up, before any request).
    virtual void registerApp(const std::string& appKey, const std::string& appSecret) = 0;
    virtual bool isRegistered() const = 0;
    // Sends a code to `phoneNumber` in `zone` (e.g. "86").
    virtual void getVerificationCode(const std::string& phoneNumber, const std::string& zone,
                                     SmsVerificationCompletion completion) = 0;
    // Checks `code` for `phoneNumber` in `zone`.
    virtual void commitVerificationCode(const std::string& code, const std::string& phoneNumber,
                                        const std::string& zone, SmsVerificationCompletion completion) = 0;

    // The installed implementation; an unregistered stand-in when none was installed.
    static SmsVerification& shared();
    static void install(std::shared_ptr<SmsVerification> implementation);
    // Error code of operations attempted before the keys were registered.
    static constexpr long kNotRegistered = 520;
};

}  // namespace hv
