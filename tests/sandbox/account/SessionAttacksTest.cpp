#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/foundation/Crypto.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// Logins over and over, and sessions left lying: the server holds one session per account
// and device, ends those unused for long, and keeps its file small.
class SessionAttacksTest : public ::testing::Test {
protected:
    SessionAttacksTest() {
        // A test server: no device needs a code, so that any device logs in.
        sandbox.setChecksNewDevices(false);
        sandbox.keepSessionsIn(file);
    }
    // The token of a login of A0001 with her password on `device`; empty when refused.
    std::string login(const std::string& device) {
        const Json body{{"userNo", "A0001"},
                        {"passwd", rsaEncryptBase64("demo1234", sandbox.publicKeyBase64()).value_or("")},
                        {"clientImeiNo", device}};
        return jsonText(parseJson(test::postToSandbox(sandbox, "login/doLogin.action", "", body).body).value_or(Json()),
                        "token");
    }
    int statusOf(const std::string& token) {
        return test::postToSandbox(sandbox, "au/queryUser.action", token, Json::object()).status;
    }
    // The sessions the kept file holds, once what was changed is written.
    Json kept() {
        sandbox.sessions().flush();
        return parseJson(readFileBytes(file)).value_or(Json());
    }

    ManualClockScope still;  // the server's clock moves as the test steps it
    test::TempHome home;
    std::filesystem::path file = std::filesystem::path(home.path()) / "sandbox-sessions.json";
    Sandbox sandbox;
};

TEST_F(SessionAttacksTest, ANewLoginOnADeviceReplacesItsSession) {
    const std::string first = login("A-PHONE");
    const std::string tablet = login("A-TABLET");
    const std::string second = login("A-PHONE");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(statusOf(first), 550);
    EXPECT_EQ(statusOf(second), 200);
    EXPECT_EQ(statusOf(tablet), 200);  // another device keeps its own

    // Many logins on her phone leave one session there: the file holds two, and no
    // token or device one could send.
    std::string last;
    for (int i = 0; i < 200; ++i) last = login("A-PHONE");
    EXPECT_EQ(statusOf(second), 550);
    EXPECT_EQ(statusOf(last), 200);
    const Json stored = kept();
    ASSERT_TRUE(stored.is_object()) << stored.dump();
    EXPECT_EQ(stored.size(), 2u) << stored.dump();
    EXPECT_EQ(stored.dump().find(last), std::string::npos);
    EXPECT_EQ(stored.dump().find("A-PHONE"), std::string::npos);

    // After a restart the last session stands, and the replaced ones stay ended.
    Sandbox restarted;
    restarted.keepSessionsIn(file);
    EXPECT_EQ(restarted.sessionUser(last), "A0001");
    EXPECT_EQ(restarted.sessionUser(tablet), "A0001");
    EXPECT_EQ(restarted.sessionUser(second), "");
}

// Logins from ever new devices hold sixteen sessions of the account, the least recently
// used giving way.
TEST_F(SessionAttacksTest, AnAccountHoldsAFewSessionsOverAllItsDevices) {
    const std::string phone = login("A-PHONE");
    std::vector<std::string> others;
    // A second apart, so that their last uses order them.
    constexpr std::size_t kSessions = 16;
    for (std::size_t i = 0; i + 1 < kSessions; ++i) {
        sandbox.operate("clock", {"advance", "1"});
        others.push_back(login("DEVICE-" + std::to_string(i)));
    }
    sandbox.operate("clock", {"advance", "60"});
    EXPECT_EQ(statusOf(phone), 200);  // her phone, used last
    sandbox.operate("clock", {"advance", "60"});
    const std::string newest = login("ONE-MORE");  // one past the few
    EXPECT_EQ(statusOf(phone), 200);
    EXPECT_EQ(statusOf(newest), 200);
    EXPECT_EQ(statusOf(others.front()), 550);
    EXPECT_EQ(statusOf(others.back()), 200);
    EXPECT_EQ(kept().size(), kSessions);
}

// A session unused for 30 days ends, by the server's clock; each use keeps it alive.
TEST_F(SessionAttacksTest, ASessionUnusedForAMonthEnds) {
    const std::string token = login("A-PHONE");
    const std::string idle = login("A-TABLET");
    const std::string limit = std::to_string(30 * 24 * 3600);
    const std::string lessThanLimit = std::to_string(30 * 24 * 3600 - 1);
    struct Step {
        const std::string& advance;
        int phone;   // the status of the phone's session, used each step
    } steps[] = {
        {lessThanLimit, 200},
        {lessThanLimit, 200},
        {limit, 550},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE("after " + step.advance + " s more");
        sandbox.operate("clock", {"advance", step.advance});
        EXPECT_EQ(statusOf(token), step.phone);
    }
    EXPECT_EQ(statusOf(idle), 550);
    // The ended sessions leave the file as well.
    EXPECT_EQ(kept().size(), 0u) << kept().dump();
    // A login starts anew.
    EXPECT_EQ(statusOf(login("A-PHONE")), 200);
}

// A file of the older form (token digest to account) is taken up, each session as just used.
TEST_F(SessionAttacksTest, AnOlderSessionsFileIsTakenUp) {
    const std::string token = "00112233445566778899aabbccddeeff00112233";
    const auto older = std::filesystem::path(home.path()) / "older-sessions.json";
    std::ofstream(older) << Json{{sha256Hex(token), "A0002"}, {sha256Hex("gone"), "NOBODY"}}.dump();
    Sandbox restarted;
    restarted.keepSessionsIn(older);
    EXPECT_EQ(restarted.sessionUser(token), "A0002");
    EXPECT_EQ(restarted.sessions().size(), 1u);
}

}  // namespace
