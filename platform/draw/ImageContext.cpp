/*
 * Draws rectangles, pictures and lines of text through cairo into pixels held in memory, then
 * hands them out as a picture. The constructor sets up the surface and its context together or
 * leaves both null, and drawing, measuring and export return early on a null context. The context
 * carries one transform from points to pixels, so drawing code works in points. Each call that
 * changes the transform or font saves and restores the state around it, while an ellipse clip
 * stays for the calls that follow.
 */
#include "platform/draw/ImageContext.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

#include "platform/core/LeakCheckPause.h"
#include "platform/draw/ImagePixels.h"

namespace hv {

namespace {
void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }
}  // namespace

// A scale that is not above zero counts as 1. Partial pixels round up so the edge is not cut off:
// 10.2 points at scale 2 need 20.4 pixels and get 21.
ImageContext::ImageContext(Size size, bool opaque, double scale) : size_(size), scale_(scale > 0 ? scale : 1.0) {
    int w = int(std::ceil(size.width * scale_)), h = int(std::ceil(size.height * scale_));
    if (w <= 0 || h <= 0) return;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // cairo reports failure through a status on a non-null surface, so the failed one still has to
    // be destroyed. The pointer is then cleared to keep the destructor from releasing it again.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        return;
    }
    cr_ = cairo_create(surface_);
    if (opaque) {
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_paint(cr_);
    }
    // From here on coordinates are points: at scale 2, a rectangle at x 10 with width 5 covers
    // pixels 20 to 30.
    cairo_scale(cr_, scale_, scale_);
}

ImageContext::~ImageContext() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

void ImageContext::fillRect(Rect rect, Color color) {
    if (!cr_) return;
    setColor(cr_, color);
    cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_fill(cr_);
}

void ImageContext::clipToEllipse(Rect rect) {
    // Scaling by zero would put the context in an error state that cairo keeps, and later drawing
    // would do nothing.
    if (!cr_ || rect.width() <= 0 || rect.height() <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, rect.midX(), rect.midY());
    // The unit circle becomes the oval: a 40 by 20 rectangle scales it by 20 across and 10 down.
    // The clip has to follow the restore, which would otherwise bring back the old clip.
    cairo_scale(cr_, rect.width() / 2, rect.height() / 2);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);  // the path keeps its shape; the transform goes back
    cairo_clip(cr_);
}

void ImageContext::drawImage(const Image& image, Rect rect) {
    if (!cr_ || rect.width() <= 0 || rect.height() <= 0) return;
    auto px = ImagePixels::of(image);
    if (!px) return;
    cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px->width, px->height);
    if (cairo_surface_status(source) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(source);
        unsigned char* data = cairo_image_surface_get_data(source);
        int stride = cairo_image_surface_get_stride(source);
        // Rows are copied one by one because cairo's stride may be longer than width x 4 bytes,
        // while `argb` has no padding.
        for (int y = 0; y < px->height; ++y)
            std::memcpy(data + std::size_t(y) * std::size_t(stride), px->argb.data() + std::size_t(y) * std::size_t(px->width),
                        std::size_t(px->width) * 4);
        cairo_surface_mark_dirty(source);
        cairo_save(cr_);
        cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
        // Paint fills the whole clip and the padded source goes on past its edges, so without this
        // clip the border pixels would smear over the rest of the surface.
        cairo_clip(cr_);
        cairo_translate(cr_, rect.x(), rect.y());
        cairo_scale(cr_, rect.width() / px->width, rect.height() / px->height);
        cairo_set_source_surface(cr_, source, 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);  // no dark seam at the edges
        cairo_paint(cr_);
        cairo_restore(cr_);
    }
    cairo_surface_destroy(source);
}

namespace {
void selectFont(cairo_t* cr, Font font, double obliqueness) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // A shear of the font matrix: y grows downwards, so the top leans right with -x.
    cairo_matrix_t m;
    // With size 20 and obliqueness 0.2 the shear term is -4, so a point one font size above the
    // baseline (y = -1) moves 4 to the right.
    cairo_matrix_init(&m, font.size, 0, -obliqueness * font.size, font.size, 0, 0);
    cairo_set_font_matrix(cr, &m);
}
}  // namespace

void ImageContext::drawText(const std::string& text, Point at, Font font, Color color, double obliqueness) {
    if (!cr_ || text.empty()) return;
    const LeakCheckPause fonts;
    cairo_save(cr_);
    selectFont(cr_, font, obliqueness);
    cairo_font_extents_t extents;
    cairo_font_extents(cr_, &extents);
    setColor(cr_, color);
    cairo_move_to(cr_, at.x, at.y + extents.ascent);  // `at` is the top of the line, not the baseline
    cairo_show_text(cr_, text.c_str());
    cairo_restore(cr_);
}

Size ImageContext::textSize(const std::string& text, Font font, double obliqueness) const {
    if (!cr_ || text.empty()) return {};
    const LeakCheckPause fonts;
    cairo_save(cr_);
    selectFont(cr_, font, obliqueness);
    cairo_font_extents_t font_extents;
    cairo_font_extents(cr_, &font_extents);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    cairo_restore(cr_);
    // The width is the advance, not the inked extent, so trailing spaces count and a next piece
    // can start there. The height comes from the font, the same for any non-empty text.
    return {extents.x_advance, font_extents.height};
}

ImagePtr ImageContext::image() const {
    if (!cr_) return nullptr;
    // Pending drawing must reach memory before the pixels are read. The result is a copy, so later
    // drawing does not change it.
    cairo_surface_flush(surface_);
    ImagePixels pixels;
    pixels.width = cairo_image_surface_get_width(surface_);
    pixels.height = cairo_image_surface_get_height(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    pixels.argb.resize(std::size_t(pixels.width) * std::size_t(pixels.height));
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(pixels.argb.data() + std::size_t(y) * std::size_t(pixels.width), data + std::size_t(y) * std::size_t(stride),
                    std::size_t(pixels.width) * 4);
    return pixels.image(scale_);
}

}  // namespace hv
