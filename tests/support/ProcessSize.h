#pragma once
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <limits>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define HV_TEST_SANITIZED_HEAP 1
#endif
#endif
#if !defined(HV_TEST_SANITIZED_HEAP) && defined(__SANITIZE_ADDRESS__)
#include <sanitizer/allocator_interface.h>
#define HV_TEST_SANITIZED_HEAP 1
#endif

namespace hv::test {

// This process's resident size in bytes.
inline std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// The bytes this process's heap holds for its owners now: what was allocated and not yet
// freed, whatever the allocator keeps of freed memory (the address sanitizer keeps
// hundreds of megabytes of it in quarantine, which the resident size counts).
inline std::size_t heapBytesInUse() {
#ifdef HV_TEST_SANITIZED_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// How much the heap grows over a round of `work`, the lesser of two rounds: what is built
// once (a cache) grows one round, what is kept grows both. Each round runs on a thread of
// its own, ended before the heap is weighed: the blocks a thread frees wait in its own
// cache, which the allocator counts as in use and which moves with the sizes of every
// request; a thread that ends gives them back.
template <typename Work>
long long heapGrowthOfARound(Work work) {
    long long growth = std::numeric_limits<long long>::max();
    for (int round = 0; round < 2; ++round) {
        const long long before = static_cast<long long>(heapBytesInUse());
        std::thread([&work] { work(); }).join();
        growth = std::min(growth, static_cast<long long>(heapBytesInUse()) - before);
    }
    return growth;
}

// The most `measure` (one of the above) read while `work` ran, above what it read before.
template <typename Measure, typename Work>
std::size_t growthWhile(Measure measure, Work work) {
    const std::size_t before = measure();
    std::atomic<bool> done{false};
    std::atomic<std::size_t> most{before};
    std::thread sampler([&] {
        while (!done) {
            most = std::max(most.load(), measure());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    work();
    done = true;
    sampler.join();
    return most > before ? most - before : 0;
}

}  // namespace hv::test
