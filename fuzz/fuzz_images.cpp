// The picture decoders on any bytes: the header's size, the upload's re-encoding and
// the drawing pixels. A picture either decodes within the pixel cap or is refused, and a
// JPEG's decode never reads a scan past the first one over the decoder's cap.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/ImagePixels.h"
#include "platform/media/ImageEncoding.h"
#include "platform/media/JpegDecoder.h"
#include "platform/ui/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    (void)hv::Image::pixelSizeOfData(bytes.data(), bytes.size());
    hv::JpegWork work;
    auto decoded = hv::decodePicture(std::string(bytes.begin(), bytes.end()), {}, &work);
    if (work.scans > hv::JpegDecoder::kMostScans + 1) __builtin_trap();
    if (auto& pixels = decoded) {
        if (pixels->rgb.size() != std::size_t(pixels->width) * std::size_t(pixels->height) * 3) __builtin_trap();
        if (double(pixels->width) * pixels->height > hv::Image::kMaxDecodedPixels) __builtin_trap();
    }
    if (auto image = hv::Image::fromData(bytes)) {
        (void)hv::jpegRepresentation(*image, 0.2);
        if (auto pixels = hv::ImagePixels::of(*image)) (void)pixels->colorAt(0, 0);
    }
    return 0;
}
