#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One item of a ware's set menu: its name, how many of it in what unit, and its price.
struct WaresSetDetail {
    std::optional<long long> waresSetDetailId;
    std::optional<long long> waresSetTypeId;
    std::string setDetailsName;
    std::optional<double> quantity;
    std::string unit;  // shown right after the quantity
    std::optional<double> waresPrice;  // yuan

    HV_RECORD(WaresSetDetail, waresSetDetailId, waresSetTypeId, setDetailsName, quantity, unit, waresPrice)
};
