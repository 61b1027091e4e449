#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/foundation/Crypto.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SmsCodes.h"
#include "tests/sandbox/account/AccountFigures.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

constexpr const char* kA0003Mobile = "13898765432";
constexpr const char* kA0004Mobile = "15387654321";
constexpr const char* kCode = "4321";

// A server that keeps its accounts and sessions in files of a temporary home, beside an
// SMS-verification service that takes each code it sent once and takes back a code handed
// back. A0004 is logged in on her phone.
struct KeptServer {
    KeptServer() {
        sandbox.setServiceCodeCheck([this](const std::string& number, const std::string& code) {
            return serviceCodes.count(number) && serviceCodes[number] == code && serviceCodes.erase(number);
        });
        sandbox.setServiceCodeWaiting([this](const std::string& number) { return serviceCodes.count(number) > 0; });
        sandbox.setServiceCodeReturn(
            [this](const std::string& number, const std::string& code) { serviceCodes.try_emplace(number, code); });
        sandbox.keepSessionsIn(home.path() / "sandbox-sessions.json");
        phone = sandbox.issueSession("A0004", "A4-PHONE");
    }

    std::string encrypted(const std::string& password) {
        return rsaEncryptBase64(password, sandbox.publicKeyBase64()).value_or("");
    }
    // This server's code to the number on file of `userNo`; the service's own code to it.
    std::string codeFromHere(const std::string& userNo, const std::string& number) {
        sandbox.smsCodes().issue(userNo, "", number, kCode);
        return kCode;
    }
    std::string codeFromTheService(const std::string& number) { return serviceCodes[number] = "8642"; }

    test::TempHome home;
    std::map<std::string, std::string> serviceCodes;  // by number
    Sandbox sandbox;
    std::string phone;
};

// An act proved by a code is refused in words when its change cannot be kept (no file may
// grow), and the code is not spent: with room again, the same code makes the act, and is
// then spent. So the person taps again and it goes through, asking no new code.
TEST(UnkeptActCodes, TheSameCodeMakesTheActOnceThereIsRoom) {
    struct Case {
        const char* what;
        std::function<std::string(KeptServer& server)> code;
        std::function<Answer(KeptServer& server, const std::string& code)> act;
        std::function<bool(KeptServer& server)> made;
    };
    auto registration = [](KeptServer& t, const std::string& code) {
        return test::postToSandbox(t.sandbox, "nau/insertUserInfo.action", "",
                                   Json{{"userNo", "A0003"},
                                        {"union", true},
                                        {"password", t.encrypted("joined123")},
                                        {"smsCode", code}});
    };
    auto reset = [](KeptServer& t, const std::string& code) {
        return test::postToSandbox(t.sandbox, "nau/updateUserPasswor.action", "",
                                   Json{{"userNo", "A0004"}, {"passwd", t.encrypted("reset888")}, {"smsCode", code}});
    };
    auto newMobile = [](KeptServer& t, const std::string& code) {
        return test::postToSandbox(t.sandbox, "au/changeTelphone.action", t.phone,
                                   Json{{"telphoneNo", "13700000009"}, {"smsCode", code}});
    };
    auto registered = [](KeptServer& t) { return t.sandbox.accounts().checkPassword("A0003", "joined123"); };
    auto wasReset = [](KeptServer& t) { return t.sandbox.accounts().checkPassword("A0004", "reset888"); };
    auto moved = [](KeptServer& t) { return t.sandbox.accounts().find("A0004")->mobile == "13700000009"; };
    const Case cases[] = {
        {"a registration", [](KeptServer& t) { return t.codeFromHere("A0003", kA0003Mobile); }, registration,
         registered},
        {"a password reset", [](KeptServer& t) { return t.codeFromHere("A0004", kA0004Mobile); }, reset, wasReset},
        {"a password reset with the service's code", [](KeptServer& t) { return t.codeFromTheService(kA0004Mobile); },
         reset, wasReset},
        {"a new mobile number", [](KeptServer& t) { return t.codeFromHere("A0004", kA0004Mobile); }, newMobile,
         moved},
        {"a new mobile number with the service's code",
         [](KeptServer& t) { return t.codeFromTheService(kA0004Mobile); }, newMobile, moved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeptServer server;
        const std::string code = c.code(server);
        ASSERT_EQ(code.size(), 4u);
        {
            test::FileSizeLimit noRoom(1);
            const Answer refused = c.act(server, code);
            EXPECT_EQ(refused.status, 551) << refused.body;
            EXPECT_EQ(jsonText(parseJson(refused.body).value_or(Json()), "errormessage"), "保存失敗，請稍後再試！");
        }
        EXPECT_FALSE(c.made(server));
        const Answer made = c.act(server, code);
        EXPECT_EQ(made.status, 200) << made.body;
        EXPECT_TRUE(c.made(server));
        // Spent by the act that was made.
        EXPECT_EQ(c.act(server, code).status, 552);
    }
}

// A0001's codes as one requester asks for them and types them, minutes from the start.
struct OneRequestersCodes {
    SmsCodes::Issue issue(const char* code, int minute) {
        return codes.issue("A0001", "127.0.0.9", "13812345678", code, start + std::chrono::minutes(minute));
    }
    std::optional<SmsCodes::Taken> take(const char* code, int minute) {
        return codes.takeSentToOrElsewhere("A0001", "127.0.0.9", {"13812345678"}, code, {}, {},
                                           start + std::chrono::minutes(minute));
    }

    SmsCodes codes;
    const SmsCodes::Clock::time_point start = SmsCodes::Clock::now();
};

// A code given back has the tries it had left: after four wrong ones, the right code goes
// through, and a wrong one, its last, ends it.
TEST(UnkeptActCodes, AGivenBackCodeHasTheTriesItHadLeft) {
    struct Case {
        const char* what;
        bool lastTryWrong;
        bool rightCodeTaken;
    } cases[] = {{"the right code next", false, true}, {"its last try wrong", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OneRequestersCodes a;
        ASSERT_EQ(a.issue("4321", 0), SmsCodes::Issue::Sent);
        for (int i = 1; i < account_figures::kTriesOfACode; ++i) EXPECT_FALSE(a.take("0000", 1));
        auto taken = a.take("4321", 1);
        ASSERT_TRUE(taken);
        a.codes.giveBack(std::move(*taken));
        if (c.lastTryWrong) EXPECT_FALSE(a.take("0000", 1));
        EXPECT_EQ(a.take("4321", 1).has_value(), c.rightCodeTaken);
    }
}

// A code sent after the take replaces the one given back, as any newer code does.
TEST(UnkeptActCodes, ANewerCodeStaysTheLiveOne) {
    OneRequestersCodes a;
    ASSERT_EQ(a.issue("4321", 0), SmsCodes::Issue::Sent);
    auto taken = a.take("4321", 0);
    ASSERT_TRUE(taken);
    ASSERT_EQ(a.issue("5678", 1), SmsCodes::Issue::Sent);
    a.codes.giveBack(std::move(*taken));
    EXPECT_FALSE(a.take("4321", 2));
    EXPECT_TRUE(a.take("5678", 2));
}

}  // namespace
