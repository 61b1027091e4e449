// The stand-in server's resident size over rounds of large refused bodies: each round,
// sixteen connections from eight addresses send a 15 MB picture at once to the no-login
// upload, which refuses it (or the budget of bodies in flight does). Printed as the
// resident size after each round; the target is that it stops climbing: the last round
// ends at most 64 MB above the first.
#include <malloc.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackConnection.h"
#include "tests/support/ProcessSize.h"

namespace {

constexpr int kRounds = 12;
constexpr int kConnections = 16;
constexpr std::size_t kPictureBytes = 15u << 20;

// One upload of a 15 MB "picture"; the answer's status line.
std::string upload(const char* from, int port, const std::string& picture) {
    hv::test::LoopbackConnection connection(from, port);
    if (!connection.connected()) return "no connection";
    const std::string boundary = "----bench";
    const std::string head = "--" + boundary +
                             "\r\nContent-Disposition: form-data; name=\"files\"; filename=\"0.jpg\"\r\n"
                             "Content-Type: image/jpeg\r\n\r\n";
    const std::string tail = "\r\n--" + boundary + "--\r\n";
    const std::size_t length = head.size() + picture.size() + tail.size();
    if (!connection.send("POST /vlhb/hr_nau/permissionImgUpload.action HTTP/1.1\r\nHost: campus\r\n"
                         "Connection: close\r\nContent-Type: multipart/form-data; boundary=" +
                         boundary + "\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n" + head))
        return "refused early";
    for (std::size_t sent = 0; sent < picture.size(); sent += 1u << 20)
        if (!connection.send(picture.substr(sent, 1u << 20))) return "refused early";
    connection.send(tail);
    const std::string answer = connection.receive(std::chrono::seconds(20));
    return answer.substr(0, answer.find('\r'));
}

}  // namespace

int main() {
    hv::sandbox::Sandbox sandbox;
    sandbox.setRequestLog([](const std::string&) {});
    if (!sandbox.start()) return 1;
    std::string picture(kPictureBytes, 'x');
    picture[0] = '\xff';
    picture[1] = '\xd8';
    const char* from[] = {"127.0.0.101", "127.0.0.102", "127.0.0.103", "127.0.0.104",
                          "127.0.0.105", "127.0.0.106", "127.0.0.107", "127.0.0.108"};
    std::size_t first = 0, last = 0;
    for (int round = 1; round <= kRounds; ++round) {
        std::vector<std::string> answers(kConnections);
        std::vector<std::thread> senders;
        for (int i = 0; i < kConnections; ++i)
            senders.emplace_back([&, i] { answers[i] = upload(from[i % 8], sandbox.port(), picture); });
        for (auto& sender : senders) sender.join();
        int refused = 0;
        for (const auto& answer : answers) refused += answer != "HTTP/1.1 200 OK";
        last = hv::test::residentBytes();
        if (round == 1) first = last;
        std::printf("round %2d: %d of %d refused, resident %zu MB\n", round, refused, kConnections, last >> 20);
    }
    sandbox.stop();
    const bool ok = last <= first + (64u << 20);
    std::printf("sandbox resident size after %d rounds of refused 15 MB bodies: %zu MB, %zu MB after the first "
                "(target: at most 64 MB more) %s\n",
                kRounds, last >> 20, first >> 20, ok ? "ok" : "MISSED");
    return ok ? 0 : 1;
}
