#include "sandbox/mall/GroupOrderBook.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "sandbox/Request.h"
#include "sandbox/mall/MallBook.h"
#include "sandbox/CampusClock.h"
#include "sandbox/mall/MallTally.h"
#include "sandbox/mall/OrderCodes.h"
#include "sandbox/mall/OrderFigures.h"

namespace hv::sandbox {

namespace {

constexpr int kOrderRefused = 551;

// Exactly one offered value for each attribute of the goods, and nothing else.
std::optional<std::string> refusedChoices(const Json& attributes, const Json& chosen, long long goodsId) {
    if (!chosen.is_array()) return "請選擇商品屬性！";
    std::set<long long> seen;
    for (const Json& choice : chosen) {
        const long long attributeId = jsonInt(choice, "groupAttributeId");
        if (!seen.insert(attributeId).second) return "每個屬性只能選擇一個值！";
        if (jsonInt(choice, "groupGoodsId") != goodsId) return "商品屬性有誤！";
        const Json* attribute = nullptr;
        for (const Json& a : attributes)
            if (jsonInt(a, "groupAttributeId") == attributeId) attribute = &a;
        if (!attribute) return "商品屬性有誤！";
        bool offered = false;
        if (const Json* values = jsonFind(*attribute, "groupAttributeValue"); values && values->is_array())
            for (const Json& v : *values) offered = offered || jsonText(v, "attributeValue") == jsonText(choice, "attributeValue");
        if (!offered) return "商品屬性有誤！";
    }
    if (seen.size() != attributes.size()) return "請選擇商品屬性！";
    return std::nullopt;
}

}  // namespace

GroupOrderBook::GroupOrderBook(std::shared_ptr<const MallBook> mall, std::shared_ptr<const CampusClock> clock,
                               std::shared_ptr<OrderCodes> codes)
    : mall_(std::move(mall)), clock_(clock), codes_(std::move(codes)), shelf_(clock) {}

std::optional<std::string> GroupOrderBook::ring(const std::string& act, const std::string& paymentNo) {
    return shelf_.ring(act, paymentNo, [this](const Json& order, const std::string& from, const std::string& to) {
        const long long goodsId = wholeNumberIn(order.value("sourceId", Json())).value_or(-1);
        const long long pieces = wholeNumberIn(order.value("quantity", Json())).value_or(0);
        if (from == "1" && to == "2") mall_->tally().countGoods(goodsId, pieces);
        else if (from == "2" && to == "5") mall_->tally().countGoods(goodsId, pieces, -1);
    });
}

Answer GroupOrderBook::place(const Request& request) {
    if (request.userNo.empty()) return Answer::error(550, "請先登錄");
    const Json body = request.json();
    const Json* order = jsonFind(body, "orderInfo");
    if (!order || !order->is_object()) return Answer::error(kOrderRefused, "訂單信息有誤！");
    const Json* source = jsonFind(*order, "sourceId");
    const auto goodsId = wholeNumberIn(source ? *source : Json());
    const Json goods = goodsId ? mall_->goodsById(*goodsId) : Json();
    if (!goods.is_object()) return Answer::error(kOrderRefused, "商品不存在！");
    const std::string deadline = jsonText(goods, "goodsExpireDate");
    const std::string now = clock_->text();
    if (deadline.empty() || deadline <= now) return Answer::error(kOrderRefused, "該團購已截止！");
    const Json* quantity = jsonFind(*order, "quantity");
    const auto pieces = wholeNumberIn(quantity ? *quantity : Json());
    if (!pieces || *pieces < 1 || *pieces > kMostPieces) return Answer::error(kOrderRefused, "購買數量有誤！");
    // An order without the list chooses nothing, which only goods without attributes allow.
    const Json* listed = jsonFind(*order, "groupOrderAttr");
    const Json chosen = listed ? *listed : Json::array();
    if (auto refused = refusedChoices(mall_->attributesOf(*goodsId), chosen, *goodsId))
        return Answer::error(kOrderRefused, *refused);
    const Json* phone = jsonFind(*order, "mobilePhone");
    if (phone && !(phone->is_string() && phone->get<std::string>().size() <= kLongestPhone &&
                   phone->get<std::string>().find_first_not_of("0123456789") == std::string::npos))
        return Answer::error(kOrderRefused, "手機號碼有誤！");

    const long long unitCents = std::llround(jsonDouble(goods, "downPayment") * 100);
    std::lock_guard lock(mutex_);
    const std::string orderNo = "G" + std::to_string(100000 + ++issued_);
    Json attributes = Json::array();
    for (Json choice : chosen) {
        choice["orderNo"] = orderNo;
        attributes.push_back(std::move(choice));
    }
    Json made{{"orderNo", orderNo},
              {"paymentNo", codes_->issue()},
              {"sourceType", "B"},
              {"sourceId", std::to_string(*goodsId)},
              {"waresName", jsonText(goods, "goodsName")},
              {"specDesc", ""},
              {"singlePrice", yuanFromCents(unitCents)},
              {"quantity", std::to_string(*pieces)},
              {"totalPrice", yuanFromCents(unitCents * *pieces)},
              {"state", "1"},
              {"userNo", request.userNo},
              {"orderInfoId", 900000 + issued_},
              {"orderDate", now},
              {"groupOrderAttr", std::move(attributes)}};
    if (phone && !phone->get<std::string>().empty()) made["mobilePhone"] = *phone;
    shelf_.add(request.userNo, made);
    return Answer::json(Json{{"orderInfo", std::move(made)}});
}

}  // namespace hv::sandbox
