#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/foundation/Crypto.h"
#include "sandbox/Sandbox.h"
#include "tests/sandbox/account/AccountFigures.h"
#include "tests/support/AttackWalk.h"
#include "tests/support/OwnInstantScope.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"
#include "tests/support/TextMessages.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

constexpr const char* kWrongPassword = "工號或密碼錯誤！";
constexpr const char* kWrongPasswordOrCode = "工號、密碼或驗證碼錯誤！";

// The status of a POST of `body` to "vlhb/<path>" from the address `from`.
int postFromPeer(Sandbox& server, const std::string& path, const Json& body, const std::string& from) {
    Request r;
    r.method = "POST";
    r.path = "vlhb/" + path;
    r.body = body.dump();
    r.peer = from;
    return server.dispatch(r).status;
}

// Every code sent while it lives is 4821, so that guesses can be made to meet it, or to
// miss it.
struct FixedCode {
    std::optional<std::string> before;
    FixedCode() {
        if (const char* set = std::getenv("HV_SANDBOX_SMS_CODE")) before = set;
        setenv("HV_SANDBOX_SMS_CODE", "4821", 1);
    }
    ~FixedCode() {
        if (before) setenv("HV_SANDBOX_SMS_CODE", before->c_str(), 1);
        else unsetenv("HV_SANDBOX_SMS_CODE");
    }
};

// A hostile client against the login, the devices and the code road, with two employees:
// A0001 (her codes come from this server) and A0002 (a number of the SMS-verification
// service, whose codes this server also sends when asked).
class LoginAttacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The phones A0001 and A0002 logged in from before.
        sandbox.knownDevices().add("A0001", "A-PHONE");
        sandbox.knownDevices().add("A0002", "B-PHONE");
    }

    std::string codeSentTo(const std::string& number) const { return texts.codeSentTo(number); }
    std::function<Json()> login(const std::string& userNo, const std::string& password, const std::string& device,
                                std::function<std::string()> code = {}) {
        return [=, this] {
            Json body{{"userNo", userNo},
                      {"passwd", rsaEncryptBase64(password, sandbox.publicKeyBase64()).value_or("")},
                      {"clientImeiNo", device}};
            if (code) body["smsCode"] = code();
            return body;
        };
    }
    std::function<Json()> reset(const std::string& userNo, std::function<std::string()> code) {
        return [=, this] {
            return Json{{"userNo", userNo},
                        {"passwd", rsaEncryptBase64("newpass88", sandbox.publicKeyBase64()).value_or("")},
                        {"smsCode", code()}};
        };
    }
    static std::function<Json()> askCode(const std::string& userNo, const std::string& number) {
        return [=] { return Json{{"userNo", userNo}, {"telphone", number}}; };
    }
    // The login answers 200 whatever happens: what counts is whether it let the person in
    // and what it said.
    static std::function<void(const Json&)> loginSays(bool success, const char* message) {
        return [=](const Json& answer) {
            EXPECT_EQ(answer.value("loginSuccess", Json()), success) << answer.dump();
            if (message) EXPECT_EQ(jsonText(answer, "loginMessage"), message);
        };
    }
    static std::function<void(const Json&)> says(const char* message) {
        return [=](const Json& answer) { EXPECT_EQ(jsonText(answer, "errormessage"), message); };
    }

    // Tries and locks, not the calendar: the day's turn is stepped on a manual clock
    // where it matters.
    test::OwnInstantScope instant;
    test::TempHome home;
    Sandbox sandbox;  // the shipped demo data
    test::AttackWalk attack{sandbox};
    test::TextMessages texts;
};

TEST_F(LoginAttacksTest, PasswordsCannotBeGuessedNorConfirmedOnAStrangersDevice) {
    const char* login = "login/doLogin.action";
    auto noCode = [] { return std::string("0000"); };
    // The first wait, told as it stands right after the failure that started it.
    static const std::string kWaitHalfAMinute = tooManyLoginsText(std::chrono::seconds(30));
    attack.walk({
        {"A0001 logs in on her phone", "", login, this->login("A0001", "demo1234", "A-PHONE"), 200, loginSays(true, nullptr)},
        {"A0002 logs in on her phone", "", login, this->login("A0002", "demo1234", "B-PHONE"), 200, loginSays(true, nullptr)},
        // On a device the account does not know, a wrong password and a wrong code read the same.
        {"a wrong password for A0001 on a stranger's device", "", login, this->login("A0001", "guess001", "ROGUE"),
         200, loginSays(false, kWrongPasswordOrCode)},
        {"the right password for A0001 on a stranger's device", "", login,
         this->login("A0001", "demo1234", "ROGUE", noCode), 200, loginSays(false, kWrongPasswordOrCode)},
        {"a wrong password for A0001 on the stranger's device again", "", login,
         this->login("A0001", "guess002", "ROGUE"), 200, loginSays(false, kWrongPasswordOrCode)},
        // The device's budget: five failures across accounts, then it waits.
        {"a wrong password for A0002 on the stranger's device", "", login, this->login("A0002", "guess003", "ROGUE"),
         200, loginSays(false, kWrongPasswordOrCode)},
        {"a number of nobody's on the stranger's device", "", login, this->login("NOBODY", "guess004", "ROGUE"), 200,
         loginSays(false, kWrongPassword)},
        {"a sixth try from the stranger's device, at a number it never tried", "", login,
         this->login("A0004", "demo1234", "ROGUE"), 200, loginSays(false, kWaitHalfAMinute.c_str())},
        {"A0001 from her own phone is not held by the stranger's failures", "", login,
         this->login("A0001", "demo1234", "A-PHONE"), 200, loginSays(true, nullptr)},
        // The account's budget: A0002 has one failure; four more from devices that change.
        {"a wrong password for A0002 from device 1", "", login, this->login("A0002", "guess005", "ROGUE-1"), 200,
         loginSays(false, kWrongPasswordOrCode)},
        {"a wrong password for A0002 from device 2", "", login, this->login("A0002", "guess006", "ROGUE-2"), 200,
         loginSays(false, kWrongPasswordOrCode)},
        {"a wrong password for A0002 from device 3", "", login, this->login("A0002", "guess007", "ROGUE-3"), 200,
         loginSays(false, kWrongPasswordOrCode)},
        {"a wrong password for A0002 from device 4", "", login, this->login("A0002", "guess008", "ROGUE-4"), 200,
         loginSays(false, kWrongPasswordOrCode)},
        {"the right password for A0002 from device 5: the account waits", "", login,
         this->login("A0002", "demo1234", "ROGUE-5", noCode), 200, loginSays(false, kWaitHalfAMinute.c_str())},
        {"the account waits on another stranger's device", "", login,
         this->login("A0002", "demo1234", "ROGUE-6", noCode), 200, loginSays(false, kWaitHalfAMinute.c_str())},
        // Strangers' failures neither count nor hold on a device the account knows.
        {"A0002 from her own phone is not held by the strangers' failures", "", login,
         this->login("A0002", "demo1234", "B-PHONE"), 200, loginSays(true, nullptr)},
        // Her own code works as well: she resets her password.
        {"A0002 asks a code", "", "nau/querySmsCode.action", askCode("A0002", "13312345678"), 200},
        {"A0002 resets her password with it", "", "nau/updateUserPasswor.action",
         reset("A0002", [this] { return codeSentTo("13312345678"); }), 200},
        {"A0002 logs in from her phone with the new password", "", login,
         this->login("A0002", "newpass88", "B-PHONE"), 200, loginSays(true, nullptr)},
    });
}

