#pragma once
#include <optional>
#include <string>

namespace hv {

class Image;

// Re-encodes a picture as JPEG, as a phone does before an upload: the picture's PNG
// or JPEG bytes are decoded to pixels and written again at `quality` (0.0 to 1.0).
// Nothing when the picture has no bytes (a named resource) or they do not decode.
std::optional<std::string> jpegRepresentation(const Image& image, double quality);

// Decoded pixels: 8-bit RGB rows, top to bottom.
struct RgbPixels {
    int width = 0, height = 0;
    std::string rgb;
};
std::optional<RgbPixels> decodePicture(const std::string& bytes);
std::optional<std::string> encodeJpeg(const RgbPixels& pixels, int quality);

}  // namespace hv
