#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Record.h"

// One floor of a building, as the server's tree sends it.
struct WorkplaceFloor {
    std::optional<long long> floorId;
    std::string floorNo;
    std::string floorName;
    std::string loftNo;
    HV_RECORD(WorkplaceFloor, floorId, floorNo, floorName, loftNo)
};

// One building of a campus area, with its floors.
struct WorkplaceBuilding {
    std::string loftId;
    std::string loftNo;
    std::string loftName;
    std::string areaNo;
    std::vector<WorkplaceFloor> floorList;
    HV_RECORD(WorkplaceBuilding, loftId, loftNo, loftName, areaNo, floorList)
};

// One campus area, with its buildings.
struct WorkplaceArea {
    std::optional<long long> areaId;
    std::string areaNo;
    std::string areaName;
    std::string siteNo;
    std::vector<WorkplaceBuilding> loftList;
    HV_RECORD(WorkplaceArea, areaId, areaNo, areaName, siteNo, loftList)
};

// Where a woman works: area, building and floor numbers, and the text their names make.
struct WorkplacePlace {
    std::string areaNo, loftNo, floorNo;
    // "area-building-floor" of the numbers: what a change is measured by.
    std::string key() const { return areaNo + "-" + loftNo + "-" + floorNo; }
};

// The campus's tree of areas, buildings and floors, as one answer sends it whole.
class WorkplaceTree {
public:
    void replace(std::vector<WorkplaceArea> areas) { areas_ = std::move(areas); }
    const std::vector<WorkplaceArea>& areas() const { return areas_; }
    bool empty() const { return areas_.empty(); }

    // The picker's wheels: the areas, the buildings of the area in row `left[0]`, the
    // floors of the building in row `left[1]` of those.
    std::vector<std::string> rows(std::size_t wheel, const std::vector<std::size_t>& left) const;
    // The place the picker's rows name; numbers of a wheel without rows stay empty, so the
    // numbers always match the names. None when there is no area in row `rows[0]`.
    std::optional<WorkplacePlace> placeAt(const std::vector<std::size_t>& rows) const;
    // The text of the names found for `place`: "area-building-floor", "area-floor",
    // "area-building" or "area"; none when its area is not in the tree. Where numbers
    // repeat the last area and building with the number count, and the first floor.
    std::optional<std::string> nameOf(const WorkplacePlace& place) const;

private:
    std::vector<WorkplaceArea> areas_;
};
