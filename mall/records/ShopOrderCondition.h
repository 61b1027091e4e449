#pragma once
#include <string>
#include <vector>

#include "core/records/BaseProperties.h"

// One sort order of the shop list. The orders are a fixed list, coded by position.
struct ShopOrderCondition : BaseProperties {
    std::string orderConditionNo;  // "000" to "003"
    std::string orderConditionName;
    hv::Json array;

    HV_RECORD_DERIVED(ShopOrderCondition, BaseProperties, orderConditionNo, orderConditionName, array)

    const std::string& showName() const { return orderConditionName; }

    // 默認排序, 离我最近, 成交最多, 评分最高, coded "000" to "003".
    static std::vector<ShopOrderCondition> all();
    // Names numbered by position ("%03d").
    static std::vector<ShopOrderCondition> numbered(const std::vector<std::string>& names);
};
