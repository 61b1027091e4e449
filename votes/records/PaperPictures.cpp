/*
 * Builds picture URLs by string work alone: a thumbnail's path is derived first, then joined to
 * the shared folder URL like that of a full-size picture.
 */
#include "votes/records/PaperPictures.h"

#include <vector>

#include "core/AppDelegate.h"
#include "core/MixUtil.h"

std::string PaperPictures::folderUrl() {
    const AppDelegate& app = AppDelegate::shared();
    return app.baseUrlStr + app.baseDownLoadPathStr + "qss/";
}

std::string PaperPictures::fullUrl(const std::string& relativePath) {
    return MixUtil::appendPathComponent(folderUrl(), relativePath);
}

// Cuts the path at each slash and rejoins it, adding "/m" before the last part: "a/b" becomes
// "a/b/m", then takes "c.jpg". A path without a slash, even an empty one, yields a single part and
// comes back unchanged.
std::string PaperPictures::thumbnailPath(const std::string& relativePath) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = relativePath.find('/', start);
        parts.push_back(relativePath.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (parts.size() == 1) return relativePath;
    std::string path = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (i + 1 == parts.size()) path += "/m";
        path = MixUtil::appendPathComponent(path, parts[i]);
    }
    return path;
}

std::string PaperPictures::thumbnailUrl(const std::string& relativePath) {
    return fullUrl(thumbnailPath(relativePath));
}
