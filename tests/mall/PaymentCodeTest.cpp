/*
 * Checks the page that shows a payment number as text and as a QR code. The picture is compared
 * module by module with what libqrencode makes of the same text, so the page's drawing is measured
 * against an independent result. Other tests cover a missing number and a number changed between
 * two appearances.
 */
#include <gtest/gtest.h>
#include <qrencode.h>

#include "core/Navigator.h"
#include "mall/order/PaymentCodeViewController.h"
#include "platform/draw/ImagePixels.h"
#include "platform/ui/Label.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/codes/QrCodeView.h"

namespace {

using hv::Json;

class PaymentCodeTest : public hv::test::AppFixture {
protected:
    // The window goes into a member so that it outlives this call while the test reads the page.
    // EXPECT_TRUE is used because gtest's ASSERT macros cannot return from a function with a
    // result.
    std::shared_ptr<PaymentCodeViewController> open(const Json& values) {
        auto vc = Navigator::make<PaymentCodeViewController>(PaymentCodeViewController::kStoryboard,
                                                             PaymentCodeViewController::kIdentifier, values);
        EXPECT_TRUE(vc);
        window = show(vc);
        settle();
        return vc;
    }
    std::shared_ptr<hv::Window> window;
};

TEST_F(PaymentCodeTest, ThePaymentNumberShowsAsTextAndAsTheCodeLibqrencodeMakes) {
    auto vc = open(Json{{"paymentNo", "P001"}});
    EXPECT_EQ(vc->paymentNoLabel()->text(), "消費碼：P001");
    EXPECT_EQ(vc->paymentNoLabel()->alpha(), 1);
    EXPECT_NE(driver().screen().find("消費碼：P001"), std::string::npos);
    EXPECT_NE(driver().screen().find("付款碼 =="), std::string::npos) << driver().screen();  // the page's title

    // Four bytes, version 0 so that the library picks the smallest size that fits, and the lowest
    // error correction. The deleter frees the code even when an assertion leaves the test early.
    std::unique_ptr<QRcode, void (*)(QRcode*)> expected(
        QRcode_encodeData(4, reinterpret_cast<const unsigned char*>("P001"), 0, QR_ECLEVEL_L), QRcode_free);
    ASSERT_TRUE(expected);
    auto image = vc->qrCodeImg()->image();
    ASSERT_TRUE(image);
    auto pixels = hv::ImagePixels::of(*image);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->width, 200);
    // Three modules of margin on both sides: four bytes fit a code 21 wide, so 27 modules share
    // 200 pixels, about 7.4 each.
    const int across = expected->width + 6;
    const double side = 200.0 / across;
    // The centre of every module, the margin of three modules included.
    for (int y = -3; y < expected->width + 3; ++y)
        for (int x = -3; x < expected->width + 3; ++x) {
            // Margin coordinates lie outside the code's data, so this test must come before the
            // array is read; the margin counts as light.
            const bool inside = x >= 0 && y >= 0 && x < expected->width && y < expected->width;
            const bool dark = inside && (expected->data[y * expected->width + x] & 1);
            // The shift of 3.5 is the margin plus half a module: x = 0 gives 3.5 * 7.4, pixel 25.
            // Light modules must be transparent, not white, hence the look at alpha.
            const hv::Color c = pixels->colorAt(static_cast<int>((x + 3.5) * side), static_cast<int>((y + 3.5) * side));
            ASSERT_EQ(c.a > 0.5, dark) << x << "," << y;
            if (dark) ASSERT_LT(c.r + c.g + c.b, 0.1);
        }
    // hv prints the code too: a line per two module rows.
    EXPECT_EQ(vc->qrCodeImg()->describeContent().size(), static_cast<std::size_t>((across + 1) / 2));
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(PaymentCodeTest, WithoutANumberNeitherTextNorCodeShows) {
    auto vc = open(Json::object());
    EXPECT_EQ(vc->paymentNoLabel()->alpha(), 0);
    EXPECT_FALSE(vc->qrCodeImg()->image());
    EXPECT_TRUE(vc->qrCodeImg()->describeContent().empty());
    EXPECT_EQ(driver().screen().find("消費碼"), std::string::npos);
}

TEST_F(PaymentCodeTest, EachAppearanceDrawsTheStoredNumberAgain) {
    auto vc = open(Json{{"paymentNo", "P001"}});
    // Emptying the code first means that a code found afterwards must have been drawn by the new
    // appearance.
    vc->qrCodeImg()->setCodeText("");
    vc->setPaymentNo("P002");
    vc->viewWillAppear(false);
    EXPECT_EQ(vc->paymentNoLabel()->text(), "消費碼：P002");
    ASSERT_TRUE(vc->qrCodeImg()->code());
    EXPECT_EQ(vc->qrCodeImg()->code()->width(), QrCode::encode("P002")->width());
    EXPECT_TRUE(vc->qrCodeImg()->image());
    EXPECT_TRUE(server().requests().empty());
}

}  // namespace
