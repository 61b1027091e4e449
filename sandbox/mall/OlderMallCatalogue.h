#pragma once
#include <memory>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

class MallBook;
struct Request;

// The mall book as the older mall pages read it: a ware carries its shop under "shop"
// and its pictures under "imgInfos"; a shop carries its wares under "shopWaresLists";
// categories carry their children under "childs". Lists are pages of "pageSize" with
// the whole count as "totalCount" of every row.
class OlderMallCatalogue {
public:
    explicit OlderMallCatalogue(std::shared_ptr<const MallBook> book) : book_(std::move(book)) {}

    // One record by its number; null when the book has none.
    Json ware(long long shopWaresId) const;
    Json shop(long long shopInfoId) const;

    // "nau/groupon_queryGrouponInfos.action": "categorys", and the first pages of
    // "wares" and "shops".
    Json front(const Request& request) const;
    // The deals or shops of "categoryNo" (empty: all; a parent's number takes in its
    // children) whose name holds "condition", in "sortManner" order ("B" cheapest
    // first, "C" best graded first, else the book's order).
    Json wares(const Request& request) const;
    Json shops(const Request& request) const;

private:
    Json shopOf(const Json& seed, bool withWares) const;
    Json wareOf(const Json& seed) const;

    std::shared_ptr<const MallBook> book_;
};

}  // namespace hv::sandbox
