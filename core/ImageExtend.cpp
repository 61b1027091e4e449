/*
 * Repacks camera bytes, row by row, into one 32-bit value per pixel. Video frames become a pixel
 * buffer first and then take the same path, checks included.
 */
#include "core/ImageExtend.h"

#include "platform/media/VideoFrame.h"

#include <cstdint>
#include <cstring>

#include "platform/ui/Image.h"
#include "platform/draw/ImagePixels.h"
#include "platform/ui/PixelBuffer.h"

std::shared_ptr<const hv::Image> ImageExtend::getImageStream(const hv::PixelBuffer& buffer) {
    // The last row needs its pixels but not its padding: 2 x 2 pixels at 12 bytes per row need 12
    // + 8 = 20 bytes. Signs are tested first because a negative size would turn huge as size_t.
    if (buffer.width <= 0 || buffer.height <= 0 || buffer.bytesPerRow < std::size_t(buffer.width) * 4 ||
        buffer.bgra.size() < buffer.bytesPerRow * std::size_t(buffer.height - 1) + std::size_t(buffer.width) * 4)
        return nullptr;
    hv::ImagePixels pixels;
    pixels.width = buffer.width;
    pixels.height = buffer.height;
    pixels.argb.resize(std::size_t(buffer.width) * std::size_t(buffer.height));
    for (int y = 0; y < buffer.height; ++y) {
        const unsigned char* row = buffer.bgra.data() + std::size_t(y) * buffer.bytesPerRow;
        for (int x = 0; x < buffer.width; ++x) {
            // Bytes 1, 2, 3 in memory order become 0xFF030201.
            const unsigned char* p = row + std::size_t(x) * 4;
            // A camera frame is opaque whatever its alpha bytes say.
            pixels.argb[std::size_t(y) * std::size_t(buffer.width) + std::size_t(x)] =
                0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
        }
    }
    return pixels.image();
}

std::shared_ptr<const hv::Image> ImageExtend::getImageStream(const hv::VideoFrame& frame) {
    return getImageStream(frame.toPicture());
}
