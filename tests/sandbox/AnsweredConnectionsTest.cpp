#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "sandbox/QuietHttpServer.h"
#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackConnection.h"

using namespace hv::sandbox;
using hv::test::kAnswerWait;
using hv::test::LoopbackConnection;

namespace {

// Holds the threads that come to write a request's log line, up to `most` at once, until
// it is opened: each is held after its answer has been sent.
class LogLineGate {
public:
    explicit LogLineGate(int most) : most_(most) {}

    void pass() {
        std::unique_lock lock(mutex_);
        if (open_ || held_ >= most_) return;
        ++held_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    // Whether `most` threads are held within the wait for an answer.
    bool fills() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kAnswerWait, [this] { return held_ == most_; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    const int most_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int held_ = 0;
    bool open_ = false;
};

// A sandbox whose log lines wait at the gate; the gate is opened before the server stops.
struct GatedSandbox {
    LogLineGate gate;
    Sandbox sandbox;
    explicit GatedSandbox(int held) : gate(held) {
        sandbox.setRequestLog([this](const std::string&) { gate.pass(); });
    }
    ~GatedSandbox() {
        gate.open();
        sandbox.stop();
    }
};

// The answer to one request on a connection of its own that asks to close after it, or
// (`close` false) that the client closes once it has read it, as most clients do.
std::string askOnANewConnection(int port, bool close = true) {
    LoopbackConnection connection("127.0.0.51", port);
    if (!connection.connected()) return "(the connection was refused)";
    if (!connection.send(std::string("POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\nContent-Length: 0\r\n") +
                         (close ? "Connection: close\r\n" : "") + "\r\n"))
        return "(the request could not be sent)";
    // Read by its length: the held thread has not closed the connection yet.
    return connection.receiveAnswer(kAnswerWait);
}

// A client asking one thing at a time, each on a new connection that asks to close, is
// answered every time while the threads that answered it before are still held after
// their answers (at their log lines, more of them than the peer's share of connections):
// a connection's place is let go as its answer is sent, not once its thread is done.
TEST(AnsweredConnections, ASequentialClientIsAnsweredWhileItsEarlierAnswersAreStillBeingLogged) {
    constexpr int kHeld = QuietHttpServer::kConnectionsPerPeer + 8;
    static_assert(kHeld <= static_cast<int>(QuietHttpServer::kThreads) / 2);  // the others serve on
    GatedSandbox server(kHeld);
    ASSERT_TRUE(server.sandbox.start());
    for (int i = 0; i < kHeld; ++i) {
        const std::string answer = askOnANewConnection(server.sandbox.port());
        ASSERT_TRUE(answer.starts_with("HTTP/1.1 200")) << "request " << i << ": " << answer;
    }
    ASSERT_TRUE(server.gate.fills());
    for (int i = 0; i < 100; ++i) {
        const std::string answer = askOnANewConnection(server.sandbox.port());
        ASSERT_TRUE(answer.starts_with("HTTP/1.1 200")) << "request " << kHeld + i << ": " << answer;
    }
}

// A peer's share of connections, each answered and then closed by its client while the
// thread that answered it is still held after the answer, holds no place: thirty fresh
// requests from the same address are all answered, whether the connections asked to close
// or were kept alive (their threads cannot come back to see the client gone).
TEST(AnsweredConnections, ClosedConnectionsWhoseThreadsAreHeldTurnNoNewcomerAway) {
    constexpr int kHeld = QuietHttpServer::kConnectionsPerPeer;
    for (const bool close : {true, false}) {
        SCOPED_TRACE(close ? "Connection: close" : "kept alive, closed by the client");
        GatedSandbox server(kHeld);
        ASSERT_TRUE(server.sandbox.start());
        for (int i = 0; i < kHeld; ++i) {
            const std::string answer = askOnANewConnection(server.sandbox.port(), close);
            ASSERT_TRUE(answer.starts_with("HTTP/1.1 200")) << "held request " << i << ": " << answer;
        }
        ASSERT_TRUE(server.gate.fills());
        for (int i = 0; i < 30; ++i) {
            const std::string answer = askOnANewConnection(server.sandbox.port(), close);
            EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << "fresh request " << i << ": " << answer;
        }
    }
}

}  // namespace
