/*
 * Builds the region requests, reads their answers into records and walks the resulting tree by row
 * numbers. childrenAt does the walking; namesAt and regionAt build on it, so a row out of range
 * ends as an empty list or no region.
 */
#include "core/RegionTree.h"

#include "core/ServerRequest.h"
#include "platform/foundation/Record.h"

ServerRequest RegionTree::ask() {
    return ServerRequest::post(kRegionPath);
}

ServerRequest RegionTree::askStreets(const std::string& countyCode) {
    return std::move(ServerRequest::post(kStreetPath).params(hv::Json{{"keyword", countyCode}}));
}

std::vector<AdminRegion> RegionTree::regionsIn(const hv::Json& answer) {
    const hv::Json* list = hv::jsonFind(answer, "regionList");
    return list && list->is_array() ? hv::recordsFromJson<AdminRegion>(*list) : std::vector<AdminRegion>{};
}

// Each row replaces the level by that region's children: {2, 0} goes from the provinces to the
// third one's cities, then to the first city's counties.
std::vector<AdminRegion> RegionTree::childrenAt(const std::vector<std::size_t>& rows) const {
    std::vector<AdminRegion> level = provinces_;
    for (std::size_t row : rows) {
        if (row >= level.size()) return {};
        level = level[row].childRegions();
    }
    return level;
}

std::vector<std::string> RegionTree::namesAt(const std::vector<std::size_t>& rows) const {
    std::vector<std::string> names;
    for (const AdminRegion& region : childrenAt(rows)) names.push_back(region.areaName);
    return names;
}

std::optional<AdminRegion> RegionTree::regionAt(const std::vector<std::size_t>& rows) const {
    // Must come first: with no rows, both end() - 1 and back() would be undefined.
    if (rows.empty()) return std::nullopt;
    std::vector<std::size_t> left(rows.begin(), rows.end() - 1);
    std::vector<AdminRegion> level = childrenAt(left);
    if (rows.back() >= level.size()) return std::nullopt;
    return level[rows.back()];
}
