#pragma once
#include <optional>
#include <string>

#include "core/ServerDate.h"
#include "core/records/BaseProperties.h"

// A mall coupon: a shop's offer (face value, least order amount, validity, how many one
// person may take) and, once taken, the user's copy of it.
struct Coupon : BaseProperties {
    std::optional<long long> shopCouponId;
    std::string couponName;
    std::optional<long long> shopInfoId;
    std::string couponType;  // "A": every ware of the mall; else one shop's
    std::optional<double> moneyLimit;  // yuan an order must reach
    std::string validDateStart;        // the server's date texts
    std::string validDateEnd;
    std::optional<double> faceValue;  // yuan taken off an order
    std::optional<double> distributeAmount;
    std::string remark;
    std::string state;
    std::optional<double> singleAmountLimit;
    std::optional<double> haveSendAmount;
    std::optional<long long> userCouponId;
    std::string userNo;
    std::string isUsed;
    std::string isHeld;  // "Y": unused, yet an unpaid order holds it
    std::string shopName;
    std::string imgUrl;

    HV_RECORD_DERIVED(Coupon, BaseProperties, shopCouponId, couponName, shopInfoId, couponType, moneyLimit,
                      validDateStart, validDateEnd, faceValue, distributeAmount, remark, state, singleAmountLimit,
                      haveSendAmount, userCouponId, userNo, isUsed, shopName, imgUrl, isHeld)

    // The validity's days as the server wrote them (no zone shift); invalid when absent.
    ServerDate validDateStartDate() const { return ServerDate(validDateStart); }
    ServerDate validDateEndDate() const { return ServerDate(validDateEnd); }

    // A new copy for `userNo` to take a shop's offer: enabled, unused, one of it.
    static Coupon forTaking(const std::string& userNo);
};
