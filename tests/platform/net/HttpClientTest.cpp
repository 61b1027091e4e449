/*
 * Runs the HTTP client against a fake server inside the test process, so real sockets, timeouts
 * and files are exercised and both ends of an exchange can be checked. A test sets up the server's
 * answers, sends through the shared client, turns the process-wide main loop until a callback has
 * run, then compares the outcome with what the server recorded. Callbacks are expected on the main
 * thread, so tests that count in plain variables must keep turning the loop. The client, the loop,
 * the default timeouts and the size limits outlive a test, so the fixture and small scope objects
 * put them back. Server answers must be registered before the request that needs them is sent.
 */
#include <gtest/gtest.h>

#include <atomic>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/RunLoop.h"
#include "platform/net/CurlLoopDriver.h"
#include "platform/net/HttpClient.h"
#include "tests/support/FakeServer.h"
#include "tests/support/TempHome.h"

using namespace hv;
using hv::test::FakeResponse;
using hv::test::FakeServer;
using hv::test::RecordedRequest;

namespace {

// What the callbacks of one request left behind. Each callback fills only its own field, so both
// fields stay empty when neither ran in time; that is the case the tests print as "no callback".
struct Outcome {
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;
    bool onMainThread = false;
    int calls = 0;
};

// A slow answer that counts the requests being served at once, and the most there were.
struct SideBySide {
    std::atomic<int> running{0}, most{0};
    FakeResponse serve(std::chrono::milliseconds takes, FakeResponse answer) {
        // The pre-increment yields this request's own view of the count, itself included, so a
        // lone request sees 1.
        int now = ++running;
        // Raises the maximum without a lock. A failed exchange reloads seen, and the loop ends
        // once the stored value is at least now. With most at 2 and two threads holding 3 and 4,
        // the one holding 3 may lose the race, reload 4 and stop, so 4 is kept.
        for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        // Holding the request here is what lets others overlap with it; without the pause even a
        // parallel client could show a maximum of 1.
        std::this_thread::sleep_for(takes);
        --running;
        return answer;
    }
};

// GoogleTest builds a new fixture for each test, so each test gets its own server and its own
// reading of the timeouts.
struct HttpClientTest : ::testing::Test {
    FakeServer server;

    // Read while the fixture is constructed, before the test body can change the process-wide
    // values, so that TearDown can put them back.
    Seconds connectTimeout = HttpClient::defaultConnectTimeout();
    Seconds totalTimeout = HttpClient::defaultTotalTimeout();

    void SetUp() override {
        // The main loop is shared by all tests in the process: what an earlier test left on it is
        // dropped first, then the thread running the test is made the main thread, which the
        // isMainThread checks rely on.
        RunLoop::main().reset();
        RunLoop::main().adoptCurrentThread();
    }
    // A test that lowers the process-wide timeouts must not shorten the next ones'.
    void TearDown() override { HttpClient::setDefaultTimeouts(connectTimeout, totalTimeout); }

    // Sends through the shared client and turns the main loop until a callback ran.
    Outcome roundTrip(HttpRequest request) {
        // The callbacks share ownership of the outcome, so one that runs after the wait below has
        // given up still writes to live memory and not to a stack frame that is gone.
        auto out = std::make_shared<Outcome>();
        HttpClient::shared().send(
            std::move(request),
            [out](const HttpResponse& r) {
                out->response = r;
                out->onMainThread = RunLoop::main().isMainThread();
                ++out->calls;
            },
            [out](const HttpError& e) {
                out->error = e;
                out->onMainThread = RunLoop::main().isMainThread();
                ++out->calls;
            });
        // Returns at the first callback or after ten seconds. On a timeout calls is still 0, and
        // the caller's assertion on response or error reports it.
        RunLoop::main().runUntil([&] { return out->calls > 0; }, Seconds(10));
        return *out;
    }
};

// Reads in binary through the stream buffer, so zero bytes survive. A file that cannot be opened
// reads as an empty string, which the comparisons with expected content then catch.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST_F(HttpClientTest, JsonPostArrivesInKeyOrderWithHeadersAndTheAnswerComesBackOnTheMainLoop) {
    server.answer("POST", "/vlhb/hr/LeaveApply_queryLeavesByPage.action", 200,
                  R"({"leaveApplyBList":[{"id":"7"}]})", "text/html; charset=UTF-8");
    Json body;
    // The keys are added in an order that is not alphabetical: sorted keys would put empName
    // first, so the body compared below tells insertion order from sorting. The null must be sent
    // as null, not left out.
    body["pageSize"] = 10;
    body["page"] = 1;
    body["empName"] = "張三";
    body["memo"] = nullptr;
    auto request = HttpRequest::post(server.url("vlhb/hr/LeaveApply_queryLeavesByPage.action"));
    request.setJsonBody(body).addHeader("x-requested-with", "XMLHttpRequest").addHeader("token", "t-123");

    auto out = roundTrip(request);

    ASSERT_TRUE(out.response) << (out.error ? out.error->description : "no callback");
    EXPECT_TRUE(out.onMainThread);
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.response->status, 200);
    // contentType() is expected to drop the charset parameter, while header() gives the full value
    // and ignores the case of the name.
    EXPECT_EQ(out.response->contentType(), "text/html");
    EXPECT_EQ(out.response->header("CONTENT-type"), "text/html; charset=UTF-8");
    EXPECT_EQ(out.response->body, R"({"leaveApplyBList":[{"id":"7"}]})");
    EXPECT_EQ(out.response->url, server.url("vlhb/hr/LeaveApply_queryLeavesByPage.action"));

    auto got = server.lastRequest("/vlhb/hr/LeaveApply_queryLeavesByPage.action");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->method, "POST");
    EXPECT_EQ(got->body, R"({"pageSize":10,"page":1,"empName":"張三","memo":null})");
    EXPECT_EQ(got->header("Content-Type"), "application/json");
    EXPECT_EQ(got->header("x-requested-with"), "XMLHttpRequest");
    EXPECT_EQ(got->header("token"), "t-123");
    // libcurl can add "Expect: 100-continue" to a request with a body by itself and then pause for
    // the server's go-ahead, which would delay the POST.
    EXPECT_FALSE(got->header("Expect"));
    EXPECT_EQ(HttpClient::shared().inFlight(), 0u);
}