TEST_F(LoginAttacksTest, NoStrangerCanLockAnAccountsCodeRoad) {
    const char* resetPath = "nau/updateUserPasswor.action";
    std::vector<test::AttackStep> steps;
    // Made-up codes while no code is live: none of them could have been right.
    for (int i = 0; i < account_figures::kWrongCodesADay; ++i)
        steps.push_back({"an anonymous reset of A0002 with a made-up code", "", resetPath,
                         reset("A0002", [i] { return std::to_string(1000 + i); }), 552});
    steps.push_back({"A0002 asks a code", "", "nau/querySmsCode.action", askCode("A0002", "13312345678"), 200});
    steps.push_back({"A0002 resets her password with it", "", resetPath,
                     reset("A0002", [this] { return codeSentTo("13312345678"); }), 200});
    steps.push_back({"A0001 asks a code", "", "nau/querySmsCode.action", askCode("A0001", "13812345678"), 200});
    attack.walk(steps);

    // Twenty resets race with A0001's one right code: one wins, and the others tried a
    // code that was no longer live.
    const std::string code = codeSentTo("13812345678");
    ASSERT_EQ(code.size(), 4u);
    std::vector<std::future<int>> racers;
    for (int i = 0; i < 20; ++i)
        racers.push_back(std::async(std::launch::async, [this, code] {
            const Json body = reset("A0001", [code] { return code; })();
            return test::postToSandbox(sandbox, "nau/updateUserPasswor.action", "", body).status;
        }));
    int won = 0;
    for (auto& racer : racers) won += racer.get() == 200;
    EXPECT_EQ(won, 1);

    attack.walk({
        {"another code for A0001 within the minute: too soon, not locked", "", "nau/querySmsCode.action",
         askCode("A0001", "13812345678"), 552, says(kTooOftenText)},
        {"A0001 logs in on a new device: the code road is not locked", "", "login/doLogin.action",
         login("A0001", "newpass88", "A-PHONE"), 200, loginSays(true, nullptr)},
    });
    EXPECT_FALSE(sandbox.smsCodes().isLocked("A0001", ""));
}

// A stranger's guesses at a live code do lock the road, for a short while; the owner
// lifts the lock by logging in on her own phone.
TEST_F(LoginAttacksTest, TheOwnerLiftsALockByLoggingInOnHerPhone) {
    attack.walk({{"A0001 logs in on her phone", "", "login/doLogin.action", login("A0001", "demo1234", "A-PHONE"), 200,
                  loginSays(true, nullptr)}});
    const auto now = SmsCodes::Clock::now();
    int guess = 1000;
    for (int code = 0; code * account_figures::kTriesOfACode < account_figures::kWrongCodesADay; ++code) {
        ASSERT_EQ(sandbox.smsCodes().issue("A0001", "", "13812345678", "9999", now - std::chrono::minutes(9 - 2 * code)),
                  SmsCodes::Issue::Sent);
        for (int i = 0; i < account_figures::kTriesOfACode; ++i)
            attack.walk({{"a guess at A0001's live code", "", "nau/updateUserPasswor.action",
                          reset("A0001", [g = guess++] { return std::to_string(g); }), 552}});
    }
    ASSERT_TRUE(sandbox.smsCodes().isLocked("A0001", ""));
    attack.walk({
        {"the right password on a stranger's device while locked", "", "login/doLogin.action",
         login("A0001", "demo1234", "ROGUE", [] { return std::string("9999"); }), 200, loginSays(false, kLockedText)},
        {"A0001 logs in on her phone", "", "login/doLogin.action", login("A0001", "demo1234", "A-PHONE"), 200,
         loginSays(true, nullptr)},
    });
    EXPECT_FALSE(sandbox.smsCodes().isLocked("A0001", ""));
}

