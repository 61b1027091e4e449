#include "sandbox/mall/OrderCodes.h"

#include <stdexcept>

#include "platform/foundation/Crypto.h"

namespace hv::sandbox {

std::string OrderCodes::issue() {
    std::lock_guard lock(mutex_);
    for (;;) {
        std::string code;
        while (code.size() < kDigits) {
            const std::string bytes = hv::randomBytes(16);
            if (bytes.empty()) throw std::runtime_error("no secure random bytes for an order code");
            // 250 divides evenly by 10: bytes above it are dropped so that every digit is as likely.
            for (unsigned char b : bytes)
                if (b < 250 && code.size() < kDigits) code += char('0' + b % 10);
        }
        if (given_.insert(code).second) return code;
    }
}

}  // namespace hv::sandbox
