/*
 * Reshapes the mall book's records for the older pages, building each answer anew from the book
 * and storing nothing but the pointer to it. For a list, the records are filtered and reshaped,
 * then sorted, then cut to the asked page, and that order matters: sorting after the cut would
 * order one page only. The front answer joins both lists with the category tree.
 */
#include "sandbox/mall/OlderMallCatalogue.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/Record.h"
#include "sandbox/Request.h"
#include "sandbox/mall/MallBook.h"

namespace hv::sandbox {

namespace {

// The newer picture records in the older form: every size is the one picture.
Json olderPictures(const Json& pictures) {
    Json list = Json::array();
    if (!pictures.is_array()) return list;
    for (const Json& p : pictures) {
        Json older = p;
        const std::string url = jsonText(p, "imgUrl");
        // A size the record already names is kept; only a missing one falls back to "imgUrl".
        if (!older.contains("smallImgUrl")) older["smallImgUrl"] = url;
        if (!older.contains("middleImgUrl")) older["middleImgUrl"] = url;
        list.push_back(std::move(older));
    }
    return list;
}

Json olderCategories(const Json& tree) {
    Json list = Json::array();
    for (const Json& node : tree) {
        Json older = node;
        const Json* below = jsonFind(node, "cateGoryList");
        // Copied from node, not from older, so the erase below cannot touch it. A category without
        // children gets an empty list. Only the top level is renamed: the children go in as the
        // book holds them.
        Json children = below && below->is_array() ? *below : Json::array();
        older.erase("cateGoryList");
        older["childs"] = std::move(children);
        list.push_back(std::move(older));
    }
    return list;
}

bool inCategory(const Json& record, const std::string& asked) {
    // A match at position 0 only, so "01" takes in "01" and "0102" but not "101".
    return asked.empty() || jsonText(record, "categoryNo").rfind(asked, 0) == 0;
}

bool holds(const std::string& text, const std::string& part) { return part.empty() || text.find(part) != std::string::npos; }

Json paged(std::vector<Json> rows, const Request& request) {
    // Counted before the cut, so every row carries the size of the whole filtered list: 23 matches
    // shown 10 to a page still say 23.
    const long long total = static_cast<long long>(rows.size());
    auto [first, end] = request.pageSlice(rows.size());
    Json slice = Json::array();
    for (std::size_t i = first; i < end; ++i) {
        rows[i]["totalCount"] = total;
        slice.push_back(std::move(rows[i]));
    }
    return slice;
}

void sortBy(std::vector<Json>& rows, const std::string& manner, const char* priceKey) {
    // Stable, so rows of equal price or grade keep the book's order from one page request to the
    // next.
    if (manner == "B")
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const Json& a, const Json& b) { return jsonDouble(a, priceKey) < jsonDouble(b, priceKey); });
    else if (manner == "C")
        std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
            return jsonDouble(a, "fiveStarGrade") > jsonDouble(b, "fiveStarGrade");
        });
}

}  // namespace

// Calls wareOf, which calls back here with withWares false. That flag ends the recursion; passing
// true from there would never finish.
Json OlderMallCatalogue::shopOf(const Json& seed, bool withWares) const {
    Json shop = seed;
    shop.erase("soldCount");
    if (withWares) {
        Json wares = Json::array();
        // The defaults -1 and -2 differ on purpose in effect: a ware and a shop that both lack a
        // number do not match.
        for (const Json& ware : book_->wareRecords())
            if (jsonInt(ware, "shopInfoId", -1) == jsonInt(seed, "shopInfoId", -2)) {
                Json older = wareOf(ware);
                // The ware already sits inside its shop, so the copy of the shop that wareOf added
                // would only repeat it.
                older.erase("shop");
                wares.push_back(std::move(older));
            }
        shop["shopWaresLists"] = std::move(wares);
    }
    return shop;
}

Json OlderMallCatalogue::wareOf(const Json& seed) const {
    Json ware = seed;
    const Json* pictures = jsonFind(seed, "imgInfoWares");
    ware["imgInfos"] = olderPictures(pictures ? *pictures : Json());
    // A ware whose shop is not in the book gets no "shop" key, which is why wares() checks for the
    // key before it searches the shop's name.
    for (const Json& shop : book_->shopRecords())
        if (jsonInt(shop, "shopInfoId", -1) == jsonInt(seed, "shopInfoId", -2)) ware["shop"] = shopOf(shop, false);
    return ware;
}

Json OlderMallCatalogue::ware(long long shopWaresId) const {
    for (const Json& ware : book_->wareRecords())
        if (jsonInt(ware, "shopWaresId", -1) == shopWaresId) return wareOf(ware);
    return Json();
}

Json OlderMallCatalogue::shop(long long shopInfoId) const {
    for (const Json& shop : book_->shopRecords())
        if (jsonInt(shop, "shopInfoId", -1) == shopInfoId) return shopOf(shop, true);
    return Json();
}

Json OlderMallCatalogue::wares(const Request& request) const {
    const std::string category = request.param("categoryNo"), condition = request.param("condition");
    std::vector<Json> rows;
    for (const Json& seed : book_->wareRecords()) {
        // Reshaped before the filter, because the condition may match the name of the shop that
        // wareOf attaches.
        Json ware = wareOf(seed);
        if (inCategory(ware, category) &&
            (holds(jsonText(ware, "waresName"), condition) ||
             (ware.contains("shop") && holds(jsonText(ware["shop"], "shopName"), condition))))
            rows.push_back(std::move(ware));
    }
    sortBy(rows, request.param("sortManner"), "waresPrefPrice");
    return Json{{"wares", paged(std::move(rows), request)}};
}

Json OlderMallCatalogue::shops(const Request& request) const {
    const std::string category = request.param("categoryNo"), condition = request.param("condition");
    std::vector<Json> rows;
    for (const Json& seed : book_->shopRecords())
        if (inCategory(seed, category) && holds(jsonText(seed, "shopName"), condition))
            rows.push_back(shopOf(seed, true));
    sortBy(rows, request.param("sortManner"), "lowestPrice");
    return Json{{"shops", paged(std::move(rows), request)}};
}

Json OlderMallCatalogue::front(const Request& request) const {
    Json answer{{"categorys", olderCategories(book_->categoryTree())}};
    // Both lists read the same request, so its category, condition, order and page apply to wares
    // and shops alike, while the category tree stays whole.
    answer["wares"] = wares(request)["wares"];
    answer["shops"] = shops(request)["shops"];
    return answer;
}

}  // namespace hv::sandbox
