#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "sandbox/Answer.h"
#include "sandbox/mall/OrderShelf.h"

namespace hv::sandbox {

struct Request;
class MallBook;
class CampusClock;
class OrderCodes;
class ShopCouponBook;

// The orders of wares, kept in memory (a restart forgets them). An order is the
// token's employee's, for a whole quantity from 1 of a ware on sale (its validity begun
// and not yet over); the unit price and total are the server's own, whatever the body
// says, and a new order starts in state "1" with a payment number of its own and the
// delivery address it names. A coupon named by the order is held for it only when the
// coupon book allows it for this employee, shop and amount; its value comes off the
// server's total, never below 0. Paying at the till uses the coupon and counts the sale;
// a refund takes the sale back and frees the coupon, as does an order lapsing unpaid.
class WareOrderBook {
public:
    static constexpr long long kMostPieces = 9999;

    // What an order is made of once its body has been read.
    struct Ask {
        std::string userNo;
        long long shopWaresId = 0;
        long long pieces = 0;
        std::optional<std::string> mobilePhone;
        std::optional<long long> userCouponId;  // none, or -1 as the page sends it: no coupon
        std::string consigneeAddress;
    };
    static constexpr std::size_t kLongestAddress = 200;  // UTF-16 units

    WareOrderBook(std::shared_ptr<const MallBook> mall, std::shared_ptr<ShopCouponBook> coupons,
                  std::shared_ptr<const CampusClock> clock, std::shared_ptr<OrderCodes> codes);

    // "grouponAu/Shop_insertNewOrder.action": {"orderInfo": {...}} -> {"orderInfo": the order}.
    Answer place(const Request& request);
    // Places an order that was read and checked for its employee: the ware on sale,
    // priced by the server, less the coupon it names.
    Answer placeFor(const Ask& ask);

    // The orders an employee placed, oldest first.
    Json ordersOf(const std::string& userNo) const { return shelf_.ofEmployee(userNo); }
    OrderShelf& shelf() { return shelf_; }
    // The till's act on the order of a payment number; nothing when none has it.
    std::optional<std::string> ring(const std::string& act, const std::string& paymentNo);

private:
    std::shared_ptr<const MallBook> mall_;
    std::shared_ptr<ShopCouponBook> coupons_;
    std::shared_ptr<const CampusClock> clock_;
    std::shared_ptr<OrderCodes> codes_;
    mutable std::mutex mutex_;
    OrderShelf shelf_;
    long long issued_ = 0;
};

}  // namespace hv::sandbox
