#pragma once
#include <cstddef>
#include <vector>

namespace hv {

// A camera frame as the capture hands it over: 8-bit blue, green, red and alpha per
// pixel, rows of `bytesPerRow` bytes (at least width x 4) from the top.
struct PixelBuffer {
    int width = 0, height = 0;
    std::size_t bytesPerRow = 0;
    std::vector<unsigned char> bgra;
};

}  // namespace hv