// A wrong try at a service number counts only while the service holds a code for it.
TEST_F(LoginAttacksTest, AServiceNumbersTriesCountOnlyAgainstAWaitingCode) {
    bool waiting = false;
    sandbox.setServiceCodeCheck([](const std::string&, const std::string&) { return false; });
    sandbox.setServiceCodeWaiting([&waiting](const std::string& number) { return waiting && number == "13312345678"; });
    auto tryCodes = [this] {
        for (int i = 0; i < account_figures::kWrongCodesADay; ++i)
            EXPECT_FALSE(sandbox.takeCode("A0002", "", {"13312345678"}, std::to_string(2000 + i)));
    };
    tryCodes();
    EXPECT_FALSE(sandbox.smsCodes().isLocked("A0002", ""));
    waiting = true;
    tryCodes();
    EXPECT_TRUE(sandbox.smsCodes().isLocked("A0002", ""));
}

// Failures from devices the account never logged in from do not lock its known phone:
// not five of them, nor one more each time a wait ends.
TEST_F(LoginAttacksTest, StrangersDevicesCannotShutTheOwnersPhoneOut) {
    // Past the free failures the account waits and counts no more: half a minute.
    const std::string waitHalfAMinute = tooManyLoginsText(std::chrono::seconds(30));
    const char* login = "login/doLogin.action";
    std::vector<test::AttackStep> steps{
        {"A0001 logs in on her phone", "", login, this->login("A0001", "demo1234", "A-PHONE"), 200, loginSays(true, nullptr)}};
    for (int i = 0; i < account_figures::kFreeLoginFailures + 2; ++i)
        steps.push_back({"a wrong password for A0001 from a made-up device", "", login,
                         this->login("A0001", "guess00" + std::to_string(i), "MADE-UP-" + std::to_string(i)), 200,
                         loginSays(false, nullptr)});
    steps.push_back({"a stranger's device now waits for the account", "", login,
                     this->login("A0001", "demo1234", "MADE-UP-99", [] { return std::string("0000"); }), 200,
                     loginSays(false, waitHalfAMinute.c_str())});
    steps.push_back({"A0001's known phone with the right password is let in", "", login,
                     this->login("A0001", "demo1234", "A-PHONE"), 200, loginSays(true, nullptr)});
    attack.walk(steps);
}

// A stranger reads the number the device check shows, asks for codes and sends wrong
// resets from his address: the owner, from hers, still gets a code on her phone and
// resets with it, and logs in on her known phone.
TEST_F(LoginAttacksTest, AStrangerCannotKeepTheOwnerFromHerCodesOrHerPhone) {
    const char* stranger = "127.0.0.9";
    const char* owner = "127.0.0.5";
    std::string shown;
    std::vector<test::AttackStep> steps{
        {"A0001 logs in on her phone", "", "login/doLogin.action", login("A0001", "demo1234", "A-PHONE"), 200,
         loginSays(true, nullptr), {}, owner},
        {"the stranger reads A0001's number on a made-up device", "", "login/validUserDevice.action",
         [] { return Json{{"userNo", "A0001"}, {"clientImeiNo", "MADE-UP"}}; }, 200,
         [&shown](const Json& answer) { shown = jsonText(answer, "telphone"); }, {}, stranger},
        {"the stranger asks a code to the number shown", "", "nau/querySmsCode.action",
         [&shown] { return Json{{"userNo", "A0001"}, {"telphone", shown}}; }, 200, {}, {}, stranger},
        {"and another at once", "", "nau/querySmsCode.action",
         [&shown] { return Json{{"userNo", "A0001"}, {"telphone", shown}}; }, 552, says(kTooOftenText), {}, stranger},
    };
    for (int i = 0; i < account_figures::kWrongCodesADay; ++i)
        steps.push_back({"a wrong reset from the stranger", "", "nau/updateUserPasswor.action",
                         reset("A0001", [i] { return std::to_string(1000 + i); }), 552, {}, {}, stranger});
    steps.push_back({"the stranger is refused another code", "", "nau/querySmsCode.action",
                     [&shown] { return Json{{"userNo", "A0001"}, {"telphone", shown}}; }, 552, says(kTooOftenText), {},
                     stranger});
    steps.push_back({"the owner asks a code", "", "nau/querySmsCode.action", askCode("A0001", "13812345678"), 200, {},
                     {}, owner});
    steps.push_back({"the owner resets with the code on her phone", "", "nau/updateUserPasswor.action",
                     reset("A0001", [this] { return codeSentTo("13812345678"); }), 200, {}, {}, owner});
    steps.push_back({"the owner logs in on her known phone", "", "login/doLogin.action",
                     login("A0001", "newpass88", "A-PHONE"), 200, loginSays(true, nullptr), {}, owner});
    attack.walk(steps);
    EXPECT_EQ(shown, "138****5678");
}

