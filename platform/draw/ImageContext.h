#pragma once
#include <memory>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace hv {

// A drawing surface in memory: sizes and positions are in points, the pixels are
// points x scale. It starts transparent (or opaque black when `opaque`); clips stay
// until the surface ends. `image()` gives what was drawn so far.
class ImageContext {
public:
    ImageContext(Size size, bool opaque = false, double scale = 1.0);
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    // False when the surface could not be made (a size of zero, out of memory).
    bool isValid() const { return cr_ != nullptr; }
    Size size() const { return size_; }
    double scale() const { return scale_; }

    void fillRect(Rect rect, Color color);
    // Later drawing shows only inside the oval inscribed in `rect`.
    void clipToEllipse(Rect rect);
    // Draws the picture stretched into `rect`; a picture that does not decode draws nothing.
    void drawImage(const Image& image, Rect rect);
    // Draws one line of text with its top-left corner at `at`; `obliqueness` slants the
    // letters (the top of a letter leans right by that fraction of its height).
    void drawText(const std::string& text, Point at, Font font, Color color, double obliqueness = 0);
    // The size that line of text takes.
    Size textSize(const std::string& text, Font font, double obliqueness = 0) const;

    // What was drawn, as a picture of the surface's size and scale.
    ImagePtr image() const;

private:
    Size size_;
    double scale_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

}  // namespace hv
