#include <gtest/gtest.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "sandbox/QuietHttpServer.h"
#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackConnection.h"

using namespace hv::sandbox;
using hv::test::kAnswerWait;
using hv::test::LoopbackConnection;

namespace {

// The kernel's account of a connection goes on past the C library's copy of it, which
// stops before the counts of segments.
struct KernelTcpInfo {
    tcp_info known;
    std::uint64_t pacingRate, maxPacingRate, bytesAcked, bytesReceived;
    std::uint32_t segmentsOut, segmentsIn, notSentBytes, minRtt, dataSegmentsIn, dataSegmentsOut;
};

// The segments with data that `connection` has received so far; nothing when the kernel
// does not count them.
std::optional<std::uint32_t> dataSegmentsIn(const LoopbackConnection& connection) {
    KernelTcpInfo info{};
    socklen_t length = sizeof info;
    if (::getsockopt(connection.descriptor(), IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
        length < offsetof(KernelTcpInfo, dataSegmentsIn) + sizeof info.dataSegmentsIn)
        return std::nullopt;
    return info.dataSegmentsIn;
}

bool sameAddress(const sockaddr_storage& a, const sockaddr_storage& b) {
    const auto& x = reinterpret_cast<const sockaddr_in&>(a);
    const auto& y = reinterpret_cast<const sockaddr_in&>(b);
    return a.ss_family == AF_INET && b.ss_family == AF_INET && x.sin_addr.s_addr == y.sin_addr.s_addr &&
           x.sin_port == y.sin_port;
}

// Whether the server's end of `connection` (the sandbox runs in this process: the socket
// among this process's whose ends are the connection's, the other way round) sends small
// writes at once; nothing when it is not found.
std::optional<bool> serverEndSendsAtOnce(const LoopbackConnection& connection) {
    sockaddr_storage clientEnd{}, serverEnd{};
    socklen_t length = sizeof clientEnd;
    ::getsockname(connection.descriptor(), reinterpret_cast<sockaddr*>(&clientEnd), &length);
    length = sizeof serverEnd;
    ::getpeername(connection.descriptor(), reinterpret_cast<sockaddr*>(&serverEnd), &length);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_storage local{}, peer{};
        socklen_t localLength = sizeof local, peerLength = sizeof peer;
        if (fd == connection.descriptor() || ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 ||
            !sameAddress(local, serverEnd) || !sameAddress(peer, clientEnd))
            continue;
        int noDelay = 0;
        socklen_t size = sizeof noDelay;
        if (::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size) != 0) return std::nullopt;
        return noDelay != 0;
    }
    return std::nullopt;
}

const std::string kAskForTheKey =
    "POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\nContent-Length: 0\r\n\r\n";

// Answers on a kept-alive connection, one with a body and one without a route, each
// arrive in one segment (head and body written together), and the server's end of the
// connection does not hold a small write back until the client acknowledges the one
// before (which a client delays): an answer written in parts goes out as it is written.
TEST(KeptAliveConnections, AnAnswerGoesOutInOneSegmentFromASocketThatSendsAtOnce) {
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.start());
    LoopbackConnection connection("127.0.0.61", sandbox.port());
    ASSERT_TRUE(connection.send(kAskForTheKey));  // the key pair is made on the first
    ASSERT_TRUE(connection.receiveAnswer(kAnswerWait).starts_with("HTTP/1.1 200"));
    struct Case {
        const char* request;
        const char* status;
    } cases[] = {
        {"POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 200"},
        {"GET /vlhb/no/such/route.action HTTP/1.1\r\nHost: campus\r\n\r\n", "HTTP/1.1 404"},
    };
    for (const auto& c : cases) {
        const auto before = dataSegmentsIn(connection);
        ASSERT_TRUE(before) << "the kernel does not count segments";
        ASSERT_TRUE(connection.send(c.request));
        const std::string answer = connection.receiveAnswer(kAnswerWait);
        ASSERT_TRUE(answer.starts_with(c.status)) << answer;
        EXPECT_EQ(*dataSegmentsIn(connection) - *before, 1u) << c.request;
    }
    EXPECT_EQ(serverEndSendsAtOnce(connection), std::optional<bool>(true));
    sandbox.stop();
}

// One connection is kept for many requests: each answer but the last of its bound keeps
// it, the last of the bound says it closes, and it does.
TEST(KeptAliveConnections, AConnectionServesItsBoundOfRequestsAndClosesAfterTheLast) {
    Sandbox sandbox;
    sandbox.setRequestLog([](const std::string&) {});  // a thousand lines
    ASSERT_TRUE(sandbox.start());
    LoopbackConnection connection("127.0.0.62", sandbox.port());
    constexpr std::size_t kBound = QuietHttpServer::kRequestsPerConnection;
    for (std::size_t i = 1; i <= kBound; ++i) {
        ASSERT_TRUE(connection.send(kAskForTheKey)) << "request " << i;
        const std::string answer = connection.receiveAnswer(kAnswerWait);
        ASSERT_TRUE(answer.starts_with("HTTP/1.1 200")) << "request " << i << ": " << answer;
        ASSERT_EQ(answer.find("Connection: close") != std::string::npos, i == kBound) << "request " << i;
    }
    EXPECT_TRUE(connection.closesWithin(kAnswerWait));
    sandbox.stop();
}

}  // namespace
