#include "sandbox/GrowingThreadPool.h"

#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace hv::sandbox {

GrowingThreadPool::~GrowingThreadPool() { shutdown(); }

void GrowingThreadPool::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // Each waiting job has a waiting thread, or one more starts (none once stopping:
        // it would never be joined).
        if (!stopping_ && jobs_.size() > idle_ && threads_.size() < most_) {
            try {
                threads_.emplace_back([this] { work(); });
            } catch (const std::system_error& error) {
                // The job waits for a thread to come free.
                HV_LOG(std::string("sandbox: cannot start a server thread: ") + error.what());
            }
        }
    }
    ready_.notify_one();
}

void GrowingThreadPool::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        threads.swap(threads_);
    }
    ready_.notify_all();
    for (auto& thread : threads) thread.join();
}

std::size_t GrowingThreadPool::threads() const {
    std::lock_guard lock(mutex_);
    return threads_.size();
}

void GrowingThreadPool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        ready_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
        --idle_;
        if (jobs_.empty()) return;  // stopping, and nothing left to run
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace hv::sandbox
