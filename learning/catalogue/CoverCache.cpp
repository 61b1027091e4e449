/*
 * Turns a cover's server-relative path into a download address and a flat file name in the cache
 * folder, and fills an image view from them. show() puts up the placeholder first, then reads the
 * cached file when MixUtil asks for no download, and otherwise downloads to that same path and
 * reads the file back into the view. Nothing is stored here between calls: the base address, cache
 * directory and network status are read from AppDelegate each time.
 */
#include "learning/catalogue/CoverCache.h"

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace {

constexpr const char* kDownloadFolder = "resources/download/";

// "/a/b.png" and "a/b.png" thus share one cached file. A path of slashes alone becomes empty,
// which localPath answers with nothing.
std::string withoutLeadingSlashes(const std::string& path) {
    auto first = path.find_first_not_of('/');
    return first == std::string::npos ? std::string() : path.substr(first);
}

// One file name for the whole path: "%" and "/" escaped, so the mapping is one to one.
std::string fileNameFor(const std::string& relativePath) {
    std::string name;
    for (char c : relativePath) {
        // Escaping "%" as well keeps names apart: "a/b.png" becomes "a%2Fb.png", while a path that
        // already reads "a%2Fb.png" becomes "a%252Fb.png".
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

void CoverCache::show(const std::shared_ptr<hv::ImageView>& view, const std::string& relativePath,
                      const char* placeholder) {
    view->setImage(hv::Image::named(placeholder));
    auto file = localPath(relativePath);
    if (relativePath.empty() || !file) return;
    if (!MixUtil::isNeedDownLoad(*file)) {
        if (auto picture = hv::Image::fromFile(*file)) view->setImage(picture);
        return;
    }
    auto& app = AppDelegate::shared();
    // With isNoImage() on, status 1 stops here and 2 goes on; with it off, 1 is enough. The
    // placeholder stays when this returns.
    if (app.netWorkStatus <= 0 || (app.isNoImage() && app.netWorkStatus < 2)) return;
    // Held weakly so that a slow download does not keep a closed page's view alive.
    std::weak_ptr<hv::ImageView> weakView = view;
    const std::string path = *file;
    MixUtil::downLoadFile(
        remoteAddress(relativePath), path,
        [weakView, path] {
            auto shown = weakView.lock();
            auto picture = hv::Image::fromFile(path);
            if (shown && picture) shown->setImage(picture);
        },
        [] { hv::Log::line("文件下載失敗！"); });
}
