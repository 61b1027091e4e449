#pragma once
#include <map>
#include <mutex>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

// What the mall's trade changes in its catalogue while it runs: the sales of paid
// orders (a ware's "saleNum"; a group goods' buyers "payNum" and places "saleNum") and
// the comments buyers publish. The catalogue reads them over its seed. Safe from the
// server's threads.
class MallTally {
public:
    // A paid order of `pieces` (a refund takes it back with `sign` -1).
    void countWare(long long shopWaresId, long long pieces, int sign = 1);
    void countGoods(long long groupGoodsId, long long pieces, int sign = 1);
    // A ware record with its sales added; a group goods record likewise.
    Json wareWithSales(Json ware) const;
    Json goodsWithSales(Json goods) const;

    // Publishes a comment on a ware (its "waresCommetsId" is given here).
    void addComment(long long shopWaresId, Json comment);
    // The ware's comments, newest first: those published, then the seed's.
    Json commentsOf(long long shopWaresId, const Json& seeded) const;

private:
    struct Sales {
        long long buyers = 0, pieces = 0;
    };
    mutable std::mutex mutex_;
    std::map<long long, Sales> wares_, goods_;
    std::map<long long, Json> comments_;  // by ware, oldest first
    long long nextCommentId_ = 90000;
};

}  // namespace hv::sandbox
