#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "sandbox/QuietHttpServer.h"
#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackConnection.h"

using namespace hv::sandbox;
using hv::test::LoopbackConnection;

namespace {

// This process's resident size in bytes.
std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// The most this process held while `work` ran, above what it held before.
template <typename Work>
std::size_t growthWhile(Work work) {
    const std::size_t before = residentBytes();
    std::atomic<bool> done{false};
    std::atomic<std::size_t> most{before};
    std::thread sampler([&] {
        while (!done) {
            most = std::max(most.load(), residentBytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    work();
    done = true;
    sampler.join();
    return most > before ? most - before : 0;
}

// Sends `head`, then up to `bodyBytes` of a chunked body in chunks of a megabyte while the
// server takes them; what the server answered.
std::string sendChunked(LoopbackConnection& connection, const std::string& head, std::size_t bodyBytes) {
    const std::string chunk(1u << 20, 'x');
    if (!connection.send(head)) return {};
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
    for (std::size_t sent = 0; sent < bodyBytes; sent += chunk.size())
        if (!connection.send(size + chunk + "\r\n")) break;
    connection.send("0\r\n\r\n");
    return connection.receive(std::chrono::seconds(5));
}

// A body over the limit is refused as soon as it passes it, however it comes: a chunked one
// is neither read to its end nor held.
TEST(RequestLimits, AChunkedBodyOverTheLimitIsRefusedEarlyWithoutBeingHeld) {
    Sandbox sandbox;
    sandbox.setMaxRequestBytes(4u << 20);
    ASSERT_TRUE(sandbox.start());
    std::string answer;
    const std::size_t growth = growthWhile([&] {
        LoopbackConnection connection("127.0.0.1", sandbox.port());
        ASSERT_TRUE(connection.connected());
        answer = sendChunked(connection,
                             "POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\n"
                             "Transfer-Encoding: chunked\r\nContent-Type: application/json\r\n\r\n",
                             200u << 20);
    });
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 413")) << answer.substr(0, 200);
    EXPECT_LT(growth, std::size_t(64) << 20) << "the server held the body";
    // A body within the limit is still taken.
    LoopbackConnection within("127.0.0.1", sandbox.port());
    const std::string taken = sendChunked(within,
                                          "POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\n"
                                          "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n",
                                          3u << 20);
    EXPECT_TRUE(taken.starts_with("HTTP/1.1 200")) << taken.substr(0, 200);
    sandbox.stop();
}

// A head is at most 64 KB, its count of headers whatever it is: the row at the limit is
// taken, the next refused.
TEST(RequestLimits, AHeadOverItsLimitIsRefused) {
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.start());
    const std::string start = "POST /vlhb/login/queryPk.action HTTP/1.1\r\nHost: campus\r\nConnection: close\r\n";
    const std::string end = "Content-Length: 0\r\n\r\n";
    auto headOf = [&](std::size_t bytes) {
        std::string head = start;
        const std::size_t room = bytes - start.size() - end.size();
        // Headers of 100 bytes each, then one that makes up the rest (at least "X: \r\n").
        std::size_t n = 0;
        while (room - (head.size() - start.size()) >= 100 + 8) {
            std::string name = "X-Filler-" + std::to_string(n++) + ": ";
            head += name + std::string(100 - name.size() - 2, 'f') + "\r\n";
        }
        const std::size_t left = room - (head.size() - start.size());
        head += "Y: " + std::string(left - 5, 'y') + "\r\n";
        return head + end;
    };
    struct Case {
        std::size_t bytes;
        const char* status;
    } cases[] = {
        {QuietHttpServer::kMaxHeadBytes, "HTTP/1.1 200"},
        {QuietHttpServer::kMaxHeadBytes + 1, "HTTP/1.1 431"},
        {16u << 20, "HTTP/1.1 431"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string head = headOf(c.bytes);
        ASSERT_EQ(head.size(), c.bytes);
        LoopbackConnection connection("127.0.0.1", sandbox.port());
        ASSERT_TRUE(connection.connected());
        connection.send(head);
        const std::string answer = connection.receive(std::chrono::seconds(5));
        EXPECT_TRUE(answer.starts_with(c.status)) << answer.substr(0, 200);
    }
    sandbox.stop();
}

}  // namespace
