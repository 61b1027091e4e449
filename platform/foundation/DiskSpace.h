#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

namespace hv {

// Free space of the volume that holds a folder.
class DiskSpace {
public:
    // Bytes an ordinary writer may still use there; nothing when the volume cannot be read.
    static std::optional<std::uint64_t> available(const std::filesystem::path& folder);
    // Makes every volume answer `bytes` (nothing: unreadable) until `useRealVolumes`; for
    // tests and for showing a full disk.
    static void pretendAvailable(std::optional<std::uint64_t> bytes);
    static void useRealVolumes();
};

}  // namespace hv
