#pragma once
#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hv::sandbox {

// A pool for the HTTP server's connections that starts a thread only when a job finds
// none free, up to `most`, and keeps it until shutdown. A server is started hundreds of
// times in a test program and most of them serve one client: starting all their threads
// at once was most of a start's cost (each thread's stack is mapped and, under the
// address sanitizer, its shadow cleared), for threads that never served.
class GrowingThreadPool : public httplib::TaskQueue {
public:
    explicit GrowingThreadPool(std::size_t most) : most_(most) {}
    GrowingThreadPool(const GrowingThreadPool&) = delete;
    GrowingThreadPool& operator=(const GrowingThreadPool&) = delete;
    ~GrowingThreadPool() override;

    void enqueue(std::function<void()> job) override;
    // Runs the jobs already queued, then ends every thread.
    void shutdown() override;

    // The threads started so far.
    std::size_t threads() const;

private:
    void work();

    const std::size_t most_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;  // threads waiting for a job
    bool stopping_ = false;
};

}  // namespace hv::sandbox
