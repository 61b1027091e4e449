/*
 * Adds up paid orders and published comments in memory and lays the totals over copies of the
 * seed's records whenever one is read. Writers and readers share one mutex, which is not
 * recursive, so no method here may call another public one while it holds the lock. The totals are
 * added afresh at each reading, so a record that has already been through must not go through
 * again, or its sales count twice.
 */
#include "sandbox/mall/MallTally.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/CheckedNumber.h"

namespace hv::sandbox {

namespace {

// A seed's count as it stands (a number or its digits), plus what was sold since.
Json countPlus(const Json& record, const char* key, long long added) {
    return hv::saturatingAdd(hv::clampedInteger<long long>(jsonDouble(record, key)), added);
}

// A seed's grade, given by `seeded` comments, joined by those published since; to one
// decimal, as grades are shown. A seed without a grade stands for no comment.
Json gradeWith(const Json& record, long long seeded, double sum, long long count) {
    if (!record.contains("fiveStarGrade")) seeded = 0;
    // A negative count would pull the weights down, and -1 with one new comment would divide by 0.
    seeded = std::max(0LL, seeded);
    // A weighted mean: a seed grade of 4.5 from 10 comments and one new comment of 1 give (45 + 1)
    // / 11 = 4.18, rounded to 4.2 below. count is at least 1 here, since addComment raises it
    // under the lock that creates the entry.
    const double grade = (jsonDouble(record, "fiveStarGrade") * double(seeded) + sum) / (double(seeded) + double(count));
    return std::round(grade * 10) / 10;
}

}  // namespace

void MallTally::countWare(long long shopWaresId, long long pieces, int sign) {
    std::lock_guard lock(mutex_);
    // The first sale creates the entry with both totals at 0. Three pieces paid and then refunded
    // with sign -1 bring it back there.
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

Json MallTally::wareWithTrade(Json ware, long long seededComments) const {
    if (!ware.is_object()) return ware;
    const long long id = jsonInt(ware, "shopWaresId", -1);
    std::lock_guard lock(mutex_);
    if (auto it = wares_.find(id); it != wares_.end()) ware["saleNum"] = countPlus(ware, "saleNum", it->second.pieces);
    if (auto it = wareGrades_.find(id); it != wareGrades_.end())
        ware["fiveStarGrade"] = gradeWith(ware, seededComments, it->second.sum, it->second.count);
    return ware;
}

Json MallTally::shopWithComments(Json shop) const {
    if (!shop.is_object()) return shop;
    std::lock_guard lock(mutex_);
    if (auto it = shopGrades_.find(jsonInt(shop, "shopInfoId", -1)); it != shopGrades_.end()) {
        // Read before "countCommets" is raised below; the raised count would weigh the published
        // comments twice in the grade.
        const long long seeded = hv::clampedInteger<long long>(jsonDouble(shop, "countCommets"));
        shop["fiveStarGrade"] = gradeWith(shop, seeded, it->second.sum, it->second.count);
        shop["countCommets"] = countPlus(shop, "countCommets", it->second.count);
    }
    return shop;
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

void MallTally::addComment(long long shopWaresId, long long shopInfoId, Json comment) {
    const double grade = jsonDouble(comment, "fiveStarGrade");
    std::lock_guard lock(mutex_);
    for (Grades* g : {&wareGrades_[shopWaresId], &shopGrades_[shopInfoId]}) {
        ++g->count;
        g->sum += grade;
    }
    comment["waresCommetsId"] = ++nextCommentId_;
    Json& list = comments_[shopWaresId];
    if (!list.is_array()) list = Json::array();
    list.push_back(std::move(comment));
}

Json MallTally::commentsOf(long long shopWaresId, const Json& seeded) const {
    Json all = Json::array();
    {
        // Held only while the stored list is copied, backwards because addComment appends; the
        // seed's list belongs to the caller.
        std::lock_guard lock(mutex_);
        if (auto it = comments_.find(shopWaresId); it != comments_.end())
            for (auto c = it->second.rbegin(); c != it->second.rend(); ++c) all.push_back(*c);
    }
    if (seeded.is_array())
        for (const Json& c : seeded) all.push_back(c);
    return all;
}

}  // namespace hv::sandbox
