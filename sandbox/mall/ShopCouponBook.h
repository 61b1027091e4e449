#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "sandbox/Answer.h"

namespace hv::sandbox {

class CampusClock;

// The shops' coupon offers and the copies the employees took, for one run: seeded from
// "mall.json" ("coupons": offers with their validity as "validFromDays"/"validToDays"
// counted from today; "userCoupons": copies already taken, by "userNo"). Safe from the
// server's threads.
class ShopCouponBook {
public:
    ShopCouponBook(const Json& seed, std::shared_ptr<const CampusClock> clock);
    // Run before the book reads its copies, outside its lock: the orders that hold
    // coupons let those whose time is up go first. Set before the server starts.
    void setBeforeReading(std::function<void()> settle) { beforeReading_ = std::move(settle); }

    // A shop's offers with the count given out so far.
    Json offersOf(long long shopInfoId) const;
    // Takes one copy of an offer for `userNo`: while the offer is valid today, the
    // employee holds fewer than its per-person limit and copies remain. Refusals are 551
    // (not the employee's to take) or 552 (none left).
    Answer take(const std::string& userNo, long long shopCouponId);

    // The employee's coupons an order at the shop may use: unused, valid today, of that
    // shop or of kind "A" (every shop). {"couponList"}.
    Json usableAt(const std::string& userNo, long long shopInfoId) const;
    // A page of the employee's coupons in one state: "A" unused and not past their last
    // day, "B" used, "C" unused and past it. {"couponList", "total"}.
    Json byState(const std::string& userNo, const std::string& state, long long page, long long pageSize) const;
    // Holds a coupon for an unpaid order of `amountCents` at the shop: only an unused,
    // unheld coupon of that employee, valid today, of that shop or of kind "A", whose
    // threshold the amount reaches. Gives the face value in cents taken off, or nothing
    // when it is refused. A held coupon is offered to no other order.
    std::optional<long long> reserve(const std::string& userNo, long long userCouponId, long long shopInfoId,
                                     long long amountCents);
    // The order that held it was paid: the coupon is used.
    void use(long long userCouponId) { unhold(userCouponId, "Y"); }
    // The order that held or used it lapsed unpaid or was refunded: the coupon is free again.
    void release(long long userCouponId) { unhold(userCouponId, "N"); }

private:
    // The offer of a copy merged with the copy's own fields; null for a copy of no offer.
    Json copyRecord(const Json& copy) const;
    const Json* offerOf(long long shopCouponId) const;
    void unhold(long long userCouponId, const char* isUsed);
    bool usable(const Json& copy, const std::string& userNo, long long shopInfoId, const std::string& today) const;
    void settle() const {
        if (beforeReading_) beforeReading_();
    }
    std::function<void()> beforeReading_;
    std::shared_ptr<const CampusClock> clock_;
    mutable std::mutex mutex_;
    Json offers_ = Json::array();
    Json copies_ = Json::array();
    long long nextCopyId_ = 1;
};

}  // namespace hv::sandbox