TEST_F(HttpClientTest, QueryAndFormValuesAreEncodedSoTheyArriveUnchanged) {
    server.answer("GET", "/q", 200, "{}");
    server.answer("POST", "/f", 200, "{}");
    // Each value breaks in its own way if left unencoded: "&" and "=" would split the pair, "+"
    // would decode to a space, "#" would cut the URL short. The empty value must still arrive with
    // its key, and the last one holds characters that need no encoding.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"amp", "a&b=c"}, {"plus", "1+1 2"}, {"zh", "中文?#/"}, {"empty", ""}, {"safe", "A-z_0.9~"}};

    // The URL already has a query, so the added pairs must be joined to it with "&"; a second "?"
    // would spoil the value of fixed.
    auto get = HttpRequest::get(server.url("q?fixed=1"));
    for (auto& [k, v] : values) get.addQuery(k, v);
    ASSERT_TRUE(roundTrip(get).response);
    auto form = HttpRequest::post(server.url("f"));
    for (auto& [k, v] : values) form.addFormField(k, v);
    ASSERT_TRUE(roundTrip(form).response);

    auto q = server.lastRequest("/q");
    auto f = server.lastRequest("/f");
    ASSERT_TRUE(q && f);
    EXPECT_EQ(q->query.at("fixed"), "1");
    EXPECT_EQ(f->header("Content-Type"), "application/x-www-form-urlencoded");
    // The 31 characters cover the first two pairs and the start of the third, which pins the order
    // of the fields and the raw encoding: a space goes out as %20, not as "+".
    EXPECT_EQ(f->body.substr(0, 31), "amp=a%26b%3Dc&plus=1%2B1%202&zh");
    for (auto& [k, v] : values) {
        EXPECT_EQ(q->query.at(k), v) << k;
        EXPECT_EQ(f->form.at(k), v) << k;
    }
}

TEST_F(HttpClientTest, MultipartCarriesTextFieldsAndFilesFromBytesAndFromDisk) {
    test::TempHome home;
    // The explicit length of 7 (three raw bytes and "jpeg") keeps the zero byte, at which a plain
    // literal would end. The temporary stream is closed at the end of the statement, so the file
    // is complete before the request reads it.
    std::ofstream(home / "photo.jpg", std::ios::binary) << std::string("\xFF\xD8\x00jpeg", 7);
    server.answer("POST", "/vlhb/hvAffix/upload.action", 200, "{}");
    auto request = HttpRequest::post(server.url("vlhb/hvAffix/upload.action"));
    // The type of the last argument picks the source: a std::string is the content itself, a
    // filesystem path names a file to read.
    request.addMultipartField("formNo", "LE001")
        .addMultipartFile("file", "a.txt", "text/plain", std::string("hello"))
        .addMultipartFile("img", "相片.jpg", "image/jpeg", home / "photo.jpg");

    ASSERT_TRUE(roundTrip(request).response);

    auto got = server.lastRequest("/vlhb/hvAffix/upload.action");
    ASSERT_TRUE(got);
    // Only the start is compared, since the boundary that follows is not fixed by the test.
    EXPECT_TRUE(got->header("Content-Type")->starts_with("multipart/form-data; boundary="));
    EXPECT_EQ(got->form.at("formNo"), "LE001");
    ASSERT_EQ(got->files.size(), 2u);
    // Keyed by field name so that the checks do not depend on the order in which the server lists
    // the parts.
    std::map<std::string, RecordedRequest::File> files;
    for (auto& f : got->files) files[f.name] = f;
    EXPECT_EQ(files["file"].fileName, "a.txt");
    EXPECT_EQ(files["file"].contentType, "text/plain");
    EXPECT_EQ(files["file"].content, "hello");
    EXPECT_EQ(files["img"].fileName, "相片.jpg");
    EXPECT_EQ(files["img"].contentType, "image/jpeg");
    EXPECT_EQ(files["img"].content, std::string("\xFF\xD8\x00jpeg", 7));
}

TEST_F(HttpClientTest, MultipartFileThatCannotBeReadFailsWithoutSending) {
    auto request = HttpRequest::post(server.url("up"));
    // The server is up and reachable, so the missing file is the one thing that can fail here.
    request.addMultipartFile("img", "x.jpg", "image/jpeg", std::filesystem::path("/nonexistent/x.jpg"));
    auto out = roundTrip(request);
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->kind, HttpError::Kind::File);
    // A count of zero shows that the file problem is found before anything goes out, so the server
    // never sees half an upload.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpClientTest, StatusOutsideTwoHundredsReachesTheFailureBranchWithStatusAndBody) {
    struct Case {
        const char* path;
        int status;
        std::string body;
    };
    server.answer("POST", "/e550", 550, Json{{"errormessage", "請重新登錄"}});
    server.answer("POST", "/e551", 551, "");
    server.answer("POST", "/e500", 500, "<html>boom</html>", "text/html");
    // "/unknown" has no answer registered, so it covers the server's own 404 beside the three set
    // up above. An empty body must still come with a response object, which is how a status
    // failure differs from no answer at all.
    const Case cases[] = {
        {"/e550", 550, R"({"errormessage":"請重新登錄"})"},
        {"/e551", 551, ""},
        {"/e500", 500, "<html>boom</html>"},
        {"/unknown", 404, ""},
    };
    for (const auto& c : cases) {
        auto out = roundTrip(HttpRequest::post(server.url(c.path)).setJsonBody(Json::object()));
        ASSERT_TRUE(out.error) << c.path;
        EXPECT_FALSE(out.response) << c.path;
        EXPECT_TRUE(out.onMainThread);
        EXPECT_EQ(out.error->kind, HttpError::Kind::Status) << c.path;
        ASSERT_TRUE(out.error->response) << c.path;
        EXPECT_EQ(out.error->status(), c.status) << c.path;
        EXPECT_EQ(out.error->response->body, c.body) << c.path;
    }
}

