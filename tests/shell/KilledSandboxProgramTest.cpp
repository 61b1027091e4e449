#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Json.h"
#include "tests/shell/SandboxProgram.h"
#include "tests/support/ClientErrors.h"
#include "tests/support/TempHome.h"

// Its own namespace: the unity build joins this folder's files.
namespace killed_sandbox {

namespace fs = std::filesystem;

// The code of every text message the server sends here.
constexpr const char* kCode = "5173";
// A0004's number on file; A0003 is an employee who has not registered yet.
constexpr const char* kA0004Mobile = "15387654321";
constexpr const char* kA0003Mobile = "13898765432";
// How many times each act is killed right after its answer: a change written behind the
// answer is lost in most of them.
constexpr int kRounds = 6;

struct Answered {
    int status = 0;
    hv::Json body;
};

// hv-sandbox keeping its sessions, and beside them the accounts' changes, in files that
// outlast it; killed outright (SIGKILL: it writes nothing more) when the test says, and
// started again on the same files.
class KeptSandboxProcess {
public:
    explicit KeptSandboxProcess(fs::path folder) : folder_(std::move(folder)) {}
    ~KeptSandboxProcess() { killOutright(); }
    KeptSandboxProcess(const KeptSandboxProcess&) = delete;
    KeptSandboxProcess& operator=(const KeptSandboxProcess&) = delete;

    // Starts it on the folder's files, writing at most `fileSizeLimit` bytes into any file
    // when one is given; what it printed first when it does not come to listen.
    std::string start(unsigned long fileSizeLimit = 0) {
        publicKey_.clear();
        // Its requests and text messages go to a file of the folder, all runs' in one.
        return program_.start({{"--sessions", (folder_ / "sessions.json").string()},
                               (folder_ / "sandbox-errors.txt").string(), true, kCode, fileSizeLimit});
    }
    // Stopped as a person stops it: it writes what it has first.
    void stop() { program_.stop(); }
    void killOutright() { program_.killOutright(); }

