/*
 * Turns encoded PNG or JPEG data into rows of 32-bit ARGB words, and such words back into PNG
 * data. The leading bytes choose the decoder, and each decoder checks the picture's size before
 * pixel memory is set aside for it. Colours are held premultiplied by alpha, the form cairo uses,
 * and reading a single colour undoes that. Failures come back as an empty optional, an empty
 * vector or a null picture.
 */
#include "platform/draw/ImagePixels.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/core/FileBytes.h"
#include "platform/media/JpegDecoder.h"
#include "platform/ui/Image.h"

namespace hv {

namespace {

// The shape the pixel code relies on: one word per pixel, rows end to end, so pixel (x, y) is at y
// * width + x. It is checked before indexing or copying, as width, height and `argb` can be set
// separately.
bool wellFormed(const ImagePixels& p) {
    return p.width > 0 && p.height > 0 && p.argb.size() == std::size_t(p.width) * std::size_t(p.height);
}

// ---- PNG, through the drawing library (which reads it with libpng) ----------------------

struct ByteReader {
    // Borrowed bytes, which must stay alive while cairo reads. `at` never passes `size`, so the
    // subtraction in `readBytes` cannot wrap.
    const unsigned char* data;
    std::size_t size, at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<ByteReader*>(closure);
    // A request for more than is left fails as a whole, so a truncated file ends in an error
    // status instead of a partial copy.
    if (r->size - r->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// cairo delivers the PNG in pieces, each added to the end of the vector passed as `closure`.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::optional<ImagePixels> decodePng(const std::vector<unsigned char>& bytes) {
    // The size is read from the data and checked before cairo decodes, because a small compressed
    // file can declare a very large picture.
    Size claimed = Image::pixelSizeOfData(bytes.data(), bytes.size());
    if (!Image::decodable(claimed.width, claimed.height)) return std::nullopt;
    ByteReader reader{bytes.data(), bytes.size()};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    std::optional<ImagePixels> out;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        cairo_format_t format = cairo_image_surface_get_format(surface);
        int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Only these two formats hold pixels as 32-bit words of the layout used here; a surface of
        // another format gives no picture.
        if (data && w > 0 && h > 0 && (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)) {
            ImagePixels p;
            p.width = w;
            p.height = h;
            p.argb.resize(std::size_t(w) * std::size_t(h));
            for (int y = 0; y < h; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
                for (int x = 0; x < w; ++x)
                    p.argb[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                        format == CAIRO_FORMAT_RGB24 ? (row[x] | 0xFF000000u) : row[x];
            }
            out = std::move(p);
        }
    }
    cairo_surface_destroy(surface);
    return out;
}

// ---- JPEG, through the platform's one decoder ----------------------------------------

std::optional<ImagePixels> decodeJpeg(const std::vector<unsigned char>& bytes, JpegWork& work) {
    ImagePixels p;
    // Blue, green, red, alpha bytes: the ARGB words of a little-endian machine.
    work = JpegDecoder::decode(bytes.data(), bytes.size(), JpegDecoder::Layout::bgra,
                               [&p](int width, int height) -> unsigned char* {
                                   // The buffer is made once the decoder knows the size; null
                                   // refuses a picture that is too large. The decoder writes
                                   // straight into `p.argb`, which must not be resized until it is
                                   // done.
                                   if (!Image::decodable(width, height)) return nullptr;
                                   p.width = width;
                                   p.height = height;
                                   p.argb.resize(std::size_t(width) * std::size_t(height));
                                   return reinterpret_cast<unsigned char*>(p.argb.data());
                               });
    if (work.stop != JpegWork::Stop::none || !wellFormed(p)) return std::nullopt;
    for (auto& px : p.argb) px |= 0xFF000000u;  // JPEG pixels are opaque
    return p;
}

// The try block covers the whole function, so running out of memory in either decoder's vectors
// ends as no picture. `work` is written only on the JPEG path.
std::optional<ImagePixels> decode(const std::vector<unsigned char>& bytes, JpegWork& work) try {
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= 8 && std::equal(png, png + 8, bytes.data())) return decodePng(bytes);
    if (bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8) return decodeJpeg(bytes, work);
    return std::nullopt;
} catch (const std::bad_alloc&) {
    return std::nullopt;  // too big for this device: drawn as missing, the app goes on
}

}  // namespace

std::optional<ImagePixels> ImagePixels::of(const Image& image, JpegWork* work) {
    JpegWork done;
    // The local stands in when the caller does not want the report, so `decode` always has
    // somewhere to write. Bytes held in memory take precedence over the path, and nothing is
    // cached: each call decodes again.
    if (!work) work = &done;
    if (!image.data().empty()) return decode(image.data(), *work);
    if (image.path().empty()) return std::nullopt;
    const auto bytes = fileBytes(image.path());
    if (!bytes) return std::nullopt;
    return decode(*bytes, *work);
}

Color ImagePixels::colorAt(int x, int y) const {
    if (!wellFormed(*this) || x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    std::uint32_t v = argb[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    double a = double(v >> 24) / 255.0;
    if (a == 0) return Color::clear();
    // Divides the alpha back out: for 0x80400000 alpha is 128/255 and red is 64/255, giving red
    // 0.5. Zero alpha has returned already, so there is no division by zero, and the cap holds a
    // channel larger than its alpha to 1.
    auto channel = [a](std::uint32_t c) { return std::min(1.0, double(c & 0xFF) / 255.0 / a); };
    return {channel(v >> 16), channel(v >> 8), channel(v), a};
}

std::vector<unsigned char> ImagePixels::pngData() const {
    std::vector<unsigned char> out;
    if (!wellFormed(*this)) return out;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y)
            std::memcpy(data + std::size_t(y) * std::size_t(stride), argb.data() + std::size_t(y) * std::size_t(width),
                        std::size_t(width) * 4);
        cairo_surface_mark_dirty(surface);
        // A failed write may leave the first pieces in `out`; clearing them makes an empty vector
        // the one sign of failure.
        if (cairo_surface_write_to_png_stream(surface, appendBytes, &out) != CAIRO_STATUS_SUCCESS) out.clear();
    }
    cairo_surface_destroy(surface);
    return out;
}

// The picture is built from encoded PNG data, not from the raw words, so each call pays for an
// encode. Malformed pixels or a failed encode give null.
std::shared_ptr<const Image> ImagePixels::image(double scale) const {
    auto png = pngData();
    if (png.empty()) return nullptr;
    return Image::fromData(std::move(png), scale);
}

}  // namespace hv
