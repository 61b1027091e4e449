#include "sandbox/ui/DecodingTurns.h"

namespace hv::sandbox {

void DecodingTurns::take(const std::string& caller) {
    std::unique_lock lock(mutex_);
    given_.wait(lock, [&] { return freeFor(caller); });
    --free_;
    decoding_.insert(caller);
}

bool DecodingTurns::tryTake(const std::string& caller) {
    std::lock_guard lock(mutex_);
    if (!freeFor(caller)) return false;
    --free_;
    decoding_.insert(caller);
    return true;
}

void DecodingTurns::give(const std::string& caller) {
    {
        std::lock_guard lock(mutex_);
        ++free_;
        decoding_.erase(caller);
    }
    // Every waiter looks again: the turn given may be only another caller's to take.
    given_.notify_all();
}

}  // namespace hv::sandbox
