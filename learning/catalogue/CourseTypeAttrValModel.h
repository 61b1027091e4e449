#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One value of a class's type attribute; courseware is looked up by its `attrVal`.
struct CourseTypeAttrValModel {
    std::optional<long long> typeAttrValId;
    std::optional<long long> typeAttrItemId;
    std::string attrVal;
    std::string isEnable;

    HV_RECORD(CourseTypeAttrValModel, typeAttrValId, typeAttrItemId, attrVal, isEnable)
};
