/*
 * Keeps orders in a multimap by employee and moves them through their states under one mutex.
 * Reads and changes first run the lapse pass, so an order whose time is up already stands in state
 * "8" when they look at it. A till's move goes through ring, which leaves the locking and the
 * search to withPaymentNo. The lapse, move and change callbacks run while the mutex is held, so
 * they must not call back into the same shelf.
 */
#include "sandbox/mall/OrderShelf.h"

#include <algorithm>
#include <set>

#include "sandbox/EmployeeLedger.h"

#include "platform/foundation/Date.h"
#include "sandbox/CampusClock.h"

namespace hv::sandbox {

void OrderShelf::add(const std::string& userNo, Json order) {
    std::lock_guard lock(mutex_);
    // The window runs from the order's own time (a seeded order's too), now for one
    // without a time that reads.
    const auto placed = CampusClock::read(jsonText(order, "orderDate"));
    const std::time_t from = placed ? std::time_t(placed->timeIntervalSince1970()) : clock_->seconds();
    // Thirty minutes are 1800 seconds: an order from second 1000 has payBy 2800 and lapses as soon
    // as the clock reads 2800, not one second later.
    const std::time_t payBy = from + kPayMinutes * 60;
    // A multimap puts an equal key after those already there, which keeps each employee's orders
    // in the order they were added.
    orders_.emplace(userNo, Kept{std::move(order), payBy});
}

void OrderShelf::declareUnpaid(EmployeeLedger& ledger, std::string kind, std::size_t most, std::string refusal,
                               EmployeeLedger::Loop loop) {
    // The ledger is kept by bare pointer and its counter captures this shelf, so both must outlive
    // every use of the other.
    ledger_ = &ledger;
    unpaidKind_ = kind;
    ledger.declare(kind, most, std::move(refusal), [this](const std::string& userNo) { return unpaidOf(userNo); }, std::move(loop));
}

std::size_t OrderShelf::unpaidOf(const std::string& userNo) const {
    std::lock_guard lock(mutex_);
    lapseDueLocked();
    const auto [from, to] = orders_.equal_range(userNo);
    return std::count_if(from, to, [](const auto& entry) { return jsonText(entry.second.order, "state") == "1"; });
}

std::optional<std::string> OrderShelf::unpaidRefusal(const std::string& userNo) const {
    // unpaidOf takes the mutex itself, so this must be called without it; before declareUnpaid
    // there is no bound and nothing is refused.
    return ledger_ ? ledger_->refusalPast(unpaidKind_, unpaidOf(userNo)) : std::nullopt;
}

void OrderShelf::lapseDue() {
    std::lock_guard lock(mutex_);
    lapseDueLocked();
}

// Needs mutex_ held. It is const so that the reading methods can run it, which works because
// orders_ is mutable.
void OrderShelf::lapseDueLocked() const {
    const std::time_t now = clock_->seconds();
    std::set<std::string> lapsedNow;
    for (auto& [userNo, kept] : orders_) {
        if (jsonText(kept.order, "state") != "1" || kept.payBy > now) continue;
        kept.order["state"] = "8";
        if (lapsed_) lapsed_(kept.order);
        lapsedNow.insert(userNo);
    }
    // Her oldest lapsed orders go once she has more than the lists keep (an employee's
    // orders stand in the order they were placed, and lapse in that order).
    for (const std::string& userNo : lapsedNow) {
        // Erasing from a multimap leaves the other iterators valid, so `to` still ends the range.
        // With 22 lapsed orders and 20 kept, the first two lapsed ones go, and orders in other
        // states are stepped over.
        auto [from, to] = orders_.equal_range(userNo);
        std::size_t lapsed = std::count_if(from, to, [](const auto& e) { return jsonText(e.second.order, "state") == "8"; });
        for (auto it = from; it != to && lapsed > keptLapsed_;) {
            if (jsonText(it->second.order, "state") != "8") {
                ++it;
                continue;
            }
            it = orders_.erase(it);
            --lapsed;
        }
    }
}

Json OrderShelf::ofEmployee(const std::string& userNo) const {
    std::lock_guard lock(mutex_);
    lapseDueLocked();
    Json list = Json::array();
    auto [first, last] = orders_.equal_range(userNo);
    for (auto it = first; it != last; ++it) list.push_back(it->second.order);
    return list;
}

Json OrderShelf::unpaid() const {
    std::lock_guard lock(mutex_);
    lapseDueLocked();
    Json list = Json::array();
    for (const auto& [userNo, kept] : orders_)
        if (jsonText(kept.order, "state") == "1") list.push_back(kept.order);
    return list;
}

std::optional<std::string> OrderShelf::withPaymentNo(const std::string& paymentNo,
                                                     const std::function<std::string(Json&)>& change) {
    std::lock_guard lock(mutex_);
    if (paymentNo.empty()) return std::nullopt;
    lapseDueLocked();
    // The map is keyed by employee, so a payment number needs a walk through all orders; the first
    // match is the one changed.
    for (auto& [userNo, kept] : orders_)
        if (jsonText(kept.order, "paymentNo") == paymentNo) return change(kept.order);
    return std::nullopt;
}

std::optional<std::string> OrderShelf::ring(const std::string& act, const std::string& paymentNo, const Moved& moved) {
    return withPaymentNo(paymentNo, [&](Json& order) -> std::string {
        const std::string state = jsonText(order, "state");
        std::string next;
        if (act == "pay" && state == "1") next = "2";
        else if (act == "use" && state == "2") next = "3";
        else if (act == "refund" && state == "2") next = "5";
        else if (act == "refund" && state == "5") next = "6";
        const std::string name = jsonText(order, "orderNo");
        // A move the state does not allow still answers with text and leaves the order as it was;
        // nullopt is left for an unknown number.
        if (next.empty()) return "till: order " + name + " in state " + state + " cannot " + act;
        order["state"] = next;
        if (next == "6") order["payBackDate"] = clock_->text();  // the refund's day, for its detail
        if (moved) moved(order, state, next);
        return "till: order " + name + " " + state + " -> " + next;
    });
}

std::optional<std::string> OrderShelf::withOrderNo(const std::string& userNo, const std::string& orderNo,
                                                   const std::function<std::string(Json&)>& change) {
    // Only this employee's range is searched, so another employee's order number finds nothing.
    std::lock_guard lock(mutex_);
    if (userNo.empty() || orderNo.empty()) return std::nullopt;
    lapseDueLocked();
    auto [first, last] = orders_.equal_range(userNo);
    for (auto it = first; it != last; ++it)
        if (jsonText(it->second.order, "orderNo") == orderNo) return change(it->second.order);
    return std::nullopt;
}

}  // namespace hv::sandbox
