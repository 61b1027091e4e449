/*
 * Parses a nested JSON list of regions into AdminRegion records and descends it by calling
 * childRegions() on each result, from province to city to district.
 */
#include <gtest/gtest.h>

#include "core/records/AdminRegion.h"

TEST(AdminRegionTest, TreeIsWalkedThroughChildren) {
    auto provinces = hv::recordsFromJson<AdminRegion>(hv::Json::parse(R"([
        {"areaNo": "44", "areaName": "廣東省", "areaLevel": 1, "children": [
            {"areaNo": "4403", "areaName": "深圳市", "children": [{"areaNo": "440306", "areaName": "寶安區"}]}]},
        {"areaNo": "81", "areaName": "香港", "children": []}])"));
    ASSERT_EQ(provinces.size(), 2u);
    auto cities = provinces[0].childRegions();
    ASSERT_EQ(cities.size(), 1u);
    EXPECT_EQ(cities[0].childRegions().at(0).areaName, "寶安區");
    EXPECT_TRUE(provinces[1].childRegions().empty());
    // The district has no "children" key at all, and still reads as having none.
    EXPECT_TRUE(cities[0].childRegions()[0].childRegions().empty());
}
