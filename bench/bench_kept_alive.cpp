// Requests on one kept-alive connection to the stand-in server beside a bare loopback
// round trip: the same request sent over the same kind of connection to a thread that
// answers it at once with an answer of the same size, in one run. Before the server sent
// an answer in one write each kept-alive request waited for the client's delayed
// acknowledgement (about 40 ms).
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackConnection.h"
#include "bench/PairedRoundTrips.h"

namespace {


// A logged-in read, as the app sends it: a JSON POST with its token.
std::string gRequest;

std::string loggedInRead(const std::string& token) {
    return "POST /vlhb/au/queryUserVcardInfo.action HTTP/1.1\r\nHost: 127.0.0.1\r\nx-requested-with: "
           "XMLHttpRequest\r\ntoken: " +
           token + "\r\nContent-Type: application/json\r\nAccept: application/json\r\nContent-Length: 2\r\n\r\n{}";
}

// A listener on loopback whose one connection answers each request, as soon as its head
// and body are in, with `answer` in one write: what a request and its answer cost on this
// machine with no server behind them.
class BareAnswerer {
public:
    explicit BareAnswerer(std::string answer) : answer_(std::move(answer)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~BareAnswerer() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    int port() const { return port_; }

private:
    void serve() {
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) return;
        const int yes = 1;
        ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        std::string got;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
            while (got.size() >= gRequest.size()) {
                got.erase(0, gRequest.size());
                ::send(connection, answer_.data(), answer_.size(), MSG_NOSIGNAL);
            }
        }
        ::close(connection);
    }

    std::string answer_;
    int listener_ = -1, port_ = 0;
    std::thread thread_;
};

// One request and its whole answer on `connection`; the answer.
std::string ask(hv::test::LoopbackConnection& connection) {
    if (!connection.send(gRequest)) return {};
    return connection.receiveAnswer(std::chrono::seconds(10));
}

using hv::bench::median;

struct Figures {
    double bare = 0, sandbox = 0, sandboxWorst = 0;
    std::size_t requests = 0, connections = 0;
} gFigures;

// Both in turn within each iteration, so that a load that comes and goes on the machine
// weighs on both alike; medians, as a busy machine wakes a thread late now and then. The
// server keeps a connection for its bound of requests and then closes it: a new one is
// opened then, and counted.
void BM_KeptAliveRequestVsBareRoundTrip(benchmark::State& state) {
    hv::sandbox::Sandbox sandbox;
    sandbox.setRequestLog([](const std::string&) {});  // the program writes it to a terminal
    if (!sandbox.start()) {
        state.SkipWithError("the sandbox does not start");
        return;
    }
    gRequest = loggedInRead(sandbox.issueSession("A0001"));
    auto kept = std::make_unique<hv::test::LoopbackConnection>("127.0.0.1", sandbox.port());
    const std::string first = ask(*kept);
    if (!first.starts_with("HTTP/1.1 200") || first.find("\"message\"") == std::string::npos) {
        state.SkipWithError("the sandbox does not answer");
        return;
    }
    BareAnswerer answerer(first);
    hv::test::LoopbackConnection bare("127.0.0.1", answerer.port());
    hv::bench::PairedRoundTrips times;
    const auto& [bareTimes, sandboxTimes] = times;
    std::size_t connections = 1;
    for (auto _ : state) {
        std::string b;
        if (!times.run([&] { return ask(bare).size() == first.size(); },
                       [&] { return (b = ask(*kept)).starts_with("HTTP/1.1 200"); })) {
            state.SkipWithError("a request failed");
            break;
        }
        if (b.find("Connection: close") != std::string::npos) {
            kept = std::make_unique<hv::test::LoopbackConnection>("127.0.0.1", sandbox.port());
            ++connections;
        }
    }
    sandbox.stop();
    gFigures = {median(bareTimes), median(sandboxTimes),
                sandboxTimes.empty() ? 0 : *std::max_element(sandboxTimes.begin(), sandboxTimes.end()),
                sandboxTimes.size(), connections};
    state.counters["bare_median_us"] = gFigures.bare;
    state.counters["sandbox_median_us"] = gFigures.sandbox;
}
BENCHMARK(BM_KeptAliveRequestVsBareRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double ratio = gFigures.bare > 0 ? gFigures.sandbox / gFigures.bare : 0;
    constexpr double kTarget = 5.0;
    std::printf("kept-alive request to the sandbox vs bare loopback round trip (median): %.2fx (%.0f us vs %.0f us; "
                "slowest %.0f us; %zu requests on %zu connections) (target <= %.0fx) %s\n",
                ratio, gFigures.sandbox, gFigures.bare, gFigures.sandboxWorst, gFigures.requests, gFigures.connections,
                kTarget, ratio > 0 && ratio <= kTarget ? "ok" : "MISSED");
    benchmark::Shutdown();
    return 0;
}
