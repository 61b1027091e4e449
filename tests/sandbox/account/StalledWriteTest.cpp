#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "platform/foundation/Crypto.h"
#include "sandbox/Sandbox.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"
#include "tests/support/TextMessages.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A disk that holds up the next write of a kept file: the temporary file it is written
// through is a pipe already full, so the write stops in it until `release` drains the pipe
// (and then fails, as a pipe cannot be synced: the act that wrote is refused).
class StalledKeptFile {
public:
    explicit StalledKeptFile(const fs::path& file) : temp_(fs::path(file) += ".tmp") {
        if (::mkfifo(temp_.c_str(), 0600) != 0) return;
        // Read and written here, so that the writer's open does not wait for a reader.
        fd_ = ::open(temp_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        const char junk[512] = {};
        while (fd_ >= 0 && ::write(fd_, junk, sizeof junk) > 0) {}
        while (fd_ >= 0 && ::write(fd_, junk, 1) > 0) {}
    }
    ~StalledKeptFile() { release(); }
    StalledKeptFile(const StalledKeptFile&) = delete;
    StalledKeptFile& operator=(const StalledKeptFile&) = delete;

    // Whether a write of the file has opened the pipe (and stopped in it) within a while.
    bool waitForWriter() const {
        for (int i = 0; i < 2000; ++i) {
            if (openings() > 1) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    // Drains the pipe until the writer has let it go.
    void release() {
        if (fd_ < 0) return;
        char buffer[4096];
        while (openings() > 1)
            if (::read(fd_, buffer, sizeof buffer) <= 0) std::this_thread::sleep_for(1ms);
        ::close(fd_);
        fd_ = -1;
        std::error_code ignored;
        fs::remove(temp_, ignored);
    }

private:
    // How many descriptors of this process name the pipe (this one's among them).
    int openings() const {
        int count = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
            std::error_code unread;
            count += fs::read_symlink(entry.path(), unread) == temp_;
        }
        return count;
    }

    fs::path temp_;
    int fd_ = -1;
};

// A0001's act written ahead while the disk holds it up: meanwhile A0002's token check and
// login are answered (they wait for no other account's write), and A0001's act, its write
// failing in the end, is refused in words.
TEST(StalledWriteTest, AnotherAccountsChecksWaitForNoWriteAhead) {
    struct Case {
        const char* what;
        const char* stalled;  // the kept file whose write the disk holds up
        const char* path;
        bool tablet;          // A0001 also holds a session on her tablet
    };
    const Case cases[] = {
        {"a logout", "sessions.json", "au/logout.action", false},
        {"a password change ending her tablet's session", "sessions.json", "au/changeUserPass.action", true},
        {"a password change", "sessions-accounts.json", "au/changeUserPass.action", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempHome home;
        Sandbox sandbox;
        sandbox.setChecksNewDevices(false);
        sandbox.keepSessionsIn(home.path() / "sessions.json");
        const std::string key = sandbox.publicKeyBase64();
        auto encrypted = [&](const char* password) { return rsaEncryptBase64(password, key).value_or(""); };
        const std::string phone = sandbox.issueSession("A0001", "A-PHONE");
        if (c.tablet) sandbox.issueSession("A0001", "A-TABLET");
        const std::string other = sandbox.issueSession("A0002", "A2-PHONE");
        const Json body{{"oldPassword", encrypted("demo1234")}, {"passwd", encrypted("stalled1")}};
        // Nothing of them is still to be written but the act's own write.
        sandbox.sessions().flush();
        sandbox.accounts().flush();

        std::future<int> act;
        std::future<std::string> checks;
        StalledKeptFile stall(home.path() / c.stalled);
        act = std::async(std::launch::async, [&] { return test::postToSandbox(sandbox, c.path, phone, body).status; });
        ASSERT_TRUE(stall.waitForWriter());
        checks = std::async(std::launch::async, [&] {
            const int check = test::postToSandbox(sandbox, "au/queryUser.action", other, Json::object()).status;
            const Json login{{"userNo", "A0002"}, {"passwd", encrypted("demo1234")}, {"clientImeiNo", "A2-TABLET"}};
            const Json answer =
                parseJson(test::postToSandbox(sandbox, "login/doLogin.action", "", login).body).value_or(Json());
            return "check " + std::to_string(check) + ", login " + (jsonText(answer, "token").empty() ? "refused" : "in");
        });
        const bool answered = checks.wait_for(10s) == std::future_status::ready;
        stall.release();
        EXPECT_TRUE(answered) << "A0002 waited for A0001's write";
        EXPECT_EQ(checks.get(), "check 200, login in");
        EXPECT_EQ(act.get(), 551);
        EXPECT_TRUE(sandbox.accounts().checkPassword("A0001", "demo1234"));
        EXPECT_EQ(sandbox.sessionUser(phone), "A0001");
    }
}

// A login from a new device with the code sent to A0001's phone, while her password change
// is held up on the disk: the password it checks is the one being replaced, so it is refused
// in the words of a wrong one and its code is not spent. The change then fails to be kept;
// the same code and password let the device in.
TEST(StalledWriteTest, ALoginOnAPasswordBeingReplacedIsRefusedAndKeepsItsCode) {
    test::TextMessages texts;
    test::TempHome home;
    Sandbox sandbox;
    sandbox.keepSessionsIn(home.path() / "sessions.json");
    const std::string key = sandbox.publicKeyBase64();
    auto encrypted = [&](const char* password) { return rsaEncryptBase64(password, key).value_or(""); };
    const std::string phone = sandbox.issueSession("A0001", "A-PHONE");
    const Json ask{{"userNo", "A0001"}, {"telphone", "13812345678"}, {"clientImeiNo", "A-NEW"}};
    ASSERT_EQ(test::postToSandbox(sandbox, "nau/querySmsCode.action", "", ask, "127.0.0.5").status, 200);
    auto login = [&] {
        const Json body{{"userNo", "A0001"}, {"passwd", encrypted("demo1234")}, {"clientImeiNo", "A-NEW"},
                        {"smsCode", texts.codeSentTo("13812345678")}};
        const Json answer =
            parseJson(test::postToSandbox(sandbox, "login/doLogin.action", "", body, "127.0.0.5").body).value_or(Json());
        return jsonText(answer, "token").empty() ? jsonText(answer, "loginMessage") : std::string("in");
    };
    sandbox.sessions().flush();
    sandbox.accounts().flush();

    std::future<int> change;
    StalledKeptFile stall(home.path() / "sessions-accounts.json");
    change = std::async(std::launch::async, [&] {
        const Json body{{"oldPassword", encrypted("demo1234")}, {"passwd", encrypted("stalled1")}};
        return test::postToSandbox(sandbox, "au/changeUserPass.action", phone, body).status;
    });
    ASSERT_TRUE(stall.waitForWriter());
    EXPECT_EQ(login(), "工號、密碼或驗證碼錯誤！");
    stall.release();
    EXPECT_EQ(change.get(), 551);
    EXPECT_EQ(login(), "in");
}

}  // namespace
