#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "sandbox/QuietHttpServer.h"
#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackConnection.h"

using namespace hv::sandbox;
using hv::test::LoopbackConnection;

namespace {

// One request for the public key from `from`, as another peer sends it: what the server
// answered and how long the answer took.
struct Asked {
    std::string answer;
    std::chrono::steady_clock::duration took{};
};
Asked askFrom(const char* from, int port) {
    LoopbackConnection asker(from, port);
    const auto start = std::chrono::steady_clock::now();
    if (!asker.connected() ||
        !asker.send("POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\nContent-Length: 0\r\n"
                    "Connection: close\r\n\r\n"))
        return {};
    std::string answer = asker.receive(std::chrono::seconds(5));
    return {std::move(answer), std::chrono::steady_clock::now() - start};
}

// Three hundred connections that each send a request line and nothing more hold no
// other peer's request up; and the server lets them go once their heads are overdue.
TEST(IdleConnections, HeldConnectionsDoNotStallAnotherPeersRequest) {
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.start());
    std::vector<LoopbackConnection> idle;
    for (int i = 0; i < 300; ++i) {
        idle.emplace_back("127.0.0.1", sandbox.port());
        ASSERT_TRUE(idle.back().connected()) << i;
        ASSERT_TRUE(idle.back().send("POST /vlhb/login/queryPk.action HTTP/1.1\r\n")) << i;
    }
    const Asked asked = askFrom("127.0.0.2", sandbox.port());
    EXPECT_TRUE(asked.answer.starts_with("HTTP/1.1 200")) << asked.answer;
    EXPECT_NE(asked.answer.find("\"pk\""), std::string::npos);
    // Held up, it would wait for the heads' deadline; the rest is room for a busy machine.
    EXPECT_LT(asked.took, std::chrono::milliseconds(QuietHttpServer::kHeadMilliseconds) - std::chrono::milliseconds(500));
    // The held connections are closed, at the latest when their heads are overdue.
    const std::string late = idle.front().receive(std::chrono::milliseconds(QuietHttpServer::kHeadMilliseconds + 2000));
    EXPECT_EQ(late.find("HTTP/1.1 200"), std::string::npos) << late;
    sandbox.stop();
}

// A hundred connections that send nothing at all, from four addresses, hold no other
// peer's request up; each is let go a few seconds after its accept.
TEST(IdleConnections, SilentConnectionsFromManyAddressesDoNotStallAnotherPeer) {
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.start());
    const char* from[] = {"127.0.0.11", "127.0.0.12", "127.0.0.13", "127.0.0.14"};
    std::vector<LoopbackConnection> silent;
    const auto opened = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i) {
        silent.emplace_back(from[i % 4], sandbox.port());
        ASSERT_TRUE(silent.back().connected()) << i;
    }
    // Let the server take them all up.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Asked asked = askFrom("127.0.0.15", sandbox.port());
    EXPECT_TRUE(asked.answer.starts_with("HTTP/1.1 200")) << asked.answer;
    // Held up, it would be answered only once silent connections were let go: when it is
    // answered, the newest of them is still held, however busy the machine.
    EXPECT_FALSE(silent.back().closesWithin(std::chrono::milliseconds(0)))
        << "answered after " << std::chrono::duration_cast<std::chrono::milliseconds>(asked.took).count() << " ms";
    // The last silent connection is closed by the head's deadline counted from its
    // accept, not after the half minute a kept-alive connection may idle.
    EXPECT_EQ(silent.back().receive(std::chrono::milliseconds(QuietHttpServer::kHeadMilliseconds + 3000)), "");
    EXPECT_LT(std::chrono::steady_clock::now() - opened,
              std::chrono::milliseconds(QuietHttpServer::kHeadMilliseconds + 3000));
    sandbox.stop();
}

// Seventy-two connections from three addresses that send a body a byte at a time hold no
// other peer's request up (those still reading a body count among the waiting), and each
// is closed once its body falls behind the least rate: a few seconds after its accept.
TEST(IdleConnections, SlowBodiesDoNotStallAnotherPeer) {
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.start());
    const char* from[] = {"127.0.0.41", "127.0.0.42", "127.0.0.43"};
    std::vector<LoopbackConnection> slow;
    const auto opened = std::chrono::steady_clock::now();
    for (int i = 0; i < 72; ++i) {
        slow.emplace_back(from[i % 3], sandbox.port());
        ASSERT_TRUE(slow.back().connected()) << i;
        ASSERT_TRUE(slow.back().send("POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\n"
                                     "Content-Length: 1000\r\n\r\nx"))
            << i;
    }
    // Two bytes a second on each until the test is done: each read comes well within the
    // server's read timeout.
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        while (!done) {
            for (auto& connection : slow) connection.send("x");
            for (int i = 0; i < 10 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Asked asked = askFrom("127.0.0.44", sandbox.port());
    EXPECT_TRUE(asked.answer.starts_with("HTTP/1.1 200")) << asked.answer;
    // Held up, it would wait as long as the bytes trickle; the rest is room for a busy machine.
    EXPECT_LT(asked.took, std::chrono::milliseconds(QuietHttpServer::kHeadMilliseconds) - std::chrono::milliseconds(500));
    // Three seconds and a few bytes' worth at the least rate after its accept, each is
    // closed; three seconds more are room for a busy machine.
    const auto due = opened + std::chrono::milliseconds(QuietHttpServer::kHeadMilliseconds + 3000);
    std::size_t open = 0;
    for (auto& connection : slow)
        open += !connection.closesWithin(
            std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now()));
    EXPECT_EQ(open, 0u);
    done = true;
    trickle.join();
    sandbox.stop();
}

// A body that falls silent for longer than the server's read timeout, though its bytes so
// far would give it longer, is answered 408 and its connection closed, as one past its
// deadline is: not the library's 400 with the connection kept for its trickle.
TEST(IdleConnections, ABodySilentPastTheReadTimeoutIsAnswered408AndClosed) {
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.start());
    LoopbackConnection connection("127.0.0.45", sandbox.port());
    ASSERT_TRUE(connection.connected());
    // 320 KB in at once: ten seconds of the least rate, past the five of the read timeout.
    const std::size_t sent = 320 * 1024;
    ASSERT_TRUE(connection.send("POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\nContent-Length: " +
                                std::to_string(2 * sent) + "\r\n\r\n" + std::string(sent, 'x')));
    const std::string answer = connection.receive(std::chrono::seconds(20));
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 408")) << answer.substr(0, 200);
    EXPECT_TRUE(connection.closesWithin(std::chrono::seconds(2)));
    sandbox.stop();
}

}  // namespace
