/*
 * Defines `accept` and `accept4` in the test program, ahead of the C library's. Each call first
 * goes through `passGate`, which blocks while `holds` is above zero and then may use up one
 * planned failure. A failed call returns -1 with ENOMEM and never reaches the system, so the
 * pending connection stays queued for the next try.
 */
#include "tests/sandbox/AcceptGate.h"

#include <dlfcn.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>

namespace hv::test {

namespace {

std::atomic<int> acceptsToFail{0};
std::mutex holdMutex;
std::condition_variable released;
int holds = 0;

// Waits while a hold lives; then whether this accept is one to fail.
bool passGate() {
    {
        std::unique_lock lock(holdMutex);
        released.wait(lock, [] { return holds == 0; });
    }
    // A failed exchange reloads `left`, so concurrent accepts never spend the same failure nor
    // take the count below zero.
    for (int left = acceptsToFail.load(); left > 0;)
        if (acceptsToFail.compare_exchange_weak(left, left - 1)) return true;
    return false;
}

}  // namespace

void AcceptGate::failNext(int count) { acceptsToFail = count; }
int AcceptGate::failuresLeft() { return acceptsToFail; }

AcceptGate::Hold::Hold() {
    std::lock_guard lock(holdMutex);
    ++holds;
}

AcceptGate::Hold::~Hold() {
    {
        std::lock_guard lock(holdMutex);
        --holds;
    }
    released.notify_all();
}

}  // namespace hv::test

extern "C" int accept(int fd, sockaddr* address, socklen_t* length) {
    using Accept = int (*)(int, sockaddr*, socklen_t*);
    // RTLD_NEXT looks past this definition; finding itself would recurse forever.
    static const auto system = reinterpret_cast<Accept>(::dlsym(RTLD_NEXT, "accept"));
    if (hv::test::passGate()) {
        errno = ENOMEM;
        return -1;
    }
    return system(fd, address, length);
}

extern "C" int accept4(int fd, sockaddr* address, socklen_t* length, int flags) {
    using Accept4 = int (*)(int, sockaddr*, socklen_t*, int);
    static const auto system = reinterpret_cast<Accept4>(::dlsym(RTLD_NEXT, "accept4"));
    if (hv::test::passGate()) {
        errno = ENOMEM;
        return -1;
    }
    return system(fd, address, length, flags);
}
