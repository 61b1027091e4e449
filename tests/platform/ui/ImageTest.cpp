/*
 * Checks that image sizes are read from PNG and JPEG headers, that named resources are found in a
 * directory, and that an image view takes its size and highlighted picture from them. The byte
 * builders produce headers without pixel data.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ui/ImageView.h"
#include "tests/support/TempHome.h"

using namespace hv;

namespace {
std::vector<unsigned char> png(unsigned w, unsigned h) {
    std::vector<unsigned char> d = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Width, then height, each as four bytes with the highest first: 120 becomes 0, 0, 0, 120.
    for (unsigned v : {w, h})
        for (int s = 24; s >= 0; s -= 8) d.push_back((v >> s) & 0xff);
    // 16 bytes of lead-in and 8 of size make 24; zeros fill the header up to 33.
    d.resize(33, 0);
    return d;
}
// SOI, an APP0 segment to skip, then a baseline frame header of 640 x 480.
std::vector<unsigned char> jpeg() {
    // Height comes before width here: 0x01E0 is 480 and 0x0280 is 640.
    return {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80, 0x03};
}
}  // namespace

TEST(Images, SizeFromHeadersAndNamedResources) {
    test::TempHome home;
    // At scale 2, 120 x 80 pixels measure 60 x 40 points.
    auto p = Image::fromData(png(120, 80), 2);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->size(), (Size{60, 40}));
    auto j = Image::fromData(jpeg());
    ASSERT_TRUE(j);
    EXPECT_EQ(j->pixelSize(), (Size{640, 480}));
    EXPECT_EQ(Image::fromData({'n', 'o', 't'}), nullptr);

    auto dir = home / "res";
    std::filesystem::create_directories(dir);
    auto bytes = png(88, 44);
    // The @2x suffix is left out of the lookup name and halves 88 x 44 to 44 x 22.
    std::ofstream(dir / "home2@2x.png", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    Image::setResourceDirectory(dir);
    auto named = Image::named("home2");
    EXPECT_EQ(named->name(), "home2");
    EXPECT_EQ(named->size(), (Size{44, 22}));
    EXPECT_EQ(Image::named("absent")->size(), (Size{0, 0}));  // unknown pictures keep their name
    EXPECT_EQ(Image::named("absent")->description(), "absent");
    // The directory is a process-wide setting, so it is put back.
    Image::setResourceDirectory({});

    ImageView view(named);
    EXPECT_EQ(view.frame().size, (Size{44, 22}));
    view.setHighlightedImage(Image::named("home2_sel"));
    view.setHighlighted(true);
    EXPECT_EQ(view.displayedImage()->name(), "home2_sel");
}
