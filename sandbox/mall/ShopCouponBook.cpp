#include "sandbox/mall/ShopCouponBook.h"

#include "platform/foundation/Record.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

namespace {

Json couponSeedList(const Json& seed, const char* key) {
    const Json* found = jsonFind(seed, key);
    return found && found->is_array() ? *found : Json::array();
}

long long copiesHeld(const Json& copies, const std::string& userNo, long long offerId) {
    long long held = 0;
    for (const Json& copy : copies)
        if (jsonText(copy, "userNo") == userNo && jsonInt(copy, "shopCouponId") == offerId) ++held;
    return held;
}

}  // namespace

ShopCouponBook::ShopCouponBook(const Json& seed) {
    offers_ = couponSeedList(seed, "coupons");
    for (Json& offer : offers_) {
        offer["validDateStart"] = seedDay(jsonInt(offer, "validFromDays"));
        offer["validDateEnd"] = seedDay(jsonInt(offer, "validToDays"));
        offer.erase("validFromDays");
        offer.erase("validToDays");
    }
    copies_ = couponSeedList(seed, "userCoupons");
    for (const Json& copy : copies_) nextCopyId_ = std::max(nextCopyId_, jsonInt(copy, "userCouponId") + 1);
}

Json ShopCouponBook::offersOf(long long shopInfoId) const {
    std::lock_guard lock(mutex_);
    Json list = Json::array();
    for (const Json& offer : offers_)
        if (jsonInt(offer, "shopInfoId") == shopInfoId) list.push_back(offer);
    return Json{{"shopCouponList", std::move(list)}};
}

Answer ShopCouponBook::take(const std::string& userNo, long long shopCouponId) {
    std::lock_guard lock(mutex_);
    Json* offer = nullptr;
    for (Json& o : offers_)
        if (jsonInt(o, "shopCouponId") == shopCouponId) offer = &o;
    if (!offer) return Answer::error(551, "優惠券不存在！");
    // Dates are whole days: valid from its first day through its last.
    const std::string today = seedDay(0);
    if (today < jsonText(*offer, "validDateStart") || today > jsonText(*offer, "validDateEnd"))
        return Answer::error(551, "優惠券不在有效期內！");
    const long long limit = jsonInt(*offer, "singleAmountLimit");
    if (copiesHeld(copies_, userNo, shopCouponId) >= limit)
        return Answer::error(551, "每人限領" + std::to_string(limit) + "張！");
    const long long given = jsonInt(*offer, "haveSendAmount");
    if (given >= jsonInt(*offer, "distributeAmount")) return Answer::error(552, "優惠券已領完！");
    (*offer)["haveSendAmount"] = given + 1;
    Json copy = *offer;
    copy["userCouponId"] = nextCopyId_++;
    copy["userNo"] = userNo;
    copy["isUsed"] = "N";
    copies_.push_back(Json{{"userCouponId", copy["userCouponId"]}, {"userNo", userNo}, {"shopCouponId", shopCouponId}});
    return Answer::json(Json{{"userCoupon", std::move(copy)}});
}

}  // namespace hv::sandbox
