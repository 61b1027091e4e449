#include "sandbox/mall/WareOrderBook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sandbox/Request.h"
#include "sandbox/mall/OrderFigures.h"
#include "sandbox/mall/MallBook.h"
#include "sandbox/mall/ShopCouponBook.h"

namespace hv::sandbox {

namespace {

constexpr int kWareOrderRefused = 551;

Json wareOrderField(const Json& order, const char* key) {
    const Json* found = jsonFind(order, key);
    return found ? *found : Json();
}

}  // namespace

Answer WareOrderBook::place(const Request& request) {
    if (request.userNo.empty()) return Answer::error(550, "請先登錄");
    const Json body = request.json();
    const Json* order = jsonFind(body, "orderInfo");
    if (!order || !order->is_object()) return Answer::error(kWareOrderRefused, "訂單信息有誤！");
    const auto wareId = wholeNumberIn(wareOrderField(*order, "sourceId"));
    if (!wareId) return Answer::error(kWareOrderRefused, "商品不存在！");
    const auto pieces = wholeNumberIn(wareOrderField(*order, "quantity"));
    if (!pieces || *pieces < 1 || *pieces > kMostPieces) return Answer::error(kWareOrderRefused, "購買數量有誤！");
    Ask ask{request.userNo, *wareId, *pieces, std::nullopt};
    if (const Json* phone = jsonFind(*order, "mobilePhone"); phone && phone->is_string()) ask.mobilePhone = phone->get<std::string>();
    ask.userCouponId = wholeNumberIn(wareOrderField(*order, "userCouponId"));
    return placeFor(ask);
}

Answer WareOrderBook::placeFor(const Ask& ask) {
    if (ask.userNo.empty()) return Answer::error(550, "請先登錄");
    const Json ware = mall_->wareById(ask.shopWaresId);
    if (!ware.is_object()) return Answer::error(kWareOrderRefused, "商品不存在！");
    const std::string end = jsonText(ware, "validDateEnd");
    if (end.empty() || end <= orderClock() || jsonText(ware, "state") == "0")
        return Answer::error(kWareOrderRefused, "該商品已下架！");
    if (ask.pieces < 1 || ask.pieces > kMostPieces) return Answer::error(kWareOrderRefused, "購買數量有誤！");

    const long long unitCents = std::llround(jsonDouble(ware, "waresPrefPrice") * 100);
    long long totalCents = unitCents * ask.pieces;
    const bool withCoupon = ask.userCouponId && *ask.userCouponId > 0;
    if (withCoupon) {
        const auto off = coupons_ ? coupons_->redeem(ask.userNo, *ask.userCouponId, jsonInt(ware, "shopInfoId", -1),
                                                     totalCents)
                                  : std::nullopt;
        if (!off) return Answer::error(kWareOrderRefused, "優惠券不可用！");
        totalCents = std::max(0LL, totalCents - *off);
    }
    std::lock_guard lock(mutex_);
    char number[32];
    std::snprintf(number, sizeof number, "W%06lld", 800000 + ++issued_);
    const std::string orderNo = "A" + std::to_string(100000 + issued_);
    Json made{{"orderNo", orderNo},
              {"paymentNo", number},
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
              {"orderDate", orderClock()},
              {"createDate", orderClock()}};
    if (ask.mobilePhone) made["mobilePhone"] = *ask.mobilePhone;
    if (withCoupon) made["userCouponId"] = *ask.userCouponId;
    shelf_.add(ask.userNo, made);
    return Answer::json(Json{{"orderInfo", std::move(made)}});
}

}  // namespace hv::sandbox
