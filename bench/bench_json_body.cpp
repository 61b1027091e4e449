// What four JSON logins of 15 MB and 1.5 million keys each, sent at once from four
// networks with no account behind them, cost the stand-in server: the CPU time of the
// whole process while they are read and refused, and its resident size above what it
// was before. Each must be refused (413) before its document is built; the targets are
// at most a second of CPU a login, the sending and the reading of its 15 MB over loopback
// included, and at most 160 MB more resident (their bodies, read in full before they are
// walked, are 60 MB of it). Also printed: the refusal alone, as the server's dispatch
// takes the body read (target: at most 50 ms), and for comparison what building one such
// document takes, which every parameter read of a route once cost.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Json.h"
#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackConnection.h"
#include "tests/support/ProcessSize.h"

namespace {

double processCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string manyKeyedLogin() {
    std::string text = R"({"userNo":"Z9999","passwd":"x")";
    text.reserve(15u << 20);
    for (int i = 0; text.size() < (15u << 20) - 16; ++i) text += ",\"" + std::to_string(i) + "\":0";
    return text + "}";
}

// Sends the login from `from`; the status line of the answer.
std::string login(const char* from, int port, const std::string& body) {
    hv::test::LoopbackConnection connection(from, port);
    if (!connection.connected()) return "no connection";
    connection.send("POST /vlhb/login/doLogin.action HTTP/1.1\r\nHost: campus\r\nContent-Type: application/json\r\n"
                    "Connection: close\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n" + body);
    const std::string answer = connection.receiveAnswer(std::chrono::seconds(120));
    return answer.substr(0, answer.find('\r'));
}

}  // namespace

int main() {
    const std::string body = manyKeyedLogin();

    const double buildStart = processCpuSeconds();
    const bool built = hv::parseJson(body).has_value();
    const double buildSeconds = processCpuSeconds() - buildStart;

    hv::sandbox::Sandbox sandbox;
    sandbox.setRequestLog([](const std::string&) {});
    hv::sandbox::Request request;
    request.method = "POST";
    request.path = "vlhb/login/doLogin.action";
    request.body = body;
    const double refusalStart = processCpuSeconds();
    const int refusalStatus = sandbox.dispatch(std::move(request)).status;
    const double refusalSeconds = processCpuSeconds() - refusalStart;

    if (!sandbox.start()) return 1;
    const char* from[] = {"127.0.11.1", "127.0.12.1", "127.0.13.1", "127.0.14.1"};
    std::vector<std::string> answers(4);
    const double cpuStart = processCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    const std::size_t growth = hv::test::growthWhile(hv::test::residentBytes, [&] {
        std::vector<std::thread> senders;
        for (int i = 0; i < 4; ++i) senders.emplace_back([&, i] { answers[i] = login(from[i], sandbox.port(), body); });
        for (auto& sender : senders) sender.join();
    });
    const double cpu = processCpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    sandbox.stop();

    int refused = 0;
    for (const auto& answer : answers) refused += answer.starts_with("HTTP/1.1 413");
    const bool ok = refused == 4 && cpu <= 4.0 && growth <= (160u << 20) && refusalStatus == 413 &&
                    refusalSeconds <= 0.05;
    std::printf("one 15 MB document of 1.5 million keys built: %.2f s of CPU%s\n", buildSeconds,
                built ? "" : " (not read)");
    std::printf("the refusal of one in the server's dispatch: %d, %.1f ms of CPU\n", refusalStatus,
                refusalSeconds * 1000);
    std::printf("four such logins at once: %d of 4 refused 413, %.2f s of CPU (%.2f s wall; the process, "
                "senders included), resident %zu MB more (targets: all refused, at most 4 s, at most 160 MB) %s\n",
                refused, cpu, wall, growth >> 20, ok ? "ok" : "MISSED");
    return ok ? 0 : 1;
}
