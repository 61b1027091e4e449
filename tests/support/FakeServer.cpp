/*
 * Runs an HTTP server inside the test process that records what it receives and answers as the
 * test arranged. The library's worker threads bring each request to handle(), which records it,
 * picks a handler, wakes the waiters, runs the handler, and then answers, delays or drops the
 * connection. The routes, the recorded requests and the stopping flag are shared between these
 * workers and the test's thread under one mutex. One condition variable serves both the tests
 * waiting for requests and the delays that a stopping server must cut short.
 */
#include "tests/support/FakeServer.h"

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include <httplib.h>

namespace hv::test {

namespace {

// The -1 for other address families matches no real port, so a Unix socket of the process is never
// taken for one of the server's.
int portOf(const sockaddr_storage& a) {
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    return -1;
}

// Shuts down this process's TCP sockets whose local port is `localPort` and, when
// given, whose peer port is `peerPort`. cpp-httplib does not hand a handler its
// socket, so the server's end of a connection is found this way (the client's
// end, in the same process, has the ports the other way round).
void shutDownSockets(int localPort, int peerPort) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which have no number to parse.
        if (end == entry->d_name || *end) continue;
        sockaddr_storage local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
        // A listening socket has no peer, so it fails here and is left for the server's own
        // stop().
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        if (portOf(local) != localPort || (peerPort >= 0 && portOf(peer) != peerPort)) continue;
        // Shut down rather than closed: the descriptor still belongs to the library, and closing
        // it here could let its number be reused while the library holds it.
        shutdown(static_cast<int>(fd), SHUT_RDWR);
    }
    closedir(dir);
}

bool isServerAddedHeader(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

std::string withSlash(const std::string& path) { return path.starts_with('/') ? path : "/" + path; }

// The handler keeps its own copy of the response and returns a fresh one each time, so a standing
// answer can serve any number of requests.
FakeServer::Handler fixed(int status, std::string body, std::string contentType, Seconds delay) {
    FakeResponse r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    r.delay = delay;
    return [r](const RecordedRequest&) { return r; };
}

// Bytes that are not valid UTF-8 are replaced, where the library's default would throw.
std::string dump(const hv::Json& j) { return j.dump(-1, ' ', false, hv::Json::error_handler_t::replace); }

}  // namespace

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    // The sizes are compared first because a string_view need not end in a NUL. When a header is
    // repeated, the first one wins.
    for (const auto& [k, v] : headers)
        if (k.size() == name.size() && strncasecmp(k.data(), name.data(), k.size()) == 0) return v;
    return std::nullopt;
}

Lookup<hv::Json> RecordedRequest::json() const {
    return {hv::parseJson(body), "the " + method + " request to " + path + " has no JSON body: " + body.substr(0, 200)};
}

