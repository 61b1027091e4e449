#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

class Sandbox;

// The administrative regions, seeded from "regions.json": {"regionList": provinces, each
// with its cities under "children" and each city with its counties (a city may have
// none), "streets": {county code: [streets]}}. Read-only; the addresses check their
// codes against it.
class RegionBook {
public:
    explicit RegionBook(const Json& seed);
    static std::shared_ptr<const RegionBook> load(const std::filesystem::path& seedFile);

    Json tree() const { return Json{{"regionList", provinces_}}; }
    Json streetsOf(const std::string& countyCode) const;
    // The name of a province, city, county or street code; nothing for an unknown code.
    std::optional<std::string> nameOf(const std::string& code) const;
    // Whether the county lies in the city and the city in the province.
    bool countyLiesIn(const std::string& province, const std::string& city, const std::string& county) const;
    bool streetLiesIn(const std::string& street, const std::string& county) const;

private:
    const Json* childNamed(const Json& list, const std::string& code) const;
    Json provinces_ = Json::array();
    Json streets_ = Json::object();
};

// The region tree and a county's streets, for any employee with a session.
void addRegionRoutes(Sandbox& sandbox, std::shared_ptr<const RegionBook> regions);

}  // namespace hv::sandbox
