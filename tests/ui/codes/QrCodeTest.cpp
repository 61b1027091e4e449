#include <gtest/gtest.h>

#include <string>

#include "platform/draw/ImagePixels.h"
#include "ui/codes/QrCode.h"

namespace {

TEST(QrCode, TheSmallestVersionThatHoldsTheBytesAndNothingForNoText) {
    EXPECT_FALSE(QrCode::encode(""));
    struct Case {
        std::string text;
        int width;
    };
    // Version 1 holds 17 bytes at level L, version 2 holds 32.
    for (const Case& c : {Case{"P001", 21}, Case{std::string(17, 'a'), 21}, Case{std::string(18, 'a'), 25},
                          Case{"消費碼：P0012345678", 25}}) {
        auto code = QrCode::encode(c.text);
        ASSERT_TRUE(code) << c.text;
        EXPECT_EQ(code->width(), c.width) << c.text;
    }
    // Case is kept: the 8-bit mode codes "p001" apart from "P001".
    auto upper = QrCode::encode("P001"), lower = QrCode::encode("p001");
    bool differ = false;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) differ = differ || upper->dark(x, y) != lower->dark(x, y);
    EXPECT_TRUE(differ);
    EXPECT_FALSE(QrCode::encode(std::string(3000, 'x')));
}

TEST(QrCode, BlocksAndPixelsFollowTheModules) {
    auto code = QrCode::encode("P001");
    ASSERT_TRUE(code);
    const auto lines = code->blockLines();
    ASSERT_EQ(lines.size(), 14u);  // 27 module rows, two a line
    // The finder's top-left corner: margin rows light, then the dark top edge under light.
    EXPECT_EQ(lines[0].substr(0, 9), "███");
    EXPECT_TRUE(code->dark(0, 0));
    EXPECT_FALSE(code->dark(-1, 0));
    EXPECT_FALSE(code->dark(21, 0));

    auto image = code->image(54, 2);  // 108 pixels: 4 a module
    ASSERT_TRUE(image);
    EXPECT_EQ(image->scale(), 2);
    auto pixels = hv::ImagePixels::of(*image);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 108);
    EXPECT_EQ(pixels->colorAt(0, 0).a, 0);       // margin
    EXPECT_EQ(pixels->colorAt(12, 12).a, 1);     // module (0, 0)
    EXPECT_EQ(pixels->colorAt(11, 12).a, 0);     // still margin
    EXPECT_FALSE(code->image(0));
}

}  // namespace
