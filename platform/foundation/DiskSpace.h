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
    // The volume's whole size; none when it cannot be read (pretending covers only
    // what is available).
    static std::optional<std::uint64_t> capacity(const std::filesystem::path& folder);
    static void pretendAvailable(std::optional<std::uint64_t> bytes);
    static void useRealVolumes();
};

}  // namespace hv
