#pragma once
#include <optional>
#include <string>
#include <vector>

#include "learning/catalogue/CourseTypeAttrValModel.h"
#include "platform/foundation/Record.h"

// One type attribute of a course class with its values.
struct CourseTypeAttrItemModel {
    std::optional<long long> typeAttrItemId;
    std::string classNo;
    std::optional<long long> itemNo;  // handed on as text when the item is chosen
    std::string attrItemName;
    std::string isEnable;
    std::vector<CourseTypeAttrValModel> typeAttrValList;

    HV_RECORD(CourseTypeAttrItemModel, typeAttrItemId, classNo, itemNo, attrItemName, isEnable, typeAttrValList)
};
