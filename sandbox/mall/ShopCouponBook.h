#pragma once
#include <mutex>
#include <string>

#include "platform/foundation/Json.h"
#include "sandbox/Answer.h"

namespace hv::sandbox {

// The shops' coupon offers and the copies the employees took, for one run: seeded from
// "mall.json" ("coupons": offers with their validity as "validFromDays"/"validToDays"
// counted from today; "userCoupons": copies already taken, by "userNo"). Safe from the
// server's threads.
class ShopCouponBook {
public:
    explicit ShopCouponBook(const Json& seed);

    // A shop's offers with the count given out so far.
    Json offersOf(long long shopInfoId) const;
    // Takes one copy of an offer for `userNo`: while the offer is valid today, the
    // employee holds fewer than its per-person limit and copies remain. Refusals are 551
    // (not the employee's to take) or 552 (none left).
    Answer take(const std::string& userNo, long long shopCouponId);

private:
    mutable std::mutex mutex_;
    Json offers_ = Json::array();
    Json copies_ = Json::array();
    long long nextCopyId_ = 1;
};

}  // namespace hv::sandbox
