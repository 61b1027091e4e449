// The stand-in server's transport on raw bytes: each input goes as it is over a new
// loopback connection to the running HTTP server (request lines and heads, chunked and
// multipart bodies, JSON, several requests kept alive on one connection), the sending
// side is then closed, and what comes back is read to the connection's end. The server
// must end every connection so (a hang is a fault), and what it sends is nothing (a head
// that never ended) or starts with a status line.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sandbox/Sandbox.h"

namespace {

// How long an answer may take to end once the input is all sent: far past the server's
// own deadlines, which a closed sending side cuts short anyway.
constexpr auto kAnswerEnds = std::chrono::seconds(15);

hv::sandbox::Sandbox& server() {
    static auto* made = [] {
        auto* sandbox = new hv::sandbox::Sandbox();
        sandbox->setRequestLog([](const std::string&) {});
        if (!sandbox->start()) __builtin_trap();
        return sandbox;
    }();
    return *made;
}

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (!connected && errno == EINTR) {
        // Interrupted by the fuzzer's alarm, the connection goes on being made.
        pollfd poll{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        connected = ::poll(&poll, 1, 5000) > 0 &&
                    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    if (!connected) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends `size` bytes while reading what comes back (the server may answer, or refuse,
// before the input is all in); then closes the sending side and reads to the end. False
// when the connection is not ended in time.
bool exchange(int fd, const char* data, std::size_t size, std::string& answer) {
    const auto until = std::chrono::steady_clock::now() + kAnswerEnds;
    std::size_t sent = 0;
    bool sending = true;
    char buffer[16384];
    for (;;) {
        if (sending && sent == size) {
            ::shutdown(fd, SHUT_WR);
            sending = false;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        pollfd poll{fd, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0};
        // The fuzzer's own alarm interrupts a wait each second.
        if (::poll(&poll, 1, static_cast<int>(left)) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (poll.revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return true;
            if (n > 0) answer.append(buffer, static_cast<std::size_t>(n));
        } else if (sending && (poll.revents & POLLOUT)) {
            const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) sent += static_cast<std::size_t>(n);
            else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) sending = false;  // refused: read the rest
        }
    }
}

}  // namespace

// The server starts before the first input (all the sample data read), so its start-up
// never counts against an input's time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    server();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = connectTo(server().port());
    if (fd < 0) __builtin_trap();
    std::string answer;
    const bool ended = exchange(fd, reinterpret_cast<const char*>(data), size, answer);
    ::close(fd);
    if (!ended) __builtin_trap();
    if (!answer.empty() && !(answer.starts_with("HTTP/1.1 ") && answer.size() >= 12 &&
                             answer[9] >= '1' && answer[9] <= '5'))
        __builtin_trap();
    return 0;
}
