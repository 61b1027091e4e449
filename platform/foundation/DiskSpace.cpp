/*
 * Reports the free and total bytes of a volume through `std::filesystem::space`; a mutex-guarded,
 * process-wide override can replace the free-space answer.
 */
#include "platform/foundation/DiskSpace.h"

#include <mutex>

namespace hv {

namespace {
std::mutex gPretendMutex;
// Outer empty: no override. Outer set, inner empty: volumes act as unreadable. Both set: the
// pretended byte count.
std::optional<std::optional<std::uint64_t>> gPretended;
}  // namespace

std::optional<std::uint64_t> DiskSpace::available(const std::filesystem::path& folder) {
    {
        std::lock_guard lock(gPretendMutex);
        if (gPretended) return *gPretended;
    }
    std::error_code ec;
    const auto info = std::filesystem::space(folder, ec);
    // The library marks a figure it could not determine with all bits set.
    if (ec || info.available == static_cast<std::uintmax_t>(-1)) return std::nullopt;
    return static_cast<std::uint64_t>(info.available);
}

std::optional<std::uint64_t> DiskSpace::capacity(const std::filesystem::path& folder) {
    std::error_code ec;
    const auto info = std::filesystem::space(folder, ec);
    if (ec || info.capacity == static_cast<std::uintmax_t>(-1)) return std::nullopt;
    return static_cast<std::uint64_t>(info.capacity);
}

void DiskSpace::pretendAvailable(std::optional<std::uint64_t> bytes) {
    std::lock_guard lock(gPretendMutex);
    // An empty `bytes` still sets the outer optional, so this cannot end the override;
    // `useRealVolumes` does.
    gPretended = bytes;
}

void DiskSpace::useRealVolumes() {
    std::lock_guard lock(gPretendMutex);
    gPretended.reset();
}

}  // namespace hv
