/*
 * Sorts attachment links by their text alone and maps campus files to local cache paths. The
 * origin check comes first in both opensAsFile and cachePath, so a link from another server
 * neither opens as a file nor gets a cache path. Query and fragment are cut off before an
 * extension or name is read. The preview works apart from this, on a file address and a controller
 * slot that the caller owns.
 */
#include "ui/documents/DocumentAttachment.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/MixUtil.h"
#include "platform/media/DocumentInteractionController.h"
#include "platform/net/HttpRequest.h"

namespace {

// Compared as written: a link ending in "PDF" stays a page link.
constexpr std::array<const char*, 15> kFileKinds = {"xls", "xlsx", "doc", "docx", "txt", "jpg", "jpeg", "tif",
                                                    "tiff", "png", "pdf", "ppt", "mht", "pptx", "zip"};

std::string extensionOf(const std::string& path) {
    auto slash = path.rfind('/');
    auto dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension, while
    // "v1.2/a.pdf" gives "pdf".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return path.substr(dot + 1);
}

}  // namespace

bool DocumentAttachment::onCampusServer(const std::string& url, const std::string& campusServer) {
    std::string origin = hv::urlOrigin(url);
    // Without the empty test, two addresses that both yield no origin would compare as equal.
    return !origin.empty() && origin == hv::urlOrigin(campusServer);
}

bool DocumentAttachment::isPage(const std::string& url) {
    // With neither "?" nor "#" present, find_first_of returns npos and substr keeps the whole
    // address.
    std::string ext = extensionOf(url.substr(0, url.find_first_of("?#")));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext.empty() || ext == "html" || ext == "htm";
}

bool DocumentAttachment::opensAsFile(const std::string& url, const std::string& folderMark,
                                     const std::string& campusServer) {
    if (url.find(folderMark) == std::string::npos || !onCampusServer(url, campusServer)) return false;
    std::string ext = extensionOf(url.substr(0, url.find_first_of("?#")));
    return std::any_of(kFileKinds.begin(), kFileKinds.end(), [&](const char* kind) { return ext == kind; });
}

std::optional<std::string> DocumentAttachment::cachePath(const std::string& url, const std::string& cacheFolder,
                                                         const std::string& campusServer) {
    // Another server's file of the same path must never stand in for the campus one.
    if (!onCampusServer(url, campusServer)) return std::nullopt;
    std::string path = url.substr(0, url.find_first_of("?#"));
    auto at = path.find("download/");
    if (at == std::string::npos) return std::nullopt;
    std::string relative = path.substr(at + 9);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole relative path is the
    // name.
    std::string name = relative.substr(relative.rfind('/') + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    // Below the download folder's own layout, so files of one name in two folders
    // stay apart, in the origin's folder.
    auto folder = MixUtil::originCacheFolder(cacheFolder, url);
    return folder ? MixUtil::cachePathFor(*folder, relative) : std::nullopt;
}

void DocumentAttachment::preview(std::shared_ptr<hv::DocumentInteractionController>& controller,
                                 const std::string& file,
                                 const std::shared_ptr<hv::DocumentInteractionControllerDelegate>& delegate) {
    // The controller is the caller's own variable, filled here by reference. A delegate passed on
    // a later call is ignored, because only creation sets it.
    if (!controller) {
        controller = hv::DocumentInteractionController::interactionControllerWithURL(file);
        controller->delegate = delegate;
    } else {
        controller->setURL(file);
    }
    controller->presentPreviewAnimated(true);
}
