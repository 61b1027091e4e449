#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "sandbox/QuietHttpServer.h"
#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackConnection.h"
#include "tests/support/OwnInstantScope.h"

using namespace hv::sandbox;
using hv::test::kAnswerWait;
using hv::test::LoopbackConnection;
using hv::test::OwnInstantScope;

namespace {

constexpr std::size_t kPayloadLimit = 16u << 20;  // the sandbox's payload limit

// Sends the head of a POST declaring `length` bytes of body, then `sent` of them a
// megabyte at a time, stopping where the server stops taking them; whether all were sent.
bool sendBody(LoopbackConnection& connection, std::size_t length, std::size_t sent) {
    if (!connection.connected() ||
        !connection.send("POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\nContent-Length: " +
                         std::to_string(length) + "\r\n\r\n"))
        return false;
    const std::string chunk(1u << 20, ' ');
    for (std::size_t at = 0; at < sent; at += chunk.size())
        if (!connection.send(chunk.substr(0, std::min(chunk.size(), sent - at)))) return false;
    return true;
}

// Four addresses of one /24 each send a body of the largest size less 2,000 bytes and then
// a byte now and then: the network holds one share of the bodies in flight, not four, so a
// 200 KB body from another network is taken. Each holder is sent in turn and waited for
// until the server has either counted its bytes or refused it, so the order, not the
// machine's speed, decides what is held when the other network sends.
TEST(TrickledBodies, OneNetworkHoldsOneShareSoAnotherNetworksBodyIsTaken) {
    OwnInstantScope instant;  // the transport, not the calendar
    Sandbox sandbox;
    // Budgets, not deadlines, are tested: the holders are kept far longer than the test.
    sandbox.setRequestDeadline(std::chrono::minutes(10));
    ASSERT_TRUE(sandbox.start());
    constexpr std::size_t kHeld = kPayloadLimit - 2000;
    const char* holders[] = {"127.0.3.1", "127.0.3.2", "127.0.3.3", "127.0.3.4"};
    std::vector<LoopbackConnection> connections;
    std::size_t counted = 0, refused = 0;
    for (const char* from : holders) {
        SCOPED_TRACE(from);
        connections.emplace_back(from, sandbox.port());
        sendBody(connections.back(), kPayloadLimit, kHeld);
        const auto until = std::chrono::steady_clock::now() + kAnswerWait;
        for (;;) {
            if (sandbox.bodyBytesInFlight() >= (counted + 1) * kHeld) {
                ++counted;
                break;
            }
            if (const std::string answer = connections.back().receiveAnswer(std::chrono::milliseconds(20));
                !answer.empty()) {
                EXPECT_TRUE(answer.starts_with("HTTP/1.1 503")) << answer.substr(0, 200);
                ++refused;
                break;
            }
            ASSERT_LT(std::chrono::steady_clock::now(), until) << "the server neither counted nor refused the body";
        }
    }
    EXPECT_EQ(counted, 1u);
    EXPECT_EQ(refused, 3u);
    for (auto& connection : connections) connection.send(" ");
    LoopbackConnection other("127.0.4.1", sandbox.port());
    ASSERT_TRUE(sendBody(other, 200 * 1024, 200 * 1024));
    const std::string answer = other.receiveAnswer(kAnswerWait);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer.substr(0, 200);
    sandbox.stop();
}

// A body is due by the time its declared length takes at the least rate, under a flat
// ceiling, counted from its head: one sent almost whole at once and then trickled a byte
// at a time is cut off (408) at the ceiling, not given more time for the bytes it sent
// (four megabytes would have bought it two minutes).
TEST(TrickledBodies, ABodyIsDueByItsLengthUnderTheCeilingHoweverItsBytesCome) {
    OwnInstantScope instant;  // the transport, not the calendar
    Sandbox sandbox;
    sandbox.setBodyTimeCeiling(std::chrono::seconds(1));
    ASSERT_TRUE(sandbox.start());
    constexpr std::size_t kLength = 4u << 20;
    static_assert(kLength / QuietHttpServer::kLeastBodyBytesPerSecond > 2 * kAnswerWait.count());
    LoopbackConnection connection("127.0.5.1", sandbox.port());
    ASSERT_TRUE(sendBody(connection, kLength, kLength - 2000));
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        while (!done) {
            connection.send(" ");
            for (int i = 0; i < 4 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const std::string answer = connection.receiveAnswer(kAnswerWait);
    done = true;
    trickle.join();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 408")) << answer.substr(0, 200);
    sandbox.stop();
}

}  // namespace
