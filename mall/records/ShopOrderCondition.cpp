/*
 * Builds the fixed sort orders of the shop list; a name's place in the list decides its code, so
 * reordering the names changes what each code means.
 */
#include "mall/records/ShopOrderCondition.h"

#include <cstdio>

std::vector<ShopOrderCondition> ShopOrderCondition::all() {
    return numbered({"默認排序", "离我最近", "成交最多", "评分最高"});
}

std::vector<ShopOrderCondition> ShopOrderCondition::numbered(const std::vector<std::string>& names) {
    std::vector<ShopOrderCondition> list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        char code[16];
        // Zero-padded to three digits: index 2 becomes "002".
        std::snprintf(code, sizeof code, "%03zu", i);
        ShopOrderCondition entry;
        entry.orderConditionName = names[i];
        entry.orderConditionNo = code;
        list.push_back(std::move(entry));
    }
    return list;
}
