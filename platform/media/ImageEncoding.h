#pragma once
#include <optional>
#include <string>

namespace hv {

class Image;
struct JpegWork;

// Re-encodes a picture as JPEG, as a phone does before an upload: the picture's PNG
// or JPEG bytes are decoded to pixels and written again at `quality` (0.0 to 1.0).
// Nothing when the picture has no bytes (a named resource) or they do not decode.
std::optional<std::string> jpegRepresentation(const Image& image, double quality);

// Decoded pixels: 8-bit RGB rows, top to bottom.
struct RgbPixels {
    int width = 0, height = 0;
    std::string rgb;
};
// The largest picture a caller takes: one whose header, as the decoder reads it, gives
// a side longer or more pixels is refused before a pixel is decoded. Zero sets no cap of
// its own; the decoder's cap for any picture (Image::decodable) always holds.
struct PictureCap {
    double longestSide = 0;
    double mostPixels = 0;
};
// A JPEG is decoded within JpegDecoder's bounds; `work`, when given, tells how far it went.
std::optional<RgbPixels> decodePicture(const std::string& bytes, PictureCap cap = {}, JpegWork* work = nullptr);
std::optional<std::string> encodeJpeg(const RgbPixels& pixels, int quality);

}  // namespace hv
