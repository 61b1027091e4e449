// One round trip through HttpClient (send, then wait on the main loop) beside a
// bare libcurl request to the same endpoint of the fake server, in one run.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "tests/support/FakeServer.h"
#include "bench/PairedRoundTrips.h"

namespace {

hv::test::FakeServer& server() {
    static hv::test::FakeServer s;
    return s;
}

const char* kAnswer = R"({"errormessage":"","unReadedMsgNum":3,"list":[{"id":"1","title":"通知"}]})";

using Clock = std::chrono::steady_clock;

// The same request both ways: a JSON POST answered with a small JSON body.
bool clientRoundTrip(const std::string& url) {
    bool done = false, ok = false;
    auto request = hv::HttpRequest::post(url);
    request.setJsonBody(hv::Json{{"page", 1}, {"pageSize", 10}});
    hv::HttpClient::shared().send(
        std::move(request),
        [&](const hv::HttpResponse& r) {
            ok = !r.body.empty();
            done = true;
        },
        [&](const hv::HttpError&) { done = true; });
    hv::RunLoop::main().runUntil([&] { return done; }, hv::Seconds(10));
    return ok;
}

size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// A reused easy handle (so its connection is kept, as the client keeps its pool).
class BareCurl {
public:
    explicit BareCurl(const std::string& url) : easy_(curl_easy_init()) {
        headers_ = curl_slist_append(nullptr, "Content-Type: application/json");
        headers_ = curl_slist_append(headers_, "Expect:");
        curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &body_);
    }
    ~BareCurl() {
        curl_slist_free_all(headers_);
        curl_easy_cleanup(easy_);
    }
    bool perform() {
        body_.clear();
        // Encoded per request, as the client does.
        payload_ = hv::Json{{"page", 1}, {"pageSize", 10}}.dump();
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, payload_.c_str());
        return curl_easy_perform(easy_) == CURLE_OK && !body_.empty();
    }

private:
    CURL* easy_;
    curl_slist* headers_ = nullptr;
    std::string body_;
    std::string payload_;
};

using hv::bench::mean;
using hv::bench::median;

// Each form's medians and means, in separate runs and interleaved.
struct PairResult {
    double clientMedian = 0, curlMedian = 0, clientMean = 0, curlMean = 0;
};
PairResult gPair;
PairResult gSeparate;

template <typename Fn>
std::vector<double> timedRounds(benchmark::State& state, Fn&& roundTrip) {
    std::vector<double> times;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!roundTrip()) state.SkipWithError("request failed");
        times.push_back(hv::bench::micros(t0, Clock::now()));
    }
    return times;
}

// Each kind on its own, one request after another.
void BM_HttpClientRoundTrip(benchmark::State& state) {
    auto url = server().url("vlhb/au/ping.action");
    auto times = timedRounds(state, [&] { return clientRoundTrip(url); });
    gSeparate.clientMedian = median(times);
    gSeparate.clientMean = mean(times);
    state.counters["median_us"] = gSeparate.clientMedian;
}
BENCHMARK(BM_HttpClientRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

void BM_BareCurl(benchmark::State& state) {
    BareCurl curl(server().url("vlhb/au/ping.action"));
    auto times = timedRounds(state, [&] { return curl.perform(); });
    gSeparate.curlMedian = median(times);
    gSeparate.curlMean = mean(times);
    state.counters["median_us"] = gSeparate.curlMedian;
}
BENCHMARK(BM_BareCurl)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

void BM_InterleavedPair(benchmark::State& state) {
    auto url = server().url("vlhb/au/ping.action");
    BareCurl curl(url);
    hv::bench::PairedRoundTrips times;
    for (auto _ : state)
        if (!times.run([&] { return clientRoundTrip(url); }, [&] { return curl.perform(); }))
            state.SkipWithError("request failed");
    const auto& [client, bare] = times;
    gPair = {median(client), median(bare), mean(client), mean(bare)};
    state.counters["client_median_us"] = gPair.clientMedian;
    state.counters["curl_median_us"] = gPair.curlMedian;
    state.counters["client_mean_us"] = gPair.clientMean;
    state.counters["curl_mean_us"] = gPair.curlMean;
}
BENCHMARK(BM_InterleavedPair)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    server().answer("POST", "/vlhb/au/ping.action", 200, kAnswer);
    hv::RunLoop::main().adoptCurrentThread();
    benchmark::RunSpecifiedBenchmarks();
    // The means carry the waits of a busy machine (a thread woken late); the medians
    // show the typical round trip, and the target is set on them.
    auto print = [](const char* form, const PairResult& r) {
        double average = r.curlMean > 0 ? r.clientMean / r.curlMean : 0;
        double typical = r.curlMedian > 0 ? r.clientMedian / r.curlMedian : 0;
        bool ok = typical > 0 && typical <= 1.5;
        std::printf("HttpClient round trip vs bare libcurl (%s, mean): %.2fx (%.0f us vs %.0f us)\n", form, average,
                    r.clientMean, r.curlMean);
        std::printf("HttpClient round trip vs bare libcurl (%s, median): %.2fx (%.0f us vs %.0f us) (target <= 1.5x) %s\n",
                    form, typical, r.clientMedian, r.curlMedian, ok ? "ok" : "MISSED");
    };
    print("separate runs", gSeparate);
    print("interleaved", gPair);
    benchmark::Shutdown();
    return 0;
}
