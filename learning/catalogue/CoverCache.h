#pragma once
#include <optional>
#include <string>

// The cover pictures of the learning lists, fetched from the learning server's download
// folder and kept seven days in the learning cache's "coverImg" folder. Every learning
// list shows its covers through it.
class CoverCache {
public:
    static constexpr const char* kFolder = "coverImg";

    // The learning server's address of a cover: its download folder joined with the path.
    static std::string remoteAddress(const std::string& relativePath);
    // The cached file of a cover, inside the cover folder and named after the whole
    // relative path (so two covers of one file name in different folders stay apart);
    // nothing for a path that names no file ("", ".", "..").
    static std::optional<std::string> localPath(const std::string& relativePath);
};
