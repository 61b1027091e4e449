// Logins of one employee on her own phone, over and over, against the sandbox keeping its
// sessions in a file: a login costs the same after ten thousand as after a few, and the
// file stays one session long.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/foundation/Crypto.h"
#include "sandbox/Sandbox.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"

namespace {

void BM_LoginOnOwnPhone(benchmark::State& state) {
    hv::test::TempHome home;
    const auto file = std::filesystem::path(home.path()) / "sandbox-sessions.json";
    hv::sandbox::Sandbox sandbox;
    sandbox.setChecksNewDevices(false);
    sandbox.keepSessionsIn(file);
    const hv::Json body{{"userNo", "A0001"},
                        {"passwd", hv::rsaEncryptBase64("demo1234", sandbox.publicKeyBase64()).value_or("")},
                        {"clientImeiNo", "A-PHONE"}};
    auto login = [&] { return hv::test::postToSandbox(sandbox, "login/doLogin.action", "", body).status; };
    // The logins before the measured ones.
    for (long i = 0; i < state.range(0); ++i) login();
    for (auto _ : state) benchmark::DoNotOptimize(login());
    sandbox.sessions().flush();
    state.counters["file bytes"] = double(std::filesystem::file_size(file));
}
BENCHMARK(BM_LoginOnOwnPhone)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
