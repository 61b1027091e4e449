// The lounge's bed list over HTTP against the sandbox, with few or 20,000 bed application
// drafts of other employees on other beds: the list reads the applications of its own beds
// only, so it costs the same either way.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "sandbox/Sandbox.h"
#include "sandbox/forms/ApplicationBook.h"
#include "tests/support/SandboxCalls.h"

namespace {

// Drafts spread over eight employees, on the dormitory's two beds, for periods within
// the coming year.
void addDormitoryDrafts(hv::sandbox::Sandbox& sandbox, long long drafts) {
    const std::vector<std::string> owners{"A0001", "A0003", "A0005", "A0006", "B3001", "B3002", "B5001", "B5002"};
    std::vector<std::string> days;
    for (int day = 0; day <= 300; ++day) days.push_back(sandbox.clock().day(day));
    for (long long n = 0; n < drafts; ++n)
        sandbox.applications().add(
            owners[std::size_t(n) % owners.size()], hv::sandbox::kLoungeApplications,
            hv::Json{{"specialWroomApplyHId", 3000000 + n}, {"specialWomanBedId", 311 + n % 2},
                     {"specialBeginDate", days[std::size_t(n % 300)]}, {"specialEndDate", days[std::size_t(n % 300 + 1)]},
                     {"state", "0"}});
}

void BM_BedListOfARoom(benchmark::State& state) {
    hv::sandbox::Sandbox sandbox;
    addDormitoryDrafts(sandbox, state.range(0));
    const std::string token = sandbox.issueSession("A0004");
    const hv::Json body{{"roomId", 11}};
    const std::size_t before = sandbox.applications().recordsVisited();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            hv::test::postToSandbox(sandbox, "party/womanZone_queryAvailabelBedByRoomId.action", token, body).status);
    state.counters["records read a list"] =
        benchmark::Counter(double(sandbox.applications().recordsVisited() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BedListOfARoom)->Arg(10)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