// A stranger asks for the owner's code every minute for a day and more, from one address
// or from the addresses of one network in turn, and sends a wrong reset each time too:
// his network holds only its share of the account's texts and wrong tries, so the owner,
// on another network, then gets a code and resets her password with it.
TEST_F(LoginAttacksTest, OneNetworkCannotSpendTheOwnersDayOfCodes) {
    struct Case {
        const char* what;
        bool guesses;
        bool turns;  // a new address of the network each minute
    } cases[] = {
        {"one address asks every minute", false, false},
        {"one address asks and guesses every minute", true, false},
        {"the addresses of one network ask and guess in turn", true, true},
    };
    const std::string number = "13812345678";
    FixedCode fixed;  // the guesses all miss
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ManualClockScope scope;
        Sandbox fresh;
        texts.notices.clear();
        const std::string password = rsaEncryptBase64("newpass88", fresh.publicKeyBase64()).value_or("");
        auto post = [&fresh](const std::string& path, const Json& body, const std::string& from) {
            return postFromPeer(fresh, path, body, from);
        };
        int strangersTexts = 0;
        for (int minute = 0; minute < 26 * 60; ++minute) {
            const std::string from = c.turns ? "127.0.0." + std::to_string(minute % 250 + 1) : "127.0.0.9";
            strangersTexts += post("nau/querySmsCode.action", Json{{"userNo", "A0001"}, {"telphone", "138****5678"}},
                                   from) == 200;
            if (c.guesses)
                post("nau/updateUserPasswor.action",
                     Json{{"userNo", "A0001"}, {"passwd", password}, {"smsCode", std::to_string(1000 + minute)}},
                     from);
            scope.clock().advance(std::chrono::minutes(1));
        }
        // Three a day, on the first day and again once the day has passed.
        EXPECT_EQ(strangersTexts, 2 * account_figures::kTextsOfARequester);
        const char* owner = "127.0.5.5";
        EXPECT_EQ(post("nau/querySmsCode.action", Json{{"userNo", "A0001"}, {"telphone", "138****5678"}}, owner), 200);
        EXPECT_EQ(post("nau/updateUserPasswor.action",
                       Json{{"userNo", "A0001"}, {"passwd", password}, {"smsCode", codeSentTo(number)}}, owner),
                  200);
    }
}

// Anyone may ask the device check: it shows the number on file masked, whatever comes with
// it, and tries no password: passwords sent along spend nothing of the login's budget.
TEST_F(LoginAttacksTest, TheDeviceCheckShowsTheNumberMaskedAndTriesNoPassword) {
    auto check = [this](const std::string& userNo, const std::string& password) {
        Json body{{"userNo", userNo}, {"clientImeiNo", "A-PHONE"}};
        if (!password.empty()) body["passwd"] = rsaEncryptBase64(password, sandbox.publicKeyBase64()).value_or("");
        return parseJson(test::postToSandbox(sandbox, "login/validUserDevice.action", "", body).body).value_or(Json());
    };
    struct Case {
        const char* userNo;
        const char* password;
        const char* shown;
    } cases[] = {
        {"A0006", "", "139****4567"},
        {"A0006", "guess001", "139****4567"},
        {"A0006", "demo1234", "139****4567"},
        {"A0001", "demo1234", "138****5678"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.userNo) + " with '" + c.password + "'");
        Json answer = check(c.userNo, c.password);
        EXPECT_EQ(jsonText(answer, "telphone"), c.shown) << answer.dump();
    }
    for (int i = 0; i <= account_figures::kFreeLoginFailures; ++i) check("A0001", "guess00" + std::to_string(i));
    attack.walk({{"the login from that device is not held", "", "login/doLogin.action",
                  login("A0001", "demo1234", "A-PHONE"), 200, loginSays(true, nullptr)}});
}

// A logged-in password change spends the login's budget for wrong old passwords: five
// are free, then even the right one waits.
TEST_F(LoginAttacksTest, APasswordChangeCannotGuessTheOldPasswordQuickly) {
    std::string token;
    attack.walk({{"A0001 logs in", "", "login/doLogin.action", login("A0001", "demo1234", "A-PHONE"), 200,
                  [&token](const Json& answer) { token = jsonText(answer, "token"); }}});
    ASSERT_FALSE(token.empty());
    attack.tokens["a0001"] = token;
    auto change = [this](const std::string& old) {
        return [this, old] {
            return Json{{"oldPassword", rsaEncryptBase64(old, sandbox.publicKeyBase64()).value_or("")},
                        {"passwd", rsaEncryptBase64("newpass88", sandbox.publicKeyBase64()).value_or("")}};
        };
    };
    std::vector<test::AttackStep> steps;
    for (int i = 0; i < account_figures::kFreeLoginFailures; ++i)
        steps.push_back({"a wrong old password", "a0001", "au/changeUserPass.action",
                         change("guess00" + std::to_string(i)), 552, says("原密碼錯誤！")});
    steps.push_back({"the right old password now waits", "a0001", "au/changeUserPass.action", change("demo1234"), 552,
                     says("原密碼錯誤次數過多，請稍後再試！")});
    attack.walk(steps);
    attack.walk({{"the password never changed", "", "login/doLogin.action", login("A0001", "demo1234", "A-PHONE"), 200,
                  loginSays(true, nullptr)}});
}

// A stolen session's wrong old passwords hold that session only: the owner's own session
// changes the password, which ends the stolen one.
TEST_F(LoginAttacksTest, AStolenSessionCannotBlockTheOwnersPasswordChange) {
    attack.tokens["thief"] = sandbox.issueSession("A0001");
    attack.tokens["owner"] = sandbox.issueSession("A0001");
    auto change = [this](const std::string& old, const std::string& password) {
        return [this, old, password] {
            return Json{{"oldPassword", rsaEncryptBase64(old, sandbox.publicKeyBase64()).value_or("")},
                        {"passwd", rsaEncryptBase64(password, sandbox.publicKeyBase64()).value_or("")}};
        };
    };
    std::vector<test::AttackStep> steps;
    for (int i = 0; i <= account_figures::kFreeLoginFailures; ++i)
        steps.push_back({"the thief guesses the old password", "thief", "au/changeUserPass.action",
                         change("guess00" + std::to_string(i), "stolen99"), 552});
    steps.push_back({"the thief's session waits", "thief", "au/changeUserPass.action", change("demo1234", "stolen99"),
                     552, says("原密碼錯誤次數過多，請稍後再試！")});
    steps.push_back({"the owner changes her password from her own session", "owner", "au/changeUserPass.action",
                     change("demo1234", "newpass88"), 200});
    steps.push_back({"the stolen session is over", "thief", "au/queryUser.action", [] { return Json::object(); }, 550});
    attack.walk(steps);
}

