/*
 * Turns the server's answers into the place tree, either positions with restaurants or sale areas
 * with dishes. Both readers walk the same list key and share the helpers for text and arrays;
 * entries that are not objects are skipped, and a missing list gives an empty result instead of an
 * error.
 */
#include "campus/canteen/RestaInfo.h"

#include "platform/foundation/Record.h"

namespace {

// A missing or null value reads as empty text; the number 12 becomes "12".
std::string nodeText(const hv::Json& node, const char* key) {
    auto it = node.find(key);
    if (it == node.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    return it->dump();  // a number stays as the server wrote it
}

RestaInfo nodeFrom(const hv::Json& node) {
    RestaInfo info;
    info.areaNo = nodeText(node, "areaNo");
    info.areaName = nodeText(node, "areaName");
    info.restaType = nodeText(node, "restaType");
    info.areaNoUp = nodeText(node, "areaNoUp");
    info.restaInfoId = nodeText(node, "restaInfoId");
    return info;
}

// The pointer looks into node itself, so it holds only while the answer lives.
const hv::Json* listAt(const hv::Json& node, const char* key) {
    if (!node.is_object()) return nullptr;
    auto it = node.find(key);
    return it != node.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

std::vector<RestaInfo> RestaInfo::placesFrom(const hv::Json& answer) {
    std::vector<RestaInfo> places;
    if (const hv::Json* list = listAt(answer, kListKey))
        for (const hv::Json& node : *list) {
            if (!node.is_object()) continue;
            RestaInfo place = nodeFrom(node);
            // nodeFrom leaves children empty, so filling them here stops the tree at one level.
            if (const hv::Json* children = listAt(node, "children"))
                for (const hv::Json& child : *children)
                    if (child.is_object()) place.children.push_back(nodeFrom(child));
            places.push_back(std::move(place));
        }
    return places;
}

std::vector<RestaInfo> RestaInfo::saleAreasFrom(const hv::Json& answer) {
    std::vector<RestaInfo> areas;
    if (const hv::Json* list = listAt(answer, kListKey))
        for (const hv::Json& node : *list) {
            if (!node.is_object()) continue;
            RestaInfo area = nodeFrom(node);
            if (const hv::Json* dishes = listAt(node, "dishes"))
                for (const hv::Json& dish : *dishes)
                    if (dish.is_object()) area.dishes.push_back(std::make_shared<DishInfo>(hv::recordFromJson<DishInfo>(dish)));
            areas.push_back(std::move(area));
        }
    return areas;
}

const RestaInfo* RestaInfo::firstWithRestaurants(const std::vector<RestaInfo>& places) {
    // The result points into places; changing or destroying the vector ends its validity.
    for (const auto& place : places)
        if (!place.children.empty()) return &place;
    return nullptr;
}
