#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Geometry.h"

namespace hv {

class Image;
struct JpegWork;

// The pixels of a picture: premultiplied ARGB, one 32-bit word per pixel in the
// machine's byte order, row by row from the top (the drawing library's layout).
// Pictures keep their encoded bytes; these are decoded from them when asked for.
struct ImagePixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;

    // Decodes a PNG or JPEG picture (its bytes, or the file it came from); nothing for
    // a picture without such bytes (a missing resource, a GIF, damaged data) or a JPEG
    // past JpegDecoder's bounds; `work`, when given, tells how far a JPEG's decode went.
    static std::optional<ImagePixels> of(const Image& image, JpegWork* work = nullptr);
    // The colour at a pixel (not premultiplied); clear outside.
    Color colorAt(int x, int y) const;
    // PNG bytes of these pixels; empty when they are not width x height.
    std::vector<unsigned char> pngData() const;
    // A picture of these pixels at the scale; nullptr when they are not width x height.
    std::shared_ptr<const Image> image(double scale = 1.0) const;
};

}  // namespace hv
