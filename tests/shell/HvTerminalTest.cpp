// hv at a terminal: the program runs on a pseudo-terminal, as a person would use it.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>

#include "tests/support/TempHome.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long the program may take to show what is awaited. Only a failing run waits this
// long; a sanitized program among a busy suite on two cores has taken over 20 s to start.
constexpr double kPatience = 180;

class HvOnTerminal {
public:
    explicit HvOnTerminal(const hv::test::TempHome& home) {
        std::string homePath = home.path().string();
        pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            ::execl(HV_PROGRAM, HV_PROGRAM, "--home", homePath.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~HvOnTerminal() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }
    bool started() const { return pid_ > 0; }

    // Everything printed until `seconds` have passed.
    std::string readFor(double seconds) { return readUntil("", seconds); }
    // Everything printed until `text` appears in it or `seconds` pass.
    std::string readUntil(const std::string& text, double seconds) {
        std::string got;
        auto deadline = SteadyClock::now() + std::chrono::duration<double>(seconds);
        while (text.empty() || got.find(text) == std::string::npos) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
            if (left <= 0) break;
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buffer[4096];
            ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    void type(const std::string& keys) { ASSERT_EQ(::write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }
    // The exit status, once the program has ended within `seconds`; -1 otherwise.
    int exitStatus(double seconds) {
        auto deadline = SteadyClock::now() + std::chrono::duration<double>(seconds);
        while (SteadyClock::now() < deadline) {
            readFor(0.05);  // keeps the terminal drained
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -1;
    }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
};

// The launch screen gives way to the home page a few seconds in: a person who has
// started typing meanwhile keeps their line whole, and sees the page once it is entered.
// (Screens that change by themselves, such as the home page's banner, are printed
// again only while nothing is being typed.)
TEST(HvTerminal, ANewScreenWaitsUntilTheLineBeingTypedIsEntered) {
    hv::test::TempHome home;
    HvOnTerminal hv(home);
    ASSERT_TRUE(hv.started());
    std::string launch = hv.readUntil("> ", kPatience);
    ASSERT_NE(launch.find("For iOS V"), std::string::npos) << launch;
    ASSERT_EQ(launch.find("首頁"), std::string::npos) << launch;

    ASSERT_NO_FATAL_FAILURE(hv.type("wai"));
    // The home page, its answers and the server's log lines all come meanwhile;
    // after the echo of what was typed nothing is printed.
    std::string whileTyping = hv.readFor(6);
    auto echo = whileTyping.find("wai");
    ASSERT_NE(echo, std::string::npos) << whileTyping;
    EXPECT_EQ(whileTyping.substr(echo), "wai") << whileTyping;

    ASSERT_NO_FATAL_FAILURE(hv.type("t 0.1\n"));
    std::string after = hv.readUntil("首頁", kPatience);
    EXPECT_NE(after.find("首頁"), std::string::npos) << after;

    ASSERT_NO_FATAL_FAILURE(hv.type("quit\n"));
    EXPECT_EQ(hv.exitStatus(kPatience), 0);
}

}  // namespace
