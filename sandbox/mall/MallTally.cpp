#include "sandbox/mall/MallTally.h"

#include "platform/foundation/CheckedNumber.h"

namespace hv::sandbox {

namespace {

// A seed's count as it stands (a number or its digits), plus what was sold since.
Json countPlus(const Json& record, const char* key, long long added) {
    return hv::saturatingAdd(hv::clampedInteger<long long>(jsonDouble(record, key)), added);
}

}  // namespace

void MallTally::countWare(long long shopWaresId, long long pieces, int sign) {
    std::lock_guard lock(mutex_);
    Sales& s = wares_[shopWaresId];
    s.buyers += sign;
    s.pieces += sign * pieces;
}

void MallTally::countGoods(long long groupGoodsId, long long pieces, int sign) {
    std::lock_guard lock(mutex_);
    Sales& s = goods_[groupGoodsId];
    s.buyers += sign;
    s.pieces += sign * pieces;
}

Json MallTally::wareWithSales(Json ware) const {
    if (!ware.is_object()) return ware;
    std::lock_guard lock(mutex_);
    if (auto it = wares_.find(jsonInt(ware, "shopWaresId", -1)); it != wares_.end())
        ware["saleNum"] = countPlus(ware, "saleNum", it->second.pieces);
    return ware;
}

Json MallTally::goodsWithSales(Json goods) const {
    if (!goods.is_object()) return goods;
    std::lock_guard lock(mutex_);
    if (auto it = goods_.find(jsonInt(goods, "groupGoodsId", -1)); it != goods_.end()) {
        goods["payNum"] = countPlus(goods, "payNum", it->second.buyers);
        goods["saleNum"] = countPlus(goods, "saleNum", it->second.pieces);
    }
    return goods;
}

void MallTally::addComment(long long shopWaresId, Json comment) {
    std::lock_guard lock(mutex_);
    comment["waresCommetsId"] = ++nextCommentId_;
    Json& list = comments_[shopWaresId];
    if (!list.is_array()) list = Json::array();
    list.push_back(std::move(comment));
}

Json MallTally::commentsOf(long long shopWaresId, const Json& seeded) const {
    Json all = Json::array();
    {
        std::lock_guard lock(mutex_);
        if (auto it = comments_.find(shopWaresId); it != comments_.end())
            for (auto c = it->second.rbegin(); c != it->second.rend(); ++c) all.push_back(*c);
    }
    if (seeded.is_array())
        for (const Json& c : seeded) all.push_back(c);
    return all;
}

}  // namespace hv::sandbox
