#pragma once
#include <memory>
#include <optional>
#include <string>

namespace hv {
class DocumentInteractionController;
class DocumentInteractionControllerDelegate;
}  // namespace hv

// Attachment links of a document page: which links open as a file and where a
// file of the campus server is cached.
struct DocumentAttachment {
    // A link into `folderMark` (e.g. "download/pubnotice") on the campus server whose
    // extension, as written, is one of the file kinds the preview opens.
    static bool opensAsFile(const std::string& url, const std::string& folderMark, const std::string& campusServer);
    // Whether a link into the download folder is a page the web view shows (an HTML file,
    // or no file name at all) rather than a file: any other file, one the preview cannot
    // show included, opens as a file and is never loaded as page text.
    static bool isPage(const std::string& url);
    // Whether `url` has the campus server's origin (scheme, host and port).
    static bool onCampusServer(const std::string& url, const std::string& campusServer);
    // The local file an attachment address is cached in: its path below the
    // download folder, inside the cache folder under the server's origin; none for a
    // name that is no file or an address not on `campusServer` (only its files are cached).
    static std::optional<std::string> cachePath(const std::string& url, const std::string& cacheFolder,
                                                const std::string& campusServer);
    // Shows `file` in the preview: `controller` is made on first use (with `delegate`)
    // and only given the new file after.
    static void preview(std::shared_ptr<hv::DocumentInteractionController>& controller, const std::string& file,
                        const std::shared_ptr<hv::DocumentInteractionControllerDelegate>& delegate);
};
