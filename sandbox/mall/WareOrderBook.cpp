/*
 * Places orders for single wares and carries out what follows when they are paid, refunded or
 * lapse. place turns a request into a checked Ask, and placeFor checks the ware and its dates,
 * then holds mutex_ while it tests the unpaid bound, reserves the coupon and adds the order to the
 * shelf. Afterwards the order's own "userCouponId" leads back to the coupon: the shelf's lapse
 * callback frees it, and ring uses it up or frees it while keeping the mall's tally in step.
 */
#include "sandbox/mall/WareOrderBook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/foundation/Text.h"
#include "sandbox/Request.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/mall/GroupOrderBook.h"
#include "sandbox/mall/MallBook.h"
#include "sandbox/CampusClock.h"
#include "sandbox/mall/MallTally.h"
#include "sandbox/mall/OrderCodes.h"
#include "sandbox/mall/OrderFigures.h"
#include "sandbox/mall/ShopCouponBook.h"

namespace hv::sandbox {

namespace {


// What a ware order keeps of its body; the phone is checked as a group order's is.
const RecordColumns& wareOrderColumns() {
    // Built once on the first call and shared from then on; C++ makes this initialization
    // thread-safe.
    static const RecordColumns columns = [] {
        RecordColumns order("訂單信息有誤！");
        order.wholeNumber("sourceId").needed().between(1, std::numeric_limits<long long>::max()).refusedWith("商品不存在！");
        order.wholeNumber("quantity").needed().between(1, WareOrderBook::kMostPieces).refusedWith("購買數量有誤！");
        order.text("mobilePhone").upTo(GroupOrderBook::kLongestPhone).onlyOf("0123456789").refusedWith("手機號碼有誤！");
        // Not marked as needed and without a range: an order may leave it out, and zero or a
        // negative number later counts as no coupon.
        order.wholeNumber("userCouponId").refusedWith("優惠券不可用！");
        order.text("consigneeAddress").upTo(WareOrderBook::kLongestAddress).refusedWith("收貨地址過長！");
        return order;
    }();
    return columns;
}

// The coupon an order holds, if any.
std::optional<long long> couponOf(const Json& order) {
    const long long id = jsonInt(order, "userCouponId", -1);
    return id > 0 ? std::optional<long long>(id) : std::nullopt;
}

}  // namespace

// The lapse callback copies the member coupons_, since the parameter has been moved from by then.
// Members are initialized in the order the class declares them, so coupons_ must stay declared
// before shelf_. The clock is copied, not moved, because the shelf needs it too.
WareOrderBook::WareOrderBook(std::shared_ptr<const MallBook> mall, std::shared_ptr<ShopCouponBook> coupons,
                             std::shared_ptr<const CampusClock> clock, std::shared_ptr<OrderCodes> codes)
    : mall_(std::move(mall)),
      coupons_(std::move(coupons)),
      clock_(clock),
      codes_(std::move(codes)),
      shelf_(clock, [coupons = coupons_](const Json& order) {
          if (auto coupon = couponOf(order); coupon && coupons) coupons->release(*coupon);
      }) {}

std::optional<std::string> WareOrderBook::ring(const std::string& act, const std::string& paymentNo) {
    return shelf_.ring(act, paymentNo, [this](const Json& order, const std::string& from, const std::string& to) {
        // placeFor stores these numbers as text, so they are read back with wholeNumberOf. An
        // unreadable quantity becomes 0 pieces.
        const long long wareId = StoredRecordBuilder::wholeNumberOf(order.value("sourceId", Json())).value_or(-1);
        const long long pieces = StoredRecordBuilder::wholeNumberOf(order.value("quantity", Json())).value_or(0);
        const auto coupon = couponOf(order);
        if (from == "1" && to == "2") {
            mall_->tally().countWare(wareId, pieces);
            if (coupon && coupons_) coupons_->use(*coupon);
        } else if (from == "2" && to == "5") {
            // The same pieces are taken off again: an order of 3 adds 3 when paid and removes 3
            // here. The later move from "5" to "6" does nothing more, or the refund would count
            // twice.
            mall_->tally().countWare(wareId, pieces, -1);
            if (coupon && coupons_) coupons_->release(*coupon);
        }
    });
}

Answer WareOrderBook::place(const Request& request) {
    if (request.userNo.empty()) return Answer::error(550, "請先登錄");
    const Json body = request.json();
    const Json* order = jsonFind(body, "orderInfo");
    if (!order || !order->is_object()) return Answer::refusal("訂單信息有誤！");
    const auto built = StoredRecordBuilder::build(*order, wareOrderColumns());
    if (!built) return Answer::refusal(*built.refused);
    const Json& kept = built.record;
    // Read as the columns were checked, by the one reading of a whole number.
    const auto ware = StoredRecordBuilder::wholeNumberOf(kept.value("sourceId", Json()));
    const auto pieces = StoredRecordBuilder::wholeNumberOf(kept.value("quantity", Json()));
    if (!ware || !pieces) return Answer::refusal("訂單信息有誤！");
    // The employee comes from the request, not from the body, so a body cannot order in another's
    // name.
    Ask ask{request.userNo, *ware, *pieces, std::nullopt};
    // An empty phone leaves the field unset, and the order is then made without "mobilePhone".
    if (const std::string phone = jsonText(kept, "mobilePhone"); !phone.empty()) ask.mobilePhone = phone;
    if (const Json* coupon = jsonFind(kept, "userCouponId")) ask.userCouponId = StoredRecordBuilder::wholeNumberOf(*coupon);
    ask.consigneeAddress = jsonText(kept, "consigneeAddress");
    return placeFor(ask);
}

// Checks the employee and the pieces again, so the rules also hold for an Ask that did not come
// through place.
Answer WareOrderBook::placeFor(const Ask& ask) {
    if (ask.userNo.empty()) return Answer::error(550, "請先登錄");
    const Json ware = mall_->wareById(ask.shopWaresId);
    if (!ware.is_object()) return Answer::refusal("商品不存在！");
    const std::string now = clock_->text();
    const std::string end = jsonText(ware, "validDateEnd");
    // The end is exclusive: a ware whose end equals the present time is already refused, and so is
    // one with no end date.
    if (end.empty() || end <= now || jsonText(ware, "state") == "0")
        return Answer::refusal("該商品已下架！");
    if (jsonText(ware, "validDateStart") > now) return Answer::refusal("該商品尚未開售！");
    if (ask.pieces < 1 || ask.pieces > kMostPieces) return Answer::refusal("購買數量有誤！");

    // Counted and added under one lock, before a coupon is taken for it.
    std::lock_guard lock(mutex_);
    // Asked before reserve, so that a refusal here leaves no coupon held by an order that was
    // never made.
    if (auto full = shelf_.unpaidRefusal(ask.userNo)) return Answer::refusal(*full);
    // Rounded, not cut: 19.99 * 100 can fall just under 1999 as a double. From here on the sums
    // are whole cents, so 3 pieces make 5997.
    const long long unitCents = std::llround(jsonDouble(ware, "waresPrefPrice") * 100);
    long long totalCents = unitCents * ask.pieces;
    const bool withCoupon = ask.userCouponId && *ask.userCouponId > 0;
    if (withCoupon) {
        const auto off = coupons_ ? coupons_->reserve(ask.userNo, *ask.userCouponId, jsonInt(ware, "shopInfoId", -1),
                                                     totalCents)
                                  : std::nullopt;
        // A coupon that was asked for but cannot be used refuses the whole order instead of
        // placing it at full price. Without a coupon book it is refused as well.
        if (!off) return Answer::refusal("優惠券不可用！");
        // A face value above the total gives 0: 500 cents less 800 is not -300.
        totalCents = std::max(0LL, totalCents - *off);
    }
    // One counter feeds both numbers: when it goes from 4 to 5, the order is "A100005" with
    // "orderInfoId" 800005.
    const std::string orderNo = "A" + std::to_string(100000 + ++issued_);
    Json made{{"orderNo", orderNo},
              {"paymentNo", codes_->issue()},
              {"sourceType", "A"},
              {"sourceId", std::to_string(ask.shopWaresId)},
              {"waresName", jsonText(ware, "waresName")},
              {"specDesc", ""},
              {"singlePrice", yuanFromCents(unitCents)},
              {"quantity", std::to_string(ask.pieces)},
              {"totalPrice", yuanFromCents(totalCents)},
              {"state", "1"},
              {"userNo", ask.userNo},
              {"orderInfoId", 800000 + issued_},
              {"orderDate", now},
              {"createDate", now}};
    if (ask.mobilePhone) made["mobilePhone"] = *ask.mobilePhone;
    if (!ask.consigneeAddress.empty()) made["consigneeAddress"] = ask.consigneeAddress;
    // The only link from the order to its coupon; without it couponOf finds nothing, and the
    // coupon stays held after the order is paid or lapses.
    if (withCoupon) made["userCouponId"] = *ask.userCouponId;
    // Passed as a copy, since the answer still needs the record. From here the order counts toward
    // the unpaid bound.
    shelf_.add(ask.userNo, made);
    return Answer::json(Json{{"orderInfo", std::move(made)}});
}

}  // namespace hv::sandbox
