#pragma once
#include <cstddef>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "sandbox/EmployeeLedger.h"

namespace hv::sandbox {

class CampusClock;

// The orders one book keeps, by employee, behind one lock: what the book places, what
// the order lists read and what the shops' tills change. An unpaid order (state "1")
// must be paid within kPayMinutes of its "orderDate"; past that it lapses into state "8"
// (已失效), and `lapsed` is told of it (a coupon it held goes back), before anything
// reads or changes the shelf. The order lists show a lapsed order so that it does not
// vanish without a word; of those an employee keeps her latest `keptLapsed` only, the
// older let go, so that ordering without paying keeps nothing without bound.
class OrderShelf {
public:
    static constexpr long long kPayMinutes = 30;
    static constexpr std::size_t kKeptLapsed = 20;
    using Lapsed = std::function<void(const Json& order)>;

    explicit OrderShelf(std::shared_ptr<const CampusClock> clock, Lapsed lapsed = {},
                        std::size_t keptLapsed = kKeptLapsed)
        : clock_(std::move(clock)), lapsed_(std::move(lapsed)), keptLapsed_(keptLapsed) {}

    void add(const std::string& userNo, Json order);
    // Declares the employee's unpaid orders on this shelf as the kind `kind` of `ledger`,
    // with its bound and refusal; the book that places asks `unpaidRefusal` first.
    void declareUnpaid(EmployeeLedger& ledger, std::string kind, std::size_t most, std::string refusal,
                       EmployeeLedger::Loop loop);
    // The refusal of one more unpaid order of the employee; nothing while it fits. The book
    // asks under the lock its placing holds up to the add, so that orders at once keep it.
    std::optional<std::string> unpaidRefusal(const std::string& userNo) const;
    // The employee's unpaid orders, those whose time is up lapsed first.
    std::size_t unpaidOf(const std::string& userNo) const;
    // Lets the unpaid orders whose time is up lapse now.
    void lapseDue();
    // An employee's orders, oldest placed first.
    Json ofEmployee(const std::string& userNo) const;
    // Every unpaid order of every employee.
    Json unpaid() const;
    // Changes the one order with this payment number under the lock: `change` edits it
    // and says what happened, or nothing when no order has the number.
    std::optional<std::string> withPaymentNo(const std::string& paymentNo,
                                             const std::function<std::string(Json&)>& change);
    // What a shop's till does to the order of a payment number: "pay" 1 -> 2, "use" 2 -> 3,
    // "refund" a paid, unused order 2 -> 5 and then 5 -> 6. `moved` sees the order after
    // each move, under the lock. Says what happened; nothing when no order has the number.
    using Moved = std::function<void(const Json& order, const std::string& from, const std::string& to)>;
    std::optional<std::string> ring(const std::string& act, const std::string& paymentNo, const Moved& moved = {});
    // The same for an employee's order of this order number.
    std::optional<std::string> withOrderNo(const std::string& userNo, const std::string& orderNo,
                                           const std::function<std::string(Json&)>& change);

private:
    struct Kept {
        Json order;
        std::time_t payBy = 0;
    };
    void lapseDueLocked() const;

    std::shared_ptr<const CampusClock> clock_;
    Lapsed lapsed_;
    std::size_t keptLapsed_;
    const EmployeeLedger* ledger_ = nullptr;
    std::string unpaidKind_;
    mutable std::mutex mutex_;
    mutable std::multimap<std::string, Kept> orders_;
};

}  // namespace hv::sandbox
