/*
 * Computes how far a group sale is; an absent sale count reads as 0.
 */
#include "mall/records/GroupGoods.h"

std::optional<double> GroupGoods::reachedPercent() const {
    if (!targetPerson || *targetPerson == 0) return std::nullopt;
    return saleNum.value_or(0) / *targetPerson * 100;
}
