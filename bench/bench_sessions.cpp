// Sessions against the sandbox keeping them in a file.
//
// Logins of one employee on her own phone, over and over: a login costs the same after ten
// thousand as after a few, and the file stays one session long.
//
// Other employees' token checks and logins while one employee loops logouts and password
// changes (each written ahead to the disk before its answer), beside the same run idle: the
// 99th percentile of each as a ratio to idle. Once as she meets the server (her acts paced),
// and once with the pace's minute stepped past after each of her acts, so that every one of
// them goes to the disk: no check waits for another account's write.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench/PairedRoundTrips.h"
#include "platform/core/Clock.h"
#include "platform/foundation/Crypto.h"
#include "sandbox/Sandbox.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"

namespace {

using hv::test::postToSandbox;

void BM_LoginOnOwnPhone(benchmark::State& state) {
    hv::test::TempHome home;
    const auto file = std::filesystem::path(home.path()) / "sandbox-sessions.json";
    hv::sandbox::Sandbox sandbox;
    sandbox.setChecksNewDevices(false);
    sandbox.keepSessionsIn(file);
    const hv::Json body{{"userNo", "A0001"},
                        {"passwd", hv::rsaEncryptBase64("demo1234", sandbox.publicKeyBase64()).value_or("")},
                        {"clientImeiNo", "A-PHONE"}};
    auto login = [&] { return postToSandbox(sandbox, "login/doLogin.action", "", body).status; };
    // The logins before the measured ones.
    for (long i = 0; i < state.range(0); ++i) login();
    for (auto _ : state) benchmark::DoNotOptimize(login());
    sandbox.sessions().flush();
    state.counters["file bytes"] = double(std::filesystem::file_size(file));
}
BENCHMARK(BM_LoginOnOwnPhone)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

enum Loop { Idle, Paced, EveryActWritten };

// The 99th percentiles of each run, in microseconds, and the acts the looping account had
// made (answered 200) and had refused.
struct Figures {
    double checks = 0, logins = 0;
    long made = 0, refused = 0;
};
Figures gFigures[3];

void BM_OthersWhileOneAccountLoops(benchmark::State& state) {
    const auto loop = static_cast<Loop>(state.range(0));
    // The process clock, stepped by the loop in the run that steps past her pace.
    std::unique_ptr<hv::ManualClockScope> stepped;
    if (loop == EveryActWritten) stepped = std::make_unique<hv::ManualClockScope>();
    hv::test::TempHome home;
    hv::sandbox::Sandbox sandbox;
    sandbox.setChecksNewDevices(false);
    sandbox.keepSessionsIn(std::filesystem::path(home.path()) / "sandbox-sessions.json");
    const std::string key = sandbox.publicKeyBase64();
    auto encrypted = [&](const std::string& password) { return hv::rsaEncryptBase64(password, key).value_or(""); };
    auto tokenOf = [](const hv::sandbox::Answer& answer) {
        return hv::jsonText(hv::parseJson(answer.body).value_or(hv::Json()), "token");
    };

    // A0001 logs in and out, and in again to change her password, the two passwords in turn.
    std::atomic<bool> stop{false};
    std::atomic<long> made{0}, refused{0};
    std::thread looping;
    if (loop != Idle)
        looping = std::thread([&] {
            const std::string passwords[] = {"demo1234", "looped99"};
            int current = 0;
            for (long i = 0; !stop; ++i) {
                const hv::Json in{{"userNo", "A0001"}, {"passwd", encrypted(passwords[current])}, {"clientImeiNo", "LOOP"}};
                const std::string token = tokenOf(postToSandbox(sandbox, "login/doLogin.action", "", in));
                const bool change = i % 2 == 1;
                const auto answer =
                    change ? postToSandbox(sandbox, "au/changeUserPass.action", token,
                                           hv::Json{{"oldPassword", encrypted(passwords[current])},
                                                    {"passwd", encrypted(passwords[1 - current])}})
                           : postToSandbox(sandbox, "au/logout.action", token, hv::Json::object());
                if (answer.status == 200) {
                    ++made;
                    if (change) current = 1 - current;
                } else {
                    ++refused;
                }
                if (stepped) stepped->clock().advance(std::chrono::minutes(1));
            }
        });

    const std::string other = sandbox.issueSession("A0002", "A2-PHONE");
    const hv::Json login{{"userNo", "A0004"}, {"passwd", encrypted("demo1234")}, {"clientImeiNo", "A4-PHONE"}};
    hv::bench::PairedRoundTrips times;
    for (auto _ : state) {
        if (!times.run([&] { return postToSandbox(sandbox, "au/queryUser.action", other, hv::Json::object()).status == 200; },
                       [&] { return !tokenOf(postToSandbox(sandbox, "login/doLogin.action", "", login)).empty(); })) {
            state.SkipWithError("another account's check or login failed");
            break;
        }
    }
    stop = true;
    if (looping.joinable()) looping.join();
    Figures& figures = gFigures[loop];
    figures = {hv::bench::percentile(times.first, 0.99), hv::bench::percentile(times.second, 0.99), made, refused};
    state.counters["check_p99_us"] = figures.checks;
    state.counters["login_p99_us"] = figures.logins;
    state.counters["her_acts_made"] = double(made);
    state.counters["her_acts_refused"] = double(refused);
}
BENCHMARK(BM_OthersWhileOneAccountLoops)
    ->ArgName("idle0_paced1_unpaced2")
    ->DenseRange(Idle, EveryActWritten)
    ->Iterations(2000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    constexpr double kTarget = 3.0;
    const Figures& idle = gFigures[Idle];
    for (const Loop loop : {Paced, EveryActWritten}) {
        const Figures& busy = gFigures[loop];
        if (idle.checks <= 0 || busy.checks <= 0) continue;
        const char* name = loop == Paced ? "her acts paced" : "every act of hers written";
        const double checks = busy.checks / idle.checks, logins = busy.logins / idle.logins;
        std::printf("others' token checks p99 while one account loops, %s: %.2fx (%.0f us vs %.0f us idle) "
                    "(target <= %.0fx) %s\n",
                    name, checks, busy.checks, idle.checks, kTarget, checks <= kTarget ? "ok" : "MISSED");
        std::printf("others' logins p99 while one account loops, %s: %.2fx (%.0f us vs %.0f us idle) "
                    "(target <= %.0fx) %s; her acts %ld made, %ld refused\n",
                    name, logins, busy.logins, idle.logins, kTarget, logins <= kTarget ? "ok" : "MISSED", busy.made,
                    busy.refused);
    }
    benchmark::Shutdown();
    return 0;
}
