#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/core/RunLoop.h"
#include "platform/net/HttpClient.h"

using namespace hv;

namespace {

// A server on loopback that keeps connections alive and, asked to, closes a reused
// connection right after reading a request on it, without answering: what a server
// that times out its idle connections does at the wrong moment.
class DroppingServer {
public:
    DroppingServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~DroppingServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + "/" + path; }
    // The next request that arrives on a connection used before is read and dropped.
    void dropNextReused() { dropNext_ = true; }
    // Every request read, answered or not: "METHOD /path body".
    std::vector<std::string> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    bool readable(int fd) const {
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            int n = ::poll(&p, 1, 50);
            if (n > 0) return true;
            if (stop_) return false;
        }
    }

    // One whole request (headers and a body of Content-Length); false when the peer went.
    bool readRequest(int fd, std::string& pending, std::string& request) {
        std::size_t end;
        while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
            char buffer[4096];
            if (!readable(fd)) return false;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            pending.append(buffer, static_cast<std::size_t>(n));
        }
        std::size_t bodyLength = 0;
        if (auto at = pending.find("Content-Length: "); at != std::string::npos && at < end)
            bodyLength = std::stoul(pending.substr(at + 16));
        while (pending.size() < end + 4 + bodyLength) {
            char buffer[4096];
            if (!readable(fd)) return false;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            pending.append(buffer, static_cast<std::size_t>(n));
        }
        const std::string head = pending.substr(0, pending.find("\r\n"));
        request = head.substr(0, head.rfind(' ')) + " " + pending.substr(end + 4, bodyLength);
        pending.erase(0, end + 4 + bodyLength);
        return true;
    }

    void serveConnection(int fd) {
        std::string pending, request;
        for (int served = 0; readRequest(fd, pending, request); ++served) {
            {
                std::lock_guard lock(mutex_);
                seen_.push_back(request);
            }
            if (served > 0 && dropNext_.exchange(false)) break;
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Type: application/json\r\n\r\n{}";
            if (::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL) < 0) break;
        }
        ::close(fd);
    }

    void serve() {
        while (readable(listener_)) {
            int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) serveConnection(fd);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false}, dropNext_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> seen_;
};

struct ResendOutcome {
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;
};

ResendOutcome resendRoundTrip(HttpClient& client, HttpRequest request) {
    auto out = std::make_shared<ResendOutcome>();
    auto done = std::make_shared<bool>(false);
    client.send(
        std::move(request),
        [out, done](const HttpResponse& r) {
            out->response = r;
            *done = true;
        },
        [out, done](const HttpError& e) {
            out->error = e;
            *done = true;
        });
    RunLoop::main().runUntil([&] { return *done; }, Seconds(10));
    return *out;
}

struct HttpResendTest : ::testing::Test {
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().adoptCurrentThread();
    }
};

// A request that changes something on the server goes out once: the person decides
// whether to try again. One that only reads is asked again on a fresh connection.
TEST_F(HttpResendTest, ARequestThatChangesSomethingIsNeverSentAgainWhenAReusedConnectionDrops) {
    struct Case {
        const char* what;
        HttpRequest request;
        const char* seenOnce;
        bool resent;
    };
    auto withBody = [](HttpRequest r, const char* body) { return std::move(r.setRawBody(body, "text/plain")); };
    DroppingServer server;
    std::vector<Case> cases;
    cases.push_back({"a POST with a body", withBody(HttpRequest::post(server.url("order")), "pay=1"), "POST /order pay=1",
                     false});
    cases.push_back({"an empty POST", HttpRequest::post(server.url("sign")), "POST /sign ", false});
    cases.push_back({"any request with a body", withBody(HttpRequest("PUT", server.url("file")), "x"), "PUT /file x",
                     false});
    cases.push_back({"a GET", HttpRequest::get(server.url("list")), "GET /list ", true});

    for (auto& c : cases) {
        HttpClient client;  // a pool of its own: the first request opens the connection the second reuses
        ASSERT_TRUE(resendRoundTrip(client, HttpRequest::get(server.url("warm"))).response) << c.what;
        server.dropNextReused();
        const auto before = server.seen().size();
        auto out = resendRoundTrip(client, c.request);
        auto seen = server.seen();
        const auto sent = std::count(seen.begin() + static_cast<std::ptrdiff_t>(before), seen.end(), c.seenOnce);
        if (c.resent) {
            EXPECT_TRUE(out.response) << c.what;
            EXPECT_EQ(sent, 2) << c.what;
        } else {
            ASSERT_TRUE(out.error) << c.what;
            EXPECT_EQ(out.error->kind, HttpError::Kind::NoAnswer) << c.what;
            EXPECT_EQ(sent, 1) << c.what;
        }
        // The pool serves the next request.
        EXPECT_TRUE(resendRoundTrip(client, HttpRequest::get(server.url("after"))).response) << c.what;
    }
}

}  // namespace
