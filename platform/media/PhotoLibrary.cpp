/*
 * Keeps album, camera and saved pictures as files in three folders under the app home. Nothing is
 * cached: the listings read the disk on each call, so a file added between two calls appears in
 * the second. The camera is the same kind of listing, and saving counts that of the saved folder
 * to choose a file name.
 */
#include "platform/media/PhotoLibrary.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/RunLoop.h"
#include "platform/foundation/Folders.h"

namespace fs = std::filesystem;

namespace hv {

namespace {

std::string mediaFolder(const char* name) { return (fs::path(Folders::home()) / "Media" / name).string(); }

std::vector<std::string> picturesIn(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // The error-code forms keep a missing folder from throwing: the loop does not start and the
    // list is empty.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // Each file is loaded just to learn whether it is a picture, so a listing costs as much as
        // reading them all.
        if (Image::fromFile(it->path())) out.push_back(it->path().string());
    }
    // Directory order is unspecified, and takePicture relies on the last name being at the back.
    std::sort(out.begin(), out.end());
    return out;
}

// The extension that matches the picture's bytes.
std::string extensionOf(const Image& image) {
    const auto& d = image.data();
    if (d.size() > 3 && d[0] == 0x89 && d[1] == 'P') return ".png";
    if (d.size() > 3 && d[0] == 'G' && d[1] == 'I') return ".gif";
    // Bytes that match neither signature are named as JPEG.
    return ".jpg";
}

}  // namespace

std::string PhotoLibrary::albumDirectory() { return mediaFolder("Album"); }
std::string PhotoLibrary::cameraDirectory() { return mediaFolder("Camera"); }
std::string PhotoLibrary::savedPhotosDirectory() { return mediaFolder("Saved"); }

std::vector<std::string> PhotoLibrary::albumPictures() { return picturesIn(albumDirectory()); }
std::vector<std::string> PhotoLibrary::savedPictures() { return picturesIn(savedPhotosDirectory()); }

bool PhotoLibrary::isCameraAvailable() { return !picturesIn(cameraDirectory()).empty(); }

ImagePtr PhotoLibrary::takePicture() {
    auto shots = picturesIn(cameraDirectory());
    return shots.empty() ? nullptr : Image::fromFile(shots.back());
}

void PhotoLibrary::saveImageToSavedPhotosAlbum(const ImagePtr& image, std::function<void(bool ok)> completion) {
    bool ok = false;
    if (image && !image->data().empty() && Folders::createDirectory(savedPhotosDirectory())) {
        // The count is only a first guess. With IMG_0001.png and IMG_0003.png saved, a new PNG
        // tries 0003, finds it taken and becomes IMG_0004.png.
        std::size_t n = savedPictures().size() + 1;
        std::string path;
        do {
            char name[32];
            std::snprintf(name, sizeof name, "IMG_%04zu", n++);
            path = (fs::path(savedPhotosDirectory()) / (name + extensionOf(*image))).string();
        } while (fs::exists(path));
        const auto& d = image->data();
        ok = Folders::writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(d.data()), d.size()),
                                          0644);
    }
    // A failed save is posted too, with ok false, so the caller hears of it the same way.
    RunLoop::main().post([completion = std::move(completion), ok] {
        if (completion) completion(ok);
    });
}

}  // namespace hv