// Many addresses, each with one code of the account and five guesses at it (together every
// four-digit code), guess no faster than one: the account's wrong tries a day are few, and
// past them its codes are void; its number on file gets a few texts a day. Her own phone
// still lets the owner in, and from there her codes work again.
TEST_F(LoginAttacksTest, ManyAddressesGuessNoFasterThanOne) {
    constexpr int kAddresses = 2000;
    constexpr int kGuesses = 5;
    // Every address is sent the same code, so that the sweep of guesses meets it.
    FixedCode fixed;
    struct Case {
        const char* what;
        const char* userNo;
        const char* number;
        const char* path;  // what a right code does
        const char* passwordKey;
        int guesses;
    } cases[] = {
        {"resetting A0006's password", "A0006", "13901234567", "nau/updateUserPasswor.action", "passwd", kGuesses},
        {"registering A0003", "A0003", "13898765432", "nau/insertUserInfo.action", "password", kGuesses},
        {"only asking A0006's codes", "A0006", "13901234567", "nau/updateUserPasswor.action", "passwd", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox fresh;
        texts.notices.clear();
        fresh.knownDevices().add(c.userNo, "HER-PHONE");
        const std::string password = rsaEncryptBase64("taken123", fresh.publicKeyBase64()).value_or("");
        auto post = [&fresh](const std::string& path, const Json& body, const std::string& from) {
            return postFromPeer(fresh, path, body, from);
        };
        int done = 0;
        for (int address = 0; address < kAddresses; ++address) {
            const std::string from = "127.0." + std::to_string(address / 250) + "." + std::to_string(address % 250 + 1);
            post("nau/querySmsCode.action", Json{{"userNo", c.userNo}, {"telphone", maskedMobile(c.number)}}, from);
            for (int i = 0; i < c.guesses; ++i) {
                char guess[8];
                std::snprintf(guess, sizeof guess, "%04d", address * kGuesses + i);
                done += post(c.path,
                             Json{{"userNo", c.userNo}, {c.passwordKey, password}, {"union", true}, {"smsCode", guess}},
                             from) == 200;
            }
        }
        const auto sent = std::count_if(texts.notices.begin(), texts.notices.end(), [&c](const std::string& notice) {
            return notice.starts_with(std::string("text message to ") + c.number);
        });
        EXPECT_EQ(done, 0);
        EXPECT_LE(sent, account_figures::kTextsADay);  // a day's texts
        EXPECT_GE(sent, 1);
        if (!fresh.accounts().isRegistered(c.userNo)) continue;
        // The owner's phone lets her in with her password, whatever the strangers spent.
        const Json herLogin{{"userNo", c.userNo},
                            {"passwd", rsaEncryptBase64("demo1234", fresh.publicKeyBase64()).value_or("")},
                            {"clientImeiNo", "HER-PHONE"}};
        const Json in =
            parseJson(test::postToSandbox(fresh, "login/doLogin.action", "", herLogin).body).value_or(Json());
        EXPECT_EQ(in.value("loginSuccess", Json()), true) << in.dump();
        EXPECT_FALSE(fresh.smsCodes().isLocked(c.userNo, "127.0.9.9"));
    }
}

// On a new phone the code is tried before the password: five wrong codes void the live
// code whether the passwords that came with them were right or wrong, so what becomes of
// the code tells a stranger nothing of the password.
TEST_F(LoginAttacksTest, AWrongCodeSpendsItsTryWhateverThePassword) {
    const char* from = "127.0.0.7";
    struct Case {
        const char* what;
        const char* password;
    } cases[] = {
        {"wrong passwords with wrong codes", "guess001"},
        {"the right password with wrong codes", "demo1234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox fresh;
        test::AttackWalk walk{fresh};
        texts.notices.clear();
        auto loginTo = [&fresh](const std::string& password) {
            return [&fresh, password] {
                return Json{{"userNo", "A0001"},
                            {"passwd", rsaEncryptBase64(password, fresh.publicKeyBase64()).value_or("")},
                            {"clientImeiNo", "NEW-PHONE"},
                            {"smsCode", "0000"}};
            };
        };
        std::vector<test::AttackStep> steps{
            {"a code for A0001's new phone", "", "nau/querySmsCode.action", askCode("A0001", "138****5678"), 200, {}, {},
             from}};
        for (int i = 0; i < account_figures::kTriesOfACode; ++i)
            steps.push_back({"a login with a wrong code", "", "login/doLogin.action", loginTo(c.password), 200,
                             loginSays(false, kWrongPasswordOrCode), {}, from});
        steps.push_back({"the right code afterwards is spent", "", "nau/updateUserPasswor.action",
                         [&fresh, this] {
                             return Json{{"userNo", "A0001"},
                                         {"passwd", rsaEncryptBase64("newpass88", fresh.publicKeyBase64()).value_or("")},
                                         {"smsCode", codeSentTo("13812345678")}};
                         },
                         552, says("驗證碼填寫有誤！"), {}, from});
        walk.walk(steps);
        ASSERT_EQ(codeSentTo("13812345678").size(), 4u);
    }
}

// A code is spent only by the login it lets in: each mistyped password with the right
// code costs one of the code's tries, and the same code then logs the new phone in. The
// network's texts are not spent on typos: a minute on, the owner still gets a code.
TEST_F(LoginAttacksTest, ATypoOfThePasswordLeavesTheCodeForTheNextTry) {
    const char* from = "127.0.0.5";
    const struct {
        const char* what;
        int typos;
    } cases[] = {{"one typo", 1}, {"three typos in a row", 3}, {"four typos: one try of the code left", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ManualClockScope scope;
        Sandbox fresh;
        test::AttackWalk walk{fresh};
        texts.notices.clear();
        auto loginWith = [&fresh, this](const char* password) {
            return [&fresh, this, password] {
                return Json{{"userNo", "A0001"},
                            {"passwd", rsaEncryptBase64(password, fresh.publicKeyBase64()).value_or("")},
                            {"clientImeiNo", "NEW-PHONE"},
                            {"smsCode", codeSentTo("13812345678")}};
            };
        };
        std::vector<test::AttackStep> steps{
            {"a code for A0001's new phone", "", "nau/querySmsCode.action", askCode("A0001", "138****5678"), 200, {}, {},
             from}};
        for (int i = 0; i < c.typos; ++i)
            steps.push_back({"a typo of the password, with the code", "", "login/doLogin.action", loginWith("demo1235"), 200,
                             loginSays(false, kWrongPasswordOrCode), {}, from});
        steps.push_back({"the right password with the same code", "", "login/doLogin.action", loginWith("demo1234"), 200,
                         loginSays(true, nullptr), {}, from});
        walk.walk(steps);
        scope.clock().advance(std::chrono::minutes(1));
        walk.walk({{"another code a minute on", "", "nau/querySmsCode.action", askCode("A0001", "138****5678"), 200, {}, {},
                    from}});
    }
}

// A reset's code proved the phone it was typed on, as a registration's does: the login
// that follows from that address asks no second code (the device check says so), once,
// and a mistyped password on the way does not spend it.
TEST_F(LoginAttacksTest, AResetOnANewPhoneLetsItsLoginInOnce) {
    static constexpr const char* from = "127.0.0.8";
    auto deviceCheck = [](const char* device, bool valid) {
        return test::AttackStep{"the device check", "", "login/validUserDevice.action",
                                [device] { return Json{{"userNo", "A0001"}, {"clientImeiNo", device}}; }, 200,
                                [valid](const Json& answer) { EXPECT_EQ(answer.value("deviceValid", Json()), valid); },
                                {}, from};
    };
    attack.walk({
        deviceCheck("NEW-PHONE", false),
        {"a code for the reset", "", "nau/querySmsCode.action", askCode("A0001", "138****5678"), 200, {}, {}, from},
        {"the reset", "", "nau/updateUserPasswor.action", reset("A0001", [this] { return codeSentTo("13812345678"); }),
         200, {}, {}, from},
        deviceCheck("NEW-PHONE", true),
        // A mistyped password spends a try of the lock, not the grant.
        {"a mistyped password first", "", "login/doLogin.action", login("A0001", "newpass89", "NEW-PHONE"), 200,
         loginSays(false, kWrongPasswordOrCode), {}, from},
        deviceCheck("NEW-PHONE", true),
        {"the login that follows, with no code", "", "login/doLogin.action", login("A0001", "newpass88", "NEW-PHONE"),
         200, loginSays(true, nullptr), {}, from},
        // The grant is spent: another new phone proves itself again.
        deviceCheck("OTHER-PHONE", false),
        {"a login from another new phone", "", "login/doLogin.action", login("A0001", "newpass88", "OTHER-PHONE"), 200,
         loginSays(false, kWrongPasswordOrCode), {}, from},
    });
    // The grant is the resetting address's: from another address the login needs a code.
    Sandbox fresh;
    test::AttackWalk other{fresh};
    texts.notices.clear();
    other.walk({
        {"a code for the reset", "", "nau/querySmsCode.action", askCode("A0001", "138****5678"), 200, {}, {}, from},
        {"the reset", "", "nau/updateUserPasswor.action",
         [&fresh, this] {
             return Json{{"userNo", "A0001"},
                         {"passwd", rsaEncryptBase64("newpass88", fresh.publicKeyBase64()).value_or("")},
                         {"smsCode", codeSentTo("13812345678")}};
         },
         200, {}, {}, from},
        {"a login from another address, with no code", "", "login/doLogin.action",
         [&fresh] {
             return Json{{"userNo", "A0001"},
                         {"passwd", rsaEncryptBase64("newpass88", fresh.publicKeyBase64()).value_or("")},
                         {"clientImeiNo", "NEW-PHONE"}};
         },
         200, loginSays(false, kWrongPasswordOrCode), {}, "127.0.0.99"},
    });
}

// Codes keep the process clock (a script's clock inside hv): a minute on it lets the same
// address ask again, and ten minutes on it end a code.
TEST_F(LoginAttacksTest, CodesKeepTheProcessClock) {
    ManualClockScope scope;
    Sandbox fresh;
    test::AttackWalk walk{fresh};
    const char* from = "127.0.0.6";
    auto askAt = [from](int status) {
        return test::AttackStep{"a code for A0001", "", "nau/querySmsCode.action", askCode("A0001", "138****5678"),
                                status, {}, {}, from};
    };
    auto resetWithCode = [&fresh, this, from](int status) {
        return test::AttackStep{"a reset with the code sent",
                                "",
                                "nau/updateUserPasswor.action",
                                [&fresh, this] {
                                    return Json{{"userNo", "A0001"},
                                                {"passwd", rsaEncryptBase64("newpass88", fresh.publicKeyBase64()).value_or("")},
                                                {"smsCode", codeSentTo("13812345678")}};
                                },
                                status,
                                {},
                                {},
                                from};
    };
    walk.walk({askAt(200), askAt(552)});
    scope.clock().advance(std::chrono::seconds(59));
    walk.walk({askAt(552)});
    scope.clock().advance(std::chrono::seconds(1));
    walk.walk({askAt(200)});
    scope.clock().advance(account_figures::kCodeLifetime);
    walk.walk({resetWithCode(552), askAt(200)});
    scope.clock().advance(account_figures::kCodeLifetime - std::chrono::seconds(1));
    walk.walk({resetWithCode(200)});
}

// Each failure past the free ones doubles the wait, up to its longest; a success clears it.
TEST(LoginFailures, TheWaitDoublesWithEachFailureUpToItsLongest) {
    LoginFailures failures;
    const auto start = LoginFailures::Clock::now();
    using std::chrono::seconds;
    struct Case {
        int failures;
        LoginFailures::Clock::duration wait;
    } cases[] = {
        {4, seconds(0)},
        {5, seconds(30)},
        {6, seconds(60)},
        {7, seconds(120)},
        {15, std::chrono::minutes(30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures);
        LoginFailures fresh;
        for (int i = 0; i < c.failures; ++i) fresh.fail("A0001", "", start);
        EXPECT_EQ(fresh.wait("A0001", "", start), c.wait);
        EXPECT_EQ(fresh.wait("A0001", "", start + c.wait), seconds(0));
        EXPECT_EQ(fresh.wait("A0002", "", start), seconds(0));
    }
    for (int i = 0; i < account_figures::kFreeLoginFailures; ++i) failures.fail("A0001", "PHONE", start);
    EXPECT_GT(failures.wait("", "PHONE", start), seconds(0));
    failures.succeed("A0001", "PHONE");
    EXPECT_EQ(failures.wait("A0001", "PHONE", start), seconds(0));
    // Failures a day old are forgotten.
    for (int i = 0; i < account_figures::kFreeLoginFailures; ++i) failures.fail("A0001", "", start);
    const auto dayLater = start + account_figures::kLoginFailuresKept;
    EXPECT_EQ(failures.wait("A0001", "", dayLater), seconds(0));
    // One more then is the first of a new day's free failures, a second short of the day the sixth.
    LoginFailures shortOfADay;
    for (int i = 0; i < account_figures::kFreeLoginFailures; ++i) shortOfADay.fail("A0001", "", start);
    shortOfADay.fail("A0001", "", dayLater - seconds(1));
    EXPECT_EQ(shortOfADay.wait("A0001", "", dayLater - seconds(1)), seconds(60));
    failures.fail("A0001", "", dayLater);
    EXPECT_EQ(failures.wait("A0001", "", dayLater), seconds(0));
}

// The refusal says how long is left to wait, rounded up: seconds under a minute, else minutes.
TEST(LoginFailures, TheRefusalSaysHowLongToWait) {
    using std::chrono::milliseconds;
    const std::pair<milliseconds, const char*> cases[] = {
        {milliseconds(30000), "登錄失敗次數過多，請30秒後再試！"},
        {milliseconds(29200), "登錄失敗次數過多，請30秒後再試！"},
        {milliseconds(300), "登錄失敗次數過多，請1秒後再試！"},
        {milliseconds(59001), "登錄失敗次數過多，請1分鐘後再試！"},
        {milliseconds(60000), "登錄失敗次數過多，請1分鐘後再試！"},
        {milliseconds(61000), "登錄失敗次數過多，請2分鐘後再試！"},
        {milliseconds(30 * 60000), "登錄失敗次數過多，請30分鐘後再試！"},
    };
    for (const auto& [wait, text] : cases) EXPECT_EQ(tooManyLoginsText(wait), text) << wait.count() << " ms";
}

// The known devices are kept beside the sessions: after a restart the owner's phone is
// still hers, and any other device is new.
TEST(KnownDevicesRestart, KnownDevicesOutlastARestart) {
    test::OwnInstantScope instant;  // devices and sessions, not the calendar
    test::TempHome home;
    const auto sessions = std::filesystem::path(home.path()) / "sandbox-sessions.json";
    auto loginFrom = [](Sandbox& sandbox, const std::string& userNo, const std::string& device) {
        const Json body{{"userNo", userNo},
                        {"passwd", rsaEncryptBase64("demo1234", sandbox.publicKeyBase64()).value_or("")},
                        {"clientImeiNo", device}};
        return parseJson(test::postToSandbox(sandbox, "login/doLogin.action", "", body).body)
                   .value_or(Json())
                   .value("loginSuccess", Json()) == Json(true);
    };
    auto deviceValid = [](Sandbox& sandbox, const std::string& userNo, const std::string& device) {
        const Json body{{"userNo", userNo}, {"clientImeiNo", device}};
        return parseJson(test::postToSandbox(sandbox, "login/validUserDevice.action", "", body).body)
                   .value_or(Json())
                   .value("deviceValid", Json()) == Json(true);
    };
    {
        // A test server first, which asks no phone for a code.
        Sandbox before;
        before.setChecksNewDevices(false);
        before.keepSessionsIn(sessions);
        ASSERT_TRUE(loginFrom(before, "A0001", "A-PHONE-1234"));
    }
    Sandbox after;
    after.keepSessionsIn(sessions);
    EXPECT_TRUE(deviceValid(after, "A0001", "A-PHONE-1234"));
    EXPECT_FALSE(deviceValid(after, "A0001", "ROGUE"));
    EXPECT_FALSE(loginFrom(after, "A0001", "ROGUE"));  // needs the code now
    EXPECT_TRUE(loginFrom(after, "A0001", "A-PHONE-1234"));
    // A0002 had no device: her first needs the code as well.
    EXPECT_FALSE(loginFrom(after, "A0002", "B-PHONE"));
    // The kept file names no device one could send.
    const auto devices = std::filesystem::path(home.path()) / "sandbox-sessions-devices.json";
    std::ifstream in(devices);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty());
    EXPECT_EQ(text.str().find("A-PHONE-1234"), std::string::npos) << text.str();
    EXPECT_EQ(std::filesystem::status(devices).permissions() & std::filesystem::perms::group_read,
              std::filesystem::perms::none);
}

}  // namespace

namespace {

// An account keeps as many known devices as sessions: twenty logins from new devices
// leave sixteen known, the least recently used forgotten (it asks for a code again), and
// the kept file, written apart from the logins, holds the same sixteen after a restart.
TEST(KnownDevicesRestart, AnAccountKeepsAsManyDevicesAsSessions) {
    test::OwnInstantScope instant;  // devices and sessions, not the calendar
    test::TempHome home;
    const auto sessions = std::filesystem::path(home.path()) / "sandbox-sessions.json";
    auto loginFrom = [](Sandbox& sandbox, const std::string& device) {
        const Json body{{"userNo", "A0001"},
                        {"passwd", rsaEncryptBase64("demo1234", sandbox.publicKeyBase64()).value_or("")},
                        {"clientImeiNo", device}};
        return parseJson(test::postToSandbox(sandbox, "login/doLogin.action", "", body).body)
                   .value_or(Json())
                   .value("loginSuccess", Json()) == Json(true);
    };
    auto device = [](int n) { return "PHONE-" + std::to_string(n); };
    {
        Sandbox before;
        before.setChecksNewDevices(false);
        before.keepSessionsIn(sessions);
        for (int n = 1; n <= 20; ++n) {
            ASSERT_TRUE(loginFrom(before, device(n))) << n;
            // Her first phone is the one she keeps using.
            if (n > 1) ASSERT_TRUE(loginFrom(before, device(1)));
        }
        EXPECT_EQ(before.knownDevices().countOf("A0001"), account_figures::kDevicesOfAnAccount);
        before.knownDevices().flush();
    }
    Sandbox after;
    after.keepSessionsIn(sessions);
    EXPECT_EQ(after.knownDevices().countOf("A0001"), account_figures::kDevicesOfAnAccount);
    struct Case {
        int device;
        bool known;
    } cases[] = {{1, true}, {2, false}, {5, false}, {6, true}, {20, true}};
    for (const auto& c : cases) EXPECT_EQ(after.knownDevices().contains("A0001", device(c.device)), c.known) << c.device;
}

}  // namespace

namespace {

// A login keeps nothing of a device id no phone sends (the app's is a UUID of 36
// characters): past 64 characters, or of other than letters, digits and dashes, it is
// refused before anything is looked up, and no failure is kept for it, for an unknown
// number as for an account.
TEST_F(LoginAttacksTest, ALoginKeepsNothingOfADeviceIdNoPhoneSends) {
    const char* kBadDevice = "設備標識有誤！";
    struct Case {
        const char* what;
        std::string device;
        const char* message;
        std::size_t kept;  // failures kept of it
    } cases[] = {
        {"the app's UUID", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", kWrongPassword, 1},
        {"64 letters, digits and dashes", std::string(60, 'A') + "-0a9", kWrongPassword, 1},
        {"65 of them", std::string(61, 'A') + "-0a9", kBadDevice, 0},
        {"ten megabytes", std::string(10u << 20, 'A'), kBadDevice, 0},
        {"a blank", "A PHONE", kBadDevice, 0},
        {"an underscore", "A_PHONE", kBadDevice, 0},
        {"Chinese", "我的手機", kBadDevice, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = sandbox.loginFailures().size();
        attack.walk({{"a wrong password for a number of nobody's", "", "login/doLogin.action",
                      login("NOBODY", "guess001", c.device), 200, loginSays(false, c.message)}});
        EXPECT_EQ(sandbox.loginFailures().size() - before, c.kept);
        attack.walk({{"a wrong password for A0003", "", "login/doLogin.action", login("A0003", "guess001", c.device),
                      200, loginSays(false, c.kept ? kWrongPasswordOrCode : c.message)}});
        attack.walk({{"the device check", "", "login/validUserDevice.action",
                      [&c] { return Json{{"userNo", "A0003"}, {"clientImeiNo", c.device}}; }, c.kept ? 200 : 400,
                      c.kept ? nullptr : says(kBadDevice)}});
    }
}

}  // namespace

// The failures of a fixed number of devices are kept, the device whose last failure is the
// oldest forgotten first; an account's failures are never pushed out by devices.
TEST(LoginFailures, AFixedNumberOfDevicesIsKeptTheOldestFailureForgottenFirst) {
    LoginFailures failures;
    const auto start = LoginFailures::Clock::now();
    using std::chrono::seconds;
    for (int i = 0; i < LoginFailures::kFreeFailures; ++i) {
        failures.fail("A0001", "", start);
        failures.fail("", "OLDEST", start);
    }
    for (std::size_t i = 1; i < LoginFailures::kMostDevices; ++i) failures.fail("", "DEVICE-" + std::to_string(i), start);
    EXPECT_EQ(failures.size(), LoginFailures::kMostDevices + 1);  // the devices, and A0001
    EXPECT_GT(failures.wait("", "OLDEST", start), seconds(0));
    for (int i = 0; i < LoginFailures::kFreeFailures; ++i) failures.fail("", "NEWEST", start);
    EXPECT_EQ(failures.size(), LoginFailures::kMostDevices + 1);
    EXPECT_EQ(failures.wait("", "OLDEST", start), seconds(0));
    EXPECT_GT(failures.wait("", "NEWEST", start), seconds(0));
    EXPECT_GT(failures.wait("A0001", "DEVICE-1", start), seconds(0));
}
