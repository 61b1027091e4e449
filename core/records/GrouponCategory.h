#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"

// One node of the mall's shop-category tree. The shop list reads a node's children
// under `cateGoryList`, the older front page under `childs`; both stay raw records
// until a screen turns them into nodes.
struct GrouponCategory : BaseProperties {
    std::optional<long long> grouponCategoryId;
    std::string categoryNo;  // what the shop and deal queries send
    std::string categoryName;
    std::string categroyNoUp;  // the parent's categoryNo
    std::optional<long long> itemNo;
    std::string isLeaf;
    hv::Json childs;
    hv::Json cateGoryList;

    HV_RECORD_DERIVED(GrouponCategory, BaseProperties, grouponCategoryId, categoryNo, categoryName, categroyNoUp, itemNo,
                      isLeaf, childs, cateGoryList)

    // The name a condition menu shows and reports back.
    const std::string& showName() const { return categoryName; }
};
