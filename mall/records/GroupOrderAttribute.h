#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// The value chosen of one attribute for a deposit order; sent as an object of the
// fields that hold a value.
struct GroupOrderAttribute {
    std::optional<long long> groupAttributeId;
    std::optional<std::string> orderNo;  // the server's; the client never sets it
    std::optional<long long> groupGoodsId;
    std::optional<std::string> attTypeName;
    std::optional<std::string> attributeValue;

    HV_RECORD(GroupOrderAttribute, groupAttributeId, orderNo, groupGoodsId, attTypeName, attributeValue)
};
