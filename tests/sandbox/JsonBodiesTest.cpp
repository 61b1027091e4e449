#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "sandbox/JsonBodyBound.h"
#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackConnection.h"
#include "tests/support/OwnInstantScope.h"
#include "tests/support/ProcessSize.h"

using namespace hv;
using namespace hv::sandbox;
using hv::test::kAnswerWait;
using hv::test::LoopbackConnection;

namespace {

constexpr std::size_t kMost = JsonBodyBound::kMostMembers;
constexpr int kDeepest = JsonBodyBound::kMostDepth;

// An object of `keys` keys "k0", "k1"... each with the value 0, written out directly.
std::string objectOfKeys(std::size_t keys) {
    std::string text = "{";
    for (std::size_t i = 0; i < keys; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    return text + "}";
}

// A list of `items` zeros.
std::string listOf(std::size_t items) {
    std::string text = "[";
    for (std::size_t i = 0; i < items; ++i) text += i ? ",0" : "0";
    return text + "]";
}

// `levels` objects, each the value of the one around it: {"a":{"a":...{}}}.
std::string nested(int levels) {
    std::string text;
    for (int i = 1; i < levels; ++i) text += "{\"a\":";
    text += "{}";
    return text + std::string(static_cast<std::size_t>(levels - 1), '}');
}

// A login of 1.5 million keys, 15 MB, with no account behind it.
std::string manyKeyedLogin() {
    std::string text = R"({"userNo":"Z9999","passwd":"x")";
    text.reserve(15u << 20);
    for (int i = 0; text.size() < (15u << 20) - 16; ++i) text += ",\"" + std::to_string(i) + "\":0";
    return text + "}";
}

// A body is walked up to the first key, list item or level past what any route takes, and
// no further: the walk of a 15 MB body stops one past the bound.
TEST(JsonBodyBound, WalkStopsAtTheFirstMemberOrLevelPastTheBound) {
    struct Case {
        const char* what;
        std::string body;
        bool within;
        std::size_t members;
        int depth;
    } cases[] = {
        {"keys at the bound", objectOfKeys(kMost), true, kMost, 1},
        {"a key past the bound", objectOfKeys(kMost + 1), false, kMost + 1, 1},
        {"list items at the bound, the list a key's value", "{\"l\":" + listOf(kMost - 1) + "}", true, kMost, 2},
        {"a list item past the bound", listOf(kMost + 1), false, kMost + 1, 1},
        {"keys over nested objects count together",
         "{\"a\":" + objectOfKeys(kMost / 2) + ",\"b\":" + objectOfKeys(kMost / 2) + "}", false, kMost + 1, 2},
        {"levels at the bound", nested(kDeepest), true, std::size_t(kDeepest - 1), kDeepest},
        {"a level past the bound", nested(kDeepest + 1), false, std::size_t(kDeepest), kDeepest + 1},
        {"lists nested past the bound", std::string(100000, '['), false, std::size_t(kDeepest), kDeepest + 1},
        {"a 15 MB login of 1.5 million keys", manyKeyedLogin(), false, kMost + 1, 1},
        {"a form body is no JSON body", "userNo=A0001&passwd=x", true, 0, 0},
        {"an empty body", "", true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto walk = JsonBodyBound::walk(c.body);
        EXPECT_EQ(walk.withinBound, c.within);
        EXPECT_EQ(walk.members, c.members);
        EXPECT_EQ(walk.depth, c.depth);
    }
}

// The server reads a body as JSON once, as it takes the request, and hands the route the
// document it read (so that the route's parameter reads parse nothing again); a body past
// the bound is refused (413, naming the bound) and no route sees it.
TEST(JsonBodies, AreReadOnceForTheRouteOrRefusedPastTheBound) {
    test::OwnInstantScope instant;  // the transport, not the calendar
    Sandbox sandbox;
    std::optional<Json> seen;
    bool ran = false;
    sandbox.handle("vlhb/login/probe.action", Sandbox::Writes, [&](const Request& r) {
        ran = true;
        seen = r.bodyJson;
        return Answer::json(Json{{"first", r.param("k0")}});
    }, false);
    struct Case {
        const char* what;
        std::string body;
        int status;
    } cases[] = {
        {"keys at the bound", objectOfKeys(kMost), 200},
        {"levels at the bound", nested(kDeepest), 200},
        {"not JSON", "k0=form", 200},
        {"a key past the bound", objectOfKeys(kMost + 1), 413},
        {"a level past the bound", nested(kDeepest + 1), 413},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ran = false;
        seen.reset();
        Request request;
        request.method = "POST";
        request.path = "vlhb/login/probe.action";
        request.body = c.body;
        const Answer answer = sandbox.dispatch(request);
        EXPECT_EQ(answer.status, c.status) << answer.body;
        EXPECT_EQ(ran, c.status == 200);
        if (c.status == 200) {
            ASSERT_TRUE(seen.has_value()) << "the route was not handed the body read";
            EXPECT_EQ(*seen, parseJson(c.body).value_or(Json()));
        } else {
            EXPECT_EQ(answer.body, Json({{"errormessage", "請求內容過多：至多" + std::to_string(kMost) + "個鍵或項、" +
                                                              std::to_string(kDeepest) + "層！"}})
                                       .dump());
        }
    }
}

// Every route of the server's table, logged in or not, refuses a body past the bound
// before it runs: the bound is kept where every request passes.
TEST(JsonBodies, EveryRouteRefusesABodyPastTheBound) {
    test::OwnInstantScope instant;  // the transport, not the calendar
    Sandbox sandbox;
    const std::string token = sandbox.issueSession("A0001");
    const std::string body = objectOfKeys(kMost + 1);
    const auto paths = sandbox.routePaths();
    ASSERT_FALSE(paths.empty());
    for (const auto& path : paths) {
        Request request;
        request.method = "POST";
        request.path = path;
        request.headers.emplace("token", token);
        request.body = body;
        EXPECT_EQ(sandbox.dispatch(std::move(request)).status, 413) << path;
    }
}

// A 15 MB JSON login of 1.5 million keys is refused before it is built: in the server's
// process the refusal costs next to no memory (building it took hundreds of megabytes),
// and over the wire it is answered 413.
TEST(JsonBodies, AManyKeyedLoginIsRefusedBeforeItIsBuilt) {
    test::OwnInstantScope instant;  // the transport, not the calendar
    Sandbox sandbox;
    const std::string body = manyKeyedLogin();
    Answer answer;
    const std::size_t growth = hv::test::growthWhile(hv::test::heapBytesInUse, [&] {
        Request request;
        request.method = "POST";
        request.path = "vlhb/login/doLogin.action";
        request.body = body;
        answer = sandbox.dispatch(std::move(request));
    });
    EXPECT_EQ(answer.status, 413) << answer.body.substr(0, 200);
    // The body's own copy is 15 MB.
    EXPECT_LT(growth, std::size_t(24) << 20) << "the body was built";

    sandbox.setRequestDeadline(std::chrono::minutes(10));  // a busy machine's late sends are waited for
    ASSERT_TRUE(sandbox.start());
    LoopbackConnection connection("127.0.0.81", sandbox.port());
    ASSERT_TRUE(connection.connected());
    connection.send("POST /vlhb/login/doLogin.action HTTP/1.1\r\nHost: campus\r\nContent-Type: application/json\r\n"
                    "Connection: close\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n" + body);
    const std::string wire = connection.receiveAnswer(kAnswerWait);
    EXPECT_TRUE(wire.starts_with("HTTP/1.1 413")) << wire.substr(0, 200);
    EXPECT_NE(wire.find("errormessage"), std::string::npos);
    sandbox.stop();
}

}  // namespace
