/*
 * Plays the text-message service in memory: a send stores a code under zone and number, and a
 * commit compares the typed code with it. Scripted outcomes override both operations until they
 * are cleared. Codes can also be taken out by number alone and put back, which moves them between
 * the sent and the taken table. A mutex guards this state, and completions are handed on only
 * after it is released.
 */
#include "platform/services/StandInSmsVerification.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/foundation/Crypto.h"

namespace hv {

namespace {

// Four digits, as the app's forms expect of a text-message code. Scripted flows fix it
// with HV_SANDBOX_SMS_CODE (four digits; anything else is ignored), as the stand-in
// server's own codes.
std::string fourDigits() {
    // Read on each call, so a changed variable applies to the next code. The length test comes
    // first and keeps the digit scan inside the string.
    if (const char* fixed = std::getenv("HV_SANDBOX_SMS_CODE");
        fixed && std::strlen(fixed) == 4 && std::all_of(fixed, fixed + 4, [](char c) { return c >= '0' && c <= '9'; }))
        return fixed;
    std::string bytes = randomBytes(4);
    unsigned value = 0;
    // The unsigned loop variable matters: a negative char would spread its sign over the higher
    // bits. Bytes 00 00 27 1A make 10010, which leaves 10 and prints as "0010".
    for (unsigned char b : bytes) value = (value << 8) | b;
    char text[8];
    std::snprintf(text, sizeof text, "%04u", value % 10000u);
    return text;
}

// Completions arrive on the main loop, as the service's would.
void report(SmsVerificationCompletion completion, SmsVerificationResult result) {
    // An empty completion is dropped here, since calling an empty std::function throws.
    if (!completion) return;
    dispatchMain([completion = std::move(completion), result = std::move(result)] { completion(result); });
}

// Descriptions are for the person, in Chinese, as the service's own are.
SmsVerificationError notRegistered() {
    return {SmsVerification::kNotRegistered, "短信服務未註冊"};
}

}  // namespace

void StandInSmsVerification::registerApp(const std::string& appKey, const std::string& appSecret) {
    std::lock_guard lock(mutex_);
    // Both parts are needed; a later call with either one empty makes the service unregistered
    // again.
    registered_ = !appKey.empty() && !appSecret.empty();
}

bool StandInSmsVerification::isRegistered() const {
    std::lock_guard lock(mutex_);
    return registered_;
}

void StandInSmsVerification::getVerificationCode(const std::string& phoneNumber, const std::string& zone,
                                                  SmsVerificationCompletion completion) {
    SmsVerificationResult result;
    std::string code;
    {
        std::lock_guard lock(mutex_);
        // Counts attempts, including those that are scripted or refused.
        ++sends_;
        // The script is looked at before registration, so it works without keys; no code is
        // generated or stored then.
        if (sendScript_) {
            result = *sendScript_;
        } else if (!registered_) {
            result = notRegistered();
        } else {
            code = fourDigits();
            // A new send replaces the earlier code for the same zone and number, so only the
            // latest one checks.
            codes_[zone + ":" + phoneNumber] = code;
        }
    }
    // The stand-in's text message is a note on the person's screen; codes never go to
    // the log.
    if (!code.empty()) Log::notice("text message to " + phoneNumber + ": code " + code);
    // Called outside the lock so that a completion can use this object again without blocking on
    // the mutex.
    report(std::move(completion), std::move(result));
}

void StandInSmsVerification::commitVerificationCode(const std::string& code, const std::string& phoneNumber,
                                                    const std::string& zone, SmsVerificationCompletion completion) {
    SmsVerificationResult result;
    {
        std::lock_guard lock(mutex_);
        ++commits_;
        if (commitScript_) {
            result = *commitScript_;
        } else if (!registered_) {
            result = notRegistered();
        } else {
            // A match leaves the result empty, which means success. The code is not used up, so
            // committing it again succeeds too; takeCode is what removes one.
            auto it = codes_.find(zone + ":" + phoneNumber);
            if (it == codes_.end()) result = SmsVerificationError{kNoCodeSent, "請先獲取驗證碼"};
            else if (it->second != code) result = SmsVerificationError{kWrongCode, "驗證碼錯誤"};
        }
    }
    report(std::move(completion), std::move(result));
}

void StandInSmsVerification::scriptSend(SmsVerificationResult outcome) {
    std::lock_guard lock(mutex_);
    sendScript_ = std::move(outcome);
}

void StandInSmsVerification::scriptCommit(SmsVerificationResult outcome) {
    std::lock_guard lock(mutex_);
    commitScript_ = std::move(outcome);
}

void StandInSmsVerification::clearScript() {
    std::lock_guard lock(mutex_);
    sendScript_.reset();
    commitScript_.reset();
}

std::optional<std::string> StandInSmsVerification::codeSentTo(const std::string& phoneNumber) const {
    std::lock_guard lock(mutex_);
    // The zone is not known here, so any zone's entry for the number will do. The colon keeps
    // numbers whole: "86:555" matches 555, but "86:1555" does not.
    for (const auto& [key, code] : codes_)
        if (key.size() > phoneNumber.size() && key.ends_with(":" + phoneNumber)) return code;
    return std::nullopt;
}

// Uses a code up: the first entry matching both number and code moves to the taken table, so a
// second take fails unless returnCode restores it or the same code is sent again.
bool StandInSmsVerification::takeCode(const std::string& phoneNumber, const std::string& code) {
    std::lock_guard lock(mutex_);
    for (auto it = codes_.begin(); it != codes_.end(); ++it)
        if (it->first.size() > phoneNumber.size() && it->first.ends_with(":" + phoneNumber) && !code.empty() &&
            it->second == code) {
            // The key is copied before the erase, which invalidates the iterator; returning at
            // once keeps the loop from advancing it.
            taken_[it->first] = code;
            codes_.erase(it);
            return true;
        }
    return false;
}

// Undoes takeCode, and does nothing if that code was not taken for the number.
void StandInSmsVerification::returnCode(const std::string& phoneNumber, const std::string& code) {
    std::lock_guard lock(mutex_);
    for (auto it = taken_.begin(); it != taken_.end(); ++it)
        if (it->first.size() > phoneNumber.size() && it->first.ends_with(":" + phoneNumber) && it->second == code) {
            // A code sent since is the one that checks.
            codes_.try_emplace(it->first, code);
            taken_.erase(it);
            return;
        }
}

int StandInSmsVerification::sendCount() const {
    std::lock_guard lock(mutex_);
    return sends_;
}

int StandInSmsVerification::commitCount() const {
    std::lock_guard lock(mutex_);
    return commits_;
}

std::shared_ptr<StandInSmsVerification> StandInSmsVerification::installShared() {
    // The caller shares ownership with the installed service, so scripting the returned object
    // affects what shared() answers.
    auto standIn = std::make_shared<StandInSmsVerification>();
    SmsVerification::install(standIn);
    return standIn;
}

}  // namespace hv
