/*
 * Turns the raw item inside an order into typed wares, goods, shops and picture addresses. The
 * source type picks which raw field is read, orderedItem levels the object and list forms, and the
 * typed readers build on what it finds. The pointers passed between these helpers lead into the
 * order's own JSON, so they last only as long as that JSON stays unchanged.
 */
#include "mall/records/OrderInfo.h"

#include "core/records/ImgInfo.h"
#include "platform/foundation/Record.h"

namespace {

// An item the list answers as an object, or a list holding it first.
const hv::Json* orderedItem(const hv::Json& held) {
    if (held.is_object()) return &held;
    // An empty list, or one that starts with something other than an object, counts as no item.
    if (held.is_array() && !held.empty() && held.front().is_object()) return &held.front();
    return nullptr;
}

// A shop given as an object, or as a list holding it first.
const hv::Json* shopIn(const hv::Json& item) {
    const hv::Json* shop = hv::jsonFind(item, "shopInfo");
    return shop ? orderedItem(*shop) : nullptr;
}

hv::Json listOfOne(const hv::Json* object) { return object ? hv::Json::array({*object}) : hv::Json::array(); }

}  // namespace

std::optional<ShopWares> OrderInfo::ware() const {
    const hv::Json* item = isWare() ? orderedItem(wares) : nullptr;
    if (!item) return std::nullopt;
    auto ware = hv::recordFromJson<ShopWares>(*item);
    // The shop is rewrapped whichever form it came in, so the page finds a list of one or an empty
    // list.
    ware.shopInfo = listOfOne(shopIn(*item));
    if (const hv::Json* pictures = hv::jsonFind(*item, "imgInfoWares"); pictures && pictures->is_array())
        ware.imgInfos = *pictures;
    return ware;
}

std::optional<GroupGoods> OrderInfo::goods() const {
    const hv::Json* item = isWare() || isDraw() ? nullptr : orderedItem(groupGoods);
    if (!item) return std::nullopt;
    auto goods = hv::recordFromJson<GroupGoods>(*item);
    goods.shopInfo = listOfOne(shopIn(*item));
    return goods;
}

const hv::Json* OrderInfo::drawItem() const { return isDraw() ? orderedItem(bonusGoodsInfo) : nullptr; }

std::optional<ShopInfo> OrderInfo::shop() const {
    const hv::Json* item = orderedItem(isWare() ? wares : groupGoods);
    const hv::Json* shop = item ? shopIn(*item) : nullptr;
    if (!shop) return std::nullopt;
    return hv::recordFromJson<ShopInfo>(*shop);
}

std::string OrderInfo::pictureUrl() const {
    if (isDraw()) {
        const hv::Json* draw = drawItem();
        const hv::Json* pictures = draw ? hv::jsonFind(*draw, "imgInfo") : nullptr;
        return pictures ? ImgInfo::firstUrlOf(*pictures) : std::string();
    }
    // Without this check a blank or unknown source type would be taken for group goods below.
    if (sourceType != "A" && sourceType != "B") return {};
    const hv::Json* item = orderedItem(isWare() ? wares : groupGoods);
    if (!item) return {};
    const hv::Json* pictures = hv::jsonFind(*item, isWare() ? "imgInfoWares" : "imgInfos");
    return pictures ? ImgInfo::firstUrlOf(*pictures) : std::string();
}

long long OrderInfo::pieces() const {
    long long n = 0;
    // "3" gives 3, while "0", "-2" and text that does not parse give 0.
    return hv::record_detail::parseInteger(quantity, n) && n > 0 ? n : 0;
}
