#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Json.h"
#include "sandbox/Answer.h"
#include "sandbox/mall/OrderShelf.h"

namespace hv::sandbox {

struct Request;
class MallBook;

// The deposit orders of group goods, kept in memory (a restart forgets them). An
// order is the token's employee's; it is taken only before the goods' deadline, for a
// whole quantity from 1, with exactly one offered value for each attribute of those
// goods. The unit price and total are the server's deposit x quantity, whatever the
// body says; a new order starts in state "1" with a payment number of its own.
class GroupOrderBook {
public:
    static constexpr long long kMostPieces = 9999;

    explicit GroupOrderBook(std::shared_ptr<const MallBook> mall) : mall_(std::move(mall)) {}

    // "grouponAu/Group_insertNewOrder.action": {"orderInfo": {...}} -> {"orderInfo": the order}.
    Answer place(const Request& request);

    // The orders an employee placed, oldest first.
    Json ordersOf(const std::string& userNo) const { return shelf_.ofEmployee(userNo); }
    OrderShelf& shelf() { return shelf_; }

private:
    std::shared_ptr<const MallBook> mall_;
    std::mutex mutex_;
    OrderShelf shelf_;
    long long issued_ = 0;
};

}  // namespace hv::sandbox
