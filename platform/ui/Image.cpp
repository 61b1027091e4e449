/*
 * Makes pictures from a resource name, bytes or a file, reading no more than the header to learn
 * the pixel size. `fromFile` passes its bytes to `fromData`, which rejects what `pixelSizeOfData`
 * cannot measure, while `named` returns an object even when no file is found. Finished pictures
 * are shared as const, so a variant is made by copying. The resource folder is one setting for the
 * whole process and must be set before `named` can find files.
 */
#include "platform/ui/Image.h"

#include "platform/core/FileBytes.h"

namespace hv {

namespace {
std::filesystem::path& resourceDir() {
    static std::filesystem::path dir;
    return dir;
}

unsigned be16(const unsigned char* p) { return (unsigned(p[0]) << 8) | p[1]; }
unsigned be32(const unsigned char* p) {
    // Each byte is made unsigned before shifting; as an int, a top byte of 0x80 or more would
    // overflow when shifted by 24.
    return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | p[3];
}

double scaleOfName(const std::string& stem) {
    // Something must precede the suffix: a stem that is just "@2x" has scale 1.
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0) return 2.0;
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@3x") == 0) return 3.0;
    return 1.0;
}

bool readFile(const std::filesystem::path& p, std::vector<unsigned char>& out) {
    auto bytes = fileBytes(p);
    if (!bytes) return false;
    out = std::move(*bytes);
    return true;
}
}  // namespace

void Image::setResourceDirectory(std::filesystem::path dir) { resourceDir() = std::move(dir); }
const std::filesystem::path& Image::resourceDirectory() { return resourceDir(); }

Size Image::pixelSizeOfData(const unsigned char* d, std::size_t n) {
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A PNG's signature and first chunk header fill bytes 0 to 15; width and height follow as
    // big-endian 32-bit numbers, hence the 24 bytes.
    if (n >= 24 && std::equal(png, png + 8, d)) return {double(be32(d + 16)), double(be32(d + 20))};
    if (n >= 10 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F')
        return {double(d[6] | (d[7] << 8)), double(d[8] | (d[9] << 8))};
    if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
        // Walk the JPEG segments up to the first start-of-frame marker.
        std::size_t i = 2;
        while (i + 4 <= n) {
            if (d[i] != 0xFF) return {};
            unsigned char m = d[i + 1];
            // A marker may be preceded by extra 0xFF fill bytes, so step by one.
            if (m == 0xFF) { ++i; continue; }
            // These markers stand alone, with no length field to skip by.
            if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) { i += 2; continue; }
            unsigned len = be16(d + i + 2);
            // The three excluded codes lie in the same range but do not start a frame.
            bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
            if (sof) {
                // Height sits at i + 5 and width at i + 7, so the last byte read is i + 8.
                if (i + 9 > n) return {};
                return {double(be16(d + i + 7)), double(be16(d + i + 5))};
            }
            if (len < 2) return {};
            // The length counts its own two bytes but not the marker: a length of 16 moves on by
            // 18.
            i += 2 + len;
        }
    }
    return {};
}

ImagePtr Image::named(const std::string& name) {
    auto img = std::make_shared<Image>();
    img->name_ = name;
    std::filesystem::path stemPath(name);
    img->scale_ = scaleOfName(stemPath.stem().string());
    if (!resourceDir().empty() && !name.empty()) {
        // The bare name, then the usual picture extensions, then the @2x variant.
        std::vector<std::filesystem::path> candidates{resourceDir() / name};
        if (!stemPath.has_extension())
            for (const char* ext : {".png", ".jpg", "@2x.png", "@2x.jpg"}) candidates.push_back(resourceDir() / (name + ext));
        for (auto& c : candidates) {
            std::vector<unsigned char> bytes;
            std::error_code ec;
            if (!std::filesystem::is_regular_file(c, ec) || !readFile(c, bytes)) continue;
            img->pixelSize_ = pixelSizeOfData(bytes.data(), bytes.size());
            img->scale_ = scaleOfName(c.stem().string());
            img->path_ = c.string();
            break;
        }
    }
    return img;
}

ImagePtr Image::fromData(std::vector<unsigned char> bytes, double scale) {
    // Must be measured before `bytes` is moved into the picture below.
    Size px = pixelSizeOfData(bytes.data(), bytes.size());
    if (px.width <= 0 || px.height <= 0) return nullptr;
    auto img = std::make_shared<Image>();
    img->data_ = std::move(bytes);
    img->pixelSize_ = px;
    // `size()` divides by the scale, so zero or a negative value falls back to 1.
    img->scale_ = scale > 0 ? scale : 1.0;
    return img;
}

ImagePtr Image::fromFile(const std::filesystem::path& path) {
    std::vector<unsigned char> bytes;
    if (!readFile(path, bytes)) return nullptr;
    auto base = fromData(std::move(bytes), scaleOfName(path.stem().string()));
    if (!base) return nullptr;
    // `fromData` returns a pointer to const, so the path is set on a copy.
    auto img = std::make_shared<Image>(*base);
    img->path_ = path.string();
    return img;
}

ImagePtr Image::resizableWithCapInsets(EdgeInsets insets) const {
    auto img = std::make_shared<Image>(*this);
    img->capInsets_ = insets;
    return img;
}

std::string Image::description() const {
    if (!name_.empty()) return name_;
    if (!path_.empty()) return std::filesystem::path(path_).filename().string();
    return "image";
}

}  // namespace hv
