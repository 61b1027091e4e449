#include "sandbox/account/LoginRoutes.h"

#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "platform/core/Log.h"
#include "sandbox/Sandbox.h"

namespace hv::sandbox {

namespace {

// Devices that have logged in to an account, for this run only.
struct KnownDevices {
    std::mutex mutex;
    std::set<std::pair<std::string, std::string>> devices;  // (userNo, device id)

    bool contains(const std::string& userNo, const std::string& device) {
        std::lock_guard lock(mutex);
        return devices.count({userNo, device}) > 0;
    }
    bool hasAny(const std::string& userNo) {
        std::lock_guard lock(mutex);
        auto it = devices.lower_bound({userNo, std::string()});
        return it != devices.end() && it->first == userNo;
    }
    void add(const std::string& userNo, const std::string& device) {
        if (device.empty()) return;
        std::lock_guard lock(mutex);
        devices.insert({userNo, device});
    }
};

// The campus server's refusals come as 552 with a message the app shows.
constexpr int kCodeRefused = 552;

}  // namespace

void addLoginRoutes(Sandbox& sandbox) {
    auto known = std::make_shared<KnownDevices>();

    sandbox.handle("vlhb/login/validUserDevice.action", [&sandbox, known](const Request& request) {
        std::string userNo = request.param("userNo");
        const Account* account = sandbox.accounts().find(userNo);
        // An unknown employee gets no code: the login itself then says what is wrong,
        // and the check does not tell which numbers exist.
        if (!account) return Answer::json(Json{{"deviceValid", true}});
        bool valid = !sandbox.checksNewDevices() || known->contains(userNo, request.param("clientImeiNo"));
        return Answer::json(Json{{"deviceValid", valid}, {"telphone", account->mobile}});
    });

    sandbox.handle("vlhb/nau/querySmsCode.action", [&sandbox](const Request& request) {
        const Account* account = sandbox.accounts().find(request.param("userNo"));
        std::string number = request.param("telphone");
        if (!account || number.empty() || account->mobile != number)
            return Answer::error(400, "手機號碼與工號不符！");
        std::string code = SmsCodes::newCode();
        if (const char* refusal = SmsCodes::refusalText(sandbox.smsCodes().issue(account->userNo, number, code)))
            return Answer::error(kCodeRefused, refusal);
        // The sandbox's text message is a note on the person's screen, never a log line.
        // The answer carries neither the code nor its digest: four digits are ten
        // thousand digests away, so the routes that take the code check it here.
        hv::Log::notice("text message to " + number + ": code " + code);
        return Answer::json(Json{{"sendValidType", 0}, {"validMail", ""}});
    });

    sandbox.handle("vlhb/login/doLogin.action", [&sandbox, known](const Request& request) {
        std::string userNo = request.param("userNo");
        auto password = sandbox.decryptBase64(request.param("passwd"));
        const Account* account = sandbox.accounts().find(userNo);
        if (!account || !password || !sandbox.accounts().checkPassword(userNo, *password))
            return Answer::json(Json{{"loginSuccess", false}, {"loginMessage", "工號或密碼錯誤！"}});
        // Another device of a known account proves itself with the code sent to the
        // account's phone. The first device of an account in this run is its
        // enrolment: devices are remembered for the run only.
        std::string device = request.param("clientImeiNo");
        if (sandbox.checksNewDevices() && !known->contains(userNo, device) && known->hasAny(userNo) &&
            !sandbox.takeCode(userNo, {account->mobile}, request.param("smsCode")))
            return Answer::json(Json{{"loginSuccess", false},
                                     {"loginMessage", sandbox.smsCodes().isLocked(userNo) ? kLockedText : "驗證碼輸入有誤！"}});
        std::string token = sandbox.issueSession(userNo);
        if (token.empty()) return Answer::error(500, "no session");
        known->add(userNo, request.param("clientImeiNo"));
        return Answer::json(Json{{"loginSuccess", true},
                                 {"loginMessage", "登陸成功"},
                                 {"token", token},
                                 {"ownToTestDept", account->ownToTestDept},
                                 {"loginUserInfo", account->user}});
    });

    sandbox.handle("vlhb/nau/welcomeService_updateUserDeviceWithUserNo.action", [](const Request&) {
        return Answer::json(Json{{"success", true}});
    });
}

}  // namespace hv::sandbox