FakeServer::FakeServer() : server_(std::make_unique<httplib::Server>()) {
    // A dropped connection makes the server's next write fail; that must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    httplib::Server::Handler handler = [this](const httplib::Request& req, httplib::Response& res) {
        handle(req, res);
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Patch(".*", handler);
    server_->Delete(".*", handler);
    server_->Options(".*", handler);
    // Headers and body go out in separate writes; without this, Nagle's algorithm
    // and delayed acknowledgements stall every answer by tens of milliseconds.
    server_->set_tcp_nodelay(true);
    // Keep connections open as a real server does (the library closes them
    // after five requests by default).
    server_->set_keep_alive_max_count(1000);
    // Bound before the thread starts, so the port is known by the time the constructor returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() is a no-op until the accept loop runs, so a server stopped at once
    // would otherwise never end.
    for (int i = 0; i < 5000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeServer::~FakeServer() {
    {
        // Set under the mutex so that a pause() between checking the flag and going to sleep
        // cannot miss the wake-up that follows.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // Idle keep-alive connections would hold the server's workers until they time out.
    shutDownSockets(port_, -1);
    server_->stop();
    // The workers use the mutex, the routes and the records, so the thread must have ended before
    // the members are destroyed.
    if (thread_.joinable()) thread_.join();
}

std::string FakeServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::string FakeServer::url(std::string_view path) const {
    while (path.starts_with('/')) path.remove_prefix(1);
    return baseUrl() + std::string(path);
}

// Gives one spelling to a route however the test writes it: "get" and "a" become "GET /a", the
// same key handle() builds from a request.
std::string FakeServer::key(const std::string& method, const std::string& path) {
    std::string m = method;
    for (auto& c : m) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return m + " " + withSlash(path);
}

void FakeServer::setStanding(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[key(method, path)].standing = std::move(handler);
}

void FakeServer::enqueue(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    // A route made only by queueing has no standing answer; once its queue is empty, requests fall
    // to the answer for any other, or 404.
    routes_[key(method, path)].once.push_back(std::move(handler));
}

void FakeServer::answer(const std::string& method, const std::string& path, int status, std::string body,
                        std::string contentType, Seconds delay) {
    setStanding(method, path, fixed(status, std::move(body), std::move(contentType), delay));
}

void FakeServer::answer(const std::string& method, const std::string& path, int status, const hv::Json& body,
                        Seconds delay) {
    setStanding(method, path, fixed(status, dump(body), "application/json", delay));
}

void FakeServer::answer(const std::string& method, const std::string& path, Handler handler) {
    setStanding(method, path, std::move(handler));
}

void FakeServer::answerOnce(const std::string& method, const std::string& path, int status, std::string body,
                            std::string contentType, Seconds delay) {
    enqueue(method, path, fixed(status, std::move(body), std::move(contentType), delay));
}

void FakeServer::answerOnce(const std::string& method, const std::string& path, int status,
                            const hv::Json& body, Seconds delay) {
    enqueue(method, path, fixed(status, dump(body), "application/json", delay));
}

void FakeServer::closeConnection(const std::string& method, const std::string& path) {
    setStanding(method, path, [](const RecordedRequest&) {
        FakeResponse r;
        r.closeConnection = true;
        return r;
    });
}

void FakeServer::noAnswer(const std::string& method, const std::string& path, Seconds delay) {
    setStanding(method, path, [delay](const RecordedRequest&) {
        FakeResponse r;
        r.closeConnection = true;
        r.delay = delay;
        return r;
    });
}

bool FakeServer::pause(Seconds delay) {
    std::unique_lock lock(mutex_);
    // wait_for returns the predicate's value, so a full delay gives true and a stop gives false.
    // Arriving requests also notify this variable; the predicate sends the wait back to sleep for
    // the time left.
    return !changed_.wait_for(lock, delay, [this] { return stopping_; });
}

void FakeServer::answerAnyOther(Handler handler) {
    std::lock_guard lock(mutex_);
    anyOther_ = std::move(handler);
}

void FakeServer::handle(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest rec;
    rec.method = req.method;
    rec.path = req.path;
    if (auto q = req.target.find('?'); q != std::string::npos) {
        httplib::Params params;
        httplib::detail::parse_query_text(req.target.substr(q + 1), params);
        // emplace keeps the first value of a repeated name: "a=1&a=2" is recorded as a = 1.
        for (const auto& [k, v] : params) rec.query.emplace(k, v);
    }
    for (const auto& [k, v] : req.headers)
        if (!isServerAddedHeader(k)) rec.headers.emplace_back(k, v);
    rec.body = req.body;
    // Parsed from the body itself because the library merges form fields with the query's in its
    // own parameters. Matching only the start lets a charset follow the type.
    if (req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
        httplib::Params fields;
        httplib::detail::parse_query_text(req.body, fields);
        for (const auto& [k, v] : fields) rec.form.emplace(k, v);
    }
    for (const auto& [name, part] : req.files) {
        if (part.filename.empty()) rec.form.emplace(name, part.content);
        else rec.files.push_back(RecordedRequest::File{name, part.filename, part.content_type, part.content});
    }

    Handler handler;
    {
        // Recording and choosing happen under one lock, so concurrent requests take queued answers
        // in the order they are recorded. The handler is only taken out here and runs after the
        // lock is released, so it may call the server's own methods without deadlock.
        std::lock_guard lock(mutex_);
        requests_.push_back(rec);
        auto found = routes_.find(key(req.method, req.path));
        if (found != routes_.end()) {
            if (!found->second.once.empty()) {
                handler = std::move(found->second.once.front());
                found->second.once.pop_front();
            } else {
                // Copied, not moved, since later requests need it too.
                handler = found->second.standing;
            }
        }
        if (!handler) handler = anyOther_;
    }
    // Waiters wake before the handler has run, so waitForRequests() can return while the answer is
    // still pending.
    changed_.notify_all();

    FakeResponse out;
    if (handler) {
        // Runs on a server worker, not the test's thread, so state a handler shares with the test
        // needs its own synchronisation.
        out = handler(rec);
    } else {
        out.status = 404;
        out.contentType = "text/plain";
    }
    // A delay cut short by the server stopping ends in a dropped connection, not an early answer.
    if (out.delay.count() > 0 && !pause(out.delay)) out.closeConnection = true;
    if (out.closeConnection) {
        shutDownSockets(req.local_port, req.remote_port);
        return;
    }
    // The answer is the handler's as it stands: the server library would otherwise cut
    // the body to a "Range" the request asked for, whatever the handler's status says.
    const_cast<httplib::Request&>(req).ranges.clear();
    res.status = out.status;
    for (const auto& [k, v] : out.headers) res.set_header(k, v);
    if (out.cutAfter) {
        // The provider is called after this method has returned, so the body needs an owner that
        // outlives `out`.
        auto body = std::make_shared<std::string>(std::move(out.body));
        // With a body of 10 bytes and a cut of 4, the headers promise 10, the first call sends 4,
        // and the next, at offset 4, returns false. A cut at or past the end sends the whole body.
        const std::size_t cut = std::min(*out.cutAfter, body->size());
        res.set_content_provider(body->size(), out.contentType,
                                 [body, cut](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     // false drops the connection
                                     return offset < cut && sink.write(body->data() + offset, cut - offset);
                                 });
        return;
    }
    res.set_content(out.body, out.contentType);
}

RecordedRequests FakeServer::requests() const {
    std::lock_guard lock(mutex_);
    RecordedRequests out("the requests");
    // Copies the elements only, so the list keeps the label its failure messages use; the result
    // is a snapshot that later requests do not change.
    out.assign(requests_.begin(), requests_.end());
    return out;
}

RecordedRequests FakeServer::requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    RecordedRequests out("the requests to " + withSlash(path));
    for (const auto& r : requests_)
        if (r.path == withSlash(path)) out.push_back(r);
    return out;
}

Lookup<RecordedRequest> FakeServer::lastRequest(const std::string& path) const {
    std::lock_guard lock(mutex_);
    // Searches from the newest back, whatever the method, and returns a copy that stays valid
    // after the lock is released.
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
        if (it->path == withSlash(path)) return {*it, ""};
    return {std::nullopt, "no request reached " + withSlash(path)};
}

std::size_t FakeServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

void FakeServer::clearRequests() {
    std::lock_guard lock(mutex_);
    // Counts start again from zero, so later waits see only requests recorded after this; routes
    // and queued answers stay.
    requests_.clear();
}

bool FakeServer::waitForRequests(std::size_t count, Seconds timeout) const {
    std::unique_lock lock(mutex_);
    // Requests already recorded count, so this may return at once; false means the time ran out
    // first.
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool FakeServer::waitForRequests(const std::string& path, std::size_t count, Seconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        return std::size_t(std::count_if(requests_.begin(), requests_.end(),
                                         [&](const RecordedRequest& r) { return r.path == withSlash(path); })) >= count;
    });
}

FakeResponse rangeOf(const std::string& file, const RecordedRequest& request) {
    // For an empty file the subtraction wraps round, but the 416 below returns before `last` is
    // used.
    unsigned long long first = 0, last = file.size() - 1;
    // An open range such as "bytes=4-" sets only `first`, and `last` keeps the file's end: 10
    // bytes give "bytes 4-9/10" and 6 bytes of body. Without the header the whole file is sent,
    // still as 206.
    std::sscanf(request.header("Range").value_or("bytes=0-").c_str(), "bytes=%llu-%llu", &first, &last);
    if (first >= file.size()) return {416, "", "video/mp4", {{"Content-Range", "bytes */" + std::to_string(file.size())}}};
    // An end past the file is pulled back: "bytes=2-100" of 10 bytes becomes 2 to 9.
    last = std::min<unsigned long long>(last, file.size() - 1);
    return {206, file.substr(first, last - first + 1), "video/mp4",
            {{"Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
                                   std::to_string(file.size())}}};
}

}  // namespace hv::test
