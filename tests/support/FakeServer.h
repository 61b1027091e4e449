#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/foundation/Json.h"
#include "tests/support/Lookup.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace hv::test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// One request as the server received it.
struct RecordedRequest {
    struct File {
        std::string name;
        std::string fileName;
        std::string contentType;
        std::string content;
    };
    std::string method;
    std::string path;                            // without the query
    std::map<std::string, std::string> query;    // decoded
    Pairs headers;                               // as sent
    std::string body;                            // raw text (empty for multipart)
    std::map<std::string, std::string> form;     // url-encoded fields, or multipart text fields
    std::vector<File> files;                     // multipart file parts

    std::optional<std::string> header(std::string_view name) const;  // case-insensitive
    Lookup<hv::Json> json() const;                                  // the body parsed, if it is JSON
};

// Requests the server recorded; asking for one that did not come fails the test by name.
using RecordedRequests = LookupList<RecordedRequest>;

// What the server does with one request.
struct FakeResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    Pairs headers;
    Seconds delay{0};
    bool closeConnection = false;  // drop the connection after `delay` without answering
    // Sends the status, the headers with the whole body's length and only this many bytes
    // of the body, then drops the connection (a transfer broken off midway).
    std::optional<std::size_t> cutAfter;
};

// The part of a video `file` a request's range asks for, as a file server answers it.
FakeResponse rangeOf(const std::string& file, const RecordedRequest& request);

// An HTTP server on 127.0.0.1 (ephemeral port) for tests: answers are set per
// method and path, and every request is recorded. Started by the constructor on
// its own thread, stopped by the destructor. Thread-safe. A path with no answer
// gets 404.
class FakeServer {
public:
    using Handler = std::function<FakeResponse(const RecordedRequest&)>;

    FakeServer();
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    int port() const { return port_; }
    std::string baseUrl() const;  // "http://127.0.0.1:PORT/"
    // baseUrl() joined with a path ("/a" and "a" give the same URL).
    std::string url(std::string_view path) const;

    // The standing answer of a method and path (replaces the one before; answers
    // queued with answerOnce still come first). Paths are matched exactly,
    // without the query.
    void answer(const std::string& method, const std::string& path, int status, std::string body,
                std::string contentType = "application/json", Seconds delay = Seconds(0));
    void answer(const std::string& method, const std::string& path, int status, const hv::Json& body,
                Seconds delay = Seconds(0));
    void answer(const std::string& method, const std::string& path, Handler handler);
    // Text literals are bodies as they stand (not JSON strings).
    void answer(const std::string& method, const std::string& path, int status, const char* body,
                std::string contentType = "application/json", Seconds delay = Seconds(0)) {
        answer(method, path, status, std::string(body), std::move(contentType), delay);
    }
    // Queued answers, each used once and in order before the standing answer.
    void answerOnce(const std::string& method, const std::string& path, int status, std::string body,
                    std::string contentType = "application/json", Seconds delay = Seconds(0));
    void answerOnce(const std::string& method, const std::string& path, int status, const hv::Json& body,
                    Seconds delay = Seconds(0));
    void answerOnce(const std::string& method, const std::string& path, int status, const char* body,
                    std::string contentType = "application/json", Seconds delay = Seconds(0)) {
        answerOnce(method, path, status, std::string(body), std::move(contentType), delay);
    }
    // The answer of every request that has none of its own (instead of 404).
    void answerAnyOther(Handler handler);
    // The server drops the connection without answering.
    void closeConnection(const std::string& method, const std::string& path);
    // The server holds the request for `delay` (or until it stops), then drops it.
    void noAnswer(const std::string& method, const std::string& path, Seconds delay = Seconds(60));

    RecordedRequests requests() const;
    RecordedRequests requests(const std::string& path) const;
    Lookup<RecordedRequest> lastRequest(const std::string& path) const;
    std::size_t requestCount() const;
    void clearRequests();
    // Waits until at least `count` requests have arrived in all. The wait ends as soon as
    // they have; the long limit only keeps a busy machine's slow run from failing.
    bool waitForRequests(std::size_t count, Seconds timeout = Seconds(60)) const;
    // The same for the requests to `path`.
    bool waitForRequests(const std::string& path, std::size_t count, Seconds timeout = Seconds(60)) const;

private:
    struct Route {
        std::deque<Handler> once;
        Handler standing;
    };
    static std::string key(const std::string& method, const std::string& path);
    void setStanding(const std::string& method, const std::string& path, Handler handler);
    void enqueue(const std::string& method, const std::string& path, Handler handler);
    void handle(const httplib::Request& req, httplib::Response& res);
    // Waits up to `delay`; false when the server is stopping.
    bool pause(Seconds delay);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, Route> routes_;
    Handler anyOther_;
    std::vector<RecordedRequest> requests_;
    bool stopping_ = false;
};

}  // namespace hv::test
