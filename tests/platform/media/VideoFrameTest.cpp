/*
 * The first test turns a BGRA picture into bi-planar frames and back, checking the header, one
 * brightness value and the colours. The second sends pictures from the shared CameraFeed through a
 * capture session to a delegate on a serial queue. Its receiver blocks on an atomic flag, which
 * lets the test decide when a frame is finished and so how many are dropped.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/SerialQueue.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/CaptureDevice.h"
#include "platform/media/CaptureDeviceInput.h"
#include "platform/media/CaptureSession.h"
#include "platform/media/CaptureVideoDataOutput.h"
#include "platform/media/VideoFrame.h"
#include "platform/ui/PixelBuffer.h"

namespace {

hv::PixelBuffer colourPicture(int w, int h) {
    hv::PixelBuffer p;
    // At a width of 10 a row takes 48 bytes, not 40, so a reader that ignores bytesPerRow would
    // drift by two pixels with each row.
    p.width = w, p.height = h, p.bytesPerRow = std::size_t(w) * 4 + 8;  // rows with padding
    p.bgra.assign(p.bytesPerRow * std::size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* px = &p.bgra[std::size_t(y) * p.bytesPerRow + std::size_t(x) * 4];
            px[0] = 200, px[1] = 120, px[2] = 40, px[3] = 255;  // blue 200, green 120, red 40
        }
    return p;
}

// The bi-planar frames start with the planar header and come back to the colours they
// were made from, in both ranges.
TEST(VideoFrameTest, BiPlanarFramesCarryTheirHeaderAndColours) {
    for (auto format : {hv::VideoFrame::kBiPlanarFullRange, hv::VideoFrame::kBiPlanarVideoRange}) {
        auto frame = hv::VideoFrame::fromPicture(colourPicture(10, 6), format, 24);
        ASSERT_TRUE(frame);
        ASSERT_TRUE(frame->lockBaseAddress());
        const unsigned char* base = frame->baseAddress();
        // The header's first two fields are big-endian 32-bit numbers: the brightness plane starts
        // at byte 16 and its rows are 24 bytes apart, as asked of fromPicture.
        EXPECT_EQ((std::vector<unsigned char>(base, base + 8)), (std::vector<unsigned char>{0, 0, 0, 16, 0, 0, 0, 24}));
        // The last pixel, x 9 in row 5, is the one most easily missed if the offset or the row
        // length is wrong.
        unsigned char luma = base[16 + 24 * 5 + 9];
        // Full range gives 0.299 * 40 + 0.587 * 120 + 0.114 * 200, about 105. Video range squeezes
        // that into 16 to 235: 16 + 105.2 * 219 / 255, about 106.
        EXPECT_NEAR(luma, format == hv::VideoFrame::kBiPlanarFullRange ? 105 : 106, 1);
        frame->unlockBaseAddress();
        EXPECT_FALSE(frame->baseAddress());
        auto back = frame->toPicture();
        ASSERT_EQ(back.width, 10);
        // The picture that comes back has rows without padding, 40 bytes each, unlike the one that
        // went in.
        const unsigned char* px = &back.bgra[(5 * 10 + 9) * 4];
        EXPECT_NEAR(px[0], 200, 3);
        EXPECT_NEAR(px[1], 120, 3);
        EXPECT_NEAR(px[2], 40, 3);
    }
    // A header pointing past the memory gives no picture.
    hv::VideoFrame broken(hv::VideoFrame::kBiPlanarFullRange, 10, 6, std::vector<unsigned char>(16, 0xFF));
    EXPECT_EQ(broken.toPicture().width, 0);
}

// Holds its queue inside the callback until release is set, and counts a frame only after that.
// Both members are atomic because the test's thread uses them while the callback runs. Once set,
// release stays set, so later frames pass straight through.
struct SlowReceiver : hv::CaptureVideoDataOutputDelegate {
    std::atomic<int> frames{0};
    std::atomic<bool> release{false};
    void captureOutputDidOutputFrame(hv::CaptureVideoDataOutput&, const std::shared_ptr<hv::VideoFrame>&,
                                     hv::CaptureConnection&) override {
        while (!release) std::this_thread::yield();
        ++frames;
    }
};

// Frames that come while the receiver is still busy are dropped, not queued; a stopped
// session gets none.
TEST(VideoFrameTest, ARunningSessionDropsLateFramesAndAStoppedOneGetsNone) {
    auto session = std::make_shared<hv::CaptureSession>();
    session->beginConfiguration();
    std::string error;
    auto input = hv::CaptureDeviceInput::withDevice(hv::CaptureDevice::videoDevices().front(), error);
    ASSERT_TRUE(input && session->canAddInput(input));
    session->addInput(input);
    EXPECT_FALSE(session->canAddInput(input));
    auto output = std::make_shared<hv::CaptureVideoDataOutput>();
    output->pixelFormat = hv::VideoFrame::kBiPlanarFullRange;
    auto receiver = std::make_shared<SlowReceiver>();
    auto queue = std::make_shared<hv::SerialQueue>("myQueue");
    output->setSampleBufferDelegate(receiver, queue);
    session->addOutput(output);
    session->commitConfiguration();
    session->startRunning();
    auto picture = std::make_shared<const hv::PixelBuffer>(colourPicture(4, 4));
    // The first picture occupies the receiver and the other two find it busy, which gives the one
    // frame and two drops expected below.
    for (int i = 0; i < 3; ++i) hv::CameraFeed::shared().deliver(picture);
    // This has to come before drain(): the count read next needs the callback to have finished,
    // and it spins until the flag is set.
    receiver->release = true;
    hv::CameraFeed::shared().drain();
    EXPECT_EQ(receiver->frames, 1);
    EXPECT_EQ(output->droppedFrames(), 2u);
    EXPECT_EQ(queue->label(), "myQueue");
    session->stopRunning();
    hv::CameraFeed::shared().deliver(picture);
    // The receiver no longer blocks, so a frame that got through would be counted once the queue
    // is idle; checking earlier could miss it.
    queue->waitIdle();
    EXPECT_EQ(receiver->frames, 1);
}

}  // namespace
