#pragma once
#include <filesystem>
#include <optional>
#include <vector>

namespace hv {

// The whole of a file's bytes, read in one go (none when it cannot be read): a picture
// read byte by byte through a stream costs many times as much.
std::optional<std::vector<unsigned char>> fileBytes(const std::filesystem::path& path);

}  // namespace hv
