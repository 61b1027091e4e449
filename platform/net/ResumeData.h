#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

// What a download stopped short needs to go on where it stopped: the server's validator
// of the file (sent back as "If-Range", so a changed file starts over) and the bytes
// kept. The bytes themselves wait in the partial file beside the destination; the
// encoded form is plain text that a caller may store between runs.
struct ResumeData {
    std::string validator;
    std::int64_t bytes = 0;

    std::string encode() const;
    // Nothing for text that is not resume data (empty, damaged, or without a validator).
    static std::optional<ResumeData> decode(std::string_view text);

    // Where the part of a download to `destination` waits: a hidden file in its folder.
    static std::filesystem::path partialFile(const std::filesystem::path& destination);
    // Removes that part (a download given up for good).
    static void discard(const std::filesystem::path& destination);
};

}  // namespace hv
