#pragma once
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "sandbox/Answer.h"
#include "sandbox/mall/OrderShelf.h"

namespace hv::sandbox {

struct Request;
class CampusClock;
class EmployeeLedger;
class OrderCodes;
class RecordColumns;

// The treasure draws and everybody's purchases of their shares, kept in memory (a
// restart starts again from the seed). An order of shares is an unpaid order with a
// payment number of its own, which holds its shares for the time an order may stay
// unpaid (OrderShelf) and then lapses and frees them. Paid at the till, it becomes a
// purchase: the draw's next numbers, counted from 10000001, and a pay number of its
// own (the time of payment as HHmmssSSS). A draw whose last share is paid for, or
// that the seed shows sold out, is announced at once: the pay numbers of the last 50
// purchases of all draws up to that moment are summed, and the sum's remainder by the
// draw's shares, plus 10000001, is the winning number; the winning-number question
// answers exactly those purchases and that sum, so the page and the book agree.
//
// The seed: the catalogue's draws, and "draws.json" beside it: "crowd" (the buyers
// who bought what was sold before, cycled), "names" (employee names by number),
// "own" ({"bonusGoodsId", "userNo", "quantities"}: purchases of named employees) and
// "participants" (by draw id, how many purchases its sold shares make). Each draw's
// record carries "heldSell", the shares unpaid orders hold, which nobody can buy.
class DrawBook {
public:
    static constexpr long long kFirstNumber = 10000001;
    static constexpr std::size_t kCounted = 50;
    static constexpr std::size_t kUnpaidOrders = 3;
    static constexpr const char* kUnpaidKind = "unpaid draw orders";
    static constexpr long long kLapsedHoldHours = 24;
    // Every order of hers that can have lapsed within kLapsedHoldHours: her unpaid orders
    // at once, each lapsing once a payment window.
    static constexpr std::size_t kKeptLapsed =
        kUnpaidOrders * (kLapsedHoldHours * 60 / OrderShelf::kPayMinutes + 1);

    DrawBook(const Json& onSale, const Json& announced, const Json& seed, std::shared_ptr<const CampusClock> clock,
             std::shared_ptr<OrderCodes> codes);

    // Declares the employee's unpaid draw orders as a kind of `ledger`, kUnpaidOrders at most.
    void declareUnpaid(EmployeeLedger& ledger);
    // The catalogue lists: {"bonusGoodsInfo": a page, each row with "totalCount"}.
    Json draws(bool announced, const Request& request) const;
    // The token employee's numbers in a draw: {"bonusNoInfo": [...]}.
    Json numbersOf(const Request& request) const;
    // A page of a draw's purchases, newest first: {"bonusOrderInfo", "total"}.
    Json purchasesOf(const Request& request) const;
    // The purchases counted for a draw time ("exceptDate") and their pay numbers' sum.
    Json counted(const Request& request) const;
    // {"bonusOrder": {"quantity", "bonusGoodsId"}} for the token's employee: an unpaid
    // order of shares still free (neither sold nor held by another unpaid order). An
    // employee holds at most one unpaid order of a draw and kUnpaidOrders in all, so
    // that nobody keeps shares from others by ordering without paying. For
    // kLapsedHoldHours after an order of a draw lapses unpaid, its shares count against
    // the employee's next orders of that draw: they take at most the shares left less
    // those, so that nobody keeps a whole draw off sale for ever by holding all it has
    // left again each time a hold lapses: half an hour a day at most.
    Answer buy(const Request& request);
    // The employee's draw orders as the order list shows an order (source type "C", the
    // draw under "bonusGoodsInfo"): those unpaid, and those that lapsed unpaid.
    Json unpaidOrdersOf(const std::string& userNo) const;
    // The till paying the draw order of a payment number (nothing when none has it);
    // a draw order is neither used nor refunded at a till.
    std::optional<std::string> ring(const std::string& act, const std::string& paymentNo);
    // The token employee's draws on sale ("state" "2") or announced ("3"), newest
    // purchase first, each with the employee's shares under "bonusOrderInfo".
    Json mine(const Request& request) const;

private:
    static const RecordColumns& orderColumns();
    struct Purchase {
        long long id = 0;
        long long drawId = 0;
        std::string userNo, empName, portrait;
        long long quantity = 0;
        std::time_t paid = 0;
        int millis = 0;
        std::vector<long long> numbers;
        long long payNo() const;
        Json json() const;
    };
    struct Draw {
        Json record;
        bool announced = false;
        long long total = 0, sold = 0, nextNumber = kFirstNumber;
        std::time_t announcedAt = 0;  // the order of the announced list
    };

    void seedPurchases(const Json& seed, std::time_t now);
    long long heldShares(long long drawId) const;
    // The shares of the employee's orders of the draw that lapsed unpaid within the
    // last kLapsedHoldHours.
    long long lapsedShares(const std::string& userNo, long long drawId) const;
    // The draw's record with the shares unpaid orders hold now.
    Json withHeld(const Draw& draw) const;
    Purchase& record(Draw& draw, Purchase purchase);
    void announce(Draw& draw, std::time_t at);
    std::vector<const Purchase*> countedUpTo(std::time_t at) const;
    Draw* drawById(long long id);
    const Draw* drawById(long long id) const;
    std::string nameOf(const std::string& userNo) const;

    std::shared_ptr<const CampusClock> clock_;
    std::shared_ptr<OrderCodes> codes_;
    mutable std::mutex mutex_;
    OrderShelf unpaid_;  // the orders of shares; behind mutex_ as well
    long long lastOrder_ = 0;
    std::vector<Draw> draws_;
    std::vector<Purchase> purchases_;  // in the order they were made
    std::map<std::string, std::string> names_;
    long long lastId_ = 0;
};

}  // namespace hv::sandbox
