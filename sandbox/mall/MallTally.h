#pragma once
#include <map>
#include <mutex>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

// What the mall's trade changes in its catalogue while it runs: the sales of paid
// orders (a ware's "saleNum"; a group goods' buyers "payNum" and places "saleNum") and
// the comments buyers publish (a ware's and its shop's grade "fiveStarGrade", the shop's
// "countCommets"). The catalogue reads them over its seed. Safe from the server's threads.
class MallTally {
public:
    // A paid order of `pieces` (a refund takes it back with `sign` -1).
    void countWare(long long shopWaresId, long long pieces, int sign = 1);
    void countGoods(long long groupGoodsId, long long pieces, int sign = 1);
    // A ware record with its sales added and its grade moved by the comments published
    // since, the seed's grade standing for the `seededComments` it was given by.
    Json wareWithTrade(Json ware, long long seededComments) const;
    // A group goods record with its sales added.
    Json goodsWithSales(Json goods) const;
    // A shop record with the comments published on its wares since: in its count and,
    // the seed's grade standing for the seed's count, in its grade.
    Json shopWithComments(Json shop) const;

    // Publishes a comment on a ware of a shop (its "waresCommetsId" is given here).
    void addComment(long long shopWaresId, long long shopInfoId, Json comment);
    // The ware's comments, newest first: those published, then the seed's.
    Json commentsOf(long long shopWaresId, const Json& seeded) const;

private:
    struct Sales {
        long long buyers = 0, pieces = 0;
    };
    struct Grades {
        long long count = 0;
        double sum = 0;
    };
    mutable std::mutex mutex_;
    std::map<long long, Sales> wares_, goods_;
    std::map<long long, Json> comments_;  // by ware, oldest first
    std::map<long long, Grades> wareGrades_, shopGrades_;
    long long nextCommentId_ = 90000;
};

}  // namespace hv::sandbox
