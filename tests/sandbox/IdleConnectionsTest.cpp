#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "sandbox/QuietHttpServer.h"
#include "sandbox/Sandbox.h"
#include "tests/sandbox/AcceptGate.h"
#include "tests/support/LoopbackConnection.h"
#include "tests/support/OwnInstantScope.h"

using namespace hv::sandbox;
using hv::test::AcceptGate;
using hv::test::kAnswerWait;
using hv::test::LoopbackConnection;
using hv::test::OwnInstantScope;

namespace {

// The server's answer to a request for the public key from `from`, as another peer asks;
// when none comes, which step failed: the connection refused, the request not taken, or
// the connection closed with no answer or left open with none.
std::string askFrom(const char* from, int port) {
    LoopbackConnection asker(from, port);
    if (!asker.connected()) return "(the connection was refused)";
    if (!asker.send("POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\nContent-Length: 0\r\n"
                    "Connection: close\r\n\r\n"))
        return "(the request could not be sent)";
    const auto sent = std::chrono::steady_clock::now();
    std::string answer = asker.receive(kAnswerWait);
    if (!answer.empty()) return answer;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    return waited < kAnswerWait ? "(closed with no answer after " + std::to_string(waited.count()) + " ms)"
                                : "(no answer within the wait, the connection still open)";
}

// The connections among `connections` the server has not closed.
std::size_t stillOpen(std::vector<LoopbackConnection>& connections) {
    std::size_t open = 0;
    for (auto& connection : connections) open += !connection.closesWithin(std::chrono::milliseconds(0));
    return open;
}

// Whether the server closes `connection` with no answer (within the wait for one).
bool closedUnanswered(LoopbackConnection& connection) {
    return connection.receive(kAnswerWait).empty() && connection.closesWithin(std::chrono::milliseconds(0));
}

// Whether `reached` holds within the wait for an answer, as the server's threads move on.
template <typename Condition>
bool reaches(Condition reached) {
    for (const auto until = std::chrono::steady_clock::now() + kAnswerWait; !reached();) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Tests of who is served while others hold connections: the held ones are given far more
// time than any test takes, so that a request held up behind them would wait for all of it,
// and one served is told apart by order (the held ones are still held), not by a time a
// busy machine may take. The key pair is made first, on a request of its own.
struct HeldServer {
    OwnInstantScope instant;  // the transport, not the calendar
    Sandbox sandbox;
    bool started = false;
    HeldServer() {
        sandbox.setRequestDeadline(std::chrono::minutes(10));
        started = sandbox.start() && askFrom("127.0.0.100", sandbox.port()).starts_with("HTTP/1.1 200");
    }
    ~HeldServer() { sandbox.stop(); }
};

// Three hundred connections that each send a request line and nothing more hold no other
// peer's request up: those past the peer's share are closed at once, and the share is
// still held when the other peer is answered.
TEST(IdleConnections, HeldConnectionsDoNotStallAnotherPeersRequest) {
    HeldServer server;
    ASSERT_TRUE(server.started);
    std::vector<LoopbackConnection> idle;
    for (int i = 0; i < 300; ++i) {
        idle.emplace_back("127.0.0.1", server.sandbox.port());
        ASSERT_TRUE(idle.back().connected()) << i;
        ASSERT_TRUE(idle.back().send("POST /vlhb/login/queryPk.action HTTP/1.1\r\n")) << i;
    }
    const std::string answer = askFrom("127.0.0.2", server.sandbox.port());
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
    EXPECT_NE(answer.find("\"pk\""), std::string::npos);
    EXPECT_GE(stillOpen(idle), std::size_t(QuietHttpServer::kConnectionsPerPeer));
}

// Ninety-six connections that send nothing at all, the share of each of four addresses,
// hold no other peer's request up: a newcomer closes the one that has waited longest, so
// when the other peer is answered the newest of them is still held, however late the
// busy machine took each one up.
TEST(IdleConnections, SilentConnectionsFromManyAddressesDoNotStallAnotherPeer) {
    HeldServer server;
    ASSERT_TRUE(server.started);
    const char* from[] = {"127.0.0.11", "127.0.0.12", "127.0.0.13", "127.0.0.14"};
    std::vector<LoopbackConnection> silent;
    for (int i = 0; i < 4 * QuietHttpServer::kConnectionsPerPeer; ++i) {
        silent.emplace_back(from[i % 4], server.sandbox.port());
        ASSERT_TRUE(silent.back().connected()) << i;
    }
    const std::string answer = askFrom("127.0.0.15", server.sandbox.port());
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
    EXPECT_FALSE(silent.back().closesWithin(std::chrono::milliseconds(0)));
    // Half the threads wait at most: the oldest is let go to make room.
    EXPECT_TRUE(closedUnanswered(silent.front()));
}

// A connection whose peer leaves as soon as it has connected, taken up while half the
// threads wait already, makes room by its own end: no live connection is closed for it,
// not even the silent one that has waited longest (a client a moment late with its request).
// Each step waits for the server to reach it: every silent connection waiting, then the
// gone one taken up only after its peer's close has reached the server (a busy machine may
// take a connection up before the thread that made it gets to close it, and it is a live
// newcomer then, rightly making room), then closed.
TEST(IdleConnections, APeerThatHasGoneMakesRoomBeforeAnyLiveConnection) {
    HeldServer server;
    ASSERT_TRUE(server.started);
    Sandbox& sandbox = server.sandbox;
    const char* from[] = {"127.0.0.21", "127.0.0.22"};
    std::vector<LoopbackConnection> silent;
    for (std::size_t i = 0; i < QuietHttpServer::kWaitingForHeads; ++i) {
        silent.emplace_back(from[i % 2], sandbox.port());
        ASSERT_TRUE(silent.back().connected()) << i;
    }
    // The key's connection closed, and every silent one taken up.
    ASSERT_TRUE(reaches([&] { return sandbox.connectionsClosed() == 1; })) << sandbox.connectionsClosed() << " closed";
    ASSERT_TRUE(reaches([&] { return sandbox.connectionsWaiting() == silent.size(); }))
        << sandbox.connectionsWaiting() << " of " << silent.size() << " waiting";
    {
        AcceptGate::Hold held;
        LoopbackConnection gone("127.0.0.23", sandbox.port());
        ASSERT_TRUE(gone.connected());
        ASSERT_TRUE(gone.leave(kAnswerWait));
    }
    // Closing the gone one comes after whatever it made room by: a live one shut down for
    // it has its end on the way already.
    ASSERT_TRUE(reaches([&] { return sandbox.connectionsClosed() > 1; }));
    EXPECT_FALSE(silent.front().closesWithin(std::chrono::milliseconds(0)));
    EXPECT_EQ(stillOpen(silent), silent.size());
}

// Seventy-two connections from three addresses that send a body a byte at a time hold no
// other peer's request up (those still reading a body count among the waiting): the newest
// is still held when the other peer is answered.
TEST(IdleConnections, SlowBodiesDoNotStallAnotherPeer) {
    HeldServer server;
    ASSERT_TRUE(server.started);
    const char* from[] = {"127.0.0.41", "127.0.0.42", "127.0.0.43"};
    std::vector<LoopbackConnection> slow;
    for (int i = 0; i < 3 * QuietHttpServer::kConnectionsPerPeer; ++i) {
        slow.emplace_back(from[i % 3], server.sandbox.port());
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
    const std::string answer = askFrom("127.0.0.44", server.sandbox.port());
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
    EXPECT_FALSE(slow.back().closesWithin(std::chrono::milliseconds(0)));
    EXPECT_TRUE(closedUnanswered(slow.front()));
    done = true;
    trickle.join();
}

// A connection that sends nothing, one that sends only a request line and one whose body
// trickles in below the least rate are each let go a few seconds after its accept (the
// body answered 408): while a connection kept alive after its answer, opened before all of
// them, is still kept for the half minute it may idle.
TEST(IdleConnections, ConnectionsThatSendTooLittleAreLetGoWhileAKeptAliveOneIsKept) {
    OwnInstantScope instant;  // the transport, not the calendar
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.start());
    LoopbackConnection kept("127.0.0.31", sandbox.port());
    ASSERT_TRUE(kept.send("POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\nContent-Length: 0\r\n\r\n"));
    const std::string keptAnswer = kept.receiveAnswer(kAnswerWait);
    ASSERT_TRUE(keptAnswer.starts_with("HTTP/1.1 200")) << keptAnswer;

    LoopbackConnection silent("127.0.0.32", sandbox.port()), head("127.0.0.33", sandbox.port()),
        body("127.0.0.34", sandbox.port());
    ASSERT_TRUE(head.send("POST /vlhb/login/queryPk.action HTTP/1.1\r\n"));
    ASSERT_TRUE(body.send("POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\nContent-Length: 1000\r\n\r\nx"));
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        while (!done) {
            body.send("x");
            for (int i = 0; i < 10 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    EXPECT_TRUE(closedUnanswered(silent));
    EXPECT_TRUE(closedUnanswered(head));
    const std::string bodyAnswer = body.receive(kAnswerWait);
    done = true;
    trickle.join();
    EXPECT_TRUE(bodyAnswer.starts_with("HTTP/1.1 408")) << bodyAnswer;
    EXPECT_TRUE(body.closesWithin(std::chrono::milliseconds(0)));
    EXPECT_FALSE(kept.closesWithin(std::chrono::milliseconds(0)));
    sandbox.stop();
}

// A body that falls silent for longer than the server's read timeout, though its bytes so
// far and the request's deadline would give it longer, is answered 408 and its connection
// closed, as one past its deadline is: not the library's 400 with the connection kept for
// the half minute a kept-alive one may idle.
TEST(IdleConnections, ABodySilentPastTheReadTimeoutIsAnswered408AndClosed) {
    OwnInstantScope instant;  // the transport, not the calendar
    Sandbox sandbox;
    sandbox.setRequestDeadline(std::chrono::minutes(10));
    ASSERT_TRUE(sandbox.start());
    LoopbackConnection connection("127.0.0.45", sandbox.port());
    ASSERT_TRUE(connection.connected());
    // 320 KB in at once: ten seconds of the least rate, past the five of the read timeout.
    const std::size_t sent = 320 * 1024;
    ASSERT_TRUE(connection.send("POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\nContent-Length: " +
                                std::to_string(2 * sent) + "\r\n\r\n" + std::string(sent, 'x')));
    const std::string answer = connection.receiveAnswer(kAnswerWait);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 408")) << answer.substr(0, 200);
    EXPECT_TRUE(connection.closesWithin(std::chrono::seconds(15)));
    sandbox.stop();
}

}  // namespace