    // A JSON POST to "/vlhb/<path>", with the session's token when there is one.
    Answered post(const std::string& path, const std::string& token, const hv::Json& body) {
        httplib::Client client(program_.origin());
        client.set_connection_timeout(10);
        client.set_read_timeout(120);
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("token", token);
        auto result = client.Post("/vlhb/" + path, headers, body.dump(), "application/json");
        if (!hv::test::answeredElseFail(result, path)) return {};
        return {result->status, hv::parseJson(result->body).value_or(hv::Json())};
    }
    // The password as the login screens send it, under this run's key.
    std::string encrypted(const std::string& password) {
        if (publicKey_.empty()) publicKey_ = hv::jsonText(post("login/queryPk.action", "", hv::Json::object()).body, "pk");
        return hv::rsaEncryptBase64(password, publicKey_).value_or("");
    }
    // The token of a login with `password` on `device`; empty when refused.
    std::string login(const std::string& userNo, const std::string& password, const std::string& device) {
        const Answered answer = post("login/doLogin.action", "",
                                     hv::Json{{"userNo", userNo}, {"passwd", encrypted(password)}, {"clientImeiNo", device}});
        return hv::jsonText(answer.body, "token");
    }
    // 200 for a live session's token, 550 for one the server does not know (any more).
    int tokenStatus(const std::string& token) { return post("au/queryUser.action", token, hv::Json::object()).status; }
    // Sends the code to the account's phone; the status of the ask.
    int sendCode(const std::string& userNo, const std::string& number) {
        return post("nau/querySmsCode.action", "", hv::Json{{"userNo", userNo}, {"telphone", number}}).status;
    }

private:
    fs::path folder_;
    hv::test::SandboxProgram program_;
    std::string publicKey_;
};

// The password of round `round` (the shipped one before the first).
std::string passwordOf(int round) { return round == 0 ? "demo1234" : "kept" + std::to_string(round) + "pass"; }

// A server that keeps its sessions in a file of the test's home, killed a moment after it
// answers an act and started again on its files: what it told the phone stands.
class KilledSandboxProgram : public ::testing::Test {
protected:
    hv::test::TempHome home;
    KeptSandboxProcess server{home.path()};
};

// A0004 sets a new password, round after round, each answer followed at once by a kill:
// after the restart her old password is refused, the new one taken, and the sessions the
// act ended stay ended. A change on her phone ends the tablet's session and keeps the
// phone's; a reset by the code sent to her phone ends both, and one with no session to end
// is kept as well.
TEST_F(KilledSandboxProgram, ANewPasswordAndTheSessionsItEndedOutlastAKillRightAfterTheAnswer) {
    struct Case {
        const char* act;
        bool loggedIn;   // her phone and tablet hold sessions when she sets it
        int phoneAfter;  // the phone's session after the restart: 200 live, 550 ended
    };
    const Case cases[] = {{"change", true, 200}, {"reset", true, 550}, {"reset", false, 0}};
    ASSERT_EQ(server.start(), "");
    int round = 0;
    for (const Case& c : cases) {
        for (int i = 1; i <= kRounds; ++i) {
            ++round;
            SCOPED_TRACE(std::string(c.act) + (c.loggedIn ? "" : " with no session") + ", round " + std::to_string(i));
            const std::string old = passwordOf(round - 1), fresh = passwordOf(round);
            std::string phone, tablet;
            if (c.loggedIn) {
                phone = server.login("A0004", old, "A4-PHONE");
                tablet = server.login("A0004", old, "A4-TABLET");
                ASSERT_FALSE(phone.empty());
                ASSERT_FALSE(tablet.empty());
            }
            Answered set;
            if (std::string(c.act) == "change") {
                set = server.post("au/changeUserPass.action", phone,
                                  hv::Json{{"oldPassword", server.encrypted(old)}, {"passwd", server.encrypted(fresh)}});
            } else {
                ASSERT_EQ(server.sendCode("A0004", kA0004Mobile), 200);
                set = server.post("nau/updateUserPasswor.action", "",
                                  hv::Json{{"userNo", "A0004"}, {"passwd", server.encrypted(fresh)}, {"smsCode", kCode}});
            }
            ASSERT_EQ(set.status, 200) << set.body.dump();
            server.killOutright();
            ASSERT_EQ(server.start(), "");

            if (c.loggedIn) {
                EXPECT_EQ(server.tokenStatus(tablet), 550);
                EXPECT_EQ(server.tokenStatus(phone), c.phoneAfter);
            }
            EXPECT_EQ(server.login("A0004", old, "A4-LAPTOP"), "");
            const std::string laptop = server.login("A0004", fresh, "A4-LAPTOP");
            EXPECT_NE(laptop, "");
            // Logged out again, so that no session of hers is left for the next round.
            EXPECT_EQ(server.post("au/logout.action", laptop, hv::Json::object()).status, 200);
        }
    }
}

// A logout on her tablet is over for good: killed right after its answer, the server
// comes back with the tablet's session ended and the phone's live.
TEST_F(KilledSandboxProgram, ALogoutOutlastsAKillRightAfterTheAnswer) {
    ASSERT_EQ(server.start(), "");
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string phone = server.login("A0004", "demo1234", "A4-PHONE");
        const std::string tablet = server.login("A0004", "demo1234", "A4-TABLET");
        ASSERT_FALSE(phone.empty());
        ASSERT_FALSE(tablet.empty());
        const Answered out = server.post("au/logout.action", tablet, hv::Json::object());
        ASSERT_EQ(out.status, 200) << out.body.dump();
        server.killOutright();
        ASSERT_EQ(server.start(), "");

        EXPECT_EQ(server.tokenStatus(tablet), 550);
        EXPECT_EQ(server.tokenStatus(phone), 200);
    }
}

