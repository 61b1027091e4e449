#pragma once
#include <mutex>

#include "sandbox/BookSteps.h"

namespace hv::sandbox {

// The lock of a book of records: each time it is taken is a step of the request on the
// book (BookSteps), which a test can come between.
template <class Mutex>
class BasicBookMutex {
public:
    void lock() {
        BookSteps::starting();
        mutex_.lock();
        BookSteps::taken();
    }
    bool try_lock() {
        if (!mutex_.try_lock()) return false;
        BookSteps::taken();
        return true;
    }
    void unlock() {
        BookSteps::released();
        mutex_.unlock();
    }

private:
    Mutex mutex_;
};

using BookMutex = BasicBookMutex<std::mutex>;
using RecursiveBookMutex = BasicBookMutex<std::recursive_mutex>;

}  // namespace hv::sandbox
