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

}  // namespace CellImages
