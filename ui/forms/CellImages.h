#pragma once
#include <memory>

#include "platform/ui/Geometry.h"

namespace hv {
class Image;
}

// Pictures of cell backgrounds drawn from colours: a grid cell's plain background and
// its pressed one (the same colour fainter).
namespace CellImages {

// A 20 x 20 point picture filled with `color`.
std::shared_ptr<const hv::Image> imageFromColor(hv::Color color);
// `image` redrawn at the screen's scale with every pixel's alpha multiplied by `alpha`
// (0 to 1); null when it has no pixels to draw.
std::shared_ptr<const hv::Image> imageByApplyingAlpha(const hv::Image& image, double alpha);
// Whether any pixel of the picture is not fully opaque.
bool hasAlpha(const hv::Image& image);
// The picture itself when it has transparent pixels, else a copy that carries an alpha
// channel; null when it has no pixels.
std::shared_ptr<const hv::Image> imageWithAlpha(const std::shared_ptr<const hv::Image>& image);
// The picture enlarged by a transparent border `border` pixels wide on every side.
std::shared_ptr<const hv::Image> transparentBorderImage(const hv::Image& image, int border);
// A grey mask of `size` pixels: black within `border` of the edge, white inside.
std::shared_ptr<const hv::Image> borderMask(int border, hv::Size size);

}  // namespace CellImages
