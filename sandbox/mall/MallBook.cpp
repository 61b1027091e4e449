/*
 * Holds the seeded mall catalogue and answers queries on shops, wares, group goods and draws. The
 * constructor turns the seed's day and minute offsets into date texts once, so deadlines stand
 * still while the clock runs on past them. List queries pick stored records, send them through the
 * tally to add this run's trade, sort where asked, and let mallPage cut the page last. The stored
 * arrays do not change after construction; what trade changes sits in the shared tally, which a
 * const book can still reach.
 */
#include "sandbox/mall/MallBook.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <set>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/GeoDistance.h"
#include "platform/foundation/Record.h"
#include "sandbox/CampusClock.h"
#include "sandbox/Request.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/mall/MallPage.h"
#include "sandbox/mall/MallTally.h"

namespace hv::sandbox {

namespace {

Json arrayAt(const Json& seed, const char* key) {
    const Json* found = jsonFind(seed, key);
    return found && found->is_array() ? *found : Json::array();
}

// Whether a shop's number falls under the asked one: "all", the same number, or a
// parent's number that starts it (category "01" takes in "0101").
bool under(const std::string& number, const std::string& asked) {
    // rfind from position 0 can match only at the start, so "0201" does not fall under "01".
    return asked.empty() || asked == "all" || number.rfind(asked, 0) == 0;
}

// Nothing, rather than 0, stands for a missing or unreadable number, since 0 is a real coordinate.
std::optional<double> numberParam(const Request& request, const char* name) {
    double value = 0;
    const std::string text = request.param(name);
    if (text.empty() || !record_detail::parseDouble(text, value)) return std::nullopt;
    return value;
}

}  // namespace

MallBook::MallBook(const Json& seed, std::shared_ptr<const CampusClock> campusClock)
    : tally_(std::make_shared<MallTally>()), clock_(std::move(campusClock)) {
    // campusClock has been moved from, so the clock is read through the member.
    const CampusClock& clock = *clock_;
    categories_ = arrayAt(seed, "categories");
    circles_ = arrayAt(seed, "circles");
    shops_ = arrayAt(seed, "shops");
    wares_ = arrayAt(seed, "wares");
    for (Json& ware : wares_) {
        // A ware without a day offset keeps whatever date the seed wrote for it.
        if (ware.contains("validFromDays")) ware["validDateStart"] = clock.moment(ware, "validFromDays", "validFromTime");
        if (ware.contains("validToDays")) ware["validDateEnd"] = clock.moment(ware, "validToDays", "validToTime");
        // The offsets go, so that records given out carry only the worked-out dates.
        for (const char* key : {"validFromDays", "validFromTime", "validToDays", "validToTime"}) ware.erase(key);
    }
    if (const Json* comments = jsonFind(seed, "wareComments"); comments && comments->is_object()) wareComments_ = *comments;
    if (const Json* goods = jsonFind(seed, "groupGoods"); goods && goods->is_object())
        for (const auto& [tab, list] : goods->items()) {
            // A tab whose value is not a list becomes an empty one, so goodsById can walk the tabs
            // without checking.
            Json rows = list.is_array() ? list : Json::array();
            for (Json& row : rows) {
                // Minutes win over days when a row has both: 30 puts the deadline 1800 seconds
                // after the clock's now at construction.
                row["goodsExpireDate"] = row.contains("expireInMinutes") ? CampusClock::text(clock.now().dateByAddingTimeInterval(double(jsonInt(row, "expireInMinutes") * 60)))
                                                                         : clock.day(jsonInt(row, "expireInDays"));
                row.erase("expireInDays");
                row.erase("expireInMinutes");
            }
            groupGoods_[tab] = std::move(rows);
        }
    if (const Json* attributes = jsonFind(seed, "groupAttributes"); attributes && attributes->is_object())
        groupAttributes_ = *attributes;
    if (const Json* draws = jsonFind(seed, "draws"); draws && draws->is_object()) {
        onSale_ = arrayAt(*draws, "onSale");
        announced_ = arrayAt(*draws, "announced");
        for (Json& row : announced_) {
            // Only the date part before the T is kept, and the evening hour is put behind it; a
            // text without T stays as it is.
            std::string day = clock.day(jsonInt(row, "runInDays"));
            // Draws are run in the evening.
            if (auto t = day.find('T'); t != std::string::npos) day = day.substr(0, t) + "T20:30:00";
            row["runTime"] = day;
            row.erase("runInDays");
        }
    }
}

// shops, shopInfo and shopRecords all give shops through here, so each record has passed through
// the tally.
Json MallBook::shopWithTrade(const Json& shop) const { return tally_->shopWithComments(shop); }

const Json& MallBook::seededComments(long long shopWaresId) const {
    // The function returns a reference, so the empty list must be static to outlive the call.
    static const Json none = Json::array();
    const Json* seeded = jsonFind(wareComments_, std::to_string(shopWaresId));
    return seeded && seeded->is_array() ? *seeded : none;
}

Json MallBook::wareWithTrade(const Json& ware) const {
    // The tally is told how many comments the seed holds for the ware, as those are stored here.
    const long long seeded = static_cast<long long>(seededComments(jsonInt(ware, "shopWaresId", -1)).size());
    return tally_->wareWithTrade(ware, seeded);
}

Json MallBook::shopRecords() const {
    Json list = Json::array();
    for (const Json& shop : shops_) list.push_back(shopWithTrade(shop));
    return list;
}

Json MallBook::wareRecords() const {
    Json list = Json::array();
    for (const Json& ware : wares_) list.push_back(wareWithTrade(ware));
    return list;
}

Json MallBook::shops(const Request& request) const {
    const std::string category = request.param("category"), circle = request.param("keyword");
    std::vector<Json> found;
    // Shops pass through the tally before sorting, so the sorts below see this run's records and
    // not the bare seed.
    for (const Json& shop : shops_)
        if (under(jsonText(shop, "categoryNo"), category) && under(jsonText(shop, "circleNo"), circle))
            found.push_back(shopWithTrade(shop));
    const std::string order = request.param("message");
    if (order == "001") {
        auto lat = numberParam(request, "locationX"), lon = numberParam(request, "locationY");
        auto distance = [&](const Json& shop) {
            // Infinity sends a shop without a position to the end; when the request has no usable
            // position all distances are equal and the stable sort keeps the seed's order.
            if (!lat || !lon || !shop.contains("latitude") || !shop.contains("longitude"))
                return std::numeric_limits<double>::infinity();
            return distanceMeters({*lat, *lon}, {jsonDouble(shop, "latitude"), jsonDouble(shop, "longitude")});
        };
        std::stable_sort(found.begin(), found.end(),
                         [&](const Json& a, const Json& b) { return distance(a) < distance(b); });
    } else if (order == "002") {
        std::stable_sort(found.begin(), found.end(), [](const Json& a, const Json& b) {
            return jsonInt(a, "soldCount") > jsonInt(b, "soldCount");
        });
    } else if (order == "003") {
        std::stable_sort(found.begin(), found.end(), [](const Json& a, const Json& b) {
            return jsonDouble(a, "fiveStarGrade") > jsonDouble(b, "fiveStarGrade");
        });
    }
    // The page is cut after sorting, so following pages continue one order.
    return mallPage(Json(found), "shopInfoList", request, false);
}

Json MallBook::shopInfo(long long shopInfoId) const {
    for (const Json& shop : shops_)
        if (jsonInt(shop, "shopInfoId") == shopInfoId) return Json{{"shopInfo", shopWithTrade(shop)}};
    return Json{{"shopInfo", nullptr}};
}

Json MallBook::waresOf(long long shopInfoId) const {
    Json list = Json::array();
    for (const Json& ware : wares_)
        if (jsonInt(ware, "shopInfoId") == shopInfoId) list.push_back(wareWithTrade(ware));
    return Json{{"shopWaresList", std::move(list)}};
}

Json MallBook::wareById(long long shopWaresId) const {
    for (const Json& ware : wares_)
        if (jsonInt(ware, "shopWaresId", -1) == shopWaresId) return wareWithTrade(ware);
    return nullptr;
}

Json MallBook::wareInfo(long long shopWaresId) const {
    Json ware = wareById(shopWaresId);
    if (!ware.is_object()) return Json{{"shopWares", nullptr}, {"shopInfo", nullptr}};
    // The page shows the newest comment; the rest come from the comment list.
    Json newest = Json::array();
    const Json all = tally_->commentsOf(shopWaresId, seededComments(shopWaresId));
    // At most the first three comments go along; a ware with two shows both.
    for (std::size_t i = 0; i < all.size() && i < 3; ++i) newest.push_back(all[i]);
    ware["waresCommets"] = std::move(newest);
    if (!ware.contains("types")) ware["types"] = Json::array();
    // shopInfoId has to be read before the ware is moved into the answer; without one, -1 is
    // looked up.
    Json shop = shopInfo(jsonInt(ware, "shopInfoId", -1))["shopInfo"];
    return Json{{"shopWares", std::move(ware)}, {"shopInfo", std::move(shop)}};
}

Json MallBook::wareComments(const Request& request) const {
    const long long id = request.intParam("shopWaresId", -1);
    return mallPage(tally_->commentsOf(id, seededComments(id)), "waresCommets", request, false);
}

Json MallBook::groupGoods(const std::string& tab, const Request& request) const {
    std::vector<Json> counted;
    // Deadlines and now are both campus stamps of one pattern, so their texts compare as times.
    const std::string now = clock_->text();
    if (tab == "expire") {
        // Every goods on sale whose deadline has not come, whichever list shows it, the
        // soonest to end first.
        std::set<long long> listed;
        for (const auto& [shown, rows] : groupGoods_.items()) {
            if (shown == "next" || !rows.is_array()) continue;
            // The deadline is tested before the number is noted, so a lapsed row does not hide a
            // later row of the same goods that is still open. A deadline equal to now is left out,
            // as GroupOrderBook::place refuses it too.
            for (const Json& row : rows)
                if (jsonText(row, "goodsExpireDate") > now && listed.insert(jsonInt(row, "groupGoodsId", -1)).second)
                    counted.push_back(tally_->goodsWithSales(row));
        }
        std::stable_sort(counted.begin(), counted.end(), [](const Json& a, const Json& b) {
            return jsonText(a, "goodsExpireDate") < jsonText(b, "goodsExpireDate");
        });
    } else if (const Json* rows = jsonFind(groupGoods_, tab); rows && rows->is_array()) {
        // These tabs keep goods whose deadline has passed, and an unknown tab gives an empty page.
        for (const Json& row : *rows) counted.push_back(tally_->goodsWithSales(row));
    }
    // Popular goods: most buyers first (what each row shows), then most pieces.
    if (tab == "hot")
        std::stable_sort(counted.begin(), counted.end(), [](const Json& a, const Json& b) {
            // 5 buyers with 10 pieces come before 3 buyers with 40; at 5 buyers each, 12 pieces
            // come before 10.
            const long long buyersA = jsonInt(a, "payNum"), buyersB = jsonInt(b, "payNum");
            return buyersA != buyersB ? buyersA > buyersB : jsonInt(a, "saleNum") > jsonInt(b, "saleNum");
        });
    return mallPage(Json(counted), "groupGoods", request, true);
}

// The first row with the number wins when several tabs list the same goods.
Json MallBook::goodsById(long long groupGoodsId) const {
    for (const auto& [tab, rows] : groupGoods_.items())
        for (const Json& row : rows)
            if (jsonInt(row, "groupGoodsId", -1) == groupGoodsId) return tally_->goodsWithSales(row);
    return Json();
}

// JSON keys are texts, so goods 12 are looked up as "12"; the empty list for goods without
// attributes is what lets an order without choices pass.
Json MallBook::attributesOf(long long groupGoodsId) const {
    const Json* found = jsonFind(groupAttributes_, std::to_string(groupGoodsId));
    return found && found->is_array() ? *found : Json::array();
}

Json MallBook::groupItem(const Request& request) const {
    Json goods = goodsById(request.intParam("groupGoodsId", -1));
    Json list = Json::array();
    if (goods.is_object()) list.push_back(std::move(goods));
    return Json{{"groupGoods", std::move(list)}};
}

Json MallBook::groupItemAttributes(const Request& request) const {
    const long long id = request.intParam("groupGoodsId", -1);
    Json list = Json::array();
    // Known goods without attributes still get a row with an empty list, while an unknown number
    // gives no row.
    if (goodsById(id).is_object()) list.push_back(Json{{"groupGoodsId", id}, {"groupAttribute", attributesOf(id)}});
    return Json{{"groupGoods", std::move(list)}};
}

}  // namespace hv::sandbox
