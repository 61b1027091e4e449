#pragma once
#include <memory>

namespace hv {
class Image;
struct PixelBuffer;
class VideoFrame;
}  // namespace hv

// Pictures from camera frames (the ID-card capture).
class ImageExtend {
public:
    // The whole frame as an opaque picture of width x height pixels (scale 1);
    // nullptr for a frame whose buffer is too short for its size.
    static std::shared_ptr<const hv::Image> getImageStream(const hv::PixelBuffer& buffer);
    // The same of a camera frame in any of the camera's formats (the bi-planar ones
    // converted to colour); nullptr when its memory does not hold the frame.
    static std::shared_ptr<const hv::Image> getImageStream(const hv::VideoFrame& frame);
};
