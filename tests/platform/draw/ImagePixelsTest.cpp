/*
 * Checks that pictures keep their colours through drawing, encoding and decoding, and that damaged
 * data yields no pixels. The tests draw with an ImageContext or make a JPEG in memory, turn the
 * result into an Image and read single pixels by way of ImagePixels. Colours that pass through
 * rounding or compression are compared with near, while a pixel that nothing has touched must be
 * exactly clear.
 */
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cmath>
#include <fstream>

#include "platform/ui/Image.h"
#include "platform/draw/ImageContext.h"
#include "platform/draw/ImagePixels.h"
#include "tests/support/TempHome.h"

using namespace hv;

namespace {

// Each channel is compared by itself, alpha included. The default of 0.02 allows about five steps
// of 255, enough for rounding to bytes; JPEG loses more, so its test passes 0.04.
bool near(Color a, Color b, double tolerance = 0.02) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

// A JPEG of one colour, made with the library the app decodes with.
std::vector<unsigned char> solidJpeg(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // The library allocates this buffer and may replace it as the data grows, so out and size are
    // final only after jpeg_finish_compress. The bytes are then copied, and the buffer is released
    // with free.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One row is enough, as the picture has a single colour: the same w times 3 bytes are written
    // for each line.
    std::vector<unsigned char> row(std::size_t(w) * 3);
    for (int x = 0; x < w; ++x) row[std::size_t(x) * 3] = r, row[std::size_t(x) * 3 + 1] = g, row[std::size_t(x) * 3 + 2] = b;
    // jpeg_write_scanlines moves next_scanline on, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> bytes(out, out + size);
    free(out);
    return bytes;
}

// A picture that cannot be decoded is read as an empty ImagePixels, in which every point lies
// outside, so a failed decoding shows up as a wrong colour and not as a crash.
Color at(const ImagePtr& image, int x, int y) { return ImagePixels::of(*image).value_or(ImagePixels{}).colorAt(x, y); }

}  // namespace

TEST(ImagePixels, DrawnPicturesSurviveAPngRoundTripThroughAFile) {
    test::TempHome home;
    // At scale 2, 4 by 2 points become 8 by 4 pixels. The first fill covers pixel columns 0 to 3
    // and the half-transparent green 4 to 7, which is why (1, 1) and (6, 3) are read back.
    ImageContext context({4, 2}, false, 2.0);
    context.fillRect({0, 0, 2, 2}, Color::rgb(54, 88, 152));
    context.fillRect({2, 0, 2, 2}, Color{0, 1, 0, 0.5});
    auto drawn = context.image();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->pixelSize(), (Size{8, 4}));
    EXPECT_EQ(drawn->size(), (Size{4, 2}));

    auto png = ImagePixels::of(*drawn)->pngData();
    auto file = home / "drawn.png";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is read.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), long(png.size()));
    auto read = Image::fromFile(file);
    ASSERT_TRUE(read);
    EXPECT_TRUE(near(at(read, 1, 1), Color::rgb(54, 88, 152)));
    EXPECT_TRUE(near(at(read, 6, 3), Color{0, 1, 0, 0.5}));
    EXPECT_EQ(at(read, 8, 0), Color::clear());  // outside
    EXPECT_EQ(at(read, -1, 0), Color::clear());
}

TEST(ImagePixels, JpegDecodesAndDamagedOrUnknownPicturesHaveNoPixels) {
    auto jpeg = Image::fromData(solidJpeg(16, 8, 200, 30, 40));
    ASSERT_TRUE(jpeg);
    auto pixels = ImagePixels::of(*jpeg);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 16);
    EXPECT_EQ(pixels->height, 8);
    EXPECT_TRUE(near(pixels->colorAt(15, 7), Color::rgb(200, 30, 40), 0.04));

    auto bytes = solidJpeg(16, 8, 1, 2, 3);
    bytes.resize(bytes.size() / 2);  // cut off mid-scan: decoded as far as it goes or refused, never a crash
    if (auto cut = Image::fromData(bytes)) (void)ImagePixels::of(*cut);

    // A header that promises pixels it lacks.
    std::vector<unsigned char> header = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x10, 0x00, 0x10, 0x03};
    auto fake = Image::fromData(header);
    // fromData accepts the header, so an Image that exists does not promise pixels; that shows
    // only when ImagePixels::of decodes it.
    ASSERT_TRUE(fake);
    EXPECT_FALSE(ImagePixels::of(*fake));
    EXPECT_FALSE(ImagePixels::of(*Image::named("absent")));
    ImagePixels short_{2, 2, {0, 0, 0}};  // three words for four pixels
    EXPECT_TRUE(short_.pngData().empty());
    EXPECT_EQ(short_.image(), nullptr);
}

TEST(ImagePixels, ContextClipsScalesAndDrawsText) {
    ImageContext red({10, 10});
    red.fillRect({0, 0, 10, 10}, Color::red());
    auto source = red.image();

    ImageContext context({20, 20});
    // The clip affects only what is drawn after it, so it comes before the picture. The corners
    // (0, 0) and (19, 19) are inside the drawn square but outside the oval.
    context.clipToEllipse({0, 0, 20, 20});
    context.drawImage(*source, {0, 0, 20, 20});  // stretched to twice its size
    auto clipped = context.image();
    EXPECT_TRUE(near(at(clipped, 10, 10), Color::red()));
    EXPECT_EQ(at(clipped, 0, 0), Color::clear());  // outside the oval
    EXPECT_EQ(at(clipped, 19, 19), Color::clear());

    ImageContext text({60, 20});
    text.drawText("Hi", {2, 2}, Font::systemFontOfSize(14), Color::black());
    auto written = ImagePixels::of(*text.image());
    ASSERT_TRUE(written);
    // Counts the pixels that are more than half opaque. Asking for more than ten proves that
    // letters were drawn without tying the test to the exact shapes of a font.
    int inked = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) inked += written->colorAt(x, y).a > 0.5;
    EXPECT_GT(inked, 10);
    for (int y = 0; y < 20; ++y) EXPECT_EQ(written->colorAt(59, y), Color::clear());  // nothing past the text
}
