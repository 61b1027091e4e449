/*
 * Keeps the shops' coupon offers and the employees' copies as two JSON arrays under one mutex,
 * joined by "shopCouponId". A copy made by take stores only its ids, owner and use state; the
 * offer's fields are merged in whenever it is read. reserve marks a copy "held" for an order, and
 * use or release ends that hold through unhold. usableAt, byState and reserve run the settle
 * callback before they lock, since orders that lapse there may release coupons, which needs the
 * same mutex.
 */
#include "sandbox/mall/ShopCouponBook.h"

#include "platform/foundation/Record.h"
#include "sandbox/CampusClock.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

namespace {

Json couponSeedList(const Json& seed, const char* key) {
    const Json* found = jsonFind(seed, key);
    return found && found->is_array() ? *found : Json::array();
}

// Used copies count too, so using a coupon does not make room for another under the per-person
// limit.
long long copiesHeld(const Json& copies, const std::string& userNo, long long offerId) {
    long long held = 0;
    for (const Json& copy : copies)
        if (jsonText(copy, "userNo") == userNo && jsonInt(copy, "shopCouponId") == offerId) ++held;
    return held;
}

}  // namespace

ShopCouponBook::ShopCouponBook(const Json& seed, std::shared_ptr<const CampusClock> clock) : clock_(std::move(clock)) {
    offers_ = couponSeedList(seed, "coupons");
    for (Json& offer : offers_) {
        // Day offsets become fixed dates once, at construction: -1 and 7 give yesterday and a week
        // from today, and they do not move as the clock goes on. The offsets are then erased so
        // that no answer carries them.
        offer["validDateStart"] = clock_->day(jsonInt(offer, "validFromDays"));
        offer["validDateEnd"] = clock_->day(jsonInt(offer, "validToDays"));
        offer.erase("validFromDays");
        offer.erase("validToDays");
    }
    copies_ = couponSeedList(seed, "userCoupons");
    // New ids start above the highest seeded one: copies 3 and 9 make the next id 10.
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
    if (!offer) return Answer::refusal("優惠券不存在！");
    // Dates are whole days: valid from its first day through its last.
    const std::string today = clock_->day(0);
    // Dates are compared as text here and below, which holds only while day() gives a form that
    // sorts by date.
    if (today < jsonText(*offer, "validDateStart") || today > jsonText(*offer, "validDateEnd"))
        return Answer::refusal("優惠券不在有效期內！");
    const long long limit = jsonInt(*offer, "singleAmountLimit");
    if (copiesHeld(copies_, userNo, shopCouponId) >= limit)
        return Answer::refusal("每人限領" + std::to_string(limit) + "張！");
    const long long given = jsonInt(*offer, "haveSendAmount");
    // With 10 to distribute, a count of 9 gives out the last copy and a count of 10 is refused.
    // The check and the raised count share one lock, so two takers cannot both get the last.
    if (given >= jsonInt(*offer, "distributeAmount")) return Answer::error(552, "優惠券已領完！");
    (*offer)["haveSendAmount"] = given + 1;
    // The answer carries the whole offer with its raised count, while copies_ keeps just the short
    // record.
    Json copy = *offer;
    copy["userCouponId"] = nextCopyId_++;
    copy["userNo"] = userNo;
    copy["isUsed"] = "N";
    copies_.push_back(
        Json{{"userCouponId", copy["userCouponId"]}, {"userNo", userNo}, {"shopCouponId", shopCouponId}, {"isUsed", "N"}});
    return Answer::json(Json{{"userCoupon", std::move(copy)}});
}

// Needs mutex_ held, as do copyRecord and usable; the pointer leads into offers_.
const Json* ShopCouponBook::offerOf(long long shopCouponId) const {
    for (const Json& o : offers_)
        if (jsonInt(o, "shopCouponId") == shopCouponId) return &o;
    return nullptr;
}

Json ShopCouponBook::copyRecord(const Json& copy) const {
    const Json* offer = offerOf(jsonInt(copy, "shopCouponId"));
    if (!offer) return nullptr;
    Json record = *offer;
    record["userCouponId"] = copy["userCouponId"];
    record["userNo"] = copy["userNo"];
    record["isUsed"] = jsonText(copy, "isUsed", "N");
    // Unused yet not free: an unpaid order holds it until it is paid or lapses.
    if (copy.contains("held")) record["isHeld"] = "Y";
    return record;
}

