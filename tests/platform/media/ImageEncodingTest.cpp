#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>

#include "platform/media/ImageEncoding.h"
#include "platform/ui/Image.h"

namespace {

hv::ImagePtr gradient(int w, int h) {
    hv::RgbPixels p;
    p.width = w;
    p.height = h;
    p.rgb.resize(static_cast<std::size_t>(w) * h * 3);
    for (int i = 0; i < w * h; ++i) {
        p.rgb[i * 3] = static_cast<char>(i % 251);
        p.rgb[i * 3 + 1] = static_cast<char>((i / w) * 3);
        p.rgb[i * 3 + 2] = static_cast<char>(i % 7 * 30);
    }
    auto jpeg = hv::encodeJpeg(p, 95);
    return jpeg ? hv::Image::fromData({jpeg->begin(), jpeg->end()}) : nullptr;
}

TEST(ImageEncodingTest, ReencodesAtLowQualityAndReadsBackAsJpegOfTheSameSize) {
    auto picture = gradient(120, 80);
    ASSERT_TRUE(picture);
    auto low = hv::jpegRepresentation(*picture, 0.2);
    auto high = hv::jpegRepresentation(*picture, 1.0);
    ASSERT_TRUE(low && high);
    EXPECT_EQ(static_cast<unsigned char>((*low)[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>((*low)[1]), 0xD8);
    auto back = hv::Image::fromData({low->begin(), low->end()});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelSize().width, 120);
    EXPECT_EQ(back->pixelSize().height, 80);
    EXPECT_LT(low->size(), high->size());
    auto pixels = hv::decodePicture(*low);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 120);
}

TEST(ImageEncodingTest, PicturesWithoutDecodableBytesGiveNothing) {
    EXPECT_FALSE(hv::jpegRepresentation(*hv::Image::named("placeholder"), 0.2));
    // A PNG header alone (no pixel data) does not decode.
    const unsigned char header[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 0, 0, 4, 0, 0, 0, 3, 8, 6, 0, 0, 0, 0, 0, 0, 0, 0};
    auto stub = hv::Image::fromData({std::begin(header), std::end(header)});
    ASSERT_TRUE(stub);
    EXPECT_FALSE(hv::jpegRepresentation(*stub, 0.2));
}

// A real 16 x 16 picture whose header then claims another size, as a hostile file
// of a few kilobytes may.
std::string jpegClaiming(int width, int height) {
    hv::RgbPixels p;
    p.width = p.height = 16;
    p.rgb.assign(16 * 16 * 3, '\x40');
    std::string bytes = *hv::encodeJpeg(p, 90);
    auto sof = bytes.find("\xFF\xC0");
    bytes[sof + 5] = static_cast<char>(height >> 8);
    bytes[sof + 6] = static_cast<char>(height & 0xFF);
    bytes[sof + 7] = static_cast<char>(width >> 8);
    bytes[sof + 8] = static_cast<char>(width & 0xFF);
    return bytes;
}

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// A PNG with a well-formed header (its check sum right) claiming the size, and one row of data.
std::string pngClaiming(int width, int height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr = "IHDR";
    putBigEndian(ihdr, static_cast<std::uint32_t>(width));
    putBigEndian(ihdr, static_cast<std::uint32_t>(height));
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    putBigEndian(png, 13);
    png += ihdr;
    putBigEndian(png, crc32(ihdr));
    std::string idat("IDAT\x78\x01\x01\x00\x00\xff\xff\x00\x00\x00\x01", 15);
    putBigEndian(png, 11);
    png += idat;
    putBigEndian(png, crc32(idat));
    return png;
}

TEST(ImageEncodingTest, PicturesClaimingMorePixelsThanTheCapAreRefusedBeforeDecoding) {
    // 72 million pixels: past the cap, yet small enough that a decoder without it
    // would finish (and this test would see a picture).
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"jpeg", jpegClaiming(9000, 8000)}, {"png", pngClaiming(9000, 8000)}};
    for (const auto& c : cases) {
        EXPECT_LT(c.bytes.size(), 1000u) << c.name;
        EXPECT_FALSE(hv::decodePicture(c.bytes)) << c.name;
        auto image = hv::Image::fromData({c.bytes.begin(), c.bytes.end()});
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->pixelSize().width, 9000) << c.name;
        EXPECT_FALSE(hv::jpegRepresentation(*image, 0.2)) << c.name;
    }
    // At the size it really has, the same picture decodes.
    auto honest = hv::decodePicture(jpegClaiming(16, 16));
    ASSERT_TRUE(honest);
    EXPECT_EQ(honest->width, 16);
}

// A real picture of the size, plain grey: a JPEG (with `junk` bytes between its start and
// its first marker, which the decoder skips and a quick look at the header does not), or
// a PNG.
std::string jpegOf(int width, int height, std::size_t junk = 0) {
    hv::RgbPixels p{width, height, std::string(std::size_t(width) * height * 3, '\x60')};
    std::string bytes = hv::encodeJpeg(p, 80).value_or("");
    return bytes.substr(0, 2) + std::string(junk, '\x00') + bytes.substr(2);
}

std::string pngOf(int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    const std::string pixels(std::size_t(width) * height * 3, '\x60');
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
    bytes.resize(size);
    return bytes;
}

// A caller's cap holds for the size the decoder itself reads, before a pixel is decoded:
// a picture whose header a quick look cannot read (a junk byte after a JPEG's start) is
// held to it as much as one that tells its size.
TEST(ImageEncodingTest, PicturesPastTheCallersCapAreRefusedByTheDecoder) {
    const hv::PictureCap cap{.longestSide = 64, .mostPixels = 1024};
    const struct {
        const char* what;
        std::string bytes;
        bool decodes;
    } cases[] = {
        {"a JPEG at the longest side", jpegOf(64, 8), true},
        {"a JPEG a column wider", jpegOf(65, 8), false},
        {"a JPEG a row taller", jpegOf(8, 65), false},
        {"a JPEG at the most pixels", jpegOf(32, 32), true},
        {"a JPEG of a row more pixels", jpegOf(32, 33), false},
        {"a JPEG hiding its size, within the cap", jpegOf(64, 8, 1), true},
        {"a JPEG hiding its size, a column wider", jpegOf(65, 8, 1), false},
        {"a JPEG hiding its size, a row more pixels", jpegOf(33, 32, 1), false},
        {"a PNG at the longest side", pngOf(8, 64), true},
        {"a PNG a row taller", pngOf(8, 65), false},
        {"a PNG of a row more pixels", pngOf(33, 32), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        const auto pixels = hv::decodePicture(c.bytes, cap);
        EXPECT_EQ(pixels.has_value(), c.decodes);
        // Without a cap of the caller's own, each of them decodes.
        EXPECT_TRUE(hv::decodePicture(c.bytes));
    }
    const hv::Size hidden = hv::Image::pixelSizeOfData(reinterpret_cast<const unsigned char*>(cases[6].bytes.data()),
                                                       cases[6].bytes.size());
    EXPECT_EQ(hidden.width, 0) << "the header tells its size after all";
}

}  // namespace
