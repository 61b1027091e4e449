#include "sandbox/mall/MyOrderRoutes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/Request.h"
#include "sandbox/Sandbox.h"
#include "sandbox/ui/AttachmentRoutes.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/mall/DrawBook.h"
#include "sandbox/mall/GroupOrderBook.h"
#include "sandbox/mall/MallBook.h"
#include "sandbox/CampusClock.h"
#include "sandbox/mall/MallTally.h"
#include "sandbox/mall/OrderCodes.h"
#include "sandbox/mall/OrderFigures.h"
#include "sandbox/mall/WareOrderBook.h"
#include "platform/foundation/Date.h"

namespace hv::sandbox {

namespace {


// The seed's orders, priced from the catalogue and given codes as a placed order is.
void seedOrders(const MallBook& mall, const CampusClock& clock, WareOrderBook& wares, GroupOrderBook& goods, OrderCodes& codes,
                const std::filesystem::path& file) {
    const auto seed = file.empty() ? std::nullopt : readJsonFile(file);
    const Json* list = seed ? jsonFind(*seed, "orders") : nullptr;
    if (!list || !list->is_array()) return;
    long long id = 700000;
    for (Json order : *list) {
        const bool ware = jsonText(order, "sourceType") == "A";
        const long long sourceId = jsonInt(order, "sourceId", -1);
        const Json item = ware ? mall.wareById(sourceId) : mall.goodsById(sourceId);
        if (!item.is_object()) continue;
        const long long unitCents = std::llround(jsonDouble(item, ware ? "waresPrefPrice" : "downPayment") * 100);
        const long long pieces = StoredRecordBuilder::wholeNumberOf(order["quantity"]).value_or(1);
        order["sourceId"] = std::to_string(sourceId);
        order["orderInfoId"] = ++id;
        order["waresName"] = jsonText(item, ware ? "waresName" : "goodsName");
        order["specDesc"] = "";
        order["singlePrice"] = yuanFromCents(unitCents);
        order["totalPrice"] = yuanFromCents(unitCents * pieces);
        // An order still waiting for payment is placed minutes before the world is seeded
        // ("orderInMinutes"), once: its window runs from then, as a placed order's does.
        order["orderDate"] = order.contains("orderInMinutes")
                                 ? CampusClock::text(clock.now().dateByAddingTimeInterval(60.0 * double(jsonInt(order, "orderInMinutes"))))
                                 : clock.moment(order, "orderInDays", "orderTime");
        order["mobilePhone"] = "13800000001";
        // A refunded order carries the day of its refund, as one the till refunds does.
        if (order.contains("payBackInDays")) order["payBackDate"] = clock.moment(order, "payBackInDays", "payBackTime");
        for (const char* seedOnly : {"orderInDays", "orderTime", "orderInMinutes", "payBackInDays", "payBackTime"}) order.erase(seedOnly);
        const std::string userNo = jsonText(order, "userNo");
        order["paymentNo"] = codes.issue();
        (ware ? wares.shelf() : goods.shelf()).add(userNo, std::move(order));
    }
}

// The list of "state" holds the orders of that state; the unpaid list also those that
// lapsed unpaid since (so an order does not vanish without a word), the used list those
// commented since, the refund list those refunded since.
bool listedUnder(const std::string& asked, const std::string& state) {
    if (asked == "1") return state == "1" || state == "8";
    if (asked == "3") return state == "3" || state == "4";
    if (asked == "5") return state == "5" || state == "6";
    return asked == state;
}

// An order as the list sends it: with its ware or goods, and their shop as an object
// (and its comment, once it has one).
Json withItem(const MallBook& mall, Json order) {
    if (jsonText(order, "sourceType") == "C") return order;  // a draw order carries its draw
    const bool ware = jsonText(order, "sourceType") == "A";
    const long long sourceId = StoredRecordBuilder::wholeNumberOf(order["sourceId"]).value_or(-1);
    Json item = ware ? mall.wareById(sourceId) : mall.goodsById(sourceId);
    if (item.is_object()) {
        item["shopInfo"] = mall.shopInfo(jsonInt(item, "shopInfoId", -1))["shopInfo"];
        order[ware ? "wares" : "groupGoods"] = std::move(item);
    }
    return order;
}

Answer queryOrders(const Sandbox&, const Request& request, const MallBook& mall, const WareOrderBook& wares,
                   const GroupOrderBook& goods, const DrawBook& draws) {
    if (request.userNo.empty()) return Answer::error(550, "請先登錄");
    const std::string asked = request.param("state");
    std::vector<Json> mine;
    // A draw order awaits payment like any other; paid, it is a purchase of its draw.
    const Json unpaidDraws = asked == "1" ? draws.unpaidOrdersOf(request.userNo) : Json::array();
    for (const Json& list : {wares.ordersOf(request.userNo), goods.ordersOf(request.userNo), unpaidDraws})
        for (const Json& order : list)
            if (listedUnder(asked, jsonText(order, "state"))) mine.push_back(order);
    std::stable_sort(mine.begin(), mine.end(), [](const Json& a, const Json& b) {
        return jsonText(a, "orderDate") > jsonText(b, "orderDate");
    });
    const auto [first, end] = request.pageSlice(mine.size());
    Json page = Json::array();
    for (std::size_t i = first; i < end; ++i) {
        Json order = withItem(mall, mine[i]);
        order["totalCount"] = static_cast<long long>(mine.size());
        page.push_back(std::move(order));
    }
    return Answer::json(Json{{"orders", std::move(page)}});
}

// Nothing but blanks, the ideographic space among them.
bool blankComment(const std::string& text) {
    std::string rest = text;
    for (std::size_t at; (at = rest.find("\xE3\x80\x80")) != std::string::npos;) rest.replace(at, 3, " ");
    return rest.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The pictures of the employee's own photo group, as a comment's picture records: only
// files the group serves as pictures (it decoded each at its upload; a group may hold a
// page of text or HTML too), the first kCommentPictures of them.
constexpr std::size_t kCommentPictures = 4;
// The reviews of ware orders, as the backers of their photo groups.
constexpr const char* kWareReviewsKind = "ware reviews";

Json commentPictures(const Sandbox& sandbox, const std::string& userNo, const std::string& group) {
    Json pictures = Json::array();
    if (group.empty()) return pictures;
    const Json photos = sandbox.answerAs(userNo, "vlhb/hr/queryAffix.action", Json{{"affixGroupNo", group}});
    if (const Json* files = jsonFind(photos, "fileInfoList"); files && files->is_array())
        for (const Json& f : *files) {
            if (pictures.size() >= kCommentPictures) break;
            const std::string relative = jsonText(f, "filePath") + "/" + jsonText(f, "fileName");
            const auto serve = sandbox.handlerOf("vlhb/resources/download/" + relative);
            if (!serve) continue;
            Request fetch;
            fetch.method = "GET";
            fetch.path = "vlhb/resources/download/" + relative;
            fetch.userNo = userNo;
            const Answer file = serve(fetch);
            if (file.status != 200 || !file.contentType.starts_with("image/")) continue;
            pictures.push_back(Json{{"imgInfoId", jsonInt(f, "affixId")}, {"imgGroupNo", group}, {"imgUrl", relative}});
        }
    return pictures;
}

// The longest comment we keep, in UTF-16 units: a few lines of a phone's text field.
constexpr std::size_t kLongestComment = 500;

// What a comment keeps of its form: a grade above 0 up to 5, its text, its order and
// the photo group the form uploaded to.
const RecordColumns& commentColumns() {
    static const RecordColumns columns = [] {
        RecordColumns comment("評論信息有誤！");
        comment.decimal("fiveStarGrade")
            .needed()
            .between(0, 5)
            .checkedBy([](const Json& grade) -> std::optional<Json> {
                double stars = 0;
                if (!record_detail::assign(stars, grade) || !(stars > 0 && stars <= 5)) return std::nullopt;
                return Json(stars);
            })
            .refusedWith("星評有誤！");
        comment.text("commentContent").upTo(kLongestComment).orNumber().refusedWith("評論不能超過500字！");
        comment.text("orderNo").orNumber().upTo(32).refusedWith("訂單不存在！");
        comment.text("imgGroupNo").orNumber().upTo(32);
        return comment;
    }();
    return columns;
}

// One comment per used ware order of the token's employee; it joins the ware's
// comments under the employee's number, with the photos of the employee's own group.
Answer addComment(const Sandbox& sandbox, const MallBook& mall, const CampusClock& clock, WareOrderBook& wares,
                  const Request& request) {
    if (request.userNo.empty()) return Answer::error(550, "請先登錄");
    const Json body = request.json();
    const Json* comment = jsonFind(body, "waresCommets");
    if (!comment || !comment->is_object()) return Answer::refusal("評論信息有誤！");
    const auto built = StoredRecordBuilder::build(*comment, commentColumns());
    if (!built) return Answer::refusal(*built.refused);
    const std::string text = jsonText(built.record, "commentContent");
    if (blankComment(text)) return Answer::refusal("評論不能為空");
    const std::string orderNo = jsonText(built.record, "orderNo");
    // A review is never edited: it is new each time, and keeps its pictures for good. Its
    // group is hers, claimed and frozen before its pictures are read, so what the ware's
    // comments show is what the group holds; a group emptied before publishing is kept as
    // none, and stays hers to fill again.
    const std::string named = jsonText(built.record, "imgGroupNo");
    auto claim = claimPhotoGroup(sandbox, request.userNo, named, {kWareReviewsKind, ""});
    if (claim.refused) return *claim.refused;
    Json pictures = commentPictures(sandbox, request.userNo, named);
    const std::string group = pictures.empty() ? std::string() : named;
    Json kept{{"fiveStarGrade", built.record.at("fiveStarGrade")},
              {"commentContent", text},
              {"imgGroupNo", group},
              {"userNo", request.userNo},
              {"orderNo", orderNo},
              {"reply", ""},
              {"createDate", clock.text()},
              {"portraitPath", ""},
              {"imgInfoCommets", std::move(pictures)}};
    std::string refused;
    long long wareId = -1;
    const auto done = wares.shelf().withOrderNo(request.userNo, orderNo, [&](Json& order) {
        if (jsonText(order, "state") != "3") return refused = "該訂單不能評價！";
        wareId = StoredRecordBuilder::wholeNumberOf(order.value("sourceId", Json())).value_or(-1);
        kept["shopWaresId"] = wareId;
        order["state"] = "4";
        order["waresCommets"] = kept;
        return std::string();
    });
    if (!done) return Answer::refusal("訂單不存在！");
    if (!refused.empty()) return Answer::refusal(refused);
    mall.tally().addComment(wareId, jsonInt(mall.wareById(wareId), "shopInfoId", -1), std::move(kept));
    return Answer::json(Json{{"success", true}});
}

// The till: the order of the payment number, whichever book holds it.
std::string ringUp(WareOrderBook& wares, GroupOrderBook& goods, DrawBook& draws, const std::vector<std::string>& words) {
    if (words.size() != 2) return "usage: till pay|use|refund CODE";
    const std::string& act = words[0];
    if (act != "pay" && act != "use" && act != "refund") return "usage: till pay|use|refund CODE";
    if (auto done = wares.ring(act, words[1])) return *done;
    if (auto done = goods.ring(act, words[1])) return *done;
    if (auto done = draws.ring(act, words[1])) return *done;
    return "till: no order has the payment number " + words[1];
}

}  // namespace

void addMyOrderRoutes(Sandbox& sandbox, std::shared_ptr<const MallBook> mall, std::shared_ptr<WareOrderBook> wares,
                      std::shared_ptr<GroupOrderBook> goods, std::shared_ptr<DrawBook> draws,
                      std::shared_ptr<OrderCodes> codes, std::shared_ptr<const CampusClock> clock,
                      const std::filesystem::path& seedFile) {
    seedOrders(*mall, *clock, *wares, *goods, *codes, seedFile);
    sandbox.photoGroupBackers().declare(kWareReviewsKind, [weak = std::weak_ptr<WareOrderBook>(wares)](
                                                              const std::string& userNo, const PhotoGroupBackers::Visit& visit) {
        auto orders = weak.lock();
        if (!orders) return;
        for (const Json& order : orders->ordersOf(userNo))
            if (const Json* review = jsonFind(order, "waresCommets"); review && !jsonText(*review, "imgGroupNo").empty())
                visit(jsonText(order, "orderNo"), jsonText(*review, "imgGroupNo"));
    }, PhotoGroupBackers::Filing::AtStore);
    sandbox.handleRead("vlhb/grouponAu/MyOrder_queryOrders.action", std::nullopt, queryOrders, mall, wares, goods, draws);
    sandbox.handle("vlhb/grouponAu/MyOrder_insertWaresCommets.action", PhotoGroupRole::names(kWareReviewsKind, "imgGroupNo"),
                   [&sandbox, mall, clock, wares](const Request& r) {
                       return addComment(sandbox, *mall, *clock, *wares, r);
                   });
    sandbox.addOperation("till", Sandbox::Writes, [wares, goods, draws](const std::vector<std::string>& words) {
        return ringUp(*wares, *goods, *draws, words);
    });
}

}  // namespace hv::sandbox
