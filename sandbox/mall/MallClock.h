#pragma once
#include <atomic>
#include <chrono>
#include <ctime>
#include <string>

namespace hv::sandbox {

// The mall's "now": the machine's time, moved on by `advance` (the operation "clock" of
// the tests), so that what falls due after minutes (an unpaid order's end) can be seen
// to fall due. One per sandbox; safe from the server's threads.
class MallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    TimePoint now() const { return std::chrono::system_clock::now() + std::chrono::seconds(offset_.load()); }
    std::time_t seconds() const { return std::chrono::system_clock::to_time_t(now()); }
    // Now in local time as a server date text ("yyyy-MM-ddTHH:mm:ss").
    std::string text() const;
    void advance(long long seconds) { offset_ += seconds; }

private:
    std::atomic<long long> offset_{0};
};

}  // namespace hv::sandbox
