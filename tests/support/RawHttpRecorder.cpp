/*
 * Runs a small HTTP server on loopback that keeps the head of each request it can read and answers
 * with an empty JSON object. The constructor opens the listener and starts one thread, which
 * serves connections one after another. That thread appends to the list of heads while callers
 * search it, so both sides take the mutex.
 */
#include "tests/support/RawHttpRecorder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace hv::test {

namespace {

// Waits up to `ms` for `fd` to be readable; false on a time-out.
bool readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // The size check must come first: std::equal reads as many characters of `text` as `prefix`
    // has.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

RawHttpRecorder::RawHttpRecorder() {
    // The address leaves the port at 0, so the kernel picks a free one and getsockname reads it
    // back. Listening starts before the thread does, so early connections wait in the backlog.
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0)
        return;  // origin() then names port 0, and every request to it fails
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

RawHttpRecorder::~RawHttpRecorder() {
    // The order matters: the thread polls the listener until it ends, so the descriptor is closed
    // only after the join. A silent peer can delay that by up to two seconds.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

std::string RawHttpRecorder::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> RawHttpRecorder::headsFor(std::string_view path) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> found;
    for (const auto& head : heads_) {
        const auto target = head.find(' ');
        // The target is matched by prefix: "/a" also finds "/ab" and "/a?x=1".
        if (target != std::string::npos && std::string_view(head).substr(target + 1).starts_with(path))
            found.push_back(head);
    }
    return found;
}

void RawHttpRecorder::serve() {
    while (!stop_) {
        // The short wait lets the loop notice stop_ within about 50 ms when nobody connects.
        if (!readable(listener_, 50)) continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        answerOne(connection);
        ::close(connection);
    }
}

void RawHttpRecorder::answerOne(int connection) {
    // The head, then a body of its Content-Length; a peer silent for two seconds is let go.
    std::string bytes;
    std::size_t end;
    while ((end = bytes.find("\r\n\r\n")) == std::string::npos) {
        char buffer[4096];
        // A connection that ends before its head is complete is neither recorded nor answered.
        if (stop_ || !readable(connection, 2000)) return;
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    const std::string head = bytes.substr(0, end);
    std::size_t bodyLength = 0;
    for (std::size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2))
        if (startsWithNoCase(std::string_view(head).substr(at + 2), "content-length:"))
            bodyLength = std::stoul(head.substr(at + 2 + 15));
    // A head of 100 bytes with a length of 20 needs 124 bytes in all, counting the blank line's
    // four. A body cut short still gets its head recorded.
    while (bytes.size() < end + 4 + bodyLength) {
        char buffer[4096];
        if (stop_ || !readable(connection, 2000)) break;
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    {
        // Recorded before the answer goes out, so a client that has its answer can already find
        // its head.
        std::lock_guard lock(mutex_);
        heads_.push_back(head);
    }
    const std::string answer =
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
    ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
}

// The colon keeps "token" from matching "token-id:", and starting after the first line break skips
// the request line.
bool headCarries(const std::string& head, std::string_view name) {
    const std::string prefix = std::string(name) + ":";
    for (std::size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2))
        if (startsWithNoCase(std::string_view(head).substr(at + 2), prefix)) return true;
    return false;
}

}  // namespace hv::test
