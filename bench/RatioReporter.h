#pragma once
// Console reporter that remembers each benchmark's time so that a program can
// print ratios between benchmarks of the same run (ratios hold on a noisy
// machine where absolute times do not).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace hv::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "label: a/b = r (target <= t) ok|MISSED"; returns whether the target holds.
    bool printRatio(const std::string& label, const std::string& a, const std::string& b, double target) const {
        auto ia = times_.find(a), ib = times_.find(b);
        if (ia == times_.end() || ib == times_.end() || ib->second <= 0) {
            std::printf("%s: not measured\n", label.c_str());
            return false;
        }
        double ratio = ia->second / ib->second;
        bool ok = target <= 0 || ratio <= target;
        if (target > 0)
            std::printf("%s: %.2fx (target <= %.1fx) %s\n", label.c_str(), ratio, target, ok ? "ok" : "MISSED");
        else
            std::printf("%s: %.2fx\n", label.c_str(), ratio);
        return ok;
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace hv::bench
