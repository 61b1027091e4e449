#include "ui/forms/CellImages.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/ImagePixels.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

namespace CellImages {

namespace {
std::uint32_t channel(double value) { return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); }
}  // namespace

std::shared_ptr<const hv::Image> imageFromColor(hv::Color color) {
    const double scale = hv::Screen::scale();
    const int side = static_cast<int>(20 * scale);
    // Premultiplied ARGB, as the drawing library keeps pixels.
    const double a = std::clamp(color.a, 0.0, 1.0);
    std::uint32_t pixel = channel(a) << 24 | channel(color.r * a) << 16 | channel(color.g * a) << 8 | channel(color.b * a);
    hv::ImagePixels pixels{side, side, std::vector<std::uint32_t>(std::size_t(side) * side, pixel)};
    return pixels.image(scale);
}

std::shared_ptr<const hv::Image> imageByApplyingAlpha(const hv::Image& image, double alpha) {
    auto pixels = hv::ImagePixels::of(image);
    if (!pixels) return nullptr;
    const double k = std::clamp(alpha, 0.0, 1.0);
    // Premultiplied: every channel scales with the alpha.
    for (auto& p : pixels->argb) {
        std::uint32_t out = 0;
        for (int shift : {24, 16, 8, 0}) out |= static_cast<std::uint32_t>(std::lround(((p >> shift) & 0xFF) * k)) << shift;
        p = out;
    }
    return pixels->image(hv::Screen::scale());
}

bool hasAlpha(const hv::Image& image) {
    auto pixels = hv::ImagePixels::of(image);
    if (!pixels) return false;
    return std::any_of(pixels->argb.begin(), pixels->argb.end(), [](std::uint32_t p) { return (p >> 24) != 0xFF; });
}

}  // namespace CellImages
