/*
 * Turns a group goods record and a pair of dates into short display texts. Neither function keeps
 * state, and a missing figure ends in a fixed text instead of an error.
 */
#include "mall/goods/GroupGoodsFigures.h"

#include <cmath>
#include <cstdio>

#include "core/ServerDate.h"
#include "mall/records/GroupGoods.h"
#include "platform/foundation/CheckedNumber.h"

std::string GroupGoodsFigures::rateText(const GroupGoods& goods) {
    const auto percent = goods.reachedPercent();
    if (!percent || !std::isfinite(*percent)) return {};
    char text[48];
    std::snprintf(text, sizeof text, "%.1f%%", *percent);
    return text;
}

std::string GroupGoodsFigures::timeLeftText(const ServerDate& deadline, const ServerDate& now) {
    // A missing date counts as 0 seconds left, so it leaves by the same exit as a passed deadline.
    const double t = deadline.valid() && now.valid() ? deadline.date()->timeIntervalSinceDate(*now.date()) : 0;
    if (!(t > 0)) return "0秒";
    const long long seconds = hv::clampedInteger<long long>(t);  // toward zero
    // Units are cut, not rounded: 90000 seconds give "1天" and 7199 give "1小時".
    if (seconds >= 86400) return std::to_string(seconds / 86400) + "天";
    if (seconds >= 3600) return std::to_string(seconds / 3600) + "小時";
    if (seconds >= 60) return std::to_string(seconds / 60) + "分鐘";
    return std::to_string(seconds) + "秒";
}
