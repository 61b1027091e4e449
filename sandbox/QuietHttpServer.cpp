#include "sandbox/QuietHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/core/Log.h"

namespace hv::sandbox {

namespace {

int milliseconds(time_t sec, time_t usec) { return static_cast<int>(sec * 1000 + usec / 1000); }

std::pair<std::string, int> addressOf(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        return {text, ntohs(v4.sin_port)};
    }
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        return {text, ntohs(v6.sin6_port)};
    }
    return {};
}

}  // namespace

// The library's stream over one connection: reads are buffered (its request parser
// reads a byte at a time) and wait for data with the server's read timeout, or until
// the server stops. While a request's head is read they wait no later than its
// deadline; the head ends at its first empty line. The bytes of a request are counted
// as the parser takes them: past the head's or the body's limit the stream answers the
// refusal itself, and from then on reads nothing and writes nowhere.
class QuietHttpServer::ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(QuietHttpServer& server, socket_t sock)
        : server_(server), sock_(sock),
          readTimeoutMs_(milliseconds(server.read_timeout_sec_, server.read_timeout_usec_)),
          writeTimeoutMs_(milliseconds(server.write_timeout_sec_, server.write_timeout_usec_)) {}

    ~ConnectionStream() override { stopWaiting(); }

    bool hasBuffered() const { return start_ < end_; }
    bool refused() const { return refused_; }

    // Waits for a request to begin within `milliseconds` (negative: without limit),
    // counted as one of the connections waiting for a head until its head is in.
    bool waitForRequest(int milliseconds) {
        if (!waiting_) waiting_ = server_.startWaiting(sock_);
        return hasBuffered() || server_.waitUntilReadable(sock_, milliseconds);
    }

    // A new request starts: its head must be in by `deadline`.
    void startHead(std::chrono::steady_clock::time_point deadline) {
        if (!waiting_) waiting_ = server_.startWaiting(sock_);
        headDeadline_ = deadline;
        inHead_ = true;
        atLineStart_ = false;
        headBytes_ = bodyBytes_ = 0;
    }

    bool is_readable() const override {
        if (refused_) return false;
        if (hasBuffered()) return true;
        int timeoutMs = readTimeoutMs_;
        if (inHead_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  headDeadline_ - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) return false;
            timeoutMs = timeoutMs < 0 ? static_cast<int>(left) : std::min(timeoutMs, static_cast<int>(left));
        }
        return server_.waitUntilReadable(sock_, timeoutMs);
    }

    bool is_writable() const override {
        pollfd fd{sock_, POLLOUT, 0};
        int ready;
        do ready = ::poll(&fd, 1, writeTimeoutMs_);
        while (ready < 0 && errno == EINTR);
        return ready > 0 && (fd.revents & POLLOUT);
    }

    ssize_t read(char* ptr, size_t size) override {
        if (refused_) return -1;
        std::size_t n = 0;
        if (hasBuffered()) {
            n = std::min(size, end_ - start_);
            std::memcpy(ptr, buffer_ + start_, n);
            start_ += n;
        } else {
            if (!is_readable()) return -1;
            // Large reads go straight to the caller; small ones fill the buffer.
            if (size >= sizeof buffer_) {
                ssize_t got = receive(ptr, size);
                if (got <= 0) return got;
                n = static_cast<std::size_t>(got);
            } else {
                ssize_t got = receive(buffer_, sizeof buffer_);
                if (got <= 0) return got;
                start_ = 0;
                end_ = static_cast<std::size_t>(got);
                n = std::min(size, end_);
                std::memcpy(ptr, buffer_, n);
                start_ = n;
            }
        }
        return count(ptr, n) ? static_cast<ssize_t>(n) : -1;
    }

    ssize_t write(const char* ptr, size_t size) override {
        // After a refusal the library's own answer goes nowhere: ours went first.
        if (refused_) return static_cast<ssize_t>(size);
        return send(ptr, size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            std::tie(ip, port) = addressOf(address);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            std::tie(ip, port) = addressOf(address);
    }

    socket_t socket() const override { return sock_; }

private:
    // Counts the bytes handed to the parser as head or body, watching for the empty
    // line that ends the head; false once a limit is passed (the refusal is sent).
    bool count(const char* bytes, std::size_t n) {
        std::size_t i = 0;
        for (; i < n && inHead_; ++i) {
            if (bytes[i] == '\n') {
                if (atLineStart_) {
                    inHead_ = false;
                    stopWaiting();
                }
                atLineStart_ = true;
            } else if (bytes[i] != '\r') {
                atLineStart_ = false;
            }
        }
        headBytes_ += i;
        bodyBytes_ += n - i;
        if (headBytes_ > kMaxHeadBytes) return refuse("431 Request Header Fields Too Large");
        if (bodyBytes_ > server_.payload_max_length_) return refuse("413 Payload Too Large");
        return true;
    }

    bool refuse(const char* status) {
        const std::string answer =
            std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        if (is_writable()) send(answer.data(), answer.size());
        refused_ = true;
        start_ = end_ = 0;
        return false;
    }

    void stopWaiting() {
        if (waiting_) server_.stopWaiting(*waiting_);
        waiting_.reset();
    }

    ssize_t receive(char* ptr, size_t size) {
        ssize_t n;
        do n = ::recv(sock_, ptr, size, 0);
        while (n < 0 && errno == EINTR);
        return n;
    }

    ssize_t send(const char* ptr, size_t size) {
        if (!is_writable()) return -1;
        ssize_t n;
        do n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        return n;
    }

    QuietHttpServer& server_;
    socket_t sock_;
    int readTimeoutMs_, writeTimeoutMs_;
    char buffer_[4096];
    std::size_t start_ = 0, end_ = 0;
    std::chrono::steady_clock::time_point headDeadline_;
    bool inHead_ = false, atLineStart_ = false, refused_ = false;
    std::size_t headBytes_ = 0, bodyBytes_ = 0;
    std::optional<std::uint64_t> waiting_;
};

