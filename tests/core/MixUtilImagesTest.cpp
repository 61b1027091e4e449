/*
 * Checks drawn pictures by decoding single pixels, and view helpers by reading back the properties
 * they set. Small inputs with known colours or frames go in, and the expected values follow from
 * simple arithmetic on them. The last test looks up configuration values in a temporary home
 * folder. The system version and the app delegate are shared by the process, so the tests that
 * change them set them again at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/AppDelegate.h"
#include "core/ImageExtend.h"
#include "core/MixUtil.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Folders.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/draw/ImageContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/PixelBuffer.h"
#include "platform/draw/ImagePixels.h"
#include "platform/ui/ShapeView.h"
#include "platform/ui/ViewFrame.h"
#include "tests/support/TempHome.h"

using namespace hv;

namespace {

// The colour of one pixel of a picture, decoded from its bytes.
Color at(const ImagePtr& image, int x, int y) { return ImagePixels::of(*image).value_or(ImagePixels{}).colorAt(x, y); }

// Alpha is compared as well, so a transparent pixel can't pass for an opaque one. The default
// tolerance of 0.02 is about 5 steps out of 255.
bool near(Color a, Color b, double tolerance = 0.02) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

// Four quadrants of four colours, 2 x 2 points.
ImagePtr quadrants() {
    // No two quadrants share a colour, so a flipped, mirrored or turned result is noticed.
    ImageContext c({2, 2});
    c.fillRect({0, 0, 1, 1}, Color::red());
    c.fillRect({1, 0, 1, 1}, Color{0, 1, 0, 1});
    c.fillRect({0, 1, 1, 1}, Color{0, 0, 1, 1});
    c.fillRect({1, 1, 1, 1}, Color::white());
    return c.image();
}

}  // namespace

TEST(MixUtilImagesTest, SolidClippedAndResizedPictures) {
    auto solid = MixUtil::imageWithColor(MixUtil::colorFromHexRGB("365898"), {30, 12});
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->size(), (Size{30, 12}));
    EXPECT_EQ(solid->scale(), 1.0);
    // The last pixel in both directions shows the fill reaches the far corner. Hex 36, 58, 98 is
    // 54, 88, 152.
    EXPECT_TRUE(near(at(solid, 29, 11), Color::rgb(54, 88, 152)));
    // A size with no area gives a null picture, not an empty one, so callers have to check the
    // result.
    EXPECT_EQ(MixUtil::imageWithColor(Color::red(), {0, 5}), nullptr);

    auto circle = MixUtil::clipImageToCircle(*MixUtil::imageWithColor(Color::red(), {40, 40}));
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->size(), (Size{40, 40}));
    EXPECT_TRUE(near(at(circle, 20, 20), Color::red()));
    // The tolerance is wider near the rim, where edge smoothing may mix in some transparency.
    EXPECT_TRUE(near(at(circle, 20, 1), Color::red(), 0.3));  // top of the oval
    for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 39}, {39, 39}}) EXPECT_EQ(at(circle, x, y), Color::clear());

    // The square source is stretched to 20 x 10 without keeping its proportions, so each quadrant
    // covers 10 x 5. The samples lie near the middle of each quadrant, away from the seams where
    // scaling may blend colours.
    auto big = MixUtil::convertImageWithTargetSize(*quadrants(), {20, 10});
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size(), (Size{20, 10}));
    EXPECT_TRUE(near(at(big, 4, 2), Color::red()));
    EXPECT_TRUE(near(at(big, 15, 2), Color{0, 1, 0, 1}));
    EXPECT_TRUE(near(at(big, 4, 7), Color{0, 0, 1, 1}));
    EXPECT_TRUE(near(at(big, 15, 7), Color::white()));
}

TEST(MixUtilImagesTest, StringImageIsTheBackgroundAtScreenScaleWithTheTextOverIt) {
    auto background = MixUtil::imageWithColor(Color::white(), {80, 30});
    auto image = MixUtil::createStringImage("88", *background, {4, 4}, "ff0000", Font::boldSystemFontOfSize(18));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size{80, 30}));
    // The background has scale 1 but the result has scale 2, so 80 x 30 points are 160 x 60
    // pixels. The loops and samples below count in pixels.
    EXPECT_EQ(image->scale(), 2.0);
    auto pixels = ImagePixels::of(*image);
    ASSERT_TRUE(pixels);
    int red = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 160; ++x) red += near(pixels->colorAt(x, y), Color::red(), 0.1);
    // Only a minimum is asked for, as the exact glyph shapes depend on the font.
    EXPECT_GT(red, 20);
    EXPECT_TRUE(near(at(image, 159, 59), Color::white()));  // background away from the text
    EXPECT_TRUE(near(at(image, 2, 2), Color::white()));
}

TEST(MixUtilImagesTest, CameraFramesBecomeOpaquePictures) {
    PixelBuffer frame;
    frame.width = 2;
    frame.height = 2;
    // Rows start 12 bytes apart, not width * 4 = 8. A reader that ignored this would take the
    // padding 9s for the first pixel of the second row.
    frame.bytesPerRow = 12;  // rows padded past their 8 bytes
    frame.bgra = {255, 0, 0, 0, 0, 255, 0, 0, 9, 9, 9, 9,  // blue, green, padding
                  0, 0, 255, 0, 10, 20, 30, 0, 9, 9, 9, 9};
    auto image = ImageExtend::getImageStream(frame);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelSize(), (Size{2, 2}));
    EXPECT_EQ(at(image, 0, 0), (Color{0, 0, 1, 1}));
    EXPECT_EQ(at(image, 1, 0), (Color{0, 1, 0, 1}));
    EXPECT_EQ(at(image, 0, 1), (Color{1, 0, 0, 1}));
    // Bytes are in blue, green, red order, so 10, 20, 30 reads as rgb(30, 20, 10). The fourth byte
    // is 0 in the frame, yet the picture is opaque.
    EXPECT_TRUE(near(at(image, 1, 1), Color::rgb(30, 20, 10)));
    // The last row needs its 8 pixel bytes but not its padding: 12 + 8 = 20, so 19 is one byte
    // short and the frame is refused.
    frame.bgra.resize(19);  // the last row is cut short
    EXPECT_EQ(ImageExtend::getImageStream(frame), nullptr);
}

TEST(MixUtilViewsTest, ButtonTypeDashedBorderAndLabelSizing) {
    View button(Rect(0, 0, 100, 40));
    // Starts with a border, so the zero checked below comes from setButtonType and isn't just the
    // initial value.
    button.setBorderWidth(2);
    MixUtil::setButtonType(button);
    EXPECT_TRUE(button.clipsToBounds());
    EXPECT_EQ(button.cornerRadius(), 5);
    EXPECT_EQ(button.borderWidth(), 0);

    struct Case { int borderType; std::optional<Color> color; std::vector<double> dash; Color stroke; };
    // Type 0 dashes with the given lengths, type 1 draws a solid line with an empty pattern, and a
    // missing colour becomes black.
    for (const auto& c : {Case{0, std::nullopt, {4, 2}, Color::black()}, Case{1, Color::red(), {}, Color::red()}}) {
        SCOPED_TRACE(c.borderType);
        View box(Rect(5, 5, 100, 40));
        // An earlier child lets the test tell that the outline was added last, above it. The
        // outline takes no touches, so it doesn't block what lies below.
        box.addSubview(std::make_shared<View>(Rect(0, 0, 10, 10)));
        MixUtil::drawDashedBorder(box, 8, 1.5, 4, 2, c.color, c.borderType);
        ASSERT_EQ(box.subviews().size(), 2u);
        auto shape = std::dynamic_pointer_cast<ShapeView>(box.subviews().back());  // on top
        ASSERT_TRUE(shape);
        const ShapeView& layer = *shape;
        EXPECT_FALSE(layer.isUserInteractionEnabled());
        EXPECT_EQ(box.cornerRadius(), 8);
        // The frame starts at 0, 0 although the box sits at 5, 5, because a subview is placed in
        // its parent's own coordinates.
        EXPECT_EQ(layer.frame(), Rect(0, 0, 100, 40));
        EXPECT_EQ(layer.lineDashPattern, c.dash);
        EXPECT_EQ(layer.strokeColor, c.stroke);
        EXPECT_EQ(layer.lineWidth, 1.5);
        EXPECT_EQ(layer.lineCap, ShapeView::LineCap::Round);
        EXPECT_TRUE(layer.fillColor.isClear());
        // An open outline: from the lower left up, round four corners, back to the start.
        ASSERT_EQ(layer.path.size(), 9u);
        // With height 40 and radius 8 the left side starts at y = 40 - 8 = 32. Lines and arcs then
        // alternate after this start point, and the last arc ends at angle pi, the leftmost point
        // of the lower left corner, which is 0, 32 again.
        EXPECT_EQ(layer.path.front().point, (Point{0, 32}));
        EXPECT_EQ(layer.path[2].center, (Point{8, 8}));
        EXPECT_EQ(layer.path[5].point, (Point{100, 32}));
        EXPECT_EQ(layer.path[7].point, (Point{8, 40}));
        EXPECT_DOUBLE_EQ(layer.path.back().endAngle, M_PI);
    }

    // Versions must be compared as numbers: as text, "10.0" would sort before "9.3". "11" shows
    // that a version without a dot works too.
    for (auto [version, sized] : {std::pair{"9.3", false}, {"10.0", true}, {"11", true}}) {
        Device::setSystemVersion(version);
        Label label(Rect(0, 0, 300, 100));
        label.setText("工號");
        MixUtil::lableAdaptIOS10(label);
        EXPECT_EQ(label.frame().width() < 300, sized) << version;
    }
    // The version outlives this test, so it is set below 10 again for whatever runs next.
    Device::setSystemVersion("9.0");
}

TEST(MixUtilViewsTest, FrameAccessorsReplaceOnePartOfTheFrame) {
    namespace f = hv::viewframe;
    View v(Rect(1, 2, 3, 4));
    EXPECT_EQ((std::vector<double>{f::x(v), f::y(v), f::width(v), f::height(v)}), (std::vector<double>{1, 2, 3, 4}));
    f::setX(v, 10);
    f::setHeight(v, 40);
    EXPECT_EQ(v.frame(), Rect(10, 2, 3, 40));
    // setOrigin replaces x and y together, and the later setY changes only y. That leaves 0, 5
    // with width 7 and the height 40 set earlier.
    f::setOrigin(v, {0, 0});
    f::setWidth(v, 7);
    f::setY(v, 5);
    EXPECT_EQ(v.frame(), Rect(0, 5, 7, 40));
    EXPECT_EQ(f::origin(v), (Point{0, 5}));
}

TEST(MixUtilViewsTest, ConfigValuesComeFromTheBaseAddressOrTheResourceList) {
    // Has to come before Folders::home() is used, so the list is written into the temporary home.
    test::TempHome home;
    AppDelegate::shared().baseUrlStr = "http://h/vlhb/";
    EXPECT_EQ(appConfigValue("baseUrl"), "http://h/vlhb/");
    EXPECT_EQ(appConfigValue("updateMeUrl"), std::nullopt);  // no list
    Folders::createDirectory(Folders::home() + "/Resources");
    // The list is JSON despite its extension. The stream is a temporary, closed at the end of this
    // statement, so the next lookup reads a complete file. The earlier lookup without a list must
    // not be remembered as final.
    std::ofstream(Folders::home() + "/Resources/params.plist") << R"({"updateMeUrl": "http://h/me.html", "empty": null})";
    EXPECT_EQ(appConfigValue("updateMeUrl"), "http://h/me.html");
    // A null value counts as missing, just like a key that isn't in the list.
    EXPECT_EQ(appConfigValue("empty"), std::nullopt);
    EXPECT_EQ(appConfigValue("absent"), std::nullopt);
    AppDelegate::resetForTesting();
}
