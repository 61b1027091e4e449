#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/records/AdminRegion.h"

class ServerRequest;

// The server's administrative regions: provinces with their cities and those cities'
// counties as one tree, and a county's streets on their own. The delivery-address editor
// and the matchmaking search both pick from it, one wheel per level, each wheel listing
// the children of the row chosen to its left.
class RegionTree {
public:
    static constexpr const char* kRegionPath = "grouponAu/userAddress_queryAdminRegion.action";
    static constexpr const char* kStreetPath = "grouponAu/userAddress_queryStreetWithCode.action";

    // The whole tree: POST with no body and the token. The answer goes to `RegionTree(answer)`.
    static ServerRequest ask();
    // A county's streets ("keyword" = the county's code); read them with `regionsIn`.
    static ServerRequest askStreets(const std::string& countyCode);
    // The answer's "regionList" as records (none when it is missing or not a list).
    static std::vector<AdminRegion> regionsIn(const hv::Json& answer);

    RegionTree() = default;
    explicit RegionTree(const hv::Json& answer) : provinces_(regionsIn(answer)) {}
    explicit RegionTree(std::vector<AdminRegion> provinces) : provinces_(std::move(provinces)) {}

    bool empty() const { return provinces_.empty(); }
    const std::vector<AdminRegion>& provinces() const { return provinces_; }
    // The regions a wheel lists after the rows chosen to its left: {} the provinces, {p}
    // the cities of province p, {p, c} the counties of its city c. A row past its list
    // lists nothing.
    std::vector<AdminRegion> childrenAt(const std::vector<std::size_t>& rows) const;
    std::vector<std::string> namesAt(const std::vector<std::size_t>& rows) const;
    // The region the rows lead to (the last row picks in the list of the ones before it);
    // nothing when a row is past its list or no row is given.
    std::optional<AdminRegion> regionAt(const std::vector<std::size_t>& rows) const;

private:
    std::vector<AdminRegion> provinces_;
};
