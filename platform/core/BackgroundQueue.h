#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hv {

// A small pool of worker threads for work that must stay off the main thread.
// `async(work, done)` runs `work` on a worker and posts `done` back to the main loop.
class BackgroundQueue {
public:
    explicit BackgroundQueue(unsigned threads = 2);
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    static BackgroundQueue& shared();

    void async(std::function<void()> work, std::function<void()> doneOnMain = {});
    // Number of jobs queued or running.
    std::size_t pending() const;
    // Jobs queued or running on every queue of the process.
    static std::size_t pendingInAll();
    // Blocks until every queued job has run (tests, shutdown).
    void waitIdle();

private:
    void worker();
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    std::size_t running_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace hv