bool ShopCouponBook::usable(const Json& copy, const std::string& userNo, long long shopInfoId,
                            const std::string& today) const {
    if (jsonText(copy, "userNo") != userNo || jsonText(copy, "isUsed", "N") == "Y" || copy.contains("held")) return false;
    const Json* offer = offerOf(jsonInt(copy, "shopCouponId"));
    if (!offer || today < jsonText(*offer, "validDateStart") || today > jsonText(*offer, "validDateEnd")) return false;
    return jsonText(*offer, "couponType") == "A" || jsonInt(*offer, "shopInfoId", -1) == shopInfoId;
}

Json ShopCouponBook::usableAt(const std::string& userNo, long long shopInfoId) const {
    // Must come before the lock: the callback can lead to release, and a std::mutex must not be
    // locked twice by one thread.
    settle();
    std::lock_guard lock(mutex_);
    const std::string today = clock_->day(0);
    Json list = Json::array();
    for (const Json& copy : copies_)
        if (usable(copy, userNo, shopInfoId, today)) list.push_back(copyRecord(copy));
    return Json{{"couponList", std::move(list)}};
}

Json ShopCouponBook::byState(const std::string& userNo, const std::string& state, long long page,
                             long long pageSize) const {
    settle();
    std::lock_guard lock(mutex_);
    const std::string today = clock_->day(0);
    Json all = Json::array();
    for (const Json& copy : copies_) {
        if (jsonText(copy, "userNo") != userNo) continue;
        Json record = copyRecord(copy);
        if (record.is_null()) continue;
        const bool used = jsonText(record, "isUsed") == "Y";
        const bool expired = today > jsonText(record, "validDateEnd");
        // Use is looked at first, so a used coupon past its last day is "B", not "C". A held one
        // is still unused and stays under "A" until its last day has passed.
        const std::string its = used ? "B" : expired ? "C" : "A";
        if (its == state) all.push_back(std::move(record));
    }
    Json list = Json::array();
    const long long total = static_cast<long long>(all.size());
    const long long first = (page - 1) * pageSize;
    // Page 2 of size 10 starts at index 10, so 13 coupons give indices 10 to 12. A page below 1
    // starts negative and gives an empty list; the total still counts the whole state.
    for (long long i = first; i >= 0 && i < total && i < first + pageSize; ++i) list.push_back(all[std::size_t(i)]);
    return Json{{"couponList", std::move(list)}, {"total", total}};
}

std::optional<long long> ShopCouponBook::reserve(const std::string& userNo, long long userCouponId, long long shopInfoId,
                                                 long long amountCents) {
    settle();
    std::lock_guard lock(mutex_);
    for (Json& copy : copies_) {
        if (jsonInt(copy, "userCouponId", -1) != userCouponId) continue;
        if (!usable(copy, userNo, shopInfoId, clock_->day(0))) return std::nullopt;
        const Json* offer = offerOf(jsonInt(copy, "shopCouponId"));
        // Cents rounded from the offer's yuan, as the order's amounts are.
        const auto cents = [](double yuan) { return static_cast<long long>(yuan * 100 + (yuan < 0 ? -0.5 : 0.5)); };
        const Json* limit = jsonFind(*offer, "moneyLimit");
        const Json* face = jsonFind(*offer, "faceValue");
        const double limitYuan = limit && limit->is_number() ? limit->get<double>() : 0;
        const double faceYuan = face && face->is_number() ? face->get<double>() : 0;
        // A limit of 50 yuan is 5000 cents: 4999 is refused and 5000 passes. An offer without a
        // numeric limit counts as 0.
        if (amountCents < cents(limitYuan)) return std::nullopt;
        // Marked under the same lock as the check, so two orders placed at once cannot both get
        // the coupon.
        copy["held"] = true;
        // The face value is not capped at the amount; the caller keeps its total from going below
        // zero.
        return cents(faceYuan);
    }
    return std::nullopt;
}

// Does not settle first, because it may itself be running inside a lapse. An id that matches no
// copy changes nothing.
void ShopCouponBook::unhold(long long userCouponId, const char* isUsed) {
    std::lock_guard lock(mutex_);
    for (Json& copy : copies_)
        if (jsonInt(copy, "userCouponId", -1) == userCouponId) {
            copy.erase("held");
            copy["isUsed"] = isUsed;
        }
}

}  // namespace hv::sandbox
