/*
 * Runs jobs on a fixed set of worker threads that take them in order from one locked deque. A job
 * is the work followed by the posting of its completion to the main run loop. The counts drop
 * after that posting, so a queue seen idle has already handed its completions over, though the
 * main loop may not have run them yet.
 */
#include "platform/core/BackgroundQueue.h"
#include "platform/core/RunLoop.h"

#include <atomic>

namespace hv {

namespace {
std::atomic<std::size_t> gPendingInAll{0};
}  // namespace

BackgroundQueue::BackgroundQueue(unsigned threads) {
    // Asking for 0 threads still starts one, since queued jobs would otherwise stay in the deque
    // and waitIdle would block for good.
    for (unsigned i = 0; i < std::max(1u, threads); ++i) threads_.emplace_back([this] { worker(); });
}

BackgroundQueue::~BackgroundQueue() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
}

BackgroundQueue& BackgroundQueue::shared() {
    static BackgroundQueue queue(2);
    return queue;
}

void BackgroundQueue::async(std::function<void()> work, std::function<void()> doneOnMain) {
    ++gPendingInAll;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back([work = std::move(work), done = std::move(doneOnMain)]() mutable {
            if (work) work();
            if (done) RunLoop::main().post(std::move(done));
        });
    }
    cv_.notify_one();
}

std::size_t BackgroundQueue::pendingInAll() { return gPendingInAll.load(); }

std::size_t BackgroundQueue::pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + running_;
}

void BackgroundQueue::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

void BackgroundQueue::worker() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            // Stopping alone does not end a worker: jobs still queued are run first, so the
            // destructor's join waits for them.
            if (stop_ && jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++running_;
        }
        job();
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        --gPendingInAll;
        idle_.notify_all();
    }
}

}  // namespace hv
