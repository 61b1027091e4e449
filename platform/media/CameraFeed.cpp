/*
 * Passes pictures and frames to the outputs of the running capture sessions. Sessions sign on when
 * they start and off when they stop or are destroyed, and the feed holds them weakly. A repeating
 * timer takes the reel's next picture and sends it the same way as one delivered directly. The
 * mutex guards the session list, the reel and its position, and is released before an output is
 * called.
 */
#include "platform/media/CameraFeed.h"

#include <algorithm>

#include "platform/core/SerialQueue.h"
#include "platform/media/CaptureSession.h"
#include "platform/media/CaptureVideoDataOutput.h"
#include "platform/media/VideoFrame.h"
#include "platform/ui/PixelBuffer.h"

namespace hv {

CameraFeed& CameraFeed::shared() {
    static CameraFeed* feed = new CameraFeed;  // outlives every session, even at exit
    return *feed;
}

void CameraFeed::play(std::vector<std::shared_ptr<const PixelBuffer>> reel, Seconds interval) {
    // Cancels the earlier timer first, so two reels never play at once; an empty reel then sets no
    // new one.
    stopPlaying();
    {
        std::lock_guard lock(mutex_);
        reel_ = std::move(reel);
        next_ = 0;
        if (reel_.empty()) return;
    }
    timer_ = RunLoop::main().schedule(
        interval,
        [this] {
            std::shared_ptr<const PixelBuffer> picture;
            {
                std::lock_guard lock(mutex_);
                // With no session signed on, the position stays put and the reel waits at the same
                // picture.
                if (reel_.empty() || running_.empty()) return;
                // With three pictures, positions 0, 1, 2, 3 show pictures 0, 1, 2, 0.
                picture = reel_[next_++ % reel_.size()];
            }
            deliver(picture);
        },
        true);
}

void CameraFeed::stopPlaying() {
    if (timer_) RunLoop::main().cancel(timer_);
    timer_ = 0;
    std::lock_guard lock(mutex_);
    reel_.clear();
}

template <class Item>
void CameraFeed::hand(const Item& item) {
    // Declared outside the lock so that these pointers are released after it. If one is the last,
    // the session's destructor calls sessionStopped, which takes the same mutex.
    std::vector<std::shared_ptr<CaptureSession>> sessions;
    {
        std::lock_guard lock(mutex_);
        for (auto& weak : running_)
            if (auto s = weak.lock()) sessions.push_back(std::move(s));
    }
    // Asked again here, as a session may have stopped since the list was copied.
    for (auto& s : sessions)
        if (s->isRunning())
            for (auto& output : s->outputs()) output->output(item);
}

void CameraFeed::deliver(const std::shared_ptr<const PixelBuffer>& picture) { hand(picture); }
void CameraFeed::deliver(const std::shared_ptr<VideoFrame>& frame) { hand(frame); }

void CameraFeed::drain() {
    std::vector<std::shared_ptr<CaptureSession>> sessions;
    {
        std::lock_guard lock(mutex_);
        for (auto& weak : running_)
            if (auto s = weak.lock()) sessions.push_back(std::move(s));
    }
    // Waits without the mutex, so that work still on a queue can start or stop a session.
    for (auto& s : sessions)
        for (auto& output : s->outputs())
            if (auto& queue = output->sampleBufferCallbackQueue()) queue->waitIdle();
}

void CameraFeed::sessionStarted(std::weak_ptr<CaptureSession> session) {
    std::lock_guard lock(mutex_);
    running_.push_back(std::move(session));
}

void CameraFeed::sessionStopped(const CaptureSession* session) {
    std::lock_guard lock(mutex_);
    std::erase_if(running_, [&](const std::weak_ptr<CaptureSession>& weak) {
        auto s = weak.lock();
        // A session being destroyed has already expired here, so it is removed by the first test
        // and not by its address.
        return !s || s.get() == session;
    });
}

std::size_t CameraFeed::runningSessions() const {
    std::lock_guard lock(mutex_);
    return std::count_if(running_.begin(), running_.end(), [](const auto& w) { return !w.expired(); });
}

}  // namespace hv
