#pragma once
#include <functional>

namespace hv::sandbox {

// The steps a request takes on the books of records, each under a book's lock: between two
// of them another request can change what the first step read. A test watches for a step
// about to start, to put a rival's act in the one place a rule checked outside the step
// that writes would miss it.
class BookSteps {
public:
    // Called on a thread that holds no book's lock as it is about to take one (the first
    // step of a request, or one after another). For tests; none by default.
    using Watch = std::function<void()>;
    static void setWatch(Watch watch);
    // Counts the book locks held on this thread, calling the watch before the first.
    static void starting();
    static void taken();
    static void released();

private:
    static int& heldOnThisThread();
};

}  // namespace hv::sandbox
