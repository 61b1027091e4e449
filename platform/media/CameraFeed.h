#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

namespace hv {

class CaptureSession;
class VideoFrame;
struct PixelBuffer;

// What the phone's camera sees, handed to every running capture session: pictures a
// reel plays in turn (the shell), or pictures and frames a test gives one by one.
class CameraFeed {
public:
    static CameraFeed& shared();

    // From the main thread: one picture of the reel every `interval`, in a loop, while
    // a session runs.
    void play(std::vector<std::shared_ptr<const PixelBuffer>> reel, Seconds interval);
    void stopPlaying();
    // The picture or the frame, now, to the outputs of the running sessions.
    void deliver(const std::shared_ptr<const PixelBuffer>& picture);
    void deliver(const std::shared_ptr<VideoFrame>& frame);
    // Waits until the outputs' queues have handled what they were given.
    void drain();

    void sessionStarted(std::weak_ptr<CaptureSession> session);
    void sessionStopped(const CaptureSession* session);
    std::size_t runningSessions() const;

private:
    template <class Item>
    void hand(const Item& item);
    mutable std::mutex mutex_;
    std::vector<std::weak_ptr<CaptureSession>> running_;
    std::vector<std::shared_ptr<const PixelBuffer>> reel_;
    std::size_t next_ = 0;
    TimerId timer_ = 0;
};

}  // namespace hv
