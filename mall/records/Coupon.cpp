/*
 * Fills a blank coupon record with the starting values of a user's own copy.
 */
#include "mall/records/Coupon.h"

Coupon Coupon::forTaking(const std::string& userNo) {
    Coupon c;
    c.isEnable = "Y";
    c.userNo = userNo;
    c.creater = userNo;
    c.distributeAmount = 0;
    c.isUsed = "N";
    c.singleAmountLimit = 1;
    c.haveSendAmount = 0;
    c.couponType = "B";
    return c;
}
