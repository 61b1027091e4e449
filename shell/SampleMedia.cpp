/*
 * Fills the album, camera and document folders with generated pictures and two small text files.
 * Both entry points take the same picture makers and differ in when they write: one only where a
 * folder is missing, the other also where it is empty. The makers are passed as functions and
 * called after that check.
 */
#include "shell/SampleMedia.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/MixUtil.h"
#include "platform/foundation/Folders.h"
#include "platform/media/ImageEncoding.h"
#include "platform/media/PhotoLibrary.h"

namespace fs = std::filesystem;

namespace hv::shell {

namespace {

using NamedFiles = std::vector<std::pair<std::string, std::string>>;

// A small gradient picture, so the album has real pixels to upload.
std::string samplePicture(int shade) {
    RgbPixels p;
    p.width = 320;
    p.height = 240;
    p.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            auto* px = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
            // Red grows to the right and green downwards, each from 0 to just under 255 (at x =
            // 319, 319 * 255 / 320 = 254). Blue is the shade throughout, which is what tells the
            // pictures apart.
            px[0] = static_cast<char>(x * 255 / p.width);
            px[1] = static_cast<char>(y * 255 / p.height);
            px[2] = static_cast<char>(shade);
        }
    // A failed encoding becomes an empty string, and the file is then written with no content.
    return encodeJpeg(p, 90).value_or("");
}

NamedFiles albumPictures() { return {{"IMG_0001.jpg", samplePicture(40)}, {"IMG_0002.jpg", samplePicture(200)}}; }
NamedFiles cameraPictures() { return {{"shot.jpg", samplePicture(120)}}; }

void writeAll(const std::string& folder, const NamedFiles& files) {
    for (const auto& [name, bytes] : files) Folders::writeFileAtomically((fs::path(folder) / name).string(), bytes, 0644);
}

// The pictures are made only when they are written: encoding them costs every start
// a few milliseconds otherwise.
void writeIfMissing(const std::string& folder, NamedFiles (*files)()) {
    // The error_code form does not throw; a check that fails reads as a missing folder.
    std::error_code ec;
    if (!fs::exists(folder, ec)) writeAll(folder, files());
}

void writeIfEmpty(const std::string& folder, NamedFiles (*files)()) {
    std::error_code ec;
    // A missing folder counts as empty. Any entry at all, not just a picture, keeps the samples
    // out.
    if (fs::exists(folder, ec) && !fs::is_empty(folder, ec)) return;
    writeAll(folder, files());
}

}  // namespace

void SampleMedia::seedAtFirstStart() {
    writeIfMissing(PhotoLibrary::albumDirectory(), albumPictures);
    writeIfMissing(PhotoLibrary::cameraDirectory(), cameraPictures);
}

void SampleMedia::seedForAttachments() {
    writeIfEmpty(PhotoLibrary::albumDirectory(), albumPictures);
    writeIfEmpty(PhotoLibrary::cameraDirectory(), cameraPictures);
    std::error_code ec;
    std::string docs = MixUtil::getDocumentDirectory();
    // Each document is checked by itself, so one that was edited stays as it is while a deleted
    // one comes back.
    if (!fs::exists(fs::path(docs) / "會議紀要.txt", ec))
        Folders::writeFileAtomically((fs::path(docs) / "會議紀要.txt").string(), "周一上午九點開會。\n", 0644);
    if (!fs::exists(fs::path(docs) / "notes.xyz", ec))
        Folders::writeFileAtomically((fs::path(docs) / "notes.xyz").string(), "unknown kind", 0644);
}

}  // namespace hv::shell
