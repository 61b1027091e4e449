#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "sandbox/QuietHttpServer.h"
#include "sandbox/Sandbox.h"

using namespace hv::sandbox;

namespace {

// A TCP connection to the sandbox from a loopback address of the caller's choice (all of
// 127.0.0.0/8 is this machine), closed with the object.
class Connection {
public:
    Connection(const char* from, int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        connected_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                     ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    }
    ~Connection() {
        if (fd_ >= 0) ::close(fd_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : fd_(other.fd_), connected_(other.connected_) { other.fd_ = -1; }

    bool connected() const { return connected_; }
    bool send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // What arrives within `timeout`, up to the connection's end.
    std::string receive(std::chrono::milliseconds timeout) {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd fd{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return got;
            char buffer[4096];
            ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return got;
            got.append(buffer, static_cast<std::size_t>(n));
        }
    }

private:
    int fd_;
    bool connected_ = false;
};

// Three hundred connections that each send a request line and nothing more hold no
// other peer's request up; and the server lets them go once their heads are overdue.
TEST(IdleConnections, HeldConnectionsDoNotStallAnotherPeersRequest) {
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.start());
    std::vector<Connection> idle;
    for (int i = 0; i < 300; ++i) {
        idle.emplace_back("127.0.0.1", sandbox.port());
        ASSERT_TRUE(idle.back().connected()) << i;
        ASSERT_TRUE(idle.back().send("POST /vlhb/login/queryPk.action HTTP/1.1\r\n")) << i;
    }
    Connection asker("127.0.0.2", sandbox.port());
    ASSERT_TRUE(asker.connected());
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(asker.send("POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\nContent-Length: 0\r\n"
                           "Connection: close\r\n\r\n"));
    const std::string answer = asker.receive(std::chrono::seconds(2));
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
    EXPECT_NE(answer.find("\"pk\""), std::string::npos);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The held connections are closed, at the latest when their heads are overdue.
    const std::string late = idle.front().receive(std::chrono::milliseconds(QuietHttpServer::kHeadMilliseconds + 2000));
    EXPECT_EQ(late.find("HTTP/1.1 200"), std::string::npos) << late;
    sandbox.stop();
}

}  // namespace
