#pragma once
#include <mutex>
#include <set>
#include <string>

namespace hv::sandbox {

// The payment and consumption codes of every order the mall keeps (wares, group goods,
// draws): twelve digits from the system's secure random source, never one twice, so
// that one code tells nothing of another. Safe from the server's threads.
class OrderCodes {
public:
    static constexpr std::size_t kDigits = 12;

    // A new code no order holds.
    std::string issue();

private:
    std::mutex mutex_;
    std::set<std::string> given_;
};

}  // namespace hv::sandbox