// A0004 moves to a new number, proved by the code sent to the one on file: killed right
// after the answer, the server comes back sending her codes to the new number.
TEST_F(KilledSandboxProgram, ANewMobileNumberOutlastsAKillRightAfterTheAnswer) {
    ASSERT_EQ(server.start(), "");
    std::string number = kA0004Mobile;
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string next = "1370000000" + std::to_string(round);
        const std::string phone = server.login("A0004", "demo1234", "A4-PHONE");
        ASSERT_FALSE(phone.empty());
        ASSERT_EQ(server.sendCode("A0004", number), 200);
        const Answered changed =
            server.post("au/changeTelphone.action", phone, hv::Json{{"telphoneNo", next}, {"smsCode", kCode}});
        ASSERT_EQ(changed.status, 200) << changed.body.dump();
        server.killOutright();
        ASSERT_EQ(server.start(), "");

        const Answered shown = server.post("nau/queryTelByUserNo.action", "", hv::Json{{"userNo", "A0004"}});
        EXPECT_EQ(hv::jsonText(shown.body, "telphoneNo"), "137****000" + std::to_string(round));
        number = next;
    }
}

// A0003 registers (a registration happens once, so each round is a server of its own
// files): killed right after the answer, the server comes back with her password set.
TEST_F(KilledSandboxProgram, ARegistrationOutlastsAKillRightAfterTheAnswer) {
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path folder = home / ("round-" + std::to_string(round));
        fs::create_directories(folder);
        KeptSandboxProcess fresh(folder);
        ASSERT_EQ(fresh.start(), "");
        ASSERT_EQ(fresh.sendCode("A0003", kA0003Mobile), 200);
        const Answered registered = fresh.post("nau/insertUserInfo.action", "",
                                               hv::Json{{"userNo", "A0003"},
                                                        {"union", true},
                                                        {"password", fresh.encrypted("joined123")},
                                                        {"smsCode", kCode}});
        ASSERT_EQ(registered.status, 200) << registered.body.dump();
        fresh.killOutright();
        ASSERT_EQ(fresh.start(), "");

        EXPECT_NE(fresh.login("A0003", "joined123", "A3-PHONE"), "");
    }
}

