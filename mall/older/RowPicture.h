#pragma once
#include <memory>
#include <optional>
#include <string>

namespace hv {
class ImageView;
}

// The picture of a row of the older mall lists, kept in the app's file cache for seven
// days. A reused row shows only the picture of what it shows now: a download started
// for an earlier fill is dropped when it completes.
class RowPicture {
public:
    explicit RowPicture(std::shared_ptr<hv::ImageView> view);

    // The cached file of a picture's address: "s/" with the address's host and whole
    // path inside the cache folder, so two pictures of one file name in different
    // folders never share a file; nothing for an address that names no file.
    static std::optional<std::string> cacheFileOf(const std::string& url);

    // The cached file, else "placeholder" while the picture is fetched (never in
    // picture-saving mode off Wi-Fi); "placeholder" and nothing fetched without an
    // address.
    void show(const std::string& url);
    const std::string& url() const { return *shown_; }

private:
    std::shared_ptr<hv::ImageView> view_;
    // Shared with the downloads under way, which compare it with their own address.
    std::shared_ptr<std::string> shown_ = std::make_shared<std::string>();
};
