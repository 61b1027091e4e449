/*
 * Records each played sound id in one process-wide list under a mutex, keeping order and repeats
 * until the list is cleared.
 */
#include "platform/services/SystemSound.h"

#include <mutex>

namespace hv {

namespace {
std::mutex soundsMutex;
std::vector<std::uint32_t>& soundsPlayed() {
    static std::vector<std::uint32_t> list;
    return list;
}
}  // namespace

void SystemSound::play(std::uint32_t soundId) {
    std::lock_guard lock(soundsMutex);
    soundsPlayed().push_back(soundId);
}

std::vector<std::uint32_t> SystemSound::played() {
    std::lock_guard lock(soundsMutex);
    // Copied before the lock is released, so later plays leave the caller's list unchanged.
    return soundsPlayed();
}

void SystemSound::forgetPlayed() {
    std::lock_guard lock(soundsMutex);
    soundsPlayed().clear();
}

}  // namespace hv
