#pragma once
#include <memory>
#include <optional>
#include <string>

namespace hv {
class ImageView;
}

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
    // Shows a cover in a page's one picture: the cached file, else `placeholder` while it
    // is fetched (with a network, and in picture-saving mode only on Wi-Fi).
    static void show(const std::shared_ptr<hv::ImageView>& view, const std::string& relativePath,
                     const char* placeholder);
};
