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
class CampusClock;
class OrderCodes;

// The deposit orders of group goods, kept in memory (a restart forgets them). An
// order is the token's employee's; it is taken only before the goods' deadline, for a
// whole quantity from 1, with exactly one offered value for each attribute of those
// goods. The unit price and total are the server's deposit x quantity, whatever the
// body says; a new order starts in state "1" with a payment number of its own. A
// mobile number, when sent, is a text of digits. Paying at the till counts the buyer
// and the places; a refund takes them back.
class GroupOrderBook {
public:
    static constexpr long long kMostPieces = 9999;

    static constexpr std::size_t kLongestPhone = 20;

    GroupOrderBook(std::shared_ptr<const MallBook> mall, std::shared_ptr<const CampusClock> clock,
                   std::shared_ptr<OrderCodes> codes);

    // "grouponAu/Group_insertNewOrder.action": {"orderInfo": {...}} -> {"orderInfo": the order}.
    Answer place(const Request& request);

    // The orders an employee placed, oldest first.
    Json ordersOf(const std::string& userNo) const { return shelf_.ofEmployee(userNo); }
    OrderShelf& shelf() { return shelf_; }
    // The till's act on the order of a payment number; nothing when none has it.
    std::optional<std::string> ring(const std::string& act, const std::string& paymentNo);

private:
    std::shared_ptr<const MallBook> mall_;
    std::shared_ptr<const CampusClock> clock_;
    std::shared_ptr<OrderCodes> codes_;
    std::mutex mutex_;
    OrderShelf shelf_;
    long long issued_ = 0;
};

}  // namespace hv::sandbox
