#pragma once
#include <memory>

namespace hv {
class Image;
struct PixelBuffer;
}  // namespace hv

// Pictures from camera frames (the ID-card capture).
class ImageExtend {
public:
    // The whole frame as an opaque picture of width x height pixels (scale 1);
    // nullptr for a frame whose buffer is too short for its size.
    static std::shared_ptr<const hv::Image> getImageStream(const hv::PixelBuffer& buffer);
};
