// What one employee can make the sandbox hold, and what it costs her next act: a login
// from yet another new device after thousands (the known devices stay a few, written apart
// from the login), and an application added after thousands of hers (no copy of her
// records on each insert).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/foundation/Crypto.h"
#include "sandbox/Sandbox.h"
#include "sandbox/forms/ApplicationBook.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TempHome.h"

namespace {

void BM_LoginFromANewDevice(benchmark::State& state) {
    hv::test::TempHome home;
    const auto file = std::filesystem::path(home.path()) / "sandbox-sessions.json";
    hv::sandbox::Sandbox sandbox;
    sandbox.setChecksNewDevices(false);
    sandbox.keepSessionsIn(file);
    const std::string password = hv::rsaEncryptBase64("demo1234", sandbox.publicKeyBase64()).value_or("");
    long device = 0;
    auto login = [&] {
        const hv::Json body{{"userNo", "A0001"}, {"passwd", password}, {"clientImeiNo", "PHONE-" + std::to_string(++device)}};
        return hv::test::postToSandbox(sandbox, "login/doLogin.action", "", body).status;
    };
    for (long i = 0; i < state.range(0); ++i) login();
    for (auto _ : state) benchmark::DoNotOptimize(login());
    sandbox.knownDevices().flush();
    state.counters["known devices"] = double(sandbox.knownDevices().countOf("A0001"));
    state.counters["devices file bytes"] =
        double(std::filesystem::file_size(std::filesystem::path(home.path()) / "sandbox-sessions-devices.json"));
}
BENCHMARK(BM_LoginFromANewDevice)->Arg(10)->Arg(3000)->Unit(benchmark::kMicrosecond);

void BM_ApplicationAddedAfterMany(benchmark::State& state) {
    hv::sandbox::ApplicationBook book(hv::Json::object());
    const auto& kind = hv::sandbox::kWomenCareFilings;
    long n = 0;
    auto add = [&] {
        book.add("A0002", kind, hv::Json{{kind.idField, ++n}, {kind.stateField, "2"}, {"applyType", "1"}});
    };
    for (long i = 0; i < state.range(0); ++i) add();
    for (auto _ : state) {
        add();
        benchmark::DoNotOptimize(book.count("A0002", kind, [](const hv::Json&) { return false; }));
    }
    state.counters["records"] = double(n);
}
BENCHMARK(BM_ApplicationAddedAfterMany)->Arg(10)->Arg(7000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
