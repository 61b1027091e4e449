/*
 * Looks up places in a three-level tree in both directions: picker rows to names and numbers, and
 * stored numbers back to a display text. Every row index is checked against the list it points
 * into, so a selection left from an earlier tree yields fewer rows or an emptier place instead of
 * reading past the end.
 */
#include "union/womencare/WorkplaceTree.h"

namespace {

std::string joinedNames(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        // Skipping empty names keeps stray dashes out: "A", "", "3F" becomes "A-3F".
        if (name.empty()) continue;
        if (!text.empty()) text += "-";
        text += name;
    }
    return text;
}

}  // namespace

std::vector<std::string> WorkplaceTree::rows(std::size_t wheel, const std::vector<std::size_t>& left) const {
    std::vector<std::string> out;
    if (wheel == 0) {
        for (const auto& a : areas_) out.push_back(a.areaName);
        return out;
    }
    // The buildings and the floors both hang on the chosen area, so without a valid area row the
    // wheel is empty.
    if (left.empty() || left[0] >= areas_.size()) return out;
    const auto& buildings = areas_[left[0]].loftList;
    if (wheel == 1) {
        for (const auto& b : buildings) out.push_back(b.loftName);
        return out;
    }
    if (wheel == 2 && left.size() > 1 && left[1] < buildings.size())
        for (const auto& f : buildings[left[1]].floorList) out.push_back(f.floorName);
    return out;
}

std::optional<WorkplacePlace> WorkplaceTree::placeAt(const std::vector<std::size_t>& rows) const {
    if (rows.empty() || rows[0] >= areas_.size()) return std::nullopt;
    const WorkplaceArea& area = areas_[rows[0]];
    // Starts with the area number alone; the building is added if its row exists, and the floor
    // only inside that building.
    WorkplacePlace place{area.areaNo, "", ""};
    if (rows.size() > 1 && rows[1] < area.loftList.size()) {
        const WorkplaceBuilding& building = area.loftList[rows[1]];
        place.loftNo = building.loftNo;
        if (rows.size() > 2 && rows[2] < building.floorList.size()) place.floorNo = building.floorList[rows[2]].floorNo;
    }
    return place;
}

std::optional<std::string> WorkplaceTree::nameOf(const WorkplacePlace& place) const {
    const WorkplaceArea* area = nullptr;
    for (const auto& a : areas_)
        if (a.areaNo == place.areaNo) area = &a;
    // An area that is found but has no name also gives none, as the text would otherwise begin
    // with the building.
    if (!area || area->areaName.empty()) return std::nullopt;
    const WorkplaceBuilding* building = nullptr;
    for (const auto& b : area->loftList)
        if (b.loftNo == place.loftNo) building = &b;
    std::string floorName;
    if (building)
        for (const auto& f : building->floorList)
            if (f.floorNo == place.floorNo) {
                floorName = f.floorName;
                break;
            }
    return joinedNames({area->areaName, building ? building->loftName : std::string(), floorName});
}
