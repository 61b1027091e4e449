#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/foundation/Crypto.h"
#include "sandbox/Sandbox.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"
#include "tests/support/TextMessages.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

namespace fs = std::filesystem;

// A0001's number on file.
constexpr const char* kA0001Number = "13812345678";
// Her phone and her rival's device send from addresses of their own.
constexpr const char* kOwnerPeer = "127.0.0.1";
constexpr const char* kRivalPeer = "127.0.7.7";

// Someone who holds A0001's password logs in with it over and over, from a device of his
// own, while she changes it on her phone or resets it with the code sent there.
class RacingLoginTest : public ::testing::Test {
protected:
    RacingLoginTest() {
        sandbox.setChecksNewDevices(false);
        sandbox.keepSessionsIn(folder / "sessions.json");
    }
    std::string encrypted(const std::string& password) {
        return rsaEncryptBase64(password, sandbox.publicKeyBase64()).value_or("");
    }
    // The token of a login of A0001 on `device`; empty when refused.
    std::string login(const std::string& password, const std::string& device, const char* peer) {
        const Json body{{"userNo", "A0001"}, {"passwd", encrypted(password)}, {"clientImeiNo", device}};
        return jsonText(
            parseJson(test::postToSandbox(sandbox, "login/doLogin.action", "", body, peer).body).value_or(Json()),
            "token");
    }
    // The status of the change on the phone's session, or of the reset with the code the
    // phone is sent.
    int setPassword(bool reset, const std::string& phone, const std::string& old, const std::string& fresh) {
        if (!reset)
            return test::postToSandbox(sandbox, "au/changeUserPass.action", phone,
                                       Json{{"oldPassword", encrypted(old)}, {"passwd", encrypted(fresh)}}, kOwnerPeer)
                .status;
        const Json ask{{"userNo", "A0001"}, {"telphone", kA0001Number}, {"clientImeiNo", "A-PHONE"}};
        if (const int asked = test::postToSandbox(sandbox, "nau/querySmsCode.action", "", ask, kOwnerPeer).status;
            asked != 200)
            return asked;
        const Json body{{"userNo", "A0001"}, {"passwd", encrypted(fresh)}, {"smsCode", texts.codeSentTo(kA0001Number)}};
        return test::postToSandbox(sandbox, "nau/updateUserPasswor.action", "", body, kOwnerPeer).status;
    }
    // A server started on a copy of what this one has kept so far.
    std::unique_ptr<Sandbox> restarted(const std::string& name) {
        sandbox.sessions().flush();
        const fs::path copy = folder / name;
        fs::create_directories(copy);
        for (const char* file : {"sessions.json", "sessions-accounts.json", "sessions-devices.json"})
            if (fs::exists(folder / file)) fs::copy_file(folder / file, copy / file);
        auto server = std::make_unique<Sandbox>();
        server->keepSessionsIn(copy / "sessions.json");
        return server;
    }

    ManualClockScope still;  // the code road's pace moves as the test steps it
    test::TextMessages texts;
    test::TempHome home;
    fs::path folder = home.path();
    Sandbox sandbox;
};

// Once the change or the reset has answered, none of the rival's sessions is live, in
// memory or after a restart, whatever logins were in flight as it was made; the tablet's
// session made before it has ended (and the phone's too, after a reset), and the new
// password logs in.
TEST_F(RacingLoginTest, NoSessionOfTheOldPasswordOutlivesItsChange) {
    constexpr int kRounds = 6;
    std::string password = "demo1234";
    int round = 0;
    for (const bool reset : {false, true}) {
        for (int i = 1; i <= kRounds; ++i) {
            ++round;
            SCOPED_TRACE(std::string(reset ? "reset" : "change") + ", round " + std::to_string(i));
            // A few hours apart: the codes her phone asks for stay within its pace.
            still.clock().advance(std::chrono::hours(3));
            const std::string old = password, fresh = "race" + std::to_string(round) + "pass";
            const std::string phone = login(old, "A-PHONE", kOwnerPeer), tablet = login(old, "A-TABLET", kOwnerPeer);
            ASSERT_FALSE(phone.empty());
            ASSERT_FALSE(tablet.empty());

            // The rival is in before she acts, and keeps logging in while she does.
            const std::string device = "RIVAL-" + std::to_string(round);
            std::vector<std::string> rivals{login(old, device, kRivalPeer)};
            ASSERT_FALSE(rivals.front().empty());
            std::mutex held;
            std::atomic<bool> stop{false};
            std::thread rival([&] {
                while (!stop) {
                    std::string token = login(old, device, kRivalPeer);
                    if (token.empty()) continue;
                    std::lock_guard lock(held);
                    rivals.push_back(std::move(token));
                }
            });
            const int status = setPassword(reset, phone, old, fresh);
            stop = true;
            rival.join();
            ASSERT_EQ(status, 200);
            password = fresh;

            std::size_t live = 0;
            for (const std::string& token : rivals) live += !sandbox.sessionUser(token).empty();
            EXPECT_EQ(live, 0u) << "of the rival's " << rivals.size() << " sessions";
            EXPECT_EQ(sandbox.sessionUser(tablet), "");
            EXPECT_EQ(sandbox.sessionUser(phone), reset ? "" : "A0001");
            const auto again = restarted("restart-" + std::to_string(round));
            live = 0;
            for (const std::string& token : rivals) live += !again->sessionUser(token).empty();
            EXPECT_EQ(live, 0u) << "of the rival's " << rivals.size() << " sessions, after a restart";
            EXPECT_EQ(again->sessionUser(tablet), "");
            EXPECT_TRUE(again->accounts().checkPassword("A0001", fresh));
            EXPECT_FALSE(login(fresh, "A-PHONE", kOwnerPeer).empty());
        }
    }
}

}  // namespace
