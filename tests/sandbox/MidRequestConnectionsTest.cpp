#include <gtest/gtest.h>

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

// Newcomers past the connections the server lets wait close idle connections first: a
// connection sending its body as newcomers crowd in is answered in full, and a silent
// newcomer is closed in its place.
TEST(MidRequestConnections, NewcomersCloseIdleConnectionsBeforeOneMidRequest) {
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.start());
    constexpr std::size_t kBody = 15u << 20;
    LoopbackConnection sending("127.0.0.81", sandbox.port());
    ASSERT_TRUE(sending.connected());
    ASSERT_TRUE(sending.send("POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\nExpect: 100-continue\r\n"
                             "Connection: close\r\nContent-Length: " + std::to_string(kBody) + "\r\n\r\n"));
    // The server has read the head: the connection is mid-request from here on.
    ASSERT_TRUE(sending.receiveAnswer(std::chrono::seconds(30)).starts_with("HTTP/1.1 100"));
    // Its body comes steadily, well ahead of the least rate, until the newcomers are in;
    // its last byte is kept back until then.
    std::atomic<bool> crowded{false};
    std::size_t sent = 0;
    std::thread body([&] {
        const std::string chunk(64 * 1024, 'x');
        while (!crowded && sent + chunk.size() < kBody && sending.send(chunk)) {
            sent += chunk.size();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // More silent newcomers than may wait, from two addresses (each within its share of
    // connections): the first of them is closed to make room for the last.
    const std::size_t newcomers = QuietHttpServer::kWaitingForHeads + 8;
    std::vector<LoopbackConnection> silent;
    for (std::size_t i = 0; i < newcomers; ++i) {
        silent.emplace_back(i % 2 ? "127.0.0.82" : "127.0.0.83", sandbox.port());
        ASSERT_TRUE(silent.back().connected()) << i;
    }
    EXPECT_TRUE(silent.front().closesWithin(std::chrono::seconds(30)));
    crowded = true;
    body.join();
    EXPECT_TRUE(sending.send(std::string(kBody - sent, 'x')));
    const std::string answer = sending.receive(std::chrono::seconds(30));
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer.substr(0, 200);
    sandbox.stop();
}

}  // namespace
