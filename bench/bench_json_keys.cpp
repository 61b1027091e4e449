// Parsing an object with many keys (a large answer or defaults file) grows linearly
// with its size: the reported complexity should be N, not N^2.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/foundation/Json.h"

namespace {

void ParseManyKeys(benchmark::State& state) {
    const auto n = state.range(0);
    std::string text = "{";
    for (long i = 0; i < n; ++i) text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":\"value\"";
    text += "}";
    for (auto _ : state) benchmark::DoNotOptimize(hv::parseJson(text));
    state.SetComplexityN(n);
}
BENCHMARK(ParseManyKeys)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

}  // namespace

BENCHMARK_MAIN();
