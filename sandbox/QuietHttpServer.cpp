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
// deadline; the head ends at its first empty line.
class QuietHttpServer::ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(const QuietHttpServer& server, socket_t sock)
        : server_(server), sock_(sock),
          readTimeoutMs_(milliseconds(server.read_timeout_sec_, server.read_timeout_usec_)),
          writeTimeoutMs_(milliseconds(server.write_timeout_sec_, server.write_timeout_usec_)) {}

    bool hasBuffered() const { return start_ < end_; }

    // A new request starts: its head must be in within `milliseconds`.
    void startHead(int milliseconds) {
        headDeadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        inHead_ = true;
        atLineStart_ = false;
    }

    bool is_readable() const override {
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
        if (!hasBuffered()) {
            if (!is_readable()) return -1;
            // Large reads go straight to the caller; small ones fill the buffer.
            if (size >= sizeof buffer_) return receive(ptr, size);
            ssize_t n = receive(buffer_, sizeof buffer_);
            if (n <= 0) return n;
            start_ = 0;
            end_ = static_cast<std::size_t>(n);
        }
        std::size_t n = std::min(size, end_ - start_);
        std::memcpy(ptr, buffer_ + start_, n);
        start_ += n;
        if (inHead_) followHead(ptr, n);
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        ssize_t n;
        do n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        return n;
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
    // Watches the bytes handed to the parser for the empty line that ends the head.
    void followHead(const char* bytes, std::size_t n) {
        for (std::size_t i = 0; i < n && inHead_; ++i) {
            if (bytes[i] == '\n') {
                if (atLineStart_) inHead_ = false;
                atLineStart_ = true;
            } else if (bytes[i] != '\r') {
                atLineStart_ = false;
            }
        }
    }

    ssize_t receive(char* ptr, size_t size) {
        ssize_t n;
        do n = ::recv(sock_, ptr, size, 0);
        while (n < 0 && errno == EINTR);
        return n;
    }

    const QuietHttpServer& server_;
    socket_t sock_;
    int readTimeoutMs_, writeTimeoutMs_;
    char buffer_[4096];
    std::size_t start_ = 0, end_ = 0;
    std::chrono::steady_clock::time_point headDeadline_;
    bool inHead_ = false, atLineStart_ = false;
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

// The library's keep-alive loop, sleeping between requests instead of polling.
bool QuietHttpServer::process_and_close_socket(socket_t sock) {
    ConnectionStream stream(*this, sock);
    std::string peer;
    int port = 0;
    stream.get_remote_ip_and_port(peer, port);
    bool served = false;
    if (admit(peer)) {
        const int keepAliveMs = static_cast<int>(keep_alive_timeout_sec_ * 1000);
        for (std::size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
            if (!stream.hasBuffered() && !waitUntilReadable(sock, keepAliveMs)) break;
            stream.startHead(kHeadMilliseconds);
            bool closed = false;
            served = process_request(stream, left == 1, closed, nullptr);
            if (!served || closed) break;
        }
        release(peer);
    } else {
        HV_LOG("sandbox: a connection from " + peer + " closed: it holds " + std::to_string(kConnectionsPerPeer) +
               " already");
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

}  // namespace hv::sandbox
