/*
 * Takes deposit orders for group goods and counts their sales. place checks the body in steps
 * (login, goods, deadline, columns, one choice for each attribute), then numbers the order under
 * the mutex and puts it on the shelf in state "1". ring later passes a till act to the shelf, and
 * the state change reported back decides whether the catalogue's tally gains or loses the pieces.
 * The client's choices are matched against the goods' own attributes, and the price comes from the
 * goods alone.
 */
#include "sandbox/mall/GroupOrderBook.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "sandbox/Request.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/mall/MallBook.h"
#include "sandbox/CampusClock.h"
#include "sandbox/mall/MallTally.h"
#include "sandbox/mall/OrderCodes.h"
#include "sandbox/mall/OrderFigures.h"

namespace hv::sandbox {

namespace {


// The attribute of the goods a choice names, as the goods hold it: its id, type name and
// the offered value chosen; nothing when the goods offer no such value.
std::optional<Json> offeredAttribute(const Json& attributes, const Json& choice, long long goodsId) {
    const long long attributeId = jsonInt(choice, "groupAttributeId");
    for (const Json& attribute : attributes) {
        if (jsonInt(attribute, "groupAttributeId") != attributeId) continue;
        const Json* values = jsonFind(attribute, "groupAttributeValue");
        if (!values || !values->is_array()) return std::nullopt;
        for (const Json& v : *values)
            if (jsonText(v, "attributeValue") == jsonText(choice, "attributeValue"))
                return Json{{"groupAttributeId", attributeId},
                            {"groupGoodsId", goodsId},
                            {"attTypeName", jsonText(attribute, "attTypeName")},
                            {"attributeValue", jsonText(v, "attributeValue")}};
        return std::nullopt;
    }
    return std::nullopt;
}

// What an order of these goods keeps of its body: a whole quantity, a phone of digits,
// and for each attribute of the goods one of its offered values, kept as the goods hold it.
RecordColumns groupOrderColumns(const Json& attributes, long long goodsId) {
    RecordColumns attribute("商品屬性有誤！");
    attribute.wholeNumber("groupAttributeId").needed();
    // Both bounds are the ordered goods' number, so a choice made for other goods is refused.
    attribute.wholeNumber("groupGoodsId").needed().between(goodsId, goodsId);
    attribute.text("attributeValue").needed();
    // The lambda holds its own copies, because the columns are returned and outlive this call.
    attribute.checkedBy([attributes, goodsId](const Json& choice) { return offeredAttribute(attributes, choice, goodsId); });
    RecordColumns order("訂單信息有誤！");
    order.wholeNumber("quantity").needed().between(1, GroupOrderBook::kMostPieces).refusedWith("購買數量有誤！");
    order.list("groupOrderAttr", std::move(attribute)).refusedWith("請選擇商品屬性！");
    order.text("mobilePhone").upTo(GroupOrderBook::kLongestPhone).onlyOf("0123456789").refusedWith("手機號碼有誤！");
    return order;
}

// Exactly one value for each attribute of the goods.
std::optional<std::string> refusedChoices(const Json& attributes, const Json& chosen) {
    std::set<long long> seen;
    for (const Json& choice : chosen)
        if (!seen.insert(jsonInt(choice, "groupAttributeId")).second) return "每個屬性只能選擇一個值！";
    // The choices have already passed offeredAttribute, so their ids belong to the goods and equal
    // counts mean full cover: for attributes 1 and 2, choosing only the first gives a count of 1
    // against 2 and is refused.
    if (seen.size() != attributes.size()) return "請選擇商品屬性！";
    return std::nullopt;
}

}  // namespace

// clock is copied into both clock_ and shelf_; moving it into the first would hand the shelf an
// empty pointer.
GroupOrderBook::GroupOrderBook(std::shared_ptr<const MallBook> mall, std::shared_ptr<const CampusClock> clock,
                               std::shared_ptr<OrderCodes> codes)
    : mall_(std::move(mall)), clock_(clock), codes_(std::move(codes)), shelf_(clock) {}

std::optional<std::string> GroupOrderBook::ring(const std::string& act, const std::string& paymentNo) {
    return shelf_.ring(act, paymentNo, [this](const Json& order, const std::string& from, const std::string& to) {
        // place keeps sourceId and quantity as texts, so they are read back as numbers here; an
        // unreadable one falls to -1 or 0.
        const long long goodsId = StoredRecordBuilder::wholeNumberOf(order.value("sourceId", Json())).value_or(-1);
        const long long pieces = StoredRecordBuilder::wholeNumberOf(order.value("quantity", Json())).value_or(0);
        // Only the moves "1" to "2" and "2" to "5" touch the tally, so an order of 3 pieces adds 3
        // when paid and takes 3 back when refunded.
        if (from == "1" && to == "2") mall_->tally().countGoods(goodsId, pieces);
        else if (from == "2" && to == "5") mall_->tally().countGoods(goodsId, pieces, -1);
    });
}

Answer GroupOrderBook::place(const Request& request) {
    if (request.userNo.empty()) return Answer::error(550, "請先登錄");
    const Json body = request.json();
    const Json* order = jsonFind(body, "orderInfo");
    if (!order || !order->is_object()) return Answer::refusal("訂單信息有誤！");
    const Json* source = jsonFind(*order, "sourceId");
    const auto goodsId = StoredRecordBuilder::wholeNumberOf(source ? *source : Json());
    const Json goods = goodsId ? mall_->goodsById(*goodsId) : Json();
    if (!goods.is_object()) return Answer::refusal("商品不存在！");
    const std::string deadline = jsonText(goods, "goodsExpireDate");
    const std::string now = clock_->text();
    // The stamps compare as texts, and a deadline equal to now is already over.
    if (deadline.empty() || deadline <= now) return Answer::refusal("該團購已截止！");
    const Json attributes = mall_->attributesOf(*goodsId);
    const auto built = StoredRecordBuilder::build(*order, groupOrderColumns(attributes, *goodsId));
    if (!built) return Answer::refusal(*built.refused);
    const auto quantity = StoredRecordBuilder::wholeNumberOf(built.record["quantity"]);
    if (!quantity) return Answer::refusal("購買數量有誤！");
    const long long pieces = *quantity;
    // An order without the list chooses nothing, which only goods without attributes allow.
    const Json chosen = built.record.value("groupOrderAttr", Json::array());
    if (auto refused = refusedChoices(attributes, chosen)) return Answer::refusal(*refused);
    const std::string phone = jsonText(built.record, "mobilePhone");

    // Rounding matters because 0.29 * 100 is slightly under 29 in a double and a plain cast would
    // give 28; from here on money is whole cents, so 3 such pieces make 87.
    const long long unitCents = std::llround(jsonDouble(goods, "downPayment") * 100);
    // The lock spans the unpaid check, the numbering and the add, so two calls at once cannot both
    // take the last free place or share a number.
    std::lock_guard lock(mutex_);
    if (auto full = shelf_.unpaidRefusal(request.userNo)) return Answer::refusal(*full);
    // A refused order uses up no number; the first one taken is G100001 with orderInfoId 900001.
    const std::string orderNo = "G" + std::to_string(100000 + ++issued_);
    Json kept = Json::array();
    for (Json choice : chosen) {
        choice["orderNo"] = orderNo;
        kept.push_back(std::move(choice));
    }
    Json made{{"orderNo", orderNo},
              {"paymentNo", codes_->issue()},
              {"sourceType", "B"},
              {"sourceId", std::to_string(*goodsId)},
              {"waresName", jsonText(goods, "goodsName")},
              {"specDesc", ""},
              {"singlePrice", yuanFromCents(unitCents)},
              {"quantity", std::to_string(pieces)},
              {"totalPrice", yuanFromCents(unitCents * pieces)},
              {"state", "1"},
              {"userNo", request.userNo},
              {"orderInfoId", 900000 + issued_},
              {"orderDate", now},
              {"groupOrderAttr", std::move(kept)}};
    if (!phone.empty()) made["mobilePhone"] = phone;
    shelf_.add(request.userNo, made);
    return Answer::json(Json{{"orderInfo", std::move(made)}});
}

}  // namespace hv::sandbox
