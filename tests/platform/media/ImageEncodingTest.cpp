#include <gtest/gtest.h>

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

}  // namespace
