#pragma once
// Two kinds of round trip timed in turn within each iteration, so that a load that comes
// and goes on the machine weighs on both alike. Each request's time is kept (in
// microseconds): on a busy machine a few wait for a CPU far longer than the rest, and the
// median shows the typical round trip where the mean shows those stalls.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <numeric>
#include <vector>

namespace hv::bench {

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The time that `share` of the times (0.99: all but the slowest hundredth) come within.
inline double percentile(std::vector<double> v, double share) {
    if (v.empty()) return 0;
    const auto at = std::min(v.size() - 1, static_cast<std::size_t>(share * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

inline double mean(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// Microseconds from `from` to `to`.
inline double micros(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

struct PairedRoundTrips {
    std::vector<double> first, second;

    // Runs `a`, then `b`, each timed; keeps the two times when both succeeded, and says
    // whether they did.
    template <typename A, typename B>
    bool run(A&& a, B&& b) {
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        const bool firstDone = a();
        const auto t1 = Clock::now();
        const bool secondDone = b();
        const auto t2 = Clock::now();
        if (!firstDone || !secondDone) return false;
        first.push_back(micros(t0, t1));
        second.push_back(micros(t1, t2));
        return true;
    }
};

}  // namespace hv::bench
