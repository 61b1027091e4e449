#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace hv {

struct PixelBuffer;

// A pixel-format code: four characters packed big-endian, as formats are named.
constexpr std::uint32_t fourCharCode(const char (&s)[5]) {
    return std::uint32_t(std::uint8_t(s[0])) << 24 | std::uint32_t(std::uint8_t(s[1])) << 16 |
           std::uint32_t(std::uint8_t(s[2])) << 8 | std::uint32_t(std::uint8_t(s[3]));
}

// One camera frame in one block of memory. The bi-planar 4:2:0 formats start with the
// planar header: for the luma plane and then the interleaved chroma plane, the plane's
// offset from the base address and its row stride in bytes, each a big-endian 32-bit
// number; the planes follow (luma one byte per pixel, chroma Cb Cr per 2 x 2 pixels).
// The packed format holds blue, green, red, alpha rows from the base address.
class VideoFrame {
public:
    static constexpr std::uint32_t kBiPlanarFullRange = fourCharCode("420f");
    static constexpr std::uint32_t kBiPlanarVideoRange = fourCharCode("420v");
    static constexpr std::uint32_t kPackedBGRA = fourCharCode("BGRA");
    static constexpr std::size_t kPlanarHeaderSize = 16;

    // A frame of memory laid out by the caller (the camera, or a test).
    VideoFrame(std::uint32_t pixelFormat, int width, int height, std::vector<unsigned char> memory);
    // A picture as the camera gives it in `pixelFormat`; the luma rows are `lumaStride`
    // bytes apart (at least the width; 0 takes the width rounded up to 16). Any format
    // other than the bi-planar ones is given packed.
    static std::shared_ptr<VideoFrame> fromPicture(const PixelBuffer& picture, std::uint32_t pixelFormat,
                                                   std::size_t lumaStride = 0);

    std::uint32_t pixelFormat() const { return format_; }
    bool isBiPlanar() const { return format_ == kBiPlanarFullRange || format_ == kBiPlanarVideoRange; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t dataSize() const { return memory_.size(); }

    // The memory is read only between a successful lock and the unlock.
    bool lockBaseAddress();
    void unlockBaseAddress();
    // Null while not locked.
    const unsigned char* baseAddress() const { return locks_ > 0 ? memory_.data() : nullptr; }
    // A frame whose memory cannot be locked (a device fault), for tests of that path.
    void refuseLocks() { lockable_ = false; }

    // The whole frame as packed blue-green-red-alpha pixels; an empty buffer when the
    // memory does not hold what the header or the size says.
    PixelBuffer toPicture() const;

private:
    std::uint32_t format_;
    int width_, height_;
    std::vector<unsigned char> memory_;
    std::atomic<int> locks_{0};
    std::atomic<bool> lockable_{true};
};

}  // namespace hv
