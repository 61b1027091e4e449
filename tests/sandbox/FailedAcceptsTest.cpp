#include <gtest/gtest.h>
#include <dlfcn.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackConnection.h"

using namespace hv::sandbox;
using hv::test::kAnswerWait;
using hv::test::LoopbackConnection;

namespace {

// How many of the next accepts fail as a busy system's may (short of memory for a moment).
std::atomic<int> acceptsToFail{0};

bool failThisAccept() {
    for (int left = acceptsToFail.load(); left > 0;)
        if (acceptsToFail.compare_exchange_weak(left, left - 1)) return true;
    return false;
}

}  // namespace

// The program's accepts pass through here (the server's own and its library's), so that a
// test can make one fail; otherwise they are the system's.
extern "C" int accept(int fd, sockaddr* address, socklen_t* length) {
    using Accept = int (*)(int, sockaddr*, socklen_t*);
    static const auto system = reinterpret_cast<Accept>(::dlsym(RTLD_NEXT, "accept"));
    if (failThisAccept()) {
        errno = ENOMEM;
        return -1;
    }
    return system(fd, address, length);
}

extern "C" int accept4(int fd, sockaddr* address, socklen_t* length, int flags) {
    using Accept4 = int (*)(int, sockaddr*, socklen_t*, int);
    static const auto system = reinterpret_cast<Accept4>(::dlsym(RTLD_NEXT, "accept4"));
    if (failThisAccept()) {
        errno = ENOMEM;
        return -1;
    }
    return system(fd, address, length, flags);
}

namespace {

const std::string kKeyAskedOnce =
    "POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// A connection the system cannot accept for a moment is taken on the next try, and the
// server goes on listening: the request on it and the next one are both answered.
TEST(FailedAccepts, AnAcceptThatFailsForAMomentIsTriedAgainAndTheServerGoesOnListening) {
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.start());
    acceptsToFail = 1;
    for (const char* which : {"the first", "the next"}) {
        LoopbackConnection connection("127.0.0.71", sandbox.port());
        ASSERT_TRUE(connection.connected()) << which;
        ASSERT_TRUE(connection.send(kKeyAskedOnce)) << which;
        const std::string answer = connection.receive(kAnswerWait);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << which << ": " << answer.substr(0, 200);
    }
    EXPECT_EQ(acceptsToFail, 0);
    acceptsToFail = 0;
    sandbox.stop();
}

}  // namespace
