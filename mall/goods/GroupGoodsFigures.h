#pragma once
#include <string>

#include "platform/foundation/Date.h"

struct GroupGoods;
class ServerDate;

// The figures the group-goods page shows beside the prices.
class GroupGoodsFigures {
public:
    // The share of the target head count sold, "40.0%"; empty without a target (none or 0).
    static std::string rateText(const GroupGoods& goods);
    // The time to the deadline in its largest whole unit: "2天", "5小時", "59分鐘", "59秒";
    // a deadline passed, or none, shows "0秒".
    static std::string timeLeftText(const ServerDate& deadline, const ServerDate& now);
};
