#pragma once

struct Coupon;

// Decides whether a ticked coupon fits the order (the order page). `coupon` is null when
// the user takes the tick off; the answer is then ignored.
class CouponChoiceDelegate {
public:
    virtual ~CouponChoiceDelegate() = default;
    virtual bool selectedCoupon(const Coupon* coupon) = 0;
};
