/*
 * Turns PNG or JPEG bytes into packed RGB rows and writes such rows out as JPEG. The leading bytes
 * choose the decoder, and both decoders check the size they read against the cap before memory for
 * the pixels is taken. Re-encoding an image runs that decode without a cap of its own, then the
 * encoder. Undecodable data, a refused size and a failed allocation while decoding all come back
 * as an empty optional.
 */
#include "platform/media/ImageEncoding.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <new>
#include <cstdio>
#include <jpeglib.h>

#include "platform/media/JpegDecoder.h"
#include "platform/ui/Image.h"

namespace hv {

namespace {

// `mgr` must stay the first member: the error handler gets the library's pointer to it and casts
// that back to the whole struct to reach `jump`.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return, and its default handler ends the process; the jump
// leads back to encodeJpegInto instead.
void jpegFail(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(err->jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}

// A limit of zero or less is off. The sides are doubles so that the product cannot overflow an
// int: 50000 x 50000 is 2,500,000,000, past the range of 32 bits signed.
bool withinCap(double width, double height, PictureCap cap) {
    return Image::decodable(width, height) &&
           (cap.longestSide <= 0 || (width <= cap.longestSide && height <= cap.longestSide)) &&
           (cap.mostPixels <= 0 || width * height <= cap.mostPixels);
}

// The size the decoder itself reads is believed only up to the cap: a few bytes may claim
// gigabytes, and bytes a quick look at the header cannot read (junk before a marker,
// which the decoder skips) may hide a size past the caller's cap.
bool decodeJpegInto(const std::string& bytes, PictureCap cap, RgbPixels& out, JpegWork& work) {
    work = JpegDecoder::decode(
        reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), JpegDecoder::Layout::rgb,
        [cap, &out](int width, int height) -> unsigned char* {
            // Null makes the decoder stop as refused, before the buffer grows. A 4000 x 3000
            // picture that passes takes 36,000,000 bytes.
            if (!withinCap(width, height, cap)) return nullptr;
            out.width = width;
            out.height = height;
            out.rgb.resize(std::size_t(width) * std::size_t(height) * 3);
            return reinterpret_cast<unsigned char*>(out.rgb.data());
        });
    return work.stop == JpegWork::Stop::none;
}

bool encodeJpegInto(const RgbPixels& pixels, int quality, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegQuiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(pixels.width);
    info.image_height = static_cast<JDIMENSION>(pixels.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The library advances next_scanline with each row written. The cast to size_t comes first
        // so that the offset is not computed in int; const is dropped only because the library's
        // row type lacks it.
        auto* row = const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(pixels.rgb.data())) +
                    static_cast<std::size_t>(info.next_scanline) * pixels.width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

std::optional<RgbPixels> decodePng(const std::string& bytes, PictureCap cap) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    if (!withinCap(image.width, image.height, cap)) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGB;  // alpha is composed over black, as a JPEG has none
    RgbPixels out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // resize fills the rows with zeros, and these are the black: given no background colour,
    // libpng composes transparent pixels over what the buffer already holds.
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<RgbPixels> decodePicture(const std::string& bytes, PictureCap cap, JpegWork* work) try {
    if (bytes.size() > 8 && static_cast<unsigned char>(bytes[0]) == 0x89 && bytes.compare(1, 3, "PNG") == 0)
        return decodePng(bytes, cap);
    if (bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8) {
        RgbPixels out;
        JpegWork done;
        const bool decoded = decodeJpegInto(bytes, cap, out, done);
        // Copied after a failed decode too, so the caller can see why it stopped. For a PNG or
        // unknown bytes `work` is left untouched.
        if (work) *work = done;
        if (decoded && out.width > 0 && out.height > 0) return out;
    }
    return std::nullopt;
} catch (const std::bad_alloc&) {
    return std::nullopt;  // too big for this device: the picture is refused, not the app ended
}

std::optional<std::string> encodeJpeg(const RgbPixels& pixels, int quality) {
    // The encoder reads width x height x 3 bytes without looking at the string's size, so a
    // shorter one is refused here: 10 x 10 pixels need 300 bytes.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgb.size() < static_cast<std::size_t>(pixels.width) * pixels.height * 3)
        return std::nullopt;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool ok = encodeJpegInto(pixels, std::clamp(quality, 1, 100), &buffer, &size);
    std::optional<std::string> out;
    if (ok && buffer) out = std::string(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

std::optional<std::string> jpegRepresentation(const Image& image, double quality) {
    const auto& data = image.data();
    if (data.empty()) return std::nullopt;
    try {
        auto pixels = decodePicture(std::string(data.begin(), data.end()));
        if (!pixels) return std::nullopt;
        // Rounded, not cut off: 0.29 * 100 is slightly below 29 in a double and would become 28. A
        // quality of 0.0 gives 0, which encodeJpeg raises to 1.
        return encodeJpeg(*pixels, static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace hv
