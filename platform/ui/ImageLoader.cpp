/*
 * Fetches pictures by address and puts them on views. The public setters wrap the view's own
 * setter in a callback and hand it to `bind`, which shows the placeholder and calls `loadImage`.
 * That tries `cachedImage` (memory, then disk) before it starts a download or joins one already
 * running, and `finish` then answers all who waited. `wanted_` records what a view is waiting for,
 * so a late answer can be told from a current one. Failures are not remembered, so a later request
 * tries again.
 */
#include "platform/ui/ImageLoader.h"

#include <system_error>

#include "platform/core/Log.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Folders.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace hv {
namespace {

bool gOnlyOnWifi = false;

std::string hostOf(const std::string& url) {
    auto start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    auto end = url.find_first_of(":/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

ImageLoader& ImageLoader::shared() {
    // Never destroyed, so download callbacks that captured `this` do not outlive it, even during
    // shutdown.
    static ImageLoader& loader = *new ImageLoader();
    return loader;
}

void ImageLoader::setOnlyOnWifi(bool on) { gOnlyOnWifi = on; }
bool ImageLoader::onlyOnWifi() { return gOnlyOnWifi; }

std::filesystem::path ImageLoader::cacheFolder() const {
    return std::filesystem::path(Folders::caches()) / "images";
}

std::filesystem::path ImageLoader::cachePathForURL(const std::string& url) const {
    // A digest of the address names the file, so no address can reach outside the folder.
    return cacheFolder() / md5Hex(url);
}

void ImageLoader::setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url,
                                  ImagePtr placeholder, Completion completion) {
    if (!view) return;
    // The callback holds the view weakly, so a slow download does not keep a discarded view alive.
    std::weak_ptr<ImageView> weak = view;
    bind(view, url, std::move(placeholder),
         [weak](ImagePtr image) {
             if (auto v = weak.lock()) v->setImage(std::move(image));
         },
         std::move(completion));
}

void ImageLoader::setImageWithURL(const std::shared_ptr<Button>& button, const std::string& url, ControlState state,
                                  ImagePtr placeholder, Completion completion) {
    if (!button) return;
    std::weak_ptr<Button> weak = button;
    bind(button, url, std::move(placeholder),
         [weak, state](ImagePtr image) {
             if (auto b = weak.lock()) b->setImage(std::move(image), state);
         },
         std::move(completion));
}

void ImageLoader::setBackgroundImageWithURL(const std::shared_ptr<Button>& button, const std::string& url,
                                            ControlState state, ImagePtr placeholder, Completion completion) {
    if (!button) return;
    std::weak_ptr<Button> weak = button;
    bind(button, url, std::move(placeholder),
         [weak, state](ImagePtr image) {
             if (auto b = weak.lock()) b->setBackgroundImage(std::move(image), state);
         },
         std::move(completion));
}

void ImageLoader::bind(const std::shared_ptr<View>& view, const std::string& url, ImagePtr placeholder,
                       std::function<void(ImagePtr)> apply, Completion completion) {
    const View* key = view.get();
    if (auto it = memory_.find(url); it != memory_.end()) {
        // Forgets any earlier address, so a download still running for it finds no entry and
        // leaves this picture in place. The placeholder is skipped on this path.
        wanted_.erase(key);
        apply(it->second);
        if (completion) completion(it->second);
        return;
    }
    apply(placeholder);
    // Must be recorded before `loadImage`, which may call back at once when the picture is on disk
    // or may not be downloaded.
    wanted_[key] = url;
    std::weak_ptr<View> weakView = view;
    loadImage(url, [this, key, weakView, url, apply = std::move(apply), completion = std::move(completion)](ImagePtr image) {
        auto v = weakView.lock();
        auto it = wanted_.find(key);
        // True while the view lives and still waits for this address. If it asked for A and then
        // B, A's answer finds B here and is not applied.
        bool current = v && it != wanted_.end() && it->second == url;
        if (current) wanted_.erase(it);
        if (!v) wanted_.erase(key);  // a new view at the same address must not inherit the entry
        // On failure the placeholder stays, since a null picture is not applied.
        if (current && image) apply(image);
        // The completion runs even when the view is gone or has moved on, but then receives null.
        if (completion) completion(current ? image : nullptr);
    });
}

ImagePtr ImageLoader::cachedImage(const std::string& url) {
    if (auto it = memory_.find(url); it != memory_.end()) return it->second;
    if (url.empty()) return nullptr;
    std::error_code ec;
    auto path = cachePathForURL(url);
    if (!std::filesystem::exists(path, ec)) return nullptr;
    ImagePtr image = Image::fromFile(path);
    if (!image) {
        std::filesystem::remove(path, ec);  // not a picture: never serve it again
        return nullptr;
    }
    // A picture read from disk is kept in memory, so the next request does not read the file
    // again.
    memory_[url] = image;
    return image;
}

bool ImageLoader::mayDownload(const std::string& url) const {
    // With the setting off, reachability is not consulted at all.
    if (!gOnlyOnWifi) return true;
    return Reachability::reachabilityWithHostName(hostOf(url))->status() == Reachability::ReachableViaWiFi;
}

void ImageLoader::loadImage(const std::string& url, Completion completion) {
    if (ImagePtr image = cachedImage(url)) {
        if (completion) completion(image);
        return;
    }
    if (url.empty() || !mayDownload(url)) {
        if (completion) completion(nullptr);
        return;
    }
    auto& waiting = pending_[url];
    // An empty completion is queued too, because the length of this list is what shows that a
    // download is running.
    waiting.push_back(std::move(completion));
    // The first caller sees a size of 1 and starts the download; a second sees 2 and just waits
    // for `finish`.
    if (waiting.size() > 1) return;  // a download of this address is already running

    std::string error;
    if (!Folders::createDirectory(cacheFolder().string(), true, &error)) {
        HV_LOG("image cache folder could not be made: " + error);
        // The caller is already queued, so the failure must go through `finish`; returning alone
        // would leave the entry, and later requests would wait for a download that never started.
        finish(url, nullptr);
        return;
    }
    auto path = cachePathForURL(url);
    HttpClient::shared().download(
        HttpRequest::get(url), path,
        [this, url, path](const HttpResponse&) {
            // The download writes straight to the cache path, so reading it back both checks that
            // it is a picture and loads it.
            ImagePtr image = Image::fromFile(path);
            if (image) {
                memory_[url] = image;
            } else {
                std::error_code ec;
                std::filesystem::remove(path, ec);
            }
            finish(url, image);
        },
        [this, url](const HttpError&) { finish(url, nullptr); });
}

void ImageLoader::finish(const std::string& url, ImagePtr image) {
    auto it = pending_.find(url);
    if (it == pending_.end()) return;
    // The list is taken out and its entry erased before any callback runs. A callback may request
    // the same address again, which must start a fresh entry rather than grow the list being
    // walked.
    auto waiting = std::move(it->second);
    pending_.erase(it);
    for (auto& done : waiting)
        if (done) done(image);
}

void ImageLoader::clearMemory() { memory_.clear(); }

void ImageLoader::clearDisk() {
    std::error_code ec;
    // If the folder does not exist, the error code makes the iterator empty and nothing happens.
    // Pictures in memory stay and are still served.
    for (auto& entry : std::filesystem::directory_iterator(cacheFolder(), ec)) std::filesystem::remove_all(entry.path(), ec);
}

std::uint64_t ImageLoader::diskSize() const {
    std::uint64_t total = 0;
    std::error_code ec;
    for (auto& entry : std::filesystem::recursive_directory_iterator(cacheFolder(), ec))
        if (entry.is_regular_file(ec)) total += entry.file_size(ec);
    return total;
}

std::size_t ImageLoader::diskCount() const {
    std::size_t count = 0;
    std::error_code ec;
    // A missing folder counts as 0, and directories are walked through but not counted.
    for (auto& entry : std::filesystem::recursive_directory_iterator(cacheFolder(), ec))
        if (entry.is_regular_file(ec)) ++count;
    return count;
}

}  // namespace hv
