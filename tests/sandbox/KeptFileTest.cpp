#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Crypto.h"
#include "sandbox/KeptFile.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

namespace fs = std::filesystem;

// Whoever but the owner may read or write the file.
bool othersMayReach(const fs::path& file) {
    const auto perms = fs::status(file).permissions();
    return (perms & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none;
}

// Writes that cannot be finished leave the kept file as it was and no temporary file
// behind: a disk that is full (the temporary file lands on /dev/full), and a file past
// the size the process may write.
TEST(KeptFileTest, AWriteThatCannotFinishLeavesTheKeptFileAsItWas) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& temp, std::optional<test::FileSizeLimit>& limit)> before;
    } cases[] = {
        {"a full disk", [](const fs::path& temp, auto&) { fs::create_symlink("/dev/full", temp); }},
        {"a file past the size the process may write", [](const fs::path&, auto& limit) { limit.emplace(4096); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempHome home;
        const fs::path file = home.path() / "sessions.json";
        const Json before{{"a session", "A0001"}};
        ASSERT_TRUE(writeKeptFile(file, before));
        fs::path temp = file;
        temp += ".tmp";
        std::optional<test::FileSizeLimit> limit;
        c.before(temp, limit);
        const bool kept = writeKeptFile(file, Json{{"many sessions", std::string(64 * 1024, 'x')}});
        limit.reset();
        EXPECT_FALSE(kept);
        if (!fs::is_regular_file(fs::symlink_status(file))) {
            ADD_FAILURE() << "the kept file was replaced";
            continue;
        }
        EXPECT_EQ(readKeptFile(file), before);
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp))) << "the temporary file was left";
        EXPECT_TRUE(writeKeptFile(file, Json{{"a session", "A0002"}}));
        EXPECT_EQ(readKeptFile(file), (Json{{"a session", "A0002"}}));
    }
}

// The temporary file is the owner's alone from the moment it is made, whatever the
// process's mask, and one a crash left with a mode of its own is made so before it is
// written again; the kept file is the owner's alone.
TEST(KeptFileTest, TheTemporaryFileIsTheOwnersAloneWhileItIsWritten) {
    struct Case {
        const char* what;
        bool leftByACrash;
    } cases[] = {{"a new temporary file", false}, {"one a crash left readable by all", true}};
    const mode_t mask = ::umask(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempHome home;
        const fs::path file = home.path() / "sessions.json";
        fs::path temp = file;
        temp += ".tmp";
        if (c.leftByACrash) {
            std::ofstream(temp) << "{\"half";
            fs::permissions(temp, fs::perms::all);
        }
        bool seen = false, reachable = true;
        const bool kept = writeKeptFile(file, Json{{"a session", "A0001"}}, [&](const fs::path& written) {
            seen = true;
            reachable = othersMayReach(written);
        });
        EXPECT_TRUE(kept);
        EXPECT_TRUE(seen);
        EXPECT_FALSE(reachable) << "the temporary file was readable by others while it was written";
        EXPECT_FALSE(othersMayReach(file));
    }
    ::umask(mask);
}

// With the sessions kept in a file, a password changed or reset holds after a restart, as
// the sessions it ended stay ended: the old password no longer logs in.
TEST(KeptFileTest, APasswordChangedOrResetOutlastsARestartWithTheSessions) {
    test::TempHome home;
    const fs::path sessions = home.path() / "sandbox-sessions.json";
    auto login = [](Sandbox& sandbox, const std::string& userNo, const std::string& password, const std::string& device) {
        const Json body{{"userNo", userNo},
                        {"passwd", rsaEncryptBase64(password, sandbox.publicKeyBase64()).value_or("")},
                        {"clientImeiNo", device}};
        return jsonText(parseJson(test::postToSandbox(sandbox, "login/doLogin.action", "", body).body).value_or(Json()),
                        "token");
    };
    std::string tablet;
    {
        Sandbox before;
        before.setChecksNewDevices(false);
        before.keepSessionsIn(sessions);
        const std::string phone = login(before, "A0001", "demo1234", "A-PHONE");
        tablet = login(before, "A0001", "demo1234", "A-TABLET");
        ASSERT_FALSE(phone.empty() || tablet.empty());
        const Json change{{"oldPassword", rsaEncryptBase64("demo1234", before.publicKeyBase64()).value_or("")},
                          {"passwd", rsaEncryptBase64("changed88", before.publicKeyBase64()).value_or("")}};
        const Answer changed = test::postToSandbox(before, "au/changeUserPass.action", phone, change);
        ASSERT_EQ(changed.status, 200) << changed.body;
        // A0002 resets hers with the code sent to her phone.
        const Answer reset = [&] {
            before.smsCodes().issue("A0002", "", before.accounts().find("A0002")->mobile, "4321");
            return test::postToSandbox(before, "nau/updateUserPasswor.action", "",
                                       {{"userNo", "A0002"},
                                        {"passwd", rsaEncryptBase64("reset888", before.publicKeyBase64()).value_or("")},
                                        {"smsCode", "4321"}});
        }();
        ASSERT_EQ(reset.status, 200) << reset.body;
        EXPECT_EQ(before.sessionUser(tablet), "");
    }
    Sandbox after;
    after.setChecksNewDevices(false);
    after.keepSessionsIn(sessions);
    EXPECT_EQ(after.sessionUser(tablet), "");
    struct Case {
        const char* userNo;
        const char* password;
        bool in;
    } cases[] = {{"A0001", "demo1234", false}, {"A0001", "changed88", true},
                 {"A0002", "demo1234", false}, {"A0002", "reset888", true}};
    for (const auto& c : cases)
        EXPECT_EQ(!login(after, c.userNo, c.password, "A-LAPTOP").empty(), c.in) << c.userNo << " " << c.password;
    // The kept changes hold no password one could send.
    const std::string accounts = readFileBytes(home.path() / "sandbox-sessions-accounts.json");
    ASSERT_FALSE(accounts.empty());
    EXPECT_EQ(accounts.find("changed88"), std::string::npos);
    EXPECT_FALSE(othersMayReach(home.path() / "sandbox-sessions-accounts.json"));
}

}  // namespace
