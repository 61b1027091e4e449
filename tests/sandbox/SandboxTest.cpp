/*
 * Runs the sandbox server in-process and checks how it answers over loopback HTTP, how it starts
 * and stops, and which account passwords it accepts. Fixture tests write route files into a
 * temporary data folder, start a server over it, then send requests through the fixture's client;
 * some add handlers in code once the server exists. Calls that need a login carry a token from
 * issueSession, which only the instance that issued it accepts. A few checks skip HTTP and call
 * the server object directly, and the account and lifecycle tests use the default data folder
 * instead of a temporary one.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>

#include "platform/core/Log.h"
#include "sandbox/Sandbox.h"
#include "tests/support/OwnInstantScope.h"
#include "tests/support/TempHome.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// Member order matters: data is initialised from home, and destruction runs in reverse, so the
// client goes first, then the server, and the temporary folder last, when no server of the fixture
// can still be reading it. Both pointers are null until the server is started.
struct SandboxTest : ::testing::Test {
    test::TempHome home;
    std::filesystem::path data = home / "data";
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<httplib::Client> client;

    // A route's file is its path plus ".json", so "vlhb/nau/hello.action.json" answers
    // /vlhb/nau/hello.action. The temporary stream is closed at the end of its statement, so the
    // text is on disk before the next call.
    void write(const std::string& rel, const std::string& text) {
        auto file = data / rel;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Call it through ASSERT_NO_FATAL_FAILURE: a failed ASSERT in here returns from this function
    // only, and the test would otherwise go on with a null client.
    void startServer() {
        std::filesystem::create_directories(data);
        // The temporary folder holds only what a test writes, so the accounts that sessions and
        // the user record refer to are copied in before the server is built.
        std::filesystem::copy_file(DataFolder(Sandbox::defaultDataDir()).find("accounts.json"), data / "accounts.json",
                                   std::filesystem::copy_options::overwrite_existing);
        sandbox = std::make_unique<Sandbox>(data);
        // No port is asked for, so the one in use is known only after a successful start; the
        // client has to be made after it.
        ASSERT_TRUE(sandbox->start());
        ASSERT_GT(sandbox->port(), 0);
        client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
    }
    // An empty token sends no token header at all, which is how the tests ask as someone not
    // logged in. A request without a response is reported here, but the empty result is still
    // returned, so check it before reading through it.
    httplib::Result post(const std::string& path, const std::string& token = {}) {
        httplib::Headers headers{{"x-requested-with", "XMLHttpRequest"}};
        if (!token.empty()) headers.emplace("token", token);
        auto r = client->Post(path.c_str(), headers, "{}", "application/json");
        test::answeredElseFail(r, "POST " + path);
        return r;
    }
};

}  // namespace

TEST_F(SandboxTest, AnswersFromDataFilesWithTheStatusTypeAndLoginTheyDeclare) {
    write("vlhb/nau/hello.action.json", R"({"greeting": "你好", "n": 1})");
    // A "$answer" object sets status, content type and login, and only "body" is sent. A file
    // without it, like the one above, is sent whole with status 200 as application/json.
    write("vlhb/nau/busy.action.json",
          R"({"$answer": {"status": 551, "contentType": "text/html"}, "body": {"errormessage": "稍後再試"}})");
    // A body that is a JSON string goes out as its bare text, without quotes, which is what lets a
    // data file hold an HTML page.
    write("kvt/mobilejuri/page.htmx.json",
          R"({"$answer": {"contentType": "text/html", "login": false}, "body": "<p>課件</p>"})");
    // Two files in the same login group: this one opts out and answers without a token, while the
    // next keeps the group's default and gets 550.
    write("vlhb/au/open.action.json", R"({"$answer": {"login": false}, "body": {"ok": true}})");
    write("vlhb/au/private.action.json", R"({"secret": 1})");
    ASSERT_NO_FATAL_FAILURE(startServer());

    struct Case {
        const char* method;
        const char* path;
        int status;
        const char* contentType;
        // The exact bytes expected, in compact form whatever the spacing of the data file; null
        // where any JSON object with an "errormessage" will do.
        const char* body;
    } cases[] = {
        {"POST", "/vlhb/nau/hello.action", 200, "application/json", R"({"greeting":"你好","n":1})"},
        {"GET", "/vlhb/nau/hello.action?x=1", 200, "application/json", R"({"greeting":"你好","n":1})"},
        {"POST", "/vlhb/nau/busy.action", 551, "text/html", R"({"errormessage":"稍後再試"})"},
        {"GET", "/kvt/mobilejuri/page.htmx", 200, "text/html", "<p>課件</p>"},
        {"POST", "/vlhb/au/open.action", 200, "application/json", R"({"ok":true})"},
        {"POST", "/vlhb/au/private.action", 550, "application/json", R"({"errormessage":"登錄已過期，請重新登錄！"})"},
        {"POST", "/vlhb/nau/nothing.action", 404, "application/json", nullptr},
        {"POST", "/other/nau/hello.action", 404, "application/json", nullptr},
        // Nothing outside the two context folders is served, however the path is spelt.
        {"GET", "/vlhb/%2e%2e/accounts", 404, "application/json", nullptr},
        {"GET", "/vlhb/nau/../../accounts", 404, "application/json", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        // Neither branch sends a token, so each 200 in the table also shows that its route needs
        // no login.
        auto res = std::string(c.method) == "GET" ? client->Get(c.path) : post(c.path);
        ASSERT_TRUE(test::answered(res));
        EXPECT_EQ(res->status, c.status);
        EXPECT_EQ(res->get_header_value("Content-Type"), c.contentType);
        if (c.body) EXPECT_EQ(res->body, c.body);
        else EXPECT_TRUE(parseJson(res->body).value_or(Json()).contains("errormessage"));
    }
}

TEST_F(SandboxTest, LoginGroupsAcceptOnlySessionsIssuedInThisRun) {
    write("vlhb/hr/LeaveApply_queryLeavesByPage.action.json", R"({"leaveApplyBList": []})");
    write("vlhb/kvt/mobilejuri/course.action.json", R"({"list": []})");
    ASSERT_NO_FATAL_FAILURE(startServer());
    // The session is issued on the server object itself, so no login request is needed to get a
    // token.
    std::string token = sandbox->issueSession("A0001");
    EXPECT_EQ(token.size(), 40u);

    for (const char* path : {"/vlhb/hr/LeaveApply_queryLeavesByPage.action", "/vlhb/kvt/mobilejuri/course.action"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(test::statusOf(post(path)), 550);
        // A made-up token is answered exactly like a missing one.
        EXPECT_EQ(test::statusOf(post(path, "not-a-session")), 550);
        EXPECT_EQ(test::statusOf(post(path, token)), 200);
    }

    // The token check answers the account's user record.
    auto res = post("/vlhb/au/queryUser.action", token);
    ASSERT_EQ(test::statusOf(res), 200);
    Json answer = parseJson(res->body).value_or(Json());
    EXPECT_EQ(answer["loginUserInfo"]["userNo"], "A0001");
    EXPECT_TRUE(answer.contains("ownToTestDept"));
    EXPECT_EQ(test::statusOf(post("/vlhb/au/queryUser.action")), 550);

    // A restarted server knows none of the old sessions.
    Sandbox restarted(data);
    // The first server is still running: this is a second instance over the same data folder on a
    // port of its own. The token's refusal therefore shows that sessions belong to the instance
    // and are not read back from the folder.
    ASSERT_TRUE(restarted.start());
    httplib::Client again("127.0.0.1", restarted.port());
    auto stale = again.Post("/vlhb/au/queryUser.action", {{"token", token}}, "", "application/json");
    EXPECT_EQ(stale->status, 550);
}

TEST_F(SandboxTest, AKeptAliveConnectionServesRequestsInTurnAndDoesNotHoldUpTheStop) {
    write("vlhb/nau/hello.action.json", R"({"n": 1})");
    ASSERT_NO_FATAL_FAILURE(startServer());
    // Raw sockets give the test control over what shares a connection and when it closes. The
    // check is an EXPECT because ASSERT cannot be used in a lambda that returns a value.
    auto connect = [this] {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(sandbox->port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    };
    // Returns only when the server closes the connection or the read fails, so the last request
    // sent must ask to close; otherwise this waits out the server's idle time.
    auto readAll = [](int fd) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
        return text;
    };
    auto count = [](const std::string& text, const std::string& what) {
        std::size_t found = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
        return found;
    };
    // Left without the blank line that ends the headers, so that each use can either end it with
    // "\r\n" or add another header first.
    const std::string request = "GET /vlhb/nau/hello.action HTTP/1.1\r\nHost: sandbox\r\n";

    // Two requests sent together on one connection are both answered; the second
    // asks to close.
    int fd = connect();
    std::string both = request + "\r\n" + request + "Connection: close\r\n\r\n";
    // MSG_NOSIGNAL turns a write to a connection the server has closed into an error the assertion
    // reports, instead of a SIGPIPE that would end the whole test program.
    ASSERT_EQ(::send(fd, both.data(), both.size(), MSG_NOSIGNAL), ssize_t(both.size()));
    EXPECT_EQ(count(readAll(fd), "HTTP/1.1 200 OK"), 2u);
    ::close(fd);

    // A connection left idle after its answer does not keep the server from stopping.
    int idle = connect();
    // HTTP/1.1 keeps a connection open unless told otherwise, so leaving out the Connection header
    // is what makes this one stay idle.
    std::string one = request + "\r\n";
    ASSERT_EQ(::send(idle, one.data(), one.size(), MSG_NOSIGNAL), ssize_t(one.size()));
    char head[16] = {};
    // Waiting for the answer puts the connection in its idle state before the stop. At most 15 of
    // the 16 zeroed bytes are filled, so head stays a terminated string.
    ASSERT_GT(::read(idle, head, sizeof head - 1), 0);
    EXPECT_EQ(std::string(head).rfind("HTTP/1.1 200", 0), 0u);
    auto started = std::chrono::steady_clock::now();
    sandbox->stop();
    // Far below the 30 s an idle connection is kept, and far above a busy machine's stop.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    ::close(idle);
}

TEST_F(SandboxTest, BrokenDataFileAnswers500AndTheServerKeepsServing) {
    write("vlhb/nau/broken.action.json", R"({"unfinished": )");
    write("vlhb/nau/fine.action.json", R"([1, 2])");
    std::mutex mutex;
    std::vector<std::string> lines;
    // The sink runs on the server's threads, hence the lock. It holds references to this test's
    // locals, so it must be taken out before they go out of scope.
    Log::setSink([&](std::string_view line) {
        std::lock_guard lock(mutex);
        lines.emplace_back(line);
    });
    ASSERT_NO_FATAL_FAILURE(startServer());
    // The broken route needs no login; the token is sent along so that the log can be searched for
    // it below.
    std::string token = sandbox->issueSession("A0001");

    auto broken = post("/vlhb/nau/broken.action", token);
    ASSERT_TRUE(test::answered(broken));
    EXPECT_EQ(broken->status, 500);
    auto fine = post("/vlhb/nau/fine.action");
    ASSERT_TRUE(test::answered(fine));
    EXPECT_EQ(fine->status, 200);
    EXPECT_EQ(fine->body, "[1,2]");
    sandbox->stop();  // waits for the workers, so every log line is written
    // Removed only after the stop, so the workers' last lines are kept; from here on the list can
    // be read without the lock.
    Log::setSink({});

    bool namedTheFile = false;
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        // Both texts must stand in the same line, so that the log ties the parse error to the file
        // that caused it.
        if (line.find("broken.action.json") != std::string::npos && line.find("not valid JSON") != std::string::npos)
            namedTheFile = true;
    }
    EXPECT_TRUE(namedTheFile);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "sandbox: POST /vlhb/nau/broken.action 500"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "sandbox: POST /vlhb/nau/fine.action 200"), lines.end());
}

TEST_F(SandboxTest, HandlersTakePrecedenceAndSeeTheSessionUser) {
    // If the file won over the handler, the answer would be {"from":"file"}.
    write("vlhb/au/whoami.action.json", R"({"from": "file"})");
    ASSERT_NO_FATAL_FAILURE(startServer());
    sandbox->handle("/vlhb/au/whoami.action", Sandbox::Writes, [](const Request& r) {
        return Answer::json(Json{{"userNo", r.userNo}, {"page", r.param("page")}});
    });
    // Registered without the leading slash, unlike the route above; requests reach both. This one
    // is asked without a token and takes its parameter from the query string, the other from the
    // JSON body.
    sandbox->handle("vlhb/login/doLogin.action", Sandbox::Writes, [](const Request& r) {
        return Answer::json(Json{{"loginSuccess", false}, {"user", r.param("userNo")}});
    });
    std::string token = sandbox->issueSession("A0002");
    auto res = client->Post("/vlhb/au/whoami.action", {{"token", token}}, R"({"page": 2})", "application/json");
    ASSERT_TRUE(test::answered(res));
    // The number 2 in the body reaches the handler as the text "2", since param gives text.
    EXPECT_EQ(res->body, R"({"userNo":"A0002","page":"2"})");
    // The login check comes before the handler, so registering a route in code does not open it to
    // requests without a session.
    EXPECT_EQ(test::statusOf(post("/vlhb/au/whoami.action")), 550);
    auto login = client->Post("/vlhb/login/doLogin.action?userNo=A0001", "", "application/json");
    ASSERT_TRUE(test::answered(login));
    EXPECT_EQ(login->body, R"({"loginSuccess":false,"user":"A0001"})");
}

TEST(SandboxAccounts, PasswordsAreCheckedAgainstSaltedHashes) {
    // Never started: the accounts can be read as soon as the object is built.
    Sandbox sandbox;  // the shipped data folder
    ASSERT_FALSE(sandbox.accounts().all().empty());
    const Account& first = sandbox.accounts().all().front();
    EXPECT_EQ(first.passwordHash.size(), 64u);
    EXPECT_TRUE(sandbox.accounts().checkPassword(first.userNo, "demo1234"));
    EXPECT_FALSE(sandbox.accounts().checkPassword(first.userNo, "demo12345"));
    EXPECT_FALSE(sandbox.accounts().checkPassword(first.userNo, ""));
    EXPECT_FALSE(sandbox.accounts().checkPassword("nobody", "demo1234"));
}

TEST(SandboxLifecycle, StopRightAfterStartDoesNotHang) {
    test::OwnInstantScope instant;  // the transport, not the calendar
    // Repeated because a race between a starting listener and the stop shows only in some runs.
    // There is no time limit here, so a hang shows as a test that does not end.
    for (int i = 0; i < 20; ++i) {
        Sandbox sandbox;
        ASSERT_TRUE(sandbox.start());
        sandbox.stop();
        EXPECT_FALSE(sandbox.isRunning());
    }
}

// A port another server listens on is refused, not shared with it (each would take some
// of its connections); once it is free again, it is taken.
TEST(SandboxLifecycle, APortInUseIsRefused) {
    test::OwnInstantScope instant;  // the transport, not the calendar
    Sandbox first, second;
    ASSERT_TRUE(first.start());
    const int port = first.port();
    EXPECT_FALSE(second.start(port));
    EXPECT_FALSE(second.isRunning());
    first.stop();
    // The same object is started again, so a refused start must leave it fit for another try.
    EXPECT_TRUE(second.start(port));
    EXPECT_EQ(second.port(), port);
}

// Hostile bodies: one too large is refused before it is read whole, one nested too
// deep is refused before it is built (rather than a crash), and the server keeps serving.
TEST_F(SandboxTest, HostileRequestBodiesAreRefusedAndTheServerKeepsServing) {
    write("vlhb/nau/fine.action.json", R"({"ok": true})");
    std::filesystem::create_directories(data);
    std::filesystem::copy_file(DataFolder(Sandbox::defaultDataDir()).find("accounts.json"), data / "accounts.json",
                               std::filesystem::copy_options::overwrite_existing);
    sandbox = std::make_unique<Sandbox>(data);
    // The limit is set between construction and start, a gap startServer does not leave, so this
    // test does the setup itself.
    sandbox->setMaxRequestBytes(256 * 1024);
    ASSERT_TRUE(sandbox->start());
    client = std::make_unique<httplib::Client>("127.0.0.1", sandbox->port());
    sandbox->handle("vlhb/nau/echo.action", Sandbox::Writes, [](const Request& r) {
        return Answer::json(Json{{"userNo", r.param("userNo")}, {"isJson", !r.json().is_null()}});
    });

    // 262,145 bytes, one more than the limit of 262,144.
    auto big = client->Post("/vlhb/nau/echo.action", std::string(256 * 1024 + 1, ' '), "application/json");
    ASSERT_TRUE(test::answered(big));
    EXPECT_EQ(big->status, 413);

    // About 120,000 bytes, less than half the size limit, so the 413 can only come from the 60,000
    // levels of nesting.
    std::string deep = R"({"userNo":)" + std::string(60000, '[') + std::string(60000, ']') + "}";
    auto nested = client->Post("/vlhb/nau/echo.action", deep, "application/json");
    ASSERT_TRUE(test::answered(nested));
    EXPECT_EQ(nested->status, 413) << nested->body;

    auto fine = client->Post("/vlhb/nau/echo.action", R"({"userNo":"A0001"})", "application/json");
    ASSERT_TRUE(test::answered(fine));
    EXPECT_EQ(fine->body, R"({"userNo":"A0001","isJson":true})");
}

TEST_F(SandboxTest, PathsAndParametersThatAreNoUtf8AreAnsweredInJson) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    sandbox->handle("vlhb/nau/echo.action", Sandbox::Writes, [](const Request& r) { return Answer::json(Json{{"name", r.param("name")}}); });
    // Built by hand and dispatched directly, so the raw bytes reach the routing without a client
    // or URL decoding in between. Such a path has no leading slash.
    Request unknown;
    unknown.method = "GET";
    unknown.path = "vlhb/nau/\x8e\xff.action";
    auto missing = sandbox->dispatch(unknown);
    EXPECT_EQ(missing.status, 404);
    auto read = parseJson(missing.body);
    ASSERT_TRUE(read && read->contains("errormessage")) << missing.body;

    // Over HTTP too: an escaped byte in the path or a parameter.
    auto escaped = client->Get("/vlhb/nau/%8E.action");
    ASSERT_TRUE(test::answered(escaped));
    EXPECT_EQ(escaped->status, 404);
    EXPECT_TRUE(parseJson(escaped->body));
    auto echoed = client->Get("/vlhb/nau/echo.action?name=%C0%AF%E6");
    ASSERT_TRUE(test::answered(echoed));
    EXPECT_EQ(echoed->status, 200);
    auto body = parseJson(echoed->body);
    ASSERT_TRUE(body) << echoed->body;
    // Each of the three bytes becomes its own U+FFFD (EF BF BD): C0 is never valid in UTF-8, AF is
    // a continuation byte with no lead, and E6 starts a three-byte character that is cut off.
    EXPECT_EQ((*body)["name"], "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
}

// One route reading another's records, or an operation run for a route, through the server
// seen read-only: a route or an operation declared as writing is not run at all.
TEST_F(SandboxTest, TheServerSeenReadOnlyRunsOnlyWhatIsDeclaredAsReading) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    // Shared with the handlers by value, because the sandbox keeps them beyond the end of this
    // test body.
    auto runs = std::make_shared<int>(0);
    sandbox->handle("vlhb/au/markRead.action", Sandbox::Writes, [runs](const Request& r) {
        ++*runs;
        return Answer::json(Json{{"marked", r.userNo}});
    });
    sandbox->handle("vlhb/au/echo.action", Sandbox::Reads,
                    [](const Request& r) { return Answer::json(Json{{"asker", r.userNo}, {"id", r.param("id")}}); });
    sandbox->addOperation("stamp", Sandbox::Writes, [runs](const std::vector<std::string>&) {
        ++*runs;
        return std::string("stamped");
    });
    sandbox->addOperation("look", Sandbox::Reads, [](const std::vector<std::string>& words) { return words.at(0); });

    const Sandbox& seen = *sandbox;
    // A route that is not run answers an empty object, whereas an operation that is not run gives
    // nullopt, the same as an unknown name.
    EXPECT_EQ(seen.answerAs("A0002", "vlhb/au/markRead.action", Json{{"id", 7}}), Json::object());
    EXPECT_EQ(seen.answerAs("A0002", "/vlhb/au/echo.action", Json{{"id", 7}}), (Json{{"asker", "A0002"}, {"id", "7"}}));
    EXPECT_EQ(seen.ask("stamp", {}), std::nullopt);
    EXPECT_EQ(seen.ask("look", {"group 12"}), std::optional<std::string>("group 12"));
    EXPECT_EQ(seen.ask("none", {}), std::nullopt);
    // Checked before the server itself runs "stamp", so that a call let through by the read-only
    // view cannot be mistaken for that one.
    EXPECT_EQ(*runs, 0);
    // The server itself still runs what writes.
    EXPECT_EQ(sandbox->operate("stamp", {}), std::optional<std::string>("stamped"));
    EXPECT_EQ(*runs, 1);
}
