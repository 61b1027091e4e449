#include "sandbox/account/LoginRoutes.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/core/Log.h"
#include "sandbox/Sandbox.h"

namespace hv::sandbox {

namespace {

// The campus server's refusals come as 552 with a message the app shows.
constexpr int kCodeRefused = 552;

constexpr const char* kWrongPassword = "工號或密碼錯誤！";
// A device that needs a code hears the same whether the password or the code was
// wrong, so that the code's refusal does not confirm a guessed password.
constexpr const char* kWrongPasswordOrCode = "工號、密碼或驗證碼錯誤！";

// Whether a login from `device` must bring the code sent to the account's phone: any
// device the account has not logged in from, its first too (the device check asks the
// first for a code, and a password alone proves no phone). The devices outlast a restart
// when the sessions do, so a restart makes no known device new.
bool deviceNeedsCode(Sandbox& sandbox, const std::string& userNo, const std::string& device) {
    // A test server asks no device for a code.
    return sandbox.checksNewDevices() && !sandbox.knownDevices().contains(userNo, device);
}

// A device token as phones write it: groups of eight hex digits apart by spaces, at
// most 64 digits.
bool isDeviceToken(const std::string& text) {
    std::size_t digits = 0, group = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' && group == 8 && i + 1 < text.size()) {
            group = 0;
        } else if (std::isxdigit(static_cast<unsigned char>(c)) && group < 8) {
            ++group;
            ++digits;
        } else {
            return false;
        }
    }
    return digits > 0 && digits <= 64 && digits % 2 == 0;
}

// A device id as a phone sends it (the app sends a UUID of 36 characters): at most 64
// letters, digits and dashes. Anything else is refused before it is looked up or kept.
constexpr std::size_t kLongestDeviceId = 64;
constexpr const char* kBadDeviceId = "設備標識有誤！";
bool isPhoneDeviceId(const std::string& text) {
    return text.size() <= kLongestDeviceId && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
           });
}

Answer refused(const std::string& message) {
    return Answer::json(Json{{"loginSuccess", false}, {"loginMessage", message}});
}

}  // namespace

