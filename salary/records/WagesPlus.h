#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One itemised amount of a pay category.
struct WagesPlus {
    std::optional<double> plusAmount;
    std::string plusItem, categoryNo, categoryName, mainCategoryName, mainCategoryNo;

    HV_RECORD(WagesPlus, plusAmount, plusItem, categoryNo, categoryName, mainCategoryName, mainCategoryNo)
};
