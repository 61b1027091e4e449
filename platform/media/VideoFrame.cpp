/*
 * Converts between BGRA pictures and frame memory, either packed or bi-planar 4:2:0 behind a
 * planar header. fromPicture lays the memory out, while toPicture takes offsets and strides from
 * the header, so it can also read memory a caller laid out differently. Both use the BT.601
 * equations, and since four pixels share one chroma pair, colour detail is lost on the way
 * through. The lock count governs baseAddress alone; toPicture reads the memory without a lock.
 */
#include "platform/media/VideoFrame.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/PixelBuffer.h"

namespace hv {

namespace {

void putBigEndian(unsigned char* at, std::uint32_t v) {
    at[0] = std::uint8_t(v >> 24);
    at[1] = std::uint8_t(v >> 16);
    at[2] = std::uint8_t(v >> 8);
    at[3] = std::uint8_t(v);
}

std::uint32_t bigEndianAt(const unsigned char* at) {
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

// Conversion back to RGB can leave the byte range: luma 255 with a blue difference of 127 gives
// about 480, which is stored as 255.
std::uint8_t clampByte(double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// BT.601; the video range squeezes luma into 16-235 and chroma into 16-240.
struct Luma {
    bool videoRange;
    std::uint8_t y(double r, double g, double b) const {
        // The weights add up to 1, so white gives 255 at full range and 16 + 219 = 235 in the
        // video range.
        double full = 0.299 * r + 0.587 * g + 0.114 * b;
        return clampByte(videoRange ? 16 + full * 219 / 255 : full);
    }
    std::uint8_t cb(double r, double g, double b) const {
        // The weights add up to 0, so any grey gives 128. Pure blue gives 127.5, which becomes 240
        // in the video range; at full range 255.5 rounds to 256 and is clamped to 255.
        double c = -0.168736 * r - 0.331264 * g + 0.5 * b;
        return clampByte(128 + (videoRange ? c * 224 / 255 : c));
    }
    std::uint8_t cr(double r, double g, double b) const {
        double c = 0.5 * r - 0.418688 * g - 0.081312 * b;
        return clampByte(128 + (videoRange ? c * 224 / 255 : c));
    }
};

}  // namespace

// Negative sizes become 0. The memory is taken as it comes, and whether it suits the format and
// size is checked in toPicture.
VideoFrame::VideoFrame(std::uint32_t pixelFormat, int width, int height, std::vector<unsigned char> memory)
    : format_(pixelFormat), width_(std::max(width, 0)), height_(std::max(height, 0)), memory_(std::move(memory)) {}

std::shared_ptr<VideoFrame> VideoFrame::fromPicture(const PixelBuffer& picture, std::uint32_t pixelFormat,
                                                    std::size_t lumaStride) {
    const std::size_t w = std::size_t(std::max(picture.width, 0)), h = std::size_t(std::max(picture.height, 0));
    // The rows must hold four bytes a pixel and the buffer must hold every row, since the loops
    // below read without further checks.
    if (picture.bgra.size() < picture.bytesPerRow * h || picture.bytesPerRow < w * 4) return nullptr;
    if (pixelFormat != kBiPlanarFullRange && pixelFormat != kBiPlanarVideoRange) {
        // Copying row by row drops the padding at the end of the source rows.
        std::vector<unsigned char> packed(w * h * 4);
        for (std::size_t y = 0; y < h; ++y)
            std::copy_n(picture.bgra.data() + y * picture.bytesPerRow, w * 4, packed.data() + y * w * 4);
        return std::make_shared<VideoFrame>(pixelFormat, int(w), int(h), std::move(packed));
    }
    // A requested stride narrower than the picture is passed over for the rounded width: 100
    // pixels give 112 bytes.
    const std::size_t stride = lumaStride >= w && lumaStride > 0 ? lumaStride : (w + 15) / 16 * 16;
    // Halves round up so that an odd last column or row has chroma too: 5 x 3 pixels need 3 x 2
    // pairs, in rows of 6 bytes.
    const std::size_t cw = (w + 1) / 2, ch = (h + 1) / 2, chromaStride = cw * 2;
    const std::size_t lumaOffset = kPlanarHeaderSize, chromaOffset = lumaOffset + stride * h;
    std::vector<unsigned char> memory(chromaOffset + chromaStride * ch, 0);
    putBigEndian(&memory[0], std::uint32_t(lumaOffset));
    putBigEndian(&memory[4], std::uint32_t(stride));
    putBigEndian(&memory[8], std::uint32_t(chromaOffset));
    putBigEndian(&memory[12], std::uint32_t(chromaStride));
    Luma luma{pixelFormat == kBiPlanarVideoRange};
    auto pixel = [&](std::size_t x, std::size_t y) { return picture.bgra.data() + y * picture.bytesPerRow + x * 4; };
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            const unsigned char* p = pixel(x, y);
            // The picture stores blue first, so the channels are passed in reverse.
            memory[lumaOffset + y * stride + x] = luma.y(p[2], p[1], p[0]);
        }
    for (std::size_t cy = 0; cy < ch; ++cy)
        for (std::size_t cx = 0; cx < cw; ++cx) {
            // The chroma of a 2 x 2 block is taken from its top-left pixel.
            const unsigned char* p = pixel(cx * 2, cy * 2);
            memory[chromaOffset + cy * chromaStride + cx * 2] = luma.cb(p[2], p[1], p[0]);
            memory[chromaOffset + cy * chromaStride + cx * 2 + 1] = luma.cr(p[2], p[1], p[0]);
        }
    return std::make_shared<VideoFrame>(pixelFormat, int(w), int(h), std::move(memory));
}

// Locks are counted: after two successful locks, the address stays available until the second
// unlock.
bool VideoFrame::lockBaseAddress() {
    if (!lockable_) return false;
    ++locks_;
    return true;
}

void VideoFrame::unlockBaseAddress() {
    // With no lock held this does nothing, so a surplus unlock does not cancel a later lock.
    if (locks_ > 0) --locks_;
}

PixelBuffer VideoFrame::toPicture() const {
    PixelBuffer out;
    const std::size_t w = std::size_t(width_), h = std::size_t(height_);
    if (w == 0 || h == 0) return out;
    std::vector<unsigned char> bgra(w * h * 4);
    if (!isBiPlanar()) {
        // Packed rows are taken to lie without padding, as fromPicture writes them.
        if (memory_.size() < w * h * 4) return out;
        std::copy_n(memory_.data(), w * h * 4, bgra.data());
    } else {
        if (memory_.size() < kPlanarHeaderSize) return out;
        const std::size_t lumaOffset = bigEndianAt(&memory_[0]), stride = bigEndianAt(&memory_[4]);
        const std::size_t chromaOffset = bigEndianAt(&memory_[8]), chromaStride = bigEndianAt(&memory_[12]);
        const std::size_t cw = (w + 1) / 2, ch = (h + 1) / 2;
        // The last row needs only its pixels, not a full stride: 2 rows of 100 with stride 112
        // take 212 bytes. Sizes are at least 1 here, so h - 1 and ch - 1 do not wrap, and the
        // stride tests come first so that no division is by zero. Dividing before multiplying
        // shows that the product fits the memory.
        if (stride < w || chromaStride < cw * 2 || lumaOffset > memory_.size() ||
            (memory_.size() - lumaOffset) / stride < h - 1 || memory_.size() - lumaOffset - stride * (h - 1) < w ||
            chromaOffset > memory_.size() || (memory_.size() - chromaOffset) / chromaStride < ch - 1 ||
            memory_.size() - chromaOffset - chromaStride * (ch - 1) < cw * 2)
            return out;
        const bool video = format_ == kBiPlanarVideoRange;
        for (std::size_t y = 0; y < h; ++y)
            for (std::size_t x = 0; x < w; ++x) {
                double Y = memory_[lumaOffset + y * stride + x];
                // Pixels 2 and 3 of rows 0 and 1 all read the pair at byte 2 of the first chroma
                // row.
                const unsigned char* c = &memory_[chromaOffset + (y / 2) * chromaStride + (x / 2) * 2];
                double cb = c[0] - 128.0, cr = c[1] - 128.0;
                if (video) {
                    // Undoes the video range: 16 becomes 0 and 235 becomes 255.
                    Y = (Y - 16) * 255 / 219;
                    cb = cb * 255 / 224;
                    cr = cr * 255 / 224;
                }
                unsigned char* p = &bgra[(y * w + x) * 4];
                p[0] = clampByte(Y + 1.772 * cb);
                p[1] = clampByte(Y - 0.344136 * cb - 0.714136 * cr);
                p[2] = clampByte(Y + 1.402 * cr);
                p[3] = 255;
            }
    }
    // The size is filled in only now, so the early returns above give an empty picture.
    out.width = width_;
    out.height = height_;
    out.bytesPerRow = w * 4;
    out.bgra = std::move(bgra);
    return out;
}

}  // namespace hv