void addLoginRoutes(Sandbox& sandbox) {
    // The check is asked before the login, by anyone who types an employee number, so
    // it shows the number on file masked only. A masked number is no number of the
    // SMS-verification service's to the phone: the code then goes by this server, to the
    // number on file.
    sandbox.handleRead("vlhb/login/validUserDevice.action", std::nullopt, [](const Sandbox& sandbox, const Request& request) {
        std::string userNo = request.param("userNo");
        const std::string device = request.param("clientImeiNo");
        if (!isPhoneDeviceId(device)) return Answer::error(400, kBadDeviceId);
        const Account* account = sandbox.accounts().find(userNo);
        // An unknown employee gets no code: the login itself then says what is wrong,
        // and the check does not tell which numbers exist.
        if (!account) return Answer::json(Json{{"deviceValid", true}});
        // A test server asks no device for a code; nor does the login that follows a
        // registration or a reset from this address, whose code proved the phone.
        bool valid = !sandbox.checksNewDevices() || sandbox.knownDevices().contains(userNo, device) ||
                     sandbox.smsCodes().hasLoginGrant(userNo, request.peer);
        return Answer::json(Json{{"deviceValid", valid}, {"telphone", maskedMobile(account->mobile)}});
    });

    sandbox.handle("vlhb/nau/querySmsCode.action", Sandbox::Writes, [&sandbox](const Request& request) {
        const Account* account = sandbox.accounts().find(request.param("userNo"));
        std::string number = request.param("telphone");
        // The number as the device check showed it, masked or whole; the code goes to
        // the number on file.
        if (!account || number.empty() || (account->mobile != number && maskedMobile(account->mobile) != number))
            return Answer::refusal("手機號碼與工號不符！");
        number = account->mobile;
        std::string code = SmsCodes::newCode();
        // The owner's own phone (a device the account has logged in from) asks from a
        // share of its own; any other device, or none named, from the requester's.
        const std::string device = request.param("clientImeiNo");
        const bool ownPhone = !device.empty() && isPhoneDeviceId(device) &&
                              sandbox.knownDevices().contains(account->userNo, device);
        const auto issued = ownPhone
                                ? sandbox.smsCodes().issueToKnownDevice(account->userNo, request.peer, device, number, code)
                                : sandbox.smsCodes().issue(account->userNo, request.peer, number, code);
        if (const char* refusal = SmsCodes::refusalText(issued)) return Answer::error(kCodeRefused, refusal);
        // The sandbox's text message is a note on the person's screen, never a log line.
        // The answer carries neither the code nor its digest: four digits are ten
        // thousand digests away, so the routes that take the code check it here.
        hv::Log::notice("text message to " + number + ": code " + code);
        return Answer::json(Json{{"sendValidType", 0}, {"validMail", ""}});
    });

    sandbox.handle("vlhb/login/doLogin.action", Sandbox::Writes, [&sandbox](const Request& request) {
        const std::string userNo = request.param("userNo");
        const std::string device = request.param("clientImeiNo");
        if (!isPhoneDeviceId(device)) return refused(kBadDeviceId);
        const Account* account = sandbox.accounts().find(userNo);
        // Failures of numbers that are no account's count for the device only.
        const std::string budgetOf = account ? userNo : std::string();
        LoginFailures& failures = sandbox.loginFailures();
        // The owner's phone answers for its own failures only, whatever strangers tried.
        const auto kind = account && sandbox.knownDevices().contains(userNo, device) ? LoginFailures::Device::KnownToAccount
                                                                                     : LoginFailures::Device::Unknown;
        const auto now = hv::Clock::current()->now();
        // A registration or reset just made from here with a code proved the phone and set
        // the password: its login waits for no earlier failure, and its grant takes as many
        // wrong passwords as a code takes wrong tries, so guessing under it stays bounded.
        const bool granted = account && sandbox.smsCodes().hasLoginGrant(userNo, request.peer);
        // While an account or a device waits, no password is even checked.
        if (const auto wait = failures.wait(budgetOf, device, now, kind);
            !granted && wait > LoginFailures::Clock::duration::zero())
            return refused(tooManyLoginsText(wait));
        const bool needsCode = account && deviceNeedsCode(sandbox, userNo, device);
        // Said before the password is looked at, so the lock tells nothing of it.
        if (needsCode && !granted && sandbox.smsCodes().isLocked(userNo, request.peer)) return refused(kLockedText);
        auto password = sandbox.decryptBase64(request.param("passwd"));
        // Read before the password: a new password ending the account's sessions from now on
        // leaves this login none.
        const auto standing = sandbox.sessions().standingOf(userNo);
        const bool passwordRight = account && password && sandbox.accounts().checkPassword(userNo, *password);
        // A new device proves itself with the code sent to the account's phone, or with
        // the registration or reset it just made from there with one. Only the login it
        // lets in spends the code: a wrong password spends one of the code's tries, as a
        // wrong code does, and leaves the code for the next try; it counts in the login's
        // lock, never as a wrong code (the code was not tried). So a typo costs the owner
        // no code nor her day's codes, and what becomes of the code tells nothing of the
        // password.
        bool proven = !needsCode;
        std::optional<Sandbox::TakenCode> code;
        if (granted && passwordRight) {
            proven = sandbox.smsCodes().takeLoginGrant(userNo, request.peer) || proven;
        } else if (granted) {
            sandbox.smsCodes().spendLoginGrantTry(userNo, request.peer);
        } else if (needsCode && passwordRight) {
            code = sandbox.takeCode(userNo, request.peer, {account->mobile}, request.param("smsCode"));
            proven = code.has_value();
        } else if (needsCode) {
            sandbox.spendCodeTry(userNo, request.peer);
        }
        const char* wrongText = needsCode ? kWrongPasswordOrCode : kWrongPassword;
        if (!passwordRight || !proven) {
            failures.fail(budgetOf, device, now, kind);
            return refused(wrongText);
        }
        // One session per account and device: this login's replaces the device's last.
        std::string token = sandbox.sessions().issue(userNo, device, standing);
        if (token.empty()) {
            // The password checked was being replaced (or no token could be made): it lets
            // no one in, as a wrong one, though it was no guess; the code it came with goes back.
            if (code) sandbox.giveBackCode(std::move(*code));
            return refused(wrongText);
        }
        // The owner is in: what strangers' failures held against the account is lifted.
        failures.succeed(userNo, device);
        sandbox.smsCodes().clearFailures(userNo);
        sandbox.knownDevices().add(userNo, device);
        return Answer::json(Json{{"loginSuccess", true},
                                 {"loginMessage", "登陸成功"},
                                 {"token", token},
                                 {"ownToTestDept", account->ownToTestDept},
                                 {"loginUserInfo", account->user}});
    });

    // A phone's push token, reported with the employee of the session or, logged out, alone.
    // A stand-in keeps no push service: its log says what was reported.
    sandbox.handle("vlhb/nau/welcomeService_updateUserDeviceWithUserNo.action", Sandbox::Writes, [](const Request& request) {
        const std::string token = request.param("deviceToken");
        if (!isDeviceToken(token)) return Answer::error(400, "設備標識有誤！");
        // Only the session's own employee is tied to a device.
        if (request.param("userNo") != request.userNo) return Answer::error(403, "工號與登錄不符！");
        hv::Log::line("push device " + token + " of " + request.userNo);
        return Answer::json(Json{{"success", true}});
    }, true);
    sandbox.handle("vlhb/nau/welcomeService_updateUserDevice.action", Sandbox::Writes, [](const Request& request) {
        const std::string token = request.param("deviceToken");
        if (!isDeviceToken(token)) return Answer::error(400, "設備標識有誤！");
        hv::Log::line("push device " + token + " of nobody logged in");
        return Answer::json(Json{{"success", true}});
    });
}

}  // namespace hv::sandbox
