/*
 * Builds and alters pictures by working directly on their pixels, held as premultiplied 32-bit
 * ARGB with alpha in the top byte. A source picture is first read into a pixel buffer, and one
 * that yields no pixels gives null, or false from `hasAlpha`. Results are new pictures, except
 * that `imageWithAlpha` may hand back its argument.
 */
#include "ui/forms/CellImages.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/ImagePixels.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

namespace CellImages {

namespace {
// Out-of-range values are clamped before rounding, so a channel cannot spill into its neighbour's
// bits; 0.5 becomes 128.
std::uint32_t channel(double value) { return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); }
}  // namespace

std::shared_ptr<const hv::Image> imageFromColor(hv::Color color) {
    const double scale = hv::Screen::scale();
    const int side = static_cast<int>(20 * scale);
    // Premultiplied ARGB, as the drawing library keeps pixels.
    const double a = std::clamp(color.a, 0.0, 1.0);
    // Colours are multiplied by alpha before packing: pure red at alpha 0.5 becomes 0x80800000.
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
        // Each byte is scaled and put back in its own place: 0x80800000 at 0.5 becomes 0x40400000.
        // As `k` is at most 1, no byte can overflow.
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

std::shared_ptr<const hv::Image> imageWithAlpha(const std::shared_ptr<const hv::Image>& image) {
    if (!image) return nullptr;
    auto pixels = hv::ImagePixels::of(*image);
    // This check must come before `hasAlpha`, which answers false both for an opaque picture and
    // for one without pixels.
    if (!pixels) return nullptr;
    if (hasAlpha(*image)) return image;
    return pixels->image(image->scale());
}

std::shared_ptr<const hv::Image> transparentBorderImage(const hv::Image& image, int border) {
    auto pixels = hv::ImagePixels::of(image);
    if (!pixels || border < 0) return nullptr;
    hv::ImagePixels framed{pixels->width + 2 * border, pixels->height + 2 * border, {}};
    // Zero is fully transparent, so whatever the row copies below leave untouched forms the
    // border.
    framed.argb.assign(std::size_t(framed.width) * framed.height, 0u);
    // Each row lands `border` rows down and `border` pixels in: for a 10 x 10 picture with border
    // 2, the first row starts at index 2 * 14 + 2 = 30.
    for (int y = 0; y < pixels->height; ++y)
        std::copy_n(pixels->argb.begin() + std::ptrdiff_t(y) * pixels->width, pixels->width,
                    framed.argb.begin() + std::ptrdiff_t(y + border) * framed.width + border);
    return framed.image(image.scale());
}

std::shared_ptr<const hv::Image> borderMask(int border, hv::Size size) {
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    // Fractions are dropped first, so a width of 0.9 counts as 0 and gives null.
    if (w <= 0 || h <= 0) return nullptr;
    hv::ImagePixels mask{w, h, std::vector<std::uint32_t>(std::size_t(w) * h, 0xFF000000u)};
    // When the border reaches half the size the loops have nothing to visit, so a 10 x 10 mask
    // with border 5 stays black.
    for (int y = border; y < h - border; ++y)
        for (int x = border; x < w - border; ++x) mask.argb[std::size_t(y) * w + x] = 0xFFFFFFFFu;
    return mask.image();
}

}  // namespace CellImages