QuietHttpServer::QuietHttpServer() : stopFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    // More threads than one peer may hold, so that others are served at once.
    new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
}

QuietHttpServer::~QuietHttpServer() {
    if (stopFd_ >= 0) ::close(stopFd_);
}

void QuietHttpServer::stopServing() {
    std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(stopFd_, &one, sizeof one);  // never read: stays readable
    stop();
}

void QuietHttpServer::widenBacklog() {
    if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, SOMAXCONN);
}

bool QuietHttpServer::waitUntilReadable(socket_t sock, int timeoutMs) const {
    pollfd fds[2] = {{sock, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    int ready;
    do ready = ::poll(fds, 2, timeoutMs);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0 || (fds[1].revents & POLLIN)) return false;
    return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

bool QuietHttpServer::admit(const std::string& peer) {
    std::lock_guard lock(peersMutex_);
    int& held = peers_[peer];
    if (held >= kConnectionsPerPeer) return false;
    ++held;
    return true;
}

void QuietHttpServer::release(const std::string& peer) {
    std::lock_guard lock(peersMutex_);
    if (auto it = peers_.find(peer); it != peers_.end() && --it->second <= 0) peers_.erase(it);
}

std::uint64_t QuietHttpServer::startWaiting(socket_t sock) {
    std::lock_guard lock(peersMutex_);
    if (waiting_.size() >= kWaitingForHeads) {
        // Its own thread sees the connection end and lets it go.
        ::shutdown(waiting_.begin()->second, SHUT_RDWR);
        waiting_.erase(waiting_.begin());
    }
    waiting_.emplace(nextPlace_, sock);
    return nextPlace_++;
}

void QuietHttpServer::stopWaiting(std::uint64_t place) {
    std::lock_guard lock(peersMutex_);
    waiting_.erase(place);  // gone already when it was shut down to make room
}

// The library's keep-alive loop, sleeping between requests instead of polling. The
// first request's head is due a few seconds after the accept, so a connection that
// sends nothing is let go as soon as one that sends too little.
bool QuietHttpServer::process_and_close_socket(socket_t sock) {
    const auto accepted = std::chrono::steady_clock::now();
    bool served = false, refused = false;
    std::string peer;
    {
        ConnectionStream stream(*this, sock);
        int port = 0;
        stream.get_remote_ip_and_port(peer, port);
        if (admit(peer)) {
            const int keepAliveMs = static_cast<int>(keep_alive_timeout_sec_ * 1000);
            bool first = true;
            for (std::size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
                const auto waitMs = first ? std::chrono::duration_cast<std::chrono::milliseconds>(
                                                accepted + std::chrono::milliseconds(kHeadMilliseconds) -
                                                std::chrono::steady_clock::now())
                                                .count()
                                          : keepAliveMs;
                if (waitMs <= 0 || !stream.waitForRequest(static_cast<int>(waitMs))) break;
                stream.startHead(first ? accepted + std::chrono::milliseconds(kHeadMilliseconds)
                                       : std::chrono::steady_clock::now() + std::chrono::milliseconds(kHeadMilliseconds));
                first = false;
                bool closed = false;
                served = process_request(stream, left == 1, closed, nullptr);
                if (!served || closed || stream.refused()) break;
            }
            refused = stream.refused();
            release(peer);
        } else {
            HV_LOG("sandbox: a connection from " + peer + " closed: it holds " + std::to_string(kConnectionsPerPeer) +
                   " already");
        }
    }
    if (refused) lingerAfterRefusal(sock);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

// The peer may still be sending what was refused: closing now would reset the
// connection and could take the refusal with it. Its bytes are read and dropped for a
// short while first, after the refusal has been sent in full.
void QuietHttpServer::lingerAfterRefusal(socket_t sock) const {
    ::shutdown(sock, SHUT_WR);
    constexpr auto kLinger = std::chrono::milliseconds(250);
    constexpr std::size_t kMostBytes = 4u << 20;
    const auto until = std::chrono::steady_clock::now() + kLinger;
    std::size_t dropped = 0;
    char buffer[16384];
    while (dropped < kMostBytes) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0 || !waitUntilReadable(sock, static_cast<int>(left))) return;
        const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        dropped += static_cast<std::size_t>(n);
    }
}

}  // namespace hv::sandbox
