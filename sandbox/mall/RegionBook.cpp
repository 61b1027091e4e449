/*
 * Answers look-ups in a tree of provinces, cities and counties, with the streets kept apart in an
 * object keyed by county code. Seed parts that are missing or of the wrong shape leave an empty
 * list or object, so look-ups find nothing instead of failing. childNamed searches a single level
 * and serves both the name look-up and the containment checks.
 */
#include "sandbox/mall/RegionBook.h"

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

namespace {
// A region's "children" in place (a pointer into it outlives no copy); empty when absent.
const Json& childrenOf(const Json& region) {
    // Static, because the function returns a reference that must stay valid after it ends.
    static const Json none = Json::array();
    const Json* children = jsonFind(region, "children");
    return children && children->is_array() ? *children : none;
}
}  // namespace

RegionBook::RegionBook(const Json& seed) {
    if (const Json* list = jsonFind(seed, "regionList"); list && list->is_array()) provinces_ = *list;
    if (const Json* streets = jsonFind(seed, "streets"); streets && streets->is_object()) streets_ = *streets;
}

// An empty path, or a file that yields no JSON, gives a book without regions.
std::shared_ptr<const RegionBook> RegionBook::load(const std::filesystem::path& seedFile) {
    return std::make_shared<const RegionBook>(
        seedFile.empty() ? Json::object() : readJsonFile(seedFile).value_or(Json::object()));
}

Json RegionBook::streetsOf(const std::string& countyCode) const {
    const Json* list = jsonFind(streets_, countyCode);
    return Json{{"regionList", list && list->is_array() ? *list : Json::array()}};
}

// The pointer leads into `list`, so the caller must keep that list alive and must not pass a
// temporary. Anything but an array gives null, which streetLiesIn relies on for its unchecked
// street lists.
const Json* RegionBook::childNamed(const Json& list, const std::string& code) const {
    if (code.empty() || !list.is_array()) return nullptr;
    for (const Json& region : list)
        if (jsonText(region, "areaNo") == code) return &region;
    return nullptr;
}

// Searches from the provinces down and the streets last, so a code present at two levels within
// one branch gets the name of the higher one.
std::optional<std::string> RegionBook::nameOf(const std::string& code) const {
    if (code.empty()) return std::nullopt;
    for (const Json& province : provinces_) {
        if (jsonText(province, "areaNo") == code) return jsonText(province, "areaName");
        for (const Json& city : childrenOf(province)) {
            if (jsonText(city, "areaNo") == code) return jsonText(city, "areaName");
            if (const Json* county = childNamed(childrenOf(city), code))
                return jsonText(*county, "areaName");
        }
    }
    for (const auto& [county, streets] : streets_.items())
        if (const Json* street = childNamed(streets, code)) return jsonText(*street, "areaName");
    return std::nullopt;
}

// Each level is searched only inside the match above it, so a real county under another city
// fails, as does any county of a city without children.
bool RegionBook::countyLiesIn(const std::string& province, const std::string& city, const std::string& county) const {
    const Json* p = childNamed(provinces_, province);
    const Json* c = p ? childNamed(childrenOf(*p), city) : nullptr;
    return c && childNamed(childrenOf(*c), county);
}

bool RegionBook::streetLiesIn(const std::string& street, const std::string& county) const {
    const Json* list = jsonFind(streets_, county);
    return list && childNamed(*list, street);
}

void addRegionRoutes(Sandbox& sandbox, std::shared_ptr<const RegionBook> regions) {
    sandbox.handleRead("vlhb/grouponAu/userAddress_queryAdminRegion.action", std::nullopt,
        [](const Sandbox&, const Request& r, const RegionBook& regions) { return Answer::json(regions.tree()); }, regions);
    sandbox.handleRead("vlhb/grouponAu/userAddress_queryStreetWithCode.action", std::nullopt,
        [](const Sandbox&, const Request& r, const RegionBook& regions) { return Answer::json(regions.streetsOf(r.param("keyword"))); }, regions);
}

}  // namespace hv::sandbox
