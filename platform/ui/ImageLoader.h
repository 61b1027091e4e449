#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

namespace hv {

class Button;
class ImageView;
class View;

// Pictures by address, for image views and buttons: served from memory, else from
// the disk cache (Library/Caches/images of the app home, one file per address), else
// downloaded through HttpClient. A view shows its placeholder until its picture
// arrives; when a view is given another address meanwhile, the late picture is not
// applied. Concurrent loads of one address share one download. With "only on Wi-Fi"
// on, nothing is downloaded unless the host is reached over Wi-Fi (cached pictures
// are still served).
class ImageLoader {
public:
    // The picture, or null when it could not be had (failed, refused, skipped).
    using Completion = std::function<void(ImagePtr image)>;

    static ImageLoader& shared();

    void setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url,
                         ImagePtr placeholder = nullptr, Completion completion = {});
    void setImageWithURL(const std::shared_ptr<Button>& button, const std::string& url, ControlState state,
                         ImagePtr placeholder = nullptr, Completion completion = {});
    void setBackgroundImageWithURL(const std::shared_ptr<Button>& button, const std::string& url,
                                   ControlState state, ImagePtr placeholder = nullptr, Completion completion = {});

    // The picture of an address; the completion runs at once for cached pictures,
    // else on the main loop once the download ends.
    void loadImage(const std::string& url, Completion completion);
    // Memory or disk, without downloading; null when not cached.
    ImagePtr cachedImage(const std::string& url);

    static void setOnlyOnWifi(bool on);
    static bool onlyOnWifi();

    std::filesystem::path cacheFolder() const;
    std::filesystem::path cachePathForURL(const std::string& url) const;
    void clearMemory();
    void clearDisk();
    // Bytes of the files in the disk cache.
    std::uint64_t diskSize() const;
    std::size_t diskCount() const;

private:
    ImageLoader() = default;
    void bind(const std::shared_ptr<View>& view, const std::string& url, ImagePtr placeholder,
              std::function<void(ImagePtr)> apply, Completion completion);
    bool mayDownload(const std::string& url) const;
    void finish(const std::string& url, ImagePtr image);

    std::map<std::string, ImagePtr> memory_;
    std::map<std::string, std::vector<Completion>> pending_;
    // The address each view waits for; only the latest one is applied.
    std::map<const View*, std::string> wanted_;
};

}  // namespace hv
