/*
 * Calls an optional watch just before a thread that holds no book lock takes one, judged by a
 * per-thread depth that taken raises and released lowers.
 */
#include "sandbox/BookSteps.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace hv::sandbox {

namespace {

std::atomic<bool> watched{false};
std::mutex watchMutex;
std::shared_ptr<const BookSteps::Watch> currentWatch;

}  // namespace

void BookSteps::setWatch(Watch watch) {
    std::lock_guard lock(watchMutex);
    currentWatch = watch ? std::make_shared<const Watch>(std::move(watch)) : nullptr;
    watched = currentWatch != nullptr;
}

int& BookSteps::heldOnThisThread() {
    thread_local int held = 0;
    return held;
}

void BookSteps::starting() {
    if (!watched.load(std::memory_order_relaxed) || heldOnThisThread() != 0) return;
    // Copied under the mutex but called outside it, so the watch may call setWatch and stays alive
    // while it runs.
    std::shared_ptr<const Watch> watch;
    {
        std::lock_guard lock(watchMutex);
        watch = currentWatch;
    }
    if (watch) (*watch)();
}

void BookSteps::taken() { ++heldOnThisThread(); }

void BookSteps::released() { --heldOnThisThread(); }

}  // namespace hv::sandbox
