#pragma once
#include <optional>
#include <string>
#include <vector>

#include "attendance/records/EcardPosRecord.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"

// The meal-card purchases of one day. `child` is kept as the server sent it (no
// element type); `purchases` maps it when a screen needs the records.
struct EcardPurchasesByDay {
    std::string day;
    // Null when the key was missing; an array otherwise.
    hv::Json child;

    HV_RECORD(EcardPurchasesByDay, day, child)

    std::vector<EcardPosRecord> purchases() const;
};
