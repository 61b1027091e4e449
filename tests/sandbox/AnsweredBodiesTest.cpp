#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "sandbox/QuietHttpServer.h"
#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackConnection.h"
#include "tests/support/OwnInstantScope.h"

using namespace hv::sandbox;
using hv::test::LoopbackConnection;
using hv::test::OwnInstantScope;

namespace {

constexpr std::size_t kLargestBody = 16u << 20;  // the sandbox's payload limit

// Sends a POST of `body` to `path` on a connection that stays open; the status line of
// its answer.
std::string post(LoopbackConnection& connection, const std::string& path, const std::string& body) {
    if (!connection.connected() ||
        !connection.send("POST /vlhb/" + path + " HTTP/1.1\r\nHost: campus\r\nContent-Type: application/json\r\n"
                         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body))
        return "not sent";
    const std::string answer = connection.receiveAnswer(std::chrono::seconds(30));
    return answer.substr(0, answer.find('\r'));
}

// Four connections from one address that each send a body of the largest size, read the
// answer and stay open leave the budget of bodies in flight as it was: a body is let go
// of once its route has answered it, not at its connection's next request. Anyone's
// body is taken after.
TEST(AnsweredBodies, NoLongerCountAgainstTheBudgetWhileTheirConnectionsIdle) {
    OwnInstantScope instant;  // the transport, not the calendar
    Sandbox sandbox;
    // Budgets, not deadlines, are tested: a busy machine's late sends are waited for.
    sandbox.setRequestDeadline(std::chrono::minutes(10));
    ASSERT_TRUE(sandbox.start());
    const std::string large(kLargestBody, ' ');
    std::vector<LoopbackConnection> idle;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        idle.emplace_back("127.0.0.61", sandbox.port());
        EXPECT_EQ(post(idle.back(), "login/queryPk.action", large), "HTTP/1.1 200 OK");
    }
    for (const char* from : {"127.0.0.61", "127.0.0.62"}) {
        SCOPED_TRACE(from);
        LoopbackConnection login(from, sandbox.port());
        EXPECT_EQ(post(login, "login/queryPk.action", "{}"), "HTTP/1.1 200 OK");
    }
    sandbox.stop();
}

// While a route runs, its body counts against its network's share of the budget: the next
// body of any address of that /24 is refused (503) and another network's taken; once the
// route has returned, the network's bodies are taken again, its connection still open.
TEST(AnsweredBodies, CountAgainstTheirNetworksShareUntilTheirRouteReturns) {
    // Made before the server, so that they outlive its threads.
    std::promise<void> entered, released;
    std::shared_future<void> release = released.get_future().share();
    OwnInstantScope instant;  // the transport, not the calendar
    Sandbox sandbox;
    sandbox.handle("vlhb/login/held.action", Sandbox::Writes, [&entered, release](const Request&) {
        entered.set_value();
        release.wait();
        return Answer::json(hv::Json::object());
    });
    sandbox.setRequestDeadline(std::chrono::minutes(10));
    ASSERT_TRUE(sandbox.start());
    static_assert(kLargestBody >= QuietHttpServer::kBodyBytesPerNetwork);
    LoopbackConnection holder("127.0.7.1", sandbox.port());
    auto held = std::async(std::launch::async, [&] { return post(holder, "login/held.action", std::string(kLargestBody, ' ')); });
    // The route has the whole body.
    const bool inRoute = entered.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    EXPECT_TRUE(inRoute) << "the route never ran";
    for (const char* same : {"127.0.7.1", "127.0.7.2"}) {
        SCOPED_TRACE(same);
        LoopbackConnection connection(same, sandbox.port());
        EXPECT_EQ(post(connection, "login/queryPk.action", "{}"), "HTTP/1.1 503 Service Unavailable");
    }
    {
        LoopbackConnection other("127.0.8.1", sandbox.port());
        EXPECT_EQ(post(other, "login/queryPk.action", "{}"), "HTTP/1.1 200 OK");
    }
    released.set_value();
    EXPECT_EQ(held.get(), "HTTP/1.1 200 OK");
    LoopbackConnection after("127.0.7.2", sandbox.port());
    EXPECT_EQ(post(after, "login/queryPk.action", "{}"), "HTTP/1.1 200 OK");
    sandbox.stop();
}

}  // namespace
