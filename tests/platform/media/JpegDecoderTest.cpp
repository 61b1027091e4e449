#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/ImagePixels.h"
#include "platform/media/ImageEncoding.h"
#include "platform/media/JpegDecoder.h"
#include "platform/ui/Image.h"
#include "tests/support/ManyScanJpeg.h"

namespace {

using hv::JpegDecoder;
using Stop = hv::JpegWork::Stop;

struct ScanCase {
    const char* what;
    std::string bytes;
    bool decodes;
    Stop stop;
    int scans;  // where the decoder stopped, or the scans of a file decoded in full
};

// Every JPEG path of the platform goes through the one decoder: the upload's decoding and
// re-encoding, and the drawing pixels.
TEST(JpegDecoder, StopsAtTheFirstScanPastTheCapAndOnBogusOrSpoiledScans) {
    constexpr int most = JpegDecoder::kMostScans;
    const ScanCase cases[] = {
        {"a baseline-like single scan", hv::test::manyScanJpeg(320, 240, 1), true, Stop::none, 1},
        {"as many scans as the cap", hv::test::manyScanJpeg(320, 240, most), true, Stop::none, most},
        {"one scan past the cap", hv::test::manyScanJpeg(320, 240, most + 1), false, Stop::tooManyScans, most + 1},
        {"two thousand scans", hv::test::manyScanJpeg(320, 240, 2000), false, Stop::tooManyScans, most + 1},
        {"spoiled in its last scan", hv::test::manyScanJpegSpoiledInLastScan(320, 240, 20), false, Stop::damaged, 20},
        {"a refinement sent twice", hv::test::jpegWithRepeatedLastScan(), false, Stop::damaged, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        hv::JpegWork work;
        const auto rgb = hv::decodePicture(c.bytes, {}, &work);
        EXPECT_EQ(rgb.has_value(), c.decodes);
        EXPECT_EQ(work.stop, c.stop);
        EXPECT_EQ(work.scans, c.scans);

        auto image = hv::Image::fromData({c.bytes.begin(), c.bytes.end()});
        ASSERT_TRUE(image);
        hv::JpegWork drawn;
        EXPECT_EQ(hv::ImagePixels::of(*image, &drawn).has_value(), c.decodes);
        EXPECT_EQ(drawn.stop, c.stop);
        EXPECT_EQ(drawn.scans, c.scans);
        // The re-encoding before an upload decodes the same way.
        EXPECT_EQ(hv::jpegRepresentation(*image, 0.2).has_value(), c.decodes);
    }
}

// A file that declares more scans than the cap is refused as it is read, before its size
// is taken or any scan costs a pass over the picture; one within the cap is decoded.
TEST(JpegDecoder, RefusesAFileDeclaringTooManyScansBeforeAskingForItsPixels) {
    struct Case {
        const char* what;
        std::string bytes;
        int asked;
        Stop stop;
    } cases[] = {
        {"as many scans as the cap", hv::test::manyScanJpeg(320, 240, JpegDecoder::kMostScans), 1, Stop::none},
        {"one scan past the cap", hv::test::manyScanJpeg(320, 240, JpegDecoder::kMostScans + 1), 0, Stop::tooManyScans},
        {"two thousand scans", hv::test::manyScanJpeg(320, 240, 2000), 0, Stop::tooManyScans},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> pixels;
        int asked = 0;
        auto into = [&](int width, int height) {
            ++asked;
            pixels.resize(std::size_t(width) * std::size_t(height) * 3);
            return pixels.data();
        };
        const auto work = JpegDecoder::decode(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(),
                                              JpegDecoder::Layout::rgb, into);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(work.stop, c.stop);
    }
}

TEST(JpegDecoder, StopsPastItsBudgetOfProcessorTime) {
    const std::string jpeg = hv::test::manyScanJpeg(64, 48, 10);
    std::vector<unsigned char> pixels;
    auto into = [&pixels](int width, int height) {
        pixels.resize(std::size_t(width) * std::size_t(height) * 3);
        return pixels.data();
    };
    auto bytes = reinterpret_cast<const unsigned char*>(jpeg.data());
    const auto spent = JpegDecoder::decode(bytes, jpeg.size(), JpegDecoder::Layout::rgb, into, 0.0);
    EXPECT_EQ(spent.stop, Stop::overBudget);
    EXPECT_LE(spent.scans, 1);
    const auto within = JpegDecoder::decode(bytes, jpeg.size(), JpegDecoder::Layout::rgb, into);
    EXPECT_EQ(within.stop, Stop::none);
    EXPECT_EQ(within.scans, 10);
}

}  // namespace
