#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

namespace hv::test {

// How long a test waits for an answer that must come: a busy machine's slowest answer comes
// well within it, so that only a server that never answers takes it all.
inline constexpr std::chrono::seconds kAnswerWait{60};

// A TCP connection to the sandbox from a loopback address of the caller's choice (all of
// 127.0.0.0/8 is this machine), closed with the object.
class LoopbackConnection {
public:
    LoopbackConnection(const char* from, int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        // A send the server stops reading fails in the end instead of hanging the test; a
        // busy machine's server may take seconds to read on.
        timeval sendTimeout{kAnswerWait.count(), 0};
        if (fd_ >= 0) ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
        connected_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                     ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    }
    ~LoopbackConnection() {
        if (fd_ >= 0) ::close(fd_);
    }
    LoopbackConnection(const LoopbackConnection&) = delete;
    LoopbackConnection& operator=(const LoopbackConnection&) = delete;
    LoopbackConnection(LoopbackConnection&& other) noexcept : fd_(other.fd_), connected_(other.connected_) { other.fd_ = -1; }

    bool connected() const { return connected_; }
    int descriptor() const { return fd_; }
    bool send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // What arrives within `timeout`, up to the connection's end.
    std::string receive(std::chrono::milliseconds timeout) {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (receiveMore(got, until)) {
        }
        return got;
    }

    // One whole answer (its head, then as many bytes as its Content-Length says), read
    // from a connection that stays open after it; what arrived when `timeout` passes or
    // the connection ends first. An interim answer ("100 Continue") is one too.
    std::string receiveAnswer(std::chrono::milliseconds timeout) {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (const auto headEnd = got.find("\r\n\r\n"); headEnd != std::string::npos) {
                std::size_t length = 0;
                const std::string head = got.substr(0, headEnd);
                for (std::size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2)) {
                    std::string line = head.substr(at + 2, head.find("\r\n", at + 2) - at - 2);
                    for (auto& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    if (line.starts_with("content-length:")) length = std::strtoull(line.c_str() + 15, nullptr, 10);
                }
                if (got.size() >= headEnd + 4 + length) return got;
            }
            if (!receiveMore(got, until)) return got;
        }
    }

    // Whether the server ends the connection within `timeout` (what it sends first is read
    // and dropped); with no time at all, whether it has ended it already.
    bool closesWithin(std::chrono::milliseconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd fd{fd_, POLLIN, 0};
            if (::poll(&fd, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0) return false;
            char buffer[4096];
            if (::recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
        }
    }

    // Closes this end, and waits within `timeout` until the server's end has taken the
    // close (acknowledged it): whether it did. Whenever the server looks from then on, it
    // finds the peer gone, however late a busy machine lets this thread close.
    bool leave(std::chrono::milliseconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        bool taken = ::shutdown(fd_, SHUT_WR) == 0;
        for (; taken; std::this_thread::sleep_for(std::chrono::milliseconds(1))) {
            tcp_info info{};
            socklen_t length = sizeof info;
            if (::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) taken = false;
            else if (info.tcpi_state != TCP_FIN_WAIT1) break;
            else if (std::chrono::steady_clock::now() >= until) taken = false;
        }
        ::close(fd_);
        fd_ = -1;
        return taken;
    }

private:
    // Appends what arrives next before `until`; false once the time is up or the
    // connection has ended.
    bool receiveMore(std::string& got, std::chrono::steady_clock::time_point until) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd fd{fd_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        got.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int fd_;
    bool connected_ = false;
};

}  // namespace hv::test
