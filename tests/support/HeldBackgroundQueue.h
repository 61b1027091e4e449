#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/core/BackgroundQueue.h"

namespace hv::test {

// Holds the shared background queue's workers until `release` (or the end of the
// scope): jobs queued meanwhile wait, so a test sees what the main thread shows while
// work is still being done off it.
class HeldBackgroundQueue {
public:
    HeldBackgroundQueue() {
        // More holders than the queue has workers: whatever is queued after them waits.
        for (int i = 0; i < 8; ++i)
            BackgroundQueue::shared().async([gate = gate_] {
                std::unique_lock<std::mutex> lock(gate->mutex);
                gate->opened.wait(lock, [&] { return gate->open; });
            });
    }
    ~HeldBackgroundQueue() { release(); }
    void release() {
        {
            std::lock_guard<std::mutex> lock(gate_->mutex);
            gate_->open = true;
        }
        gate_->opened.notify_all();
    }

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
    };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

}  // namespace hv::test
