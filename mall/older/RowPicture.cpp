/*
 * Draws a row's picture from a file on disk and fetches the file when it is needed. show() records
 * the address, has cacheFileOf turn it into a path, then either draws that file or sets the
 * placeholder and starts a download. Rows are reused while downloads run, so the completion
 * compares its own address with the shared string that later show() calls overwrite.
 */
#include "mall/older/RowPicture.h"

#include <algorithm>
#include <filesystem>

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

RowPicture::RowPicture(std::shared_ptr<hv::ImageView> view) : view_(std::move(view)) {
    view_->setCornerRadius(10);
    view_->setClipsToBounds(true);
}

// Scheme, query, fragment and trailing slashes are cut before the checks: a host with port 81 and
// the path /a/b.png?v=2 ends as s/host_81/a/b.png.
std::optional<std::string> RowPicture::cacheFileOf(const std::string& url) {
    std::string rest = url;
    if (auto scheme = rest.find("://"); scheme != std::string::npos) rest = rest.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("?#"));
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    // A bare host has no slash left, so it names no picture.
    if (rest.empty() || rest.find('/') == std::string::npos) return std::nullopt;
    // A step up would fold one address's file into another's.
    for (const auto& part : std::filesystem::path(rest))
        if (part == ".." || part == ".") return std::nullopt;
    // A port's colon stays out of the file name.
    std::replace(rest.begin(), rest.end(), ':', '_');
    return MixUtil::cachePathFor(AppDelegate::shared().cacheDirectory, "s/" + rest);
}

void RowPicture::show(const std::string& url) {
    *shown_ = url;
    auto file = cacheFileOf(url);
    if (!file) {
        view_->setImage(hv::Image::named("placeholder"));
        return;
    }
    if (!MixUtil::isNeedDownLoad(*file)) {
        auto picture = hv::Image::fromFile(*file);
        // A cached file that cannot be read as a picture falls back to the placeholder.
        view_->setImage(picture ? picture : hv::Image::named("placeholder"));
        return;
    }
    view_->setImage(hv::Image::named("placeholder"));
    const auto& app = AppDelegate::shared();
    // The placeholder is already in place, so leaving here still clears the earlier picture.
    if (app.isNoImage() && app.netWorkStatus < 2) return;
    // Weak pointers let the row be destroyed during a download; the completion then fails to lock
    // them and does nothing.
    std::weak_ptr<std::string> shown = shown_;
    std::weak_ptr<hv::ImageView> view = view_;
    const std::string path = *file;
    MixUtil::downLoadFile(
        url, path,
        [shown, view, url, path] {
            auto now = shown.lock();
            auto target = view.lock();
            if (!now || !target || *now != url) return;
            if (auto picture = hv::Image::fromFile(path)) target->setImage(picture);
        },
        [] { hv::Log::line("文件下載失敗！"); });
}
