#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

struct Request;
class CampusClock;
class MallTally;

// The mall of the stand-in server, seeded from "mall.json" of the data folder:
// {"categories", "circles", "shops", "groupGoods": {"default", "hot", "expire", "next"},
// "draws": {"onSale", "announced"}, "wares"}. Shops carry their "soldCount" for the sort by
// sales; goods their deadline as "expireInDays" and announced draws their draw time as
// "runInDays", counted from today. The catalogue is open to all; what trade changes in
// it (sales, published comments) is kept in its tally, and every record it gives out
// carries it.
class MallBook {
public:
    MallBook(const Json& seed, std::shared_ptr<const CampusClock> clock);

    Json categories() const { return Json{{"grouponCategory", categories_}}; }
    Json circles() const { return Json{{"circles", circles_}}; }
    // A page of the shops of a category and a circle ("all" or a number; a parent's
    // number takes in its children), sorted by "message": "001" nearest to
    // "locationX"/"locationY" (shops without a position last), "002" most sold, "003"
    // best graded, else the seed's order.
    Json shops(const Request& request) const;
    // A page of one group-goods tab ("default", "hot", "expire", "next"): "hot" most
    // bought first, "expire" without the goods whose deadline has passed.
    Json groupGoods(const std::string& tab, const Request& request) const;
    // The seed's draws on sale and announced (these with their "runTime"); the draw
    // book keeps them from there on.
    const Json& onSaleDraws() const { return onSale_; }
    const Json& announcedDraws() const { return announced_; }
    // One shop's whole record under "shopInfo" (null for a number no shop has).
    Json shopInfo(long long shopInfoId) const;
    // A shop's wares ("wares" of the seed) under "shopWaresList", in the seed's order.
    Json waresOf(long long shopInfoId) const;

    // A ware by its number (null when none has it), its validity worked out from the
    // seed's "validFromDays"/"validToDays" (and "validToTime").
    Json wareById(long long shopWaresId) const;
    // "Shop_queryWaresInfo.action": {"shopWares": the ware with its newest comments,
    // "shopInfo": its shop}, both null for a number no ware has.
    Json wareInfo(long long shopWaresId) const;
    // "Shop_queryAllCommets.action": a page of a ware's comments (the seed's
    // "wareComments" by ware number, newest first) with "total".
    Json wareComments(const Request& request) const;

    // Group goods of any tab by their number (null when none has it), and the raw
    // attributes of those goods (the seed's "groupAttributes" by goods number, each
    // with its "groupAttributeValue" list); goods may carry "expireInMinutes" in place
    // of "expireInDays" (goods that end within the hour).
    Json goodsById(long long groupGoodsId) const;
    Json attributesOf(long long groupGoodsId) const;
    // "Group_queryGroupItemInfo.action": {"groupGoods": [the goods]} (empty when unknown).
    Json groupItem(const Request& request) const;
    // "Group_queryAttributeInfo.action": {"groupGoods": [{"groupGoodsId", "groupAttribute"}]}.
    Json groupItemAttributes(const Request& request) const;

    // The shops and wares with this run's trade, for the routes of the older mall pages.
    Json shopRecords() const;
    Json wareRecords() const;
    const Json& categoryTree() const { return categories_; }

    // The sales and comments of this run.
    MallTally& tally() const { return *tally_; }

private:
    Json shopWithTrade(const Json& shop) const;
    Json wareWithTrade(const Json& ware) const;
    const Json& seededComments(long long shopWaresId) const;

    Json categories_ = Json::array();
    Json circles_ = Json::array();
    Json shops_ = Json::array();
    Json groupGoods_ = Json::object();
    Json onSale_ = Json::array();
    Json announced_ = Json::array();
    Json wares_ = Json::array();
    Json groupAttributes_ = Json::object();
    Json wareComments_ = Json::object();
    std::shared_ptr<MallTally> tally_;
    std::shared_ptr<const CampusClock> clock_;
};

}  // namespace hv::sandbox