TEST_F(HttpClientTest, NoAnswerCasesCarryNoResponseAndEndInBoundedTime) {
    int deadPort;
    {
        // Lives just long enough to learn a port number that was in use and is now given up, so
        // that a connection to it is refused and not left waiting.
        FakeServer gone;
        deadPort = gone.port();
    }
    server.closeConnection("POST", "/closed");
    // Two minutes are set aside for connecting and for the whole: a case that waited for
    // them would take far longer than a busy machine takes to end any of them.
    constexpr double kSetAside = 120;
    // 240 seconds of silence, longer than any timeout set below, so the server cannot be what ends
    // the two timeout cases.
    server.noAnswer("POST", "/silent", Seconds(2 * kSetAside));
    struct Case {
        const char* name;
        std::string url;
        double defaultTotal;                // process-wide total timeout
        std::optional<double> requestTotal; // the request's own, when set
    };
    // The last two cases test which timeout wins: 0.3 on the request must beat a default of 120,
    // and with none on the request the default of 0.3 must apply.
    const Case cases[] = {
        {"closed", server.url("closed"), kSetAside, std::nullopt},
        {"refused", "http://127.0.0.1:" + std::to_string(deadPort) + "/x", kSetAside, std::nullopt},
        {"timeout set on the request", server.url("silent"), kSetAside, 0.3},
        {"timeout by default", server.url("silent"), 0.3, std::nullopt},
    };
    for (const auto& c : cases) {
        // Set anew for each case because the value is process-wide and the last case lowers it;
        // TearDown puts the original back.
        HttpClient::setDefaultTimeouts(Seconds(kSetAside), Seconds(c.defaultTotal));
        auto request = HttpRequest::post(c.url).setJsonBody(Json{{"a", 1}});
        if (c.requestTotal) request.totalTimeout = Seconds(*c.requestTotal);
        auto started = std::chrono::steady_clock::now();
        auto out = roundTrip(request);
        auto took = std::chrono::steady_clock::now() - started;
        ASSERT_TRUE(out.error) << c.name;
        EXPECT_EQ(out.error->kind, HttpError::Kind::NoAnswer) << c.name;
        EXPECT_FALSE(out.error->response) << c.name;
        EXPECT_FALSE(out.error->description.empty()) << c.name;
        // The bound is 60 seconds, half of what is set aside: far above the 0.3 second timeouts,
        // even on a slow machine, and well below the 120 of a wait for the wrong one.
        EXPECT_LT(took, std::chrono::duration<double>(kSetAside / 2)) << c.name;
    }
}

TEST_F(HttpClientTest, RedirectsAreFollowedToTheFinalUrl) {
    server.answer("GET", "/old", [&](const RecordedRequest&) {
        FakeResponse r;
        r.status = 302;
        // A relative location, to be resolved against the URL of the request; the response is then
        // expected to report the full final URL, not the one asked for.
        r.headers = {{"Location", "/new"}};
        return r;
    });
    server.answer("GET", "/new", 200, "moved", "text/plain");
    auto out = roundTrip(HttpRequest::get(server.url("old")));
    ASSERT_TRUE(out.response);
    EXPECT_EQ(out.response->body, "moved");
    EXPECT_EQ(out.response->url, server.url("new"));
}

TEST_F(HttpClientTest, InFlightCountsUntilCallbacksHaveRunIncludingFollowUps) {
    server.answer("GET", "/a", 200, "{}", "application/json", Seconds(0.05));
    server.answer("GET", "/b", 200, "{}");
    auto& client = HttpClient::shared();
    std::vector<std::string> order;
    client.send(
        HttpRequest::get(server.url("a")),
        [&](const HttpResponse&) {
            order.push_back("a");
            // Sent from inside the first callback. The count must take in this request before it
            // lets go of the first one, or it would touch zero in between and the wait below would
            // end with only "a" recorded.
            client.send(HttpRequest::get(server.url("b")), [&](const HttpResponse&) { order.push_back("b"); }, {});
        },
        {});
    // The answer to the first request cannot have been counted off yet, since callbacks need the
    // loop and it has not been turned.
    EXPECT_EQ(client.inFlight(), 1u);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return client.inFlight() == 0; }, Seconds(10)));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
    server.answer("GET", "/slow", 200, "{}", "application/json", Seconds(0.2));
    server.answer("GET", "/fast", 200, "{}");
    auto& client = HttpClient::shared();
    int calls = 0;
    // A generic lambda, so the same counter serves as success and as failure callback: a cancelled
    // request must run neither.
    auto count = [&](const auto&) { ++calls; };

    // Cancelled while the server still works on it.
    auto slow = client.send(HttpRequest::get(server.url("slow")), count, count);
    // Waits until the server has the request; cancelling earlier would test a request that was
    // never sent.
    ASSERT_TRUE(server.waitForRequests(1));
    client.cancel(slow);
    EXPECT_EQ(client.inFlight(), 0u);
    // Cancelled after its answer was already posted to the main loop.
    auto fast = client.send(HttpRequest::get(server.url("fast")), count, count);
    // The server counts on from the first request, so the second one brings the total to 2.
    ASSERT_TRUE(server.waitForRequests(2));
    // Gives the quick answer time to come in while the loop stands still, so the cancel below
    // comes after the answer but before its callback.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    client.cancel(fast);
    client.cancel(fast);  // twice is harmless

    // The condition never holds, so the loop turns for the full half second, longer than the 0.2
    // seconds the slow answer takes; a late callback would be counted.
    RunLoop::main().runUntil([] { return false; }, Seconds(0.5));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client.inFlight(), 0u);
}

// A cancelled request's callbacks, and what they hold (a busy overlay, a screen), are let
// go on the main thread, though the transfer ends on the I/O thread.
TEST_F(HttpClientTest, ACancelledRequestsCallbacksAreLetGoOnTheMainThread) {
    server.answer("GET", "/slow", 200, "{}", "application/json", Seconds(0.2));
    auto& client = HttpClient::shared();
    struct Held {
        // Its destructor notes the thread it runs on. The note is kept in a separately shared
        // object, because it must be read after this one is gone.
        explicit Held(std::shared_ptr<std::thread::id> where) : endedOn(std::move(where)) {}
        std::shared_ptr<std::thread::id> endedOn;
        ~Held() { *endedOn = std::this_thread::get_id(); }
    };
    auto endedOn = std::make_shared<std::thread::id>();
    // The success callback owns the only reference to the held object, so the object ends exactly
    // when the last copy of that callback is destroyed.
    auto id = client.send(
        HttpRequest::get(server.url("slow")), [held = std::make_shared<Held>(endedOn)](const HttpResponse&) {},
        [](const HttpError&) {});
    ASSERT_TRUE(server.waitForRequests(1));
    client.cancel(id);
    // A default thread id stands for no thread, so the wait ends once the destructor has run. If
    // it has not run within five seconds, the id is still the default and the comparison below
    // fails.
    RunLoop::main().runUntil([&] { return *endedOn != std::thread::id(); }, Seconds(5));
    EXPECT_EQ(*endedOn, std::this_thread::get_id());
}

