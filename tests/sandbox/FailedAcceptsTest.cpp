#include <gtest/gtest.h>

#include <string>

#include "sandbox/Sandbox.h"
#include "tests/sandbox/AcceptGate.h"
#include "tests/support/LoopbackConnection.h"

using namespace hv::sandbox;
using hv::test::AcceptGate;
using hv::test::kAnswerWait;
using hv::test::LoopbackConnection;

namespace {

const std::string kKeyAskedOnce =
    "POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// A connection the system cannot accept for a moment is taken on the next try, and the
// server goes on listening: the request on it and the next one are both answered.
TEST(FailedAccepts, AnAcceptThatFailsForAMomentIsTriedAgainAndTheServerGoesOnListening) {
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.start());
    AcceptGate::failNext(1);
    for (const char* which : {"the first", "the next"}) {
        LoopbackConnection connection("127.0.0.71", sandbox.port());
        ASSERT_TRUE(connection.connected()) << which;
        ASSERT_TRUE(connection.send(kKeyAskedOnce)) << which;
        const std::string answer = connection.receive(kAnswerWait);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << which << ": " << answer.substr(0, 200);
    }
    EXPECT_EQ(AcceptGate::failuresLeft(), 0);
    AcceptGate::failNext(0);
    sandbox.stop();
}

}  // namespace
