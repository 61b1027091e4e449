#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

// The orders one book keeps, by employee, behind one lock: what the book places, what
// the order lists read and what the shops' tills change.
class OrderShelf {
public:
    void add(const std::string& userNo, Json order);
    // An employee's orders, oldest placed first.
    Json ofEmployee(const std::string& userNo) const;
    // Changes the one order with this payment number under the lock: `change` edits it
    // and says what happened, or nothing when no order has the number.
    std::optional<std::string> withPaymentNo(const std::string& paymentNo,
                                             const std::function<std::string(Json&)>& change);
    // The same for an employee's order of this order number.
    std::optional<std::string> withOrderNo(const std::string& userNo, const std::string& orderNo,
                                           const std::function<std::string(Json&)>& change);

private:
    mutable std::mutex mutex_;
    std::multimap<std::string, Json> orders_;
};

}  // namespace hv::sandbox
