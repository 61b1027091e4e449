/*
 * Passes pictures or ready frames to a weakly held delegate on its serial queue. A picture is
 * first converted through a cache guarded by a mutex, then follows the same path as a ready frame,
 * which drops or queues it. The queued task locks its weak references when it runs, then leaves
 * their release to the main run loop.
 */
#include "platform/media/CaptureVideoDataOutput.h"

#include "platform/core/RunLoop.h"
#include "platform/core/SerialQueue.h"
#include "platform/media/CaptureConnection.h"
#include "platform/ui/PixelBuffer.h"

namespace hv {

void CaptureVideoDataOutput::setSampleBufferDelegate(std::weak_ptr<CaptureVideoDataOutputDelegate> delegate,
                                                     std::shared_ptr<SerialQueue> queue) {
    delegate_ = std::move(delegate);
    queue_ = std::move(queue);
}

void CaptureVideoDataOutput::output(const std::shared_ptr<const PixelBuffer>& picture) {
    if (!picture) return;
    std::shared_ptr<VideoFrame> frame;
    {
        std::lock_guard lock(cacheMutex_);
        if (convertedFormat_ != pixelFormat) converted_.clear();
        convertedFormat_ = pixelFormat;
        // The key shares ownership of the picture, so no other picture can take its address while
        // the entry lives. A null conversion leaves the slot empty, so the next call with that
        // picture tries again.
        auto& slot = converted_[picture];
        if (!slot) slot = VideoFrame::fromPicture(*picture, pixelFormat);
        frame = slot;
    }
    output(std::move(frame));
}

void CaptureVideoDataOutput::output(std::shared_ptr<VideoFrame> frame) {
    if (!frame || !queue_ || delegate_.expired()) return;
    if (alwaysDiscardsLateVideoFrames && queue_->pending() > 0) {
        ++dropped_;
        return;
    }
    std::weak_ptr<CaptureVideoDataOutput> output = weak_from_this();
    queue_->async([output, delegate = delegate_, frame = std::move(frame)] {
        auto out = output.lock();
        auto receiver = delegate.lock();
        if (out && receiver) {
            auto connection = out->connections().empty() ? std::make_shared<CaptureConnection>() : out->connections().back();
            receiver->captureOutputDidOutputFrame(*out, frame, *connection);
        }
        // The receiver owns this queue: its last reference must not end on the queue's thread.
        if (receiver || out) RunLoop::main().post([receiver = std::move(receiver), out = std::move(out)] {});
    });
}

}  // namespace hv
