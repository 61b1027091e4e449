#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ImageExtend.h"
#include "platform/core/Log.h"
#include "platform/draw/ImagePixels.h"
#include "platform/media/CaptureSession.h"
#include "tests/profile/idcard/CameraFixture.h"

namespace {

struct Recorder : CaptureDelegate {
    struct Report {
        IDInfo info;
        hv::ImagePtr image;
    };
    std::vector<Report> reports;
    void idCardRecognited(const IDInfo& info, const hv::ImagePtr& image) override { reports.push_back({info, image}); }
};

class CaptureManagerTest : public hv::test::CameraFixture {
protected:
    std::shared_ptr<CaptureManager> running(int side) {
        auto manager = std::make_shared<CaptureManager>();
        manager->delegate = recorder;
        manager->type = side;
        manager->sessionPreset = hv::CaptureSession::kPresetHigh;
        EXPECT_TRUE(manager->setupSession());
        manager->startSession();
        hv::BackgroundQueue::shared().waitIdle();
        return manager;
    }
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

// Which frame of a sequence (counted from 1) brings the first report; 0 for none.
TEST_F(CaptureManagerTest, ASideIsReportedOnTheSecondOfTwoAgreeingCompleteReadings) {
    const std::string A = hv::test::frontReading(), other = hv::test::backReading();
    struct Case {
        const char* what;
        int side;
        std::vector<std::string> readings;
        std::size_t firstReport;
    };
    const std::vector<Case> cases = {
        {"A, A", 1, {A, A}, 2},
        {"A, nothing, A", 1, {A, "", A}, 3},
        {"A, other side, A, A", 1, {A, other, A, A}, 4},
        {"nation differs", 1, {A, hv::test::frontReading("滿")}, 0},
        {"misread once", 1, {A, hv::test::frontReading("漠"), A, A}, 4},
        {"no nation", 1,
         {hv::StandInIDCardEngine::result(1, {{'!', "4419"}, {'"', "林"}, {'#', "女"}, {'%', "東莞"}}),
          hv::StandInIDCardEngine::result(1, {{'!', "4419"}, {'"', "林"}, {'#', "女"}, {'%', "東莞"}})},
         0},
        {"back, other fields play no part", 2,
         {other, hv::StandInIDCardEngine::result(2, {{'&', "東莞市公安局"}, {'\'', "2015.03.01-2035.03.01"}, {'"', "某"}})},
         2},
        {"side byte only, twice", 1, {std::string(1, '\x01'), std::string(1, '\x01')}, 0},
        {"side byte only replaces the last reading", 1, {A, std::string(1, '\x01'), A, A}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        forgetLastReading();
        recorder->reports.clear();
        auto manager = running(c.side);
        std::size_t first = 0;
        for (std::size_t i = 0; i < c.readings.size() && !first; ++i) {
            showCard({c.readings[i]});
            if (!recorder->reports.empty()) first = i + 1;
        }
        EXPECT_EQ(first, c.firstReport);
        manager->captureSession()->stopRunning();
    }
}

// The report carries the agreeing frame's record and a picture of that frame, and the
// phone vibrates; every further agreeing frame reports again while the session runs.
TEST_F(CaptureManagerTest, TheReportHoldsThePictureOfTheAgreeingFrame) {
    auto manager = running(1);
    showCard({hv::test::frontReading(), hv::test::frontReading(), hv::test::frontReading()}, 32, 18);
    ASSERT_EQ(recorder->reports.size(), 2u);
    const auto& report = recorder->reports[0];
    EXPECT_EQ(report.info.name, "林曉嵐");
    EXPECT_EQ(report.info.address, "廣東省東莞市長安鎮嵐舟路18號");
    ASSERT_TRUE(report.image);
    EXPECT_EQ(report.image->pixelSize(), (hv::Size{32, 18}));
    auto pixels = hv::ImagePixels::of(*report.image);
    ASSERT_TRUE(pixels);
    EXPECT_NEAR(pixels->colorAt(5, 5).r * 255, 60, 2);  // the second frame's shade
    EXPECT_EQ(hv::SystemSound::played(), (std::vector<std::uint32_t>{hv::SystemSound::kVibrate, hv::SystemSound::kVibrate}));
}

// The last reading outlives the manager: a camera opened again on the same card reports
// at its first agreeing frame.
TEST_F(CaptureManagerTest, AReadingKeptFromAnEarlierCameraCountsAtTheNextOpening) {
    auto first = running(2);
    showCard({hv::test::backReading(), hv::test::backReading()});
    ASSERT_EQ(recorder->reports.size(), 1u);
    first->captureSession()->stopRunning();
    first.reset();
    recorder->reports.clear();
    auto second = running(2);
    showCard({hv::test::backReading()});
    EXPECT_EQ(recorder->reports.size(), 1u);
}

// Frames of odd sizes: a frame larger than the first, rows with padding past the
// picture, and an engine that claims more than its buffer.
TEST_F(CaptureManagerTest, FramesLargerThanTheFirstAndPaddedRowsAreReadWithinBounds) {
    auto manager = running(1);
    showCard({""}, 8, 4);
    // 16 x 8, rows 24 bytes apart: each row's pixels are its number, the padding 0xEE.
    const std::size_t width = 16, height = 8, stride = 24, offset = 16;
    std::vector<unsigned char> memory(offset + stride * height + stride * height / 2, 0xEE);
    const unsigned char header[8] = {0, 0, 0, offset, 0, 0, 0, stride};
    std::memcpy(memory.data(), header, sizeof header);
    for (std::size_t y = 0; y < height; ++y) std::memset(&memory[offset + y * stride], int(y), width);
    auto frame = std::make_shared<hv::VideoFrame>(hv::VideoFrame::kBiPlanarFullRange, int(width), int(height), memory);
    std::string oversize = hv::test::frontReading();
    oversize.resize(1500, 'x');
    engine->enqueue(oversize, 5000);
    hv::CameraFeed::shared().deliver(frame);
    hv::CameraFeed::shared().drain();
    engine->enqueue(hv::test::frontReading());
    hv::CameraFeed::shared().deliver(frame);
    hv::CameraFeed::shared().drain();
    settle();

    auto calls = engine->calls();
    ASSERT_GE(calls.size(), 3u);
    const auto& big = calls[calls.size() - 2];
    EXPECT_EQ(big.width, 16);
    EXPECT_EQ(big.height, 8);
    EXPECT_EQ(big.stride, 16);  // handed on packed
    EXPECT_EQ(big.bitDepth, 8);
    EXPECT_EQ(big.resultSize, 1024);
    ASSERT_EQ(big.grey.size(), width * height);
    for (std::size_t y = 0; y < height; ++y) EXPECT_EQ(big.grey[y * width + width - 1], y) << "row " << y;
    // The result buffer is clear for every frame, whatever the frame before left in it.
    EXPECT_TRUE(calls.back().resultWasClear);
    EXPECT_TRUE(recorder->reports.empty());  // the cut reading and the next one differ
}

// A damaged frame (its header pointing past its end) or one whose memory cannot be
// locked is skipped, and the next frames count as before.
TEST_F(CaptureManagerTest, DamagedAndUnlockableFramesAreSkipped) {
    auto manager = running(1);
    auto damaged = std::make_shared<hv::VideoFrame>(hv::VideoFrame::kBiPlanarFullRange, 16, 8,
                                                    std::vector<unsigned char>{0, 0, 0x10, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0});
    auto locked = hv::VideoFrame::fromPicture(*hv::test::greyPicture(16, 8, 90), hv::VideoFrame::kBiPlanarFullRange);
    locked->refuseLocks();
    showCard({hv::test::frontReading()});
    for (auto& frame : {damaged, locked}) {
        hv::CameraFeed::shared().deliver(frame);
        hv::CameraFeed::shared().drain();
    }
    EXPECT_EQ(engine->calls().size(), 2u);  // the fixture's frame and the first one here
    showCard({hv::test::frontReading()});
    EXPECT_EQ(recorder->reports.size(), 1u);
}

TEST_F(CaptureManagerTest, SetUpFailsWithoutABackCameraAndDropsOtherFormats) {
    std::vector<std::string> logged;
    const std::vector<std::string> capture = {"不能添加输入设备", "创建输入设备失败", "不能添加输出设备", "输出格式不支持"};
    hv::Log::setSink([&](std::string_view line) {
        if (std::find(capture.begin(), capture.end(), line) != capture.end()) logged.emplace_back(line);
    });
    hv::CaptureDevice::setVideoDevices({std::make_shared<hv::CaptureDevice>(hv::CaptureDevice::Position::Front, "front")});
    auto manager = std::make_shared<CaptureManager>();
    EXPECT_FALSE(manager->setupSession());
    EXPECT_TRUE(manager->captureSession()->isConfiguring());
    EXPECT_FALSE(manager->addVideoInput(3));

    auto busy = std::make_shared<hv::CaptureDevice>(hv::CaptureDevice::Position::Back, "back");
    busy->setBusy(true);
    hv::CaptureDevice::setVideoDevices({busy});
    EXPECT_FALSE(std::make_shared<CaptureManager>()->setupSession());

    hv::CaptureDevice::resetVideoDevices();
    auto packed = std::make_shared<CaptureManager>();
    packed->delegate = recorder;
    packed->type = 1;
    packed->outPutSetting = hv::VideoFrame::kPackedBGRA;
    ASSERT_TRUE(packed->setupSession());
    EXPECT_EQ(packed->effectiveSessionPreset(), hv::CaptureSession::kPreset1280x720);
    packed->captureSession()->startRunning();
    auto before = engine->calls().size();
    showCard({hv::test::frontReading(), hv::test::frontReading()});
    hv::Log::setSink(nullptr);
    EXPECT_EQ(engine->calls().size(), before);
    EXPECT_TRUE(recorder->reports.empty());
    EXPECT_EQ(logged, (std::vector<std::string>{"不能添加输入设备", "不能添加输入设备", "创建输入设备失败", "输出格式不支持",
                                                "输出格式不支持"}));
}

}  // namespace
