#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace hv {

class Image;
using ImagePtr = std::shared_ptr<const Image>;

// A picture: a named resource or loaded bytes. Pictures are never decoded; only
// their pixel size is read from the header where that is cheap (PNG, JPEG, GIF).
// A name or file ending in "@2x"/"@3x" has that scale; others have scale 1.
class Image {
public:
    // A resource image by name (with or without extension). The name is always
    // kept, so screens and the renderer can tell pictures apart; the size is read
    // when the file exists in the resource folder.
    static ImagePtr named(const std::string& name);
    // Bytes of an image; nullptr when they are not a PNG, JPEG or GIF.
    static ImagePtr fromData(std::vector<unsigned char> bytes, double scale = 1.0);
    // A file on disk; nullptr when missing or not an image.
    static ImagePtr fromFile(const std::filesystem::path& path);

    // Folder searched by `named` (the app's bundled pictures); empty by default.
    static void setResourceDirectory(std::filesystem::path dir);
    static const std::filesystem::path& resourceDirectory();

    // Reads the pixel size of PNG/JPEG/GIF bytes; {0,0} when unknown.
    static Size pixelSizeOfData(const unsigned char* data, std::size_t size);
    // The most pixels a picture may have to be decoded (64 million: 256 MB as ARGB); a
    // header claiming more is refused before anything is allocated for it.
    static constexpr double kMaxDecodedPixels = 64e6;
    static bool decodable(double width, double height) {
        return width > 0 && height > 0 && width * height <= kMaxDecodedPixels;
    }

    const std::string& name() const { return name_; }      // resource name, or ""
    const std::string& path() const { return path_; }      // file it came from, or ""
    const std::vector<unsigned char>& data() const { return data_; }
    Size pixelSize() const { return pixelSize_; }
    double scale() const { return scale_; }
    // Size in points (pixels / scale).
    Size size() const { return {pixelSize_.width / scale_, pixelSize_.height / scale_}; }
    // A stretchable copy: the corners within `insets` keep their size.
    ImagePtr resizableWithCapInsets(EdgeInsets insets) const;
    EdgeInsets capInsets() const { return capInsets_; }
    // How the renderer names the picture: its resource name, else its file name, else "image".
    std::string description() const;

private:
    std::string name_, path_;
    std::vector<unsigned char> data_;
    Size pixelSize_;
    double scale_ = 1.0;
    EdgeInsets capInsets_;
};

}  // namespace hv
