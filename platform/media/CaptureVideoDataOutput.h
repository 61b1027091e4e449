#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/media/VideoFrame.h"

namespace hv {

class SerialQueue;
class CaptureVideoDataOutput;
struct CaptureConnection;
struct PixelBuffer;

class CaptureVideoDataOutputDelegate {
public:
    virtual ~CaptureVideoDataOutputDelegate() = default;
    // On the output's queue, one frame at a time.
    virtual void captureOutputDidOutputFrame(CaptureVideoDataOutput& output, const std::shared_ptr<VideoFrame>& frame,
                                             CaptureConnection& connection) = 0;
};

// A session's output of camera frames in one pixel format, handed to its delegate on
// the delegate's serial queue. With `alwaysDiscardsLateVideoFrames` a frame that comes
// while the queue still holds an earlier one is dropped rather than queued.
class CaptureVideoDataOutput : public std::enable_shared_from_this<CaptureVideoDataOutput> {
public:
    std::uint32_t pixelFormat = VideoFrame::kPackedBGRA;
    bool alwaysDiscardsLateVideoFrames = true;

    void setSampleBufferDelegate(std::weak_ptr<CaptureVideoDataOutputDelegate> delegate,
                                 std::shared_ptr<SerialQueue> queue);
    const std::shared_ptr<SerialQueue>& sampleBufferCallbackQueue() const { return queue_; }
    const std::vector<std::shared_ptr<CaptureConnection>>& connections() const { return connections_; }
    void addConnection(std::shared_ptr<CaptureConnection> connection) { connections_.push_back(std::move(connection)); }

    // What the camera sees, converted to this output's format (the session calls these).
    void output(const std::shared_ptr<const PixelBuffer>& picture);
    void output(std::shared_ptr<VideoFrame> frame);
    std::size_t droppedFrames() const { return dropped_; }

private:
    std::weak_ptr<CaptureVideoDataOutputDelegate> delegate_;
    std::shared_ptr<SerialQueue> queue_;
    std::vector<std::shared_ptr<CaptureConnection>> connections_;
    std::atomic<std::size_t> dropped_{0};
    // A played picture is converted once per format.
    std::mutex cacheMutex_;
    std::map<std::shared_ptr<const PixelBuffer>, std::shared_ptr<VideoFrame>> converted_;
    std::uint32_t convertedFormat_ = 0;
};

}  // namespace hv