// A disk that takes no more, played by a limit on the bytes the server may write into a
// file. A0004 is logged in on her phone and tablet (the server stopped as a person stops
// it, so they are kept); the server comes back under the limit, and an act that must be
// kept is refused in words. What the person sees then, and after a kill and a restart with
// room again, is the state before it: nothing of the act was made.
TEST_F(KilledSandboxProgram, AnActTheServerCannotKeepIsRefusedInWordsAndChangesNothing) {
    using Act = std::function<Answered(KeptSandboxProcess& server, const std::string& phone, const std::string& tablet)>;
    using Check = std::function<void(KeptSandboxProcess& server, const std::string& phone, const std::string& tablet)>;
    struct Case {
        const char* what;
        unsigned long limit;  // bytes a file may take
        int othersLoggedIn;   // sessions of A0001's, beside A0004's
        Act act;
        Check check;  // what she finds after the refusal, and again after the restart
    };
    // No file can be written at all.
    constexpr unsigned long kNoRoom = 1;
    auto newPassword = [](KeptSandboxProcess& server, const std::string&, const std::string&) {
        EXPECT_EQ(server.sendCode("A0004", kA0004Mobile), 200);
        return server.post("nau/updateUserPasswor.action", "",
                           hv::Json{{"userNo", "A0004"}, {"passwd", server.encrypted("never123")}, {"smsCode", kCode}});
    };
    // Her sessions as `live` says, her old password taken and the new one refused.
    auto passwordAsBefore = [](bool live) -> Check {
        return [live](KeptSandboxProcess& server, const std::string& phone, const std::string& tablet) {
            EXPECT_EQ(server.tokenStatus(phone), live ? 200 : 550);
            EXPECT_EQ(server.tokenStatus(tablet), live ? 200 : 550);
            EXPECT_EQ(server.login("A0004", "never123", "A4-LAPTOP"), "");
            EXPECT_NE(server.login("A0004", "demo1234", "A4-LAPTOP"), "");
        };
    };
    const Case cases[] = {
        {"a password changed on her phone", kNoRoom, 0,
         [](KeptSandboxProcess& server, const std::string& phone, const std::string&) {
             return server.post("au/changeUserPass.action", phone,
                                hv::Json{{"oldPassword", server.encrypted("demo1234")},
                                         {"passwd", server.encrypted("never123")}});
         },
         passwordAsBefore(true)},
        {"a password reset", kNoRoom, 0, newPassword, passwordAsBefore(true)},
        // The sessions' file (three of A0001's left in it) has no room, the accounts' has:
        // the password waits for the sessions it ends.
        {"a password reset whose sessions' end cannot be kept", 300, 3, newPassword, passwordAsBefore(true)},
        // Her sessions' end (an empty file) is kept, the password is not, nor can the file
        // take her sessions back: they stay ended, beside the old password.
        {"a password reset that can end the sessions only", 64, 0, newPassword, passwordAsBefore(false)},
        {"a logout of her tablet",
         kNoRoom, 0,
         [](KeptSandboxProcess& server, const std::string&, const std::string& tablet) {
             return server.post("au/logout.action", tablet, hv::Json::object());
         },
         [](KeptSandboxProcess& server, const std::string& phone, const std::string& tablet) {
             EXPECT_EQ(server.tokenStatus(tablet), 200);
             EXPECT_EQ(server.tokenStatus(phone), 200);
         }},
        {"a logout of the learning site on her tablet", kNoRoom, 0,
         [](KeptSandboxProcess& server, const std::string&, const std::string& tablet) {
             return server.post("mobilejuri/kvtLogoutSingle.htmx", tablet, hv::Json::object());
         },
         [](KeptSandboxProcess& server, const std::string&, const std::string& tablet) {
             EXPECT_EQ(server.tokenStatus(tablet), 200);
         }},
        {"a new mobile number", kNoRoom, 0,
         [](KeptSandboxProcess& server, const std::string& phone, const std::string&) {
             EXPECT_EQ(server.sendCode("A0004", kA0004Mobile), 200);
             return server.post("au/changeTelphone.action", phone,
                                hv::Json{{"telphoneNo", "13700000009"}, {"smsCode", kCode}});
         },
         [](KeptSandboxProcess& server, const std::string&, const std::string&) {
             const Answered shown = server.post("nau/queryTelByUserNo.action", "", hv::Json{{"userNo", "A0004"}});
             EXPECT_EQ(hv::jsonText(shown.body, "telphoneNo"), "153****4321");
         }},
        {"a registration of A0003", kNoRoom, 0,
         [](KeptSandboxProcess& server, const std::string&, const std::string&) {
             EXPECT_EQ(server.sendCode("A0003", kA0003Mobile), 200);
             return server.post("nau/insertUserInfo.action", "",
                                hv::Json{{"userNo", "A0003"},
                                         {"union", true},
                                         {"password", server.encrypted("joined123")},
                                         {"smsCode", kCode}});
         },
         [](KeptSandboxProcess& server, const std::string&, const std::string&) {
             const Answered known = server.post("nau/queryEmpNameByEmpNo.action", "", hv::Json{{"userNo", "A0003"}});
             EXPECT_EQ(hv::jsonInt(known.body, "existUser"), 0) << known.body.dump();
             EXPECT_EQ(server.login("A0003", "joined123", "A3-PHONE"), "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = home / c.what;
        fs::create_directories(folder);
        KeptSandboxProcess sandbox(folder);
        ASSERT_EQ(sandbox.start(), "");
        const std::string phone = sandbox.login("A0004", "demo1234", "A4-PHONE");
        const std::string tablet = sandbox.login("A0004", "demo1234", "A4-TABLET");
        ASSERT_FALSE(phone.empty());
        ASSERT_FALSE(tablet.empty());
        for (int i = 0; i < c.othersLoggedIn; ++i)
            ASSERT_NE(sandbox.login("A0001", "demo1234", "A1-DEVICE-" + std::to_string(i)), "");
        sandbox.stop();
        ASSERT_EQ(sandbox.start(c.limit), "");

        const Answered refused = c.act(sandbox, phone, tablet);
        EXPECT_EQ(refused.status, 551) << refused.body.dump();
        EXPECT_EQ(hv::jsonText(refused.body, "errormessage"), "保存失敗，請稍後再試！");
        {
            SCOPED_TRACE("right after the refusal");
            c.check(sandbox, phone, tablet);
        }
        sandbox.killOutright();
        ASSERT_EQ(sandbox.start(), "");
        SCOPED_TRACE("after a restart");
        c.check(sandbox, phone, tablet);
    }
}

}  // namespace killed_sandbox
