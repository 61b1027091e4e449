#include "learning/catalogue/CoverCache.h"

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"

namespace {

constexpr const char* kDownloadFolder = "resources/download/";

std::string withoutLeadingSlashes(const std::string& path) {
    auto first = path.find_first_not_of('/');
    return first == std::string::npos ? std::string() : path.substr(first);
}

// One file name for the whole path: "%" and "/" escaped, so the mapping is one to one.
std::string fileNameFor(const std::string& relativePath) {
    std::string name;
    for (char c : relativePath) {
        if (c == '%') name += "%25";
        else if (c == '/') name += "%2F";
        else name += c;
    }
    return name;
}

}  // namespace

std::string CoverCache::remoteAddress(const std::string& relativePath) {
    return ServerRequest::joinUrl(ServerRequest::joinUrl(AppDelegate::shared().baseUrlStrKvtImg, kDownloadFolder),
                                  relativePath);
}

std::optional<std::string> CoverCache::localPath(const std::string& relativePath) {
    std::string name = fileNameFor(withoutLeadingSlashes(relativePath));
    if (name.empty()) return std::nullopt;
    const std::string folder = AppDelegate::shared().cacheCloudDirectory + "/" + kFolder;
    // "." and ".." would name the folder or its parent: the cache refuses both.
    return MixUtil::cachePathFor(folder, name);
}
