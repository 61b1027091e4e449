#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One option of a class's filter panel; options are grouped by `itemNo`. A chosen
// option goes back to the server whole (its set members only).
struct TypeAttrVal {
    std::optional<long long> typeAttrValId;
    std::optional<long long> typeAttrItemId;
    std::string attrVal;       // the option's label
    std::string attrItemName;  // the heading of its group
    std::optional<long long> itemNo;
    std::optional<long long> itemCount;

    HV_RECORD(TypeAttrVal, typeAttrValId, typeAttrItemId, attrVal, attrItemName, itemNo, itemCount)

    bool operator==(const TypeAttrVal&) const = default;
};
