#pragma once
#include <cstdint>
#include <vector>

namespace hv {

// The phone's system sounds. Nothing sounds or shakes here: each one played is
// recorded, for tests and the log.
class SystemSound {
public:
    static constexpr std::uint32_t kVibrate = 4095;
    static void play(std::uint32_t soundId);
    static std::vector<std::uint32_t> played();
    static void forgetPlayed();
};

}  // namespace hv