// What a test leaves behind (an answer waiting on the loop, a request the server still
// holds) must not keep later tests' waits for "nothing in flight" from ending.
TEST_F(HttpClientTest, ResetLoopAndCancelAllLeaveNothingInFlight) {
    server.answer("GET", "/fast", 200, "{}");
    server.noAnswer("GET", "/hang");
    auto& client = HttpClient::shared();
    int calls = 0;
    auto count = [&](const auto&) { ++calls; };

    client.send(HttpRequest::get(server.url("fast")), count, count);
    ASSERT_TRUE(server.waitForRequests(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the answer waits on the loop
    RunLoop::main().reset();
    // Dropping the waiting answer must also count its request off, though its callback never ran;
    // otherwise the count would stay at 1 for the rest of the process.
    EXPECT_EQ(client.inFlight(), 0u);

    client.send(HttpRequest::get(server.url("hang")), count, count);
    ASSERT_TRUE(server.waitForRequests(2));
    // This request is still held by the server, so no answer is there to drop: only the cancel can
    // bring the count back to zero.
    client.cancelAll();
    EXPECT_EQ(client.inFlight(), 0u);
    RunLoop::main().runUntil([] { return false; }, Seconds(0.3));
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, SendSyncOnTheMainThreadRunsNoOtherMainLoopTask) {
    server.answer("POST", "/login/queryPk.action", 200, R"({"pk":"MIIB"})", "text/plain");
    server.answer("POST", "/nau/queryTelByUserNo.action", 550, Json{{"errormessage", "無此用戶"}});
    bool otherTaskRan = false;
    // Stays queued during both blocking calls. If sendSync waited by turning the main loop, this
    // task would run and set the flag.
    RunLoop::main().post([&] { otherTaskRan = true; });

    auto pk = HttpClient::shared().sendSync(
        HttpRequest::post(server.url("login/queryPk.action")).addHeader("Content-Type", "application/x-www-form-urlencoded"));
    auto tel = HttpClient::shared().sendSync(
        HttpRequest::post(server.url("nau/queryTelByUserNo.action")).setRawBody("userNo=F123", "application/x-www-form-urlencoded"));

    EXPECT_FALSE(otherTaskRan);
    ASSERT_TRUE(pk.ok()) << pk.error->description;
    EXPECT_EQ(pk.response->body, R"({"pk":"MIIB"})");
    // A content type set by hand on a POST without a body must go out as given, with the body left
    // empty.
    EXPECT_EQ(server.lastRequest("login/queryPk.action")->header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(server.lastRequest("login/queryPk.action")->body, "");
    ASSERT_FALSE(tel.ok());
    EXPECT_EQ(tel.error->kind, HttpError::Kind::Status);
    // After a status failure the answer can be read both from the result itself and from its
    // error.
    EXPECT_EQ(tel.response->status, 550);
    EXPECT_EQ(tel.error->response->body, R"({"errormessage":"無此用戶"})");
    EXPECT_EQ(server.lastRequest("nau/queryTelByUserNo.action")->form.at("userNo"), "F123");
    EXPECT_EQ(HttpClient::shared().inFlight(), 0u);
}

TEST_F(HttpClientTest, DownloadReplacesTheFileOnlyOnSuccess) {
    test::TempHome home;
    const auto dest = home / "courseware.pdf";
    std::ofstream(dest) << "old copy";
    // The single-use answers are taken in order before the standing one: the first fetch gets 404,
    // the second 500, and later ones 200.
    server.answerOnce("GET", "/resources/download/c.pdf", 404, "not here", "text/plain");
    server.answerOnce("GET", "/resources/download/c.pdf", 500, "broken", "text/plain");
    // Eight bytes with a zero byte in the middle, so a download that treated the content as text
    // would come out short.
    server.answer("GET", "/resources/download/c.pdf", 200, std::string("%PDF\0new", 8), "application/pdf");
    auto& client = HttpClient::shared();

    // Does for download what roundTrip does for send: the outcome is shared with both callbacks,
    // and the loop is turned until one has run.
    auto fetch = [&] {
        auto out = std::make_shared<Outcome>();
        client.download(
            HttpRequest::get(server.url("resources/download/c.pdf")), dest,
            [out](const HttpResponse& r) { out->response = r; ++out->calls; },
            [out](const HttpError& e) { out->error = e; ++out->calls; });
        RunLoop::main().runUntil([&] { return out->calls > 0; }, Seconds(10));
        return *out;
    };
    for (const char* body : {"not here", "broken"}) {
        auto failed = fetch();
        ASSERT_TRUE(failed.error);
        EXPECT_EQ(failed.error->kind, HttpError::Kind::Status);
        // The body of a failed download belongs to the error. Written to the destination, it would
        // replace the good old copy with an error page.
        EXPECT_EQ(failed.error->response->body, body);
        EXPECT_EQ(readFile(dest), "old copy");
    }
    auto ok = fetch();
    ASSERT_TRUE(ok.response);
    EXPECT_EQ(ok.response->status, 200);
    EXPECT_EQ(readFile(dest), std::string("%PDF\0new", 8));
    // Only the destination is left: no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.path()), {}), 1);

    auto unwritable = std::make_shared<Outcome>();
    // The folder "missing" does not exist, and the server would answer 200, so the failure can
    // only come from writing the file and must be reported as a File error.
    client.download(HttpRequest::get(server.url("resources/download/c.pdf")), home / "missing" / "c.pdf", {},
                    [unwritable](const HttpError& e) { unwritable->error = e; ++unwritable->calls; });
    RunLoop::main().runUntil([&] { return unwritable->calls > 0; }, Seconds(10));
    ASSERT_TRUE(unwritable->error);
    EXPECT_EQ(unwritable->error->kind, HttpError::Kind::File);
}

// Many requests at once to one host go over a few connections, as a browser keeps to:
// a server that caps each peer's connections is not met with a crowd, and every request
// is still answered.
TEST_F(HttpClientTest, ManyRequestsToOneHostShareAFewConnections) {
    SideBySide served;
    server.answer("GET", "/api/slow", [&](const RecordedRequest&) {
        // 150 milliseconds keeps the first requests at the server while the others are sent, so
        // the maximum reflects how many the client lets run together.
        return served.serve(std::chrono::milliseconds(150), FakeResponse{200, "{}", "application/json"});
    });
    constexpr int kRequests = 12;
    // Plain integers are enough: the callbacks run on the main thread, the same one that reads
    // them in the condition below.
    int answered = 0, failures = 0;
    for (int i = 0; i < kRequests; ++i)
        HttpClient::shared().send(HttpRequest::get(server.url("api/slow")), [&](const auto&) { ++answered; },
                                  [&](const auto&) { ++failures; });
    RunLoop::main().runUntil([&] { return answered + failures == kRequests; }, Seconds(20));
    EXPECT_EQ(answered, kRequests);
    EXPECT_EQ(failures, 0);
    // At least 2 rules out a client that sends its requests one after another; the upper bound
    // below is the driver's own constant, so the test follows if that is changed.
    EXPECT_GE(served.most.load(), 2) << "the requests run side by side";
    EXPECT_LE(served.most.load(), CurlLoopDriver::kConnectionsPerHost);
}

TEST_F(HttpClientTest, DownloadsRunAFewAtATimeAndTheRestWaitTheirTurn) {
    test::TempHome home;
    SideBySide served;
    server.answer("GET", "/resources/download/f.pdf", [&](const RecordedRequest&) {
        return served.serve(std::chrono::milliseconds(60), FakeResponse{200, "%PDF", "application/pdf"});
    });
    server.answer("GET", "/ping", 200, "{}");
    auto& client = HttpClient::shared();
    constexpr int kFiles = 16;
    int done = 0, failures = 0;
    std::vector<RequestId> ids;
    for (int i = 0; i < kFiles; ++i)
        ids.push_back(client.download(HttpRequest::get(server.url("resources/download/f.pdf")),
                                      home / ("f" + std::to_string(i) + ".pdf"), [&](const auto&) { ++done; },
                                      [&](const auto&) { ++failures; }));
    // A waiting download can be cancelled; other requests do not queue behind downloads.
    client.cancel(ids.back());
    EXPECT_EQ(roundTrip(HttpRequest::get(server.url("ping"))).response->status, 200);
    // 15 and not 16, because the cancelled download calls neither callback; waiting for all 16
    // would use up the whole 20 seconds.
    RunLoop::main().runUntil([&] { return done + failures == kFiles - 1; }, Seconds(20));
    EXPECT_EQ(done, kFiles - 1);
    EXPECT_EQ(failures, 0);
    EXPECT_GE(served.most.load(), 2);
    EXPECT_LE(served.most.load(), 4);
    EXPECT_FALSE(std::filesystem::exists(home / ("f" + std::to_string(kFiles - 1) + ".pdf")));
    EXPECT_TRUE(std::filesystem::exists(home / "f0.pdf"));
    // A request counts as in flight until its callback has returned, so the loop may need another
    // turn after the last callback has raised done.
    RunLoop::main().runUntil([&] { return client.inFlight() == 0; }, Seconds(5));
    EXPECT_EQ(client.inFlight(), 0u);
}

// The server holds the request for ten minutes (the whole is given longer): a client that
// waited for it would take far longer than a busy machine takes to shut one down.
TEST_F(HttpClientTest, ClientShutsDownWithRequestsInFlight) {
    // The total of 1200 seconds is twice the server's 600, so no timeout can end the request while
    // the client is being shut down.
    HttpClient::setDefaultTimeouts(connectTimeout, Seconds(1200));
    server.noAnswer("GET", "/hang", Seconds(600));
    int calls = 0;
    auto started = std::chrono::steady_clock::now();
    {
        // A client of its own and not the shared one, so that the closing brace runs its
        // destructor while the request is still held.
        HttpClient own;
        own.send(HttpRequest::get(server.url("hang")), [&](const auto&) { ++calls; }, [&](const auto&) { ++calls; });
        ASSERT_TRUE(server.waitForRequests(1));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(300));  // not the answer never sent
    // Runs whatever the shutdown may have left on the loop; the callbacks must stay silent even
    // then.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(calls, 0);
}

namespace {
// Restores the process-wide size limits a test lowers.
struct SizeLimits {
    // Member initialisers run before the constructor body, so these hold the old limits by the
    // time the new ones are set.
    std::size_t answer = HttpClient::maxAnswerBytes(), download = HttpClient::maxDownloadBytes();
    SizeLimits(std::size_t a, std::size_t d) { HttpClient::setSizeLimits(a, d); }
    ~SizeLimits() { HttpClient::setSizeLimits(answer, download); }
};

FakeResponse redirectTo(std::string location, int status = 302) {
    FakeResponse r;
    r.status = status;
    r.headers = {{"Location", std::move(location)}};
    return r;
}
}  // namespace

// The session token is a header: a redirect may carry it only back to the same server.
TEST_F(HttpClientTest, RedirectsStayOnTheSameSchemeHostAndPort) {
    // Same address but another port, which already makes it a different server for the rule under
    // test.
    FakeServer elsewhere;
    // Answers both methods, so a redirect followed by mistake would succeed and be seen, whether
    // it went out as GET or as POST.
    elsewhere.answer("GET", "/steal", 200, "got it", "text/plain");
    elsewhere.answer("POST", "/steal", 200, "got it", "text/plain");
    server.answer("GET", "/same", 200, "here", "text/plain");
    struct Case {
        std::string location;
        bool followed;
    };
    // The first two lead to the same place, once relative and once absolute: a full URL is no
    // reason to refuse. Each of the others differs from the starting server in at least one of
    // scheme, host and port.
    const Case cases[] = {
        {"/same", true},
        {server.url("same"), true},
        {elsewhere.url("steal"), false},                                          // another port
        {"http://localhost:" + std::to_string(server.port()) + "/same", false},   // another host name
        {"https://127.0.0.1:" + std::to_string(server.port()) + "/same", false},  // another scheme
        {"gopher://127.0.0.1:" + std::to_string(elsewhere.port()) + "/_steal", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        server.answer("GET", "/start", [&](const RecordedRequest&) { return redirectTo(c.location); });
        // Forgets the requests of the case before, so that the token checked below was sent in
        // this one.
        server.clearRequests();
        auto out = roundTrip(HttpRequest::get(server.url("start")).addHeader("token", "secret"));
        if (c.followed) {
            ASSERT_TRUE(out.response);
            EXPECT_EQ(out.response->body, "here");
            EXPECT_EQ(server.lastRequest("/same")->header("token"), "secret");
        } else {
            ASSERT_TRUE(out.error);
            // A redirect that is not followed is handed back as it came: a status failure with the
            // 302 itself.
            EXPECT_EQ(out.error->kind, HttpError::Kind::Status);
            EXPECT_EQ(out.error->status(), 302);
        }
    }
    // Checked after all cases: not even a request without the token may have reached the other
    // server.
    EXPECT_EQ(elsewhere.requestCount(), 0u);
}

TEST_F(HttpClientTest, SeeOtherTurnsAPostIntoAGetAndLoopsEnd) {
    server.answer("POST", "/form", [](const RecordedRequest&) { return redirectTo("/result", 303); });
    // Registered for GET only, so a client that repeated the POST at the new place would not get
    // "done".
    server.answer("GET", "/result", 200, "done", "text/plain");
    auto out = roundTrip(HttpRequest::post(server.url("form")).setJsonBody(Json{{"a", 1}}));
    ASSERT_TRUE(out.response);
    EXPECT_EQ(out.response->body, "done");

    server.answer("GET", "/loop", [](const RecordedRequest&) { return redirectTo("/loop"); });
    server.clearRequests();
    auto loop = roundTrip(HttpRequest::get(server.url("loop")));
    ASSERT_TRUE(loop.error);
    // When the limit is reached, the last redirect becomes the result, as a status failure and not
    // as a missing answer.
    EXPECT_EQ(loop.error->status(), 302);
    EXPECT_EQ(server.requests("/loop").size(), 21u);  // the first request and 20 redirects
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpoken) {
    // A listening server behind the first two URLs, so that a client speaking those protocols
    // would find something to connect to; the third would read a local file.
    FakeServer other;
    for (std::string url : {"gopher://127.0.0.1:" + std::to_string(other.port()) + "/_x",
                            "dict://127.0.0.1:" + std::to_string(other.port()) + "/x", std::string("file:///etc/hostname")}) {
        auto out = roundTrip(HttpRequest::get(url));
        ASSERT_TRUE(out.error) << url;
        EXPECT_EQ(out.error->kind, HttpError::Kind::NoAnswer) << url;
    }
    EXPECT_EQ(other.requestCount(), 0u);
}

TEST_F(HttpClientTest, AnswersAndDownloadsPastTheirLimitFail) {
    // 1000 bytes for answers held in memory, 5000 for downloads. The answers below sit on either
    // side of each limit: 1000 fits and 1001 does not, 5000 fits and 5001 does not.
    SizeLimits limits(1000, 5000);
    test::TempHome home;
    server.answer("GET", "/fits", 200, std::string(1000, 'a'), "text/plain");
    server.answer("GET", "/big", 200, std::string(1001, 'a'), "text/plain");
    server.answer("GET", "/bigerror", 500, std::string(4000, 'e'), "text/plain");
    server.answer("GET", "/file", 200, std::string(5000, 'f'), "application/pdf");
    server.answer("GET", "/bigfile", 200, std::string(5001, 'f'), "application/pdf");

    EXPECT_TRUE(roundTrip(HttpRequest::get(server.url("fits"))).response);
    // The second path answers 500 with 4000 bytes: the size limit holds for error bodies too, and
    // TooLarge is reported in place of the status.
    for (const char* path : {"big", "bigerror"}) {
        auto out = roundTrip(HttpRequest::get(server.url(path)));
        ASSERT_TRUE(out.error) << path;
        EXPECT_EQ(out.error->kind, HttpError::Kind::TooLarge) << path;
        EXPECT_NE(out.error->description.find("1000 bytes"), std::string::npos) << out.error->description;
    }

    auto fetch = [&](const char* path, const std::filesystem::path& dest) {
        auto out = std::make_shared<Outcome>();
        HttpClient::shared().download(
            HttpRequest::get(server.url(path)), dest, [out](const HttpResponse& r) { out->response = r; ++out->calls; },
            [out](const HttpError& e) { out->error = e; ++out->calls; });
        RunLoop::main().runUntil([&] { return out->calls > 0; }, Seconds(10));
        return *out;
    };
    auto big = fetch("bigfile", home / "big.pdf");
    ASSERT_TRUE(big.error);
    EXPECT_EQ(big.error->kind, HttpError::Kind::TooLarge);
    // Nothing of the refused download is left behind (the home may hold files of its own).
    for (const auto& entry : std::filesystem::directory_iterator(home.path()))
        EXPECT_EQ(entry.path().filename().string().rfind("big.pdf", 0), std::string::npos) << entry.path();

    ASSERT_TRUE(fetch("file", home / "ok.pdf").response);
    EXPECT_EQ(std::filesystem::file_size(home / "ok.pdf"), 5000u);
    auto perms = std::filesystem::status(home / "ok.pdf").permissions();
    // The mask leaves just the nine permission bits, and the comparison is exact: the owner may
    // read and write, and nobody else has access.
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(HttpClientTest, DownloadRemovesTemporaryFilesOfDeadProcesses) {
    test::TempHome home;
    pid_t child = ::fork();
    // _exit ends the child without running the test program's exit handlers or flushing its copied
    // buffers. The parent then waits for it, since an unreaped child would still hold its process
    // id.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // The process id is part of the temporary name and tells whose file it is: for child 4242 the
    // name is ".c.pdf.4242-7.part". The second file differs in carrying the id of this running
    // process.
    const auto stale = home / (".c.pdf." + std::to_string(child) + "-7.part");
    const auto ours = home / (".c.pdf." + std::to_string(::getpid()) + "-999999.part");
    std::ofstream(stale) << "half";
    std::ofstream(ours) << "in progress";
    server.answer("GET", "/c.pdf", 200, "pdf", "application/pdf");
    int calls = 0;
    HttpClient::shared().download(HttpRequest::get(server.url("c.pdf")), home / "c.pdf",
                                  [&](const HttpResponse&) { ++calls; }, [&](const HttpError&) { ++calls; });
    RunLoop::main().runUntil([&] { return calls > 0; }, Seconds(10));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(ours));  // a live process's download is left alone
    EXPECT_EQ(readFile(home / "c.pdf"), "pdf");
}

// Finished transfers' handles serve later requests: nothing of one request may reach
// the next (method, body, headers, a HEAD's missing body, a short timeout).
TEST_F(HttpClientTest, ALaterRequestCarriesNothingOfAnEarlierOne) {
    server.answer("POST", "/vlhb/au/a.action", 200, R"({"a":1})");
    server.answer("GET", "/vlhb/au/b.action", 200, R"({"b":2})");
    server.answer("PUT", "/vlhb/au/c.action", 200, R"({"c":3})");

    auto post = HttpRequest::post(server.url("vlhb/au/a.action"));
    post.setJsonBody(Json{{"x", 1}}).addHeader("token", "t-1").addHeader("x-only-first", "yes");
    // One millisecond, so the transfer may be cut off part way, and its handle with the short
    // timeout could then pass to a later request. The result is ignored for that reason.
    post.totalTimeout = Seconds(0.001);  // may well time out; only what follows matters
    roundTrip(post);
    // A HEAD sends for no body; the GETs after it must get theirs.
    EXPECT_EQ(roundTrip(HttpRequest("HEAD", server.url("vlhb/au/b.action"))).calls, 1);

    // Sent one after another, so that handles of finished transfers have a chance to be used
    // again; a timeout or a missing body carried over would fail one of them.
    for (int i = 0; i < 3; ++i) {
        auto get = roundTrip(HttpRequest::get(server.url("vlhb/au/b.action")));
        ASSERT_TRUE(get.response) << (get.error ? get.error->description : "no callback");
        EXPECT_EQ(get.response->body, R"({"b":2})");
    }
    auto gets = server.requests("/vlhb/au/b.action");
    ASSERT_FALSE(gets.empty());
    // The newest GET stands after every earlier use of a handle, so anything left from the POST
    // (its token, its extra header, its content type) would show here.
    const auto& last = gets.back();
    EXPECT_EQ(last.method, "GET");
    EXPECT_EQ(last.body, "");
    EXPECT_FALSE(last.header("token"));
    EXPECT_FALSE(last.header("x-only-first"));
    EXPECT_FALSE(last.header("Content-Type"));

    // Back to a request with a body after several without one: the method and the body must be set
    // afresh, not kept from the GETs.
    auto put = HttpRequest("PUT", server.url("vlhb/au/c.action"));
    put.setJsonBody(Json{{"y", 2}});
    auto putOut = roundTrip(put);
    ASSERT_TRUE(putOut.response) << (putOut.error ? putOut.error->description : "no callback");
    auto putGot = server.lastRequest("/vlhb/au/c.action");
    ASSERT_TRUE(putGot);
    EXPECT_EQ(putGot->method, "PUT");
    EXPECT_EQ(putGot->body, R"({"y":2})");
}

// A request needing a connection of its own while another is held is still answered,
// and requests cancelled right after they were sent leave the pool usable (a closed
// connection's socket number is soon taken by the next one).
TEST_F(HttpClientTest, RequestsBesideAHeldOneAreAnsweredAndCancelsRightAfterSendingLeaveThePoolUsable) {
    server.noAnswer("GET", "/hang", Seconds(2));
    server.answer("GET", "/slow", 200, "{}", "application/json", Seconds(0.1));
    server.answer("GET", "/fast", 200, R"({"ok":1})");
    auto& client = HttpClient::shared();
    int calls = 0;
    auto count = [&](const auto&) { ++calls; };

    // The held connection is busy; the next request needs one of its own.
    auto hang = client.send(HttpRequest::get(server.url("hang")), count, count);
    // Makes sure the held request has its connection before the next one is sent; otherwise the
    // two might not overlap.
    ASSERT_TRUE(server.waitForRequests(1));
    auto fast = roundTrip(HttpRequest::get(server.url("fast")));
    ASSERT_TRUE(fast.response) << (fast.error ? fast.error->description : "no callback");
    EXPECT_EQ(fast.response->body, R"({"ok":1})");
    client.cancel(hang);

    // Sent and cancelled at once, over and over: no callback, and what follows is answered.
    for (int i = 0; i < 5; ++i) {
        // No wait for the server here, on purpose: the cancel may come at any stage, even before
        // the connection is up.
        client.cancel(client.send(HttpRequest::get(server.url("slow")), count, count));
        auto after = roundTrip(HttpRequest::get(server.url("fast")));
        ASSERT_TRUE(after.response) << i << ": " << (after.error ? after.error->description : "no callback");
    }
    // Turns the loop for longer than the 0.1 seconds of the slow answer, so that a callback of a
    // cancelled request would be counted.
    RunLoop::main().runUntil([] { return false; }, Seconds(0.3));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client.inFlight(), 0u);
}

// Several threads send at once; each answer reaches its own callback once, on the
// main thread, and blocking requests from other threads are answered too.
// (Each thread keeps one request out at a time: the test server has few workers.)
TEST_F(HttpClientTest, RequestsFromSeveralThreadsAtOnceAreEachAnsweredOnce) {
    // Sends the body back, so a callback that is given another request's answer can be recognised
    // by its content.
    server.answer("POST", "/echo", [](const RecordedRequest& r) {
        FakeResponse out;
        out.body = r.body;
        return out;
    });
    constexpr int kThreads = 4, kEach = 15;
    auto& client = HttpClient::shared();
    // Needs no lock: it is changed only in callbacks, on the main thread, and read there after the
    // loop has ended.
    std::map<std::string, int> answered;
    bool offMain = false;
    std::atomic<int> syncOk{0}, finished{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([&, t] {
            std::atomic<int> done{0};
            for (int i = 0; i < kEach; ++i) {
                auto body = Json{{"t", t}, {"i", i}};
                // Copied into the callbacks because this lambda lasts only for one round of the
                // loop, while the counter it refers to lasts as long as the thread's work.
                auto settle = [&] {
                    ++done;
                    done.notify_one();
                };
                client.send(
                    HttpRequest::post(server.url("echo")).setJsonBody(body),
                    [&, settle, sent = body.dump()](const HttpResponse& r) {
                        offMain |= !RunLoop::main().isMainThread();
                        ++answered[sent];
                        EXPECT_EQ(r.body, sent);
                        settle();
                    },
                    [&, settle](const HttpError& e) {
                        ADD_FAILURE() << e.description;
                        settle();
                    });
                // Blocks while the counter still equals i. In round 0 it waits for the count to
                // leave 0, in round 1 for it to leave 1, so one request is out at a time and the
                // callbacks have counted before the thread moves on.
                done.wait(i);
            }
            auto sync = client.sendSync(HttpRequest::post(server.url("echo")).setJsonBody(Json{{"sync", t}}));
            if (sync.ok() && sync.response->body == Json{{"sync", t}}.dump()) ++syncOk;
            ++finished;
            RunLoop::main().post([] {});  // the loop re-checks its condition
        });
    }
    // Must come before the joins: the senders wait for callbacks that only this loop can run, so
    // joining first would block for good.
    bool ended = RunLoop::main().runUntil([&] { return finished == kThreads && client.inFlight() == 0; }, Seconds(20));
    // Joined before the assertion, because ASSERT_TRUE returns from the test on failure, and
    // destroying a thread that is still joinable ends the process.
    for (auto& s : senders) s.join();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(offMain);
    EXPECT_EQ(syncOk.load(), kThreads);
    // 4 threads with 15 requests each give 60 different bodies, so a lost answer makes the map
    // smaller and a repeated one raises a count above 1.
    EXPECT_EQ(answered.size(), static_cast<std::size_t>(kThreads * kEach));
    for (auto& [body, times] : answered) EXPECT_EQ(times, 1) << body;
}

// Upload counts are taken where libcurl writes the body and handed to the main loop:
// they arrive there in order, up to the whole.
TEST_F(HttpClientTest, UploadProgressReachesTheMainLoopInOrderUpToTheWhole) {
    server.answer("POST", "/up", 200, "{}");
    std::vector<std::pair<std::int64_t, std::int64_t>> seen;
    bool offMain = false;
    auto request = HttpRequest::post(server.url("up"));
    // 2 << 20 is 2,097,152 bytes, large enough for the body to be written in many pieces and not
    // in one.
    request.addMultipartFile("file", "big.bin", "application/octet-stream", std::string(2 << 20, 'x'));
    request.uploadProgress = [&](std::int64_t sent, std::int64_t total) {
        offMain |= !RunLoop::main().isMainThread();
        seen.emplace_back(sent, total);
    };
    auto out = roundTrip(request);
    ASSERT_TRUE(out.response) << (out.error ? out.error->description : "no callback");
    // roundTrip stops at the first callback of the request, so progress reports still queued at
    // that moment are run here.
    RunLoop::main().runUntilIdle();
    ASSERT_FALSE(seen.empty());
    EXPECT_FALSE(offMain);
    // Pairs compare by bytes sent first and then by total, so this holds when the sent count never
    // goes back; equal neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back().first, seen.back().second);
    // The total covers the whole multipart body, with its boundaries and part headers, so it is
    // larger than the file alone, whose size is checked below.
    EXPECT_GT(seen.back().second, 2 << 20);
    EXPECT_EQ(server.lastRequest("/up")->files.at(0).content.size(), 2u << 20);
}

// A downloaded file is stamped on the device's clock, so that its age reads true where
// that clock is not the machine's: a day far from today, a manual clock.
TEST_F(HttpClientTest, ADownloadedFileIsStampedOnTheDevicesClock) {
    ManualClockScope manual;
    manual.clock().setWallNow(WallTime(std::chrono::seconds(1893456000)));  // 2030-01-01Z
    test::TempHome home;
    const auto dest = home / "banner.png";
    server.answer("GET", "/resources/download/banner.png", 200, "png", "image/png");
    int calls = 0;
    HttpClient::shared().download(HttpRequest::get(server.url("resources/download/banner.png")), dest,
                                  [&](const HttpResponse&) { ++calls; }, [&](const HttpError&) { ++calls; });
    // A download runs on the I/O thread, which a manual clock does not wait for: wait in
    // real time for its result to be posted, as long as a busy machine needs.
    for (int i = 0; i < 1000 && calls == 0; ++i) {
        HttpClient::shared().takeInArrived(Seconds(0.02));
        RunLoop::main().runUntilIdle();
        if (calls == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(calls, 1);
    std::error_code ec;
    // File times use a clock whose epoch is left to the implementation, so the time is converted
    // to the system clock before it is compared with Unix seconds.
    const auto written = std::chrono::file_clock::to_sys(std::filesystem::last_write_time(dest, ec));
    ASSERT_FALSE(ec) << ec.message();
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(written.time_since_epoch()).count(), 1893456000);
}

// A request sent on the main thread is read by the main loop itself: its timeout keeps
// real time under a manual clock, what has arrived is taken in when asked without the
// loop waiting (the driver's script clock relies on it), and a cancel from another
// thread still leaves no callback.
TEST_F(HttpClientTest, RequestsOfTheMainLoopTimeOutInRealTimeAreTakenInWhenAskedAndCancelFromAnyThread) {
    ManualClockScope manual;
    server.noAnswer("POST", "/silent");
    server.answer("GET", "/fast", 200, R"({"ok":1})");
    auto& client = HttpClient::shared();

    auto silent = HttpRequest::post(server.url("silent")).setJsonBody(Json{{"a", 1}});
    // 0.3 seconds of real time. The manual clock is never moved on here, so a timeout measured on
    // it would not come due.
    silent.totalTimeout = Seconds(0.3);
    auto timedOut = roundTrip(silent);
    ASSERT_TRUE(timedOut.error) << "no callback";
    EXPECT_EQ(timedOut.error->kind, HttpError::Kind::NoAnswer);

    int calls = 0;
    client.send(HttpRequest::get(server.url("fast")), [&](const HttpResponse&) { ++calls; }, [&](const HttpError&) { ++calls; });
    for (int i = 0; i < 100 && calls == 0; ++i) {
        // The loop stands still during this pause, so an answer that comes in is handled only by
        // the explicit call that follows.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        client.takeInArrived(Seconds(1));
        // Taking in the answer and running its callback are separate steps: the callback runs as a
        // task of the loop, here.
        RunLoop::main().runUntilIdle();
    }
    EXPECT_EQ(calls, 1);

    calls = 0;
    auto held = client.send(HttpRequest::post(server.url("silent")), [&](const HttpResponse&) { ++calls; },
                            [&](const HttpError&) { ++calls; });
    // Joined at once, so the cancel has returned before the count is read. The request itself
    // belongs to the main loop, which is what makes a cancel from another thread a case of its
    // own.
    std::thread([&] { client.cancel(held); }).join();
    EXPECT_EQ(client.inFlight(), 0u);
    // A further request must still get its answer, which shows that the cancel from outside has
    // left the loop's transfers working.
    auto after = roundTrip(HttpRequest::get(server.url("fast")));
    EXPECT_TRUE(after.response) << (after.error ? after.error->description : "no callback");
    RunLoop::main().runUntil([] { return false; }, Seconds(0.2));
    EXPECT_EQ(calls, 0);
}
