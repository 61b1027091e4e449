#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "sandbox/QuietHttpServer.h"
#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackConnection.h"
#include "tests/support/OwnInstantScope.h"
#include "tests/support/ProcessSize.h"

using namespace hv::sandbox;
using hv::test::kAnswerWait;
using hv::test::LoopbackConnection;
using hv::test::OwnInstantScope;

namespace {

// Sends `head`, then up to `bodyBytes` of a chunked body in chunks of a megabyte while the
// server takes them; what the server answered.
std::string sendChunked(LoopbackConnection& connection, const std::string& head, std::size_t bodyBytes) {
    const std::string chunk(1u << 20, 'x');
    if (!connection.send(head)) return {};
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
    for (std::size_t sent = 0; sent < bodyBytes; sent += chunk.size())
        if (!connection.send(size + chunk + "\r\n")) break;
    connection.send("0\r\n\r\n");
    return connection.receive(kAnswerWait);
}

// A body over the limit is refused as soon as it passes it, however it comes: a chunked one
// is neither read to its end nor held.
TEST(RequestLimits, AChunkedBodyOverTheLimitIsRefusedEarlyWithoutBeingHeld) {
    OwnInstantScope instant;  // the transport, not the calendar
    Sandbox sandbox;
    sandbox.setMaxRequestBytes(4u << 20);
    ASSERT_TRUE(sandbox.start());
    std::string answer;
    const std::size_t growth = hv::test::growthWhile(hv::test::residentBytes, [&] {
        LoopbackConnection connection("127.0.0.1", sandbox.port());
        ASSERT_TRUE(connection.connected());
        answer = sendChunked(connection,
                             "POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\n"
                             "Transfer-Encoding: chunked\r\nContent-Type: application/json\r\n\r\n",
                             200u << 20);
    });
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 413")) << answer.substr(0, 200);
    EXPECT_LT(growth, std::size_t(64) << 20) << "the server held the body";
    // A body within the limit is still taken.
    LoopbackConnection within("127.0.0.1", sandbox.port());
    const std::string taken = sendChunked(within,
                                          "POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\n"
                                          "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n",
                                          3u << 20);
    EXPECT_TRUE(taken.starts_with("HTTP/1.1 200")) << taken.substr(0, 200);
    sandbox.stop();
}

// A head is at most 64 KB, its count of headers whatever it is: the row at the limit is
// taken, the next refused.
TEST(RequestLimits, AHeadOverItsLimitIsRefused) {
    OwnInstantScope instant;  // the transport, not the calendar
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.start());
    const std::string start = "POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\nConnection: close\r\n";
    const std::string end = "Content-Length: 0\r\n\r\n";
    auto headOf = [&](std::size_t bytes) {
        std::string head = start;
        const std::size_t room = bytes - start.size() - end.size();
        // Headers of 100 bytes each, then one that makes up the rest (at least "X: \r\n").
        std::size_t n = 0;
        while (room - (head.size() - start.size()) >= 100 + 8) {
            std::string name = "X-Filler-" + std::to_string(n++) + ": ";
            head += name + std::string(100 - name.size() - 2, 'f') + "\r\n";
        }
        const std::size_t left = room - (head.size() - start.size());
        head += "Y: " + std::string(left - 5, 'y') + "\r\n";
        return head + end;
    };
    struct Case {
        std::size_t bytes;
        const char* status;
    } cases[] = {
        {QuietHttpServer::kMaxHeadBytes, "HTTP/1.1 200"},
        {QuietHttpServer::kMaxHeadBytes + 1, "HTTP/1.1 431"},
        {16u << 20, "HTTP/1.1 431"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string head = headOf(c.bytes);
        ASSERT_EQ(head.size(), c.bytes);
        LoopbackConnection connection("127.0.0.1", sandbox.port());
        ASSERT_TRUE(connection.connected());
        connection.send(head);
        const std::string answer = connection.receive(kAnswerWait);
        EXPECT_TRUE(answer.starts_with(c.status)) << answer.substr(0, 200);
    }
    sandbox.stop();
}

// Sixty bodies just under the limit, sent at once from three networks: the server holds
// at most its budget of bodies at a time, each once (a body past the budget is refused
// with 503 as soon as it would pass it), and goes on serving.
TEST(RequestLimits, BodiesInFlightKeepToABudgetOverAllConnections) {
    OwnInstantScope instant;  // the transport, not the calendar
    Sandbox sandbox;  // bodies of at most 16 MB
    ASSERT_TRUE(sandbox.start());
    constexpr std::size_t kBody = (16u << 20) - 1;
    const char* from[] = {"127.0.51.1", "127.0.52.1", "127.0.53.1"};  // three networks
    std::vector<std::string> answers;
    const std::size_t growth = hv::test::growthWhile(hv::test::heapBytesInUse, [&] {
        // Each connection on a thread of its own, a megabyte at a time, so that all of them
        // are being read at once and none waits on another's sending.
        const std::string chunk(1u << 20, 'x');
        std::vector<LoopbackConnection> senders;
        for (int i = 0; i < 60; ++i) senders.emplace_back(from[i % 3], sandbox.port());
        std::vector<std::thread> threads;
        for (auto& sender : senders)
            threads.emplace_back([&sender, &chunk] {
                if (!sender.send("POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\n"
                                 "Connection: close\r\nContent-Length: " +
                                 std::to_string(kBody) + "\r\n\r\n"))
                    return;
                for (std::size_t sent = 0; sent < kBody; sent += chunk.size())
                    if (!sender.send(chunk.substr(0, std::min(chunk.size(), kBody - sent)))) return;
            });
        for (auto& thread : threads) thread.join();
        for (auto& sender : senders) answers.push_back(sender.receive(std::chrono::seconds(5)));
    });
    std::size_t refused = 0;
    for (const auto& answer : answers) {
        // On a busy machine a body may come slower than the server's patience: it is cut off
        // (408), not held.
        EXPECT_TRUE(answer.empty() || answer.starts_with("HTTP/1.1 200") || answer.starts_with("HTTP/1.1 503") ||
                    answer.starts_with("HTTP/1.1 408"))
            << answer.substr(0, 200);
        refused += answer.starts_with("HTTP/1.1 503");
    }
    EXPECT_GT(refused, 0u);
    // Sixty bodies held twice would be almost 2 GB. The budget is 64 MB, and a body's
    // buffer may hold twice its bytes as it grows, three times while it moves.
    EXPECT_LT(growth, 4 * QuietHttpServer::kBodyBytesInFlight) << "bodies in flight past the budget";
    LoopbackConnection after("127.0.0.54", sandbox.port());
    after.send("POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\nContent-Length: 2\r\n"
               "Connection: close\r\n\r\n{}");
    EXPECT_TRUE(after.receive(kAnswerWait).starts_with("HTTP/1.1 200"));
    sandbox.stop();
}

}  // namespace
