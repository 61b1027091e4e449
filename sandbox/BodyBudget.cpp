/*
 * Keeps a total and a count for each peer under one mutex, so hold checks and adds in a single
 * step; bytes stay counted until release takes them off.
 */
#include "sandbox/BodyBudget.h"

#include <algorithm>

namespace hv::sandbox {

bool BodyBudget::hold(const std::string& peer, std::size_t bytes, std::size_t share) {
    std::lock_guard lock(mutex_);
    auto it = peers_.find(peer);
    const std::size_t own = it == peers_.end() ? 0 : it->second;
    // Subtracting from the limits keeps a huge size from wrapping round: with share 40 and 30
    // held, 10 fits and 11 does not.
    if (bytes > total_ - held_ || bytes > std::min(share, total_) - std::min(own, share)) return false;
    held_ += bytes;
    if (it == peers_.end()) peers_.emplace(peer, bytes);
    else it->second += bytes;
    return true;
}

void BodyBudget::release(const std::string& peer, std::size_t bytes) {
    if (bytes == 0) return;
    std::lock_guard lock(mutex_);
    auto it = peers_.find(peer);
    if (it == peers_.end()) return;
    const std::size_t freed = std::min(bytes, it->second);
    held_ -= std::min(freed, held_);
    if ((it->second -= freed) == 0) peers_.erase(it);
}

std::size_t BodyBudget::held() const {
    std::lock_guard lock(mutex_);
    return held_;
}

std::size_t BodyBudget::heldBy(const std::string& peer) const {
    std::lock_guard lock(mutex_);
    auto it = peers_.find(peer);
    return it == peers_.end() ? 0 : it->second;
}

}  // namespace hv::sandbox
