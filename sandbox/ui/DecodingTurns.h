#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <set>
#include <string>

namespace hv::sandbox {

// The turns at decoding pictures: a few at once over all callers, one at a time for each
// caller, so that the pixels of many pictures never add up and one employee's uploads,
// however many at once, never hold every turn while another's photo waits.
class DecodingTurns {
public:
    explicit DecodingTurns(std::size_t atOnce) : free_(atOnce) {}
    DecodingTurns(const DecodingTurns&) = delete;
    DecodingTurns& operator=(const DecodingTurns&) = delete;

    // Waits for a turn of `caller` (an employee, or all the uploads without a login as one).
    void take(const std::string& caller);
    // A turn of `caller` when one is free now, without waiting.
    bool tryTake(const std::string& caller);
    void give(const std::string& caller);

    // A turn held for as long as it lives.
    class Turn {
    public:
        Turn(DecodingTurns& turns, std::string caller) : turns_(turns), caller_(std::move(caller)) { turns_.take(caller_); }
        ~Turn() { turns_.give(caller_); }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        DecodingTurns& turns_;
        std::string caller_;
    };

private:
    bool freeFor(const std::string& caller) const { return free_ > 0 && !decoding_.count(caller); }

    std::mutex mutex_;
    std::condition_variable given_;
    std::size_t free_;
    std::set<std::string> decoding_;  // the callers holding a turn
};

}  // namespace hv::sandbox
