/*
 * Pure arithmetic for the dish picture's header, plus one function that redraws the picture with
 * it.
 */
#include "campus/canteen/DishHeaderGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/draw/ImageContext.h"

double DishHeaderGeometry::headerHeight(double screenHeight) { return (screenHeight + 64) / 3; }

hv::Rect DishHeaderGeometry::pulledFrame(double y, hv::Size screen) {
    const double h0 = headerHeight(screen.height);
    // For a 320 by 656 screen the header is 240 high; at y = -60 the height is 300, the width 400
    // and the left edge -40.
    const double v = std::fabs(y) + h0;
    // Widened with the height, so the picture keeps its proportions and the full width.
    const double w = screen.width * v / h0;
    return {(screen.width - w) / 2, y, w, v};
}

double DishHeaderGeometry::barAlpha(double y) {
    if (y < 0) return 0.1;
    // Equals y / 32 capped at 1, so 16 gives 0.5.
    return std::min(1.0, 1 - (32 - y) / 32);
}

hv::Rect DishHeaderGeometry::scaledPlacement(hv::Size target, hv::Size source) {
    if (source.width == target.width && source.height == target.height) return {0, 0, target.width, target.height};
    // Avoids dividing by zero below; the whole box is used instead.
    if (source.width <= 0 || source.height <= 0) return {0, 0, target.width, target.height};
    const double f = target.width / source.width;
    const double h = source.height * f;
    // A 600 by 200 picture in a 300 by 200 box becomes 100 high, with its top at 50.
    const double top = target.height / source.height > f ? (target.height - h) / 2 : 0;
    return {0, top, target.width, h};
}

hv::ImagePtr DishHeaderGeometry::scaled(const hv::ImagePtr& image, hv::Size target) {
    if (image) {
        hv::ImageContext context(target, false, image->scale());
        if (context.isValid()) {
            context.drawImage(*image, scaledPlacement(target, image->size()));
            if (auto result = context.image()) return result;
        }
    }
    hv::Log::line("could not scale image");
    return nullptr;
}
