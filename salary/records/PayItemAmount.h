#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One itemised amount of a pay category.
struct PayItemAmount {
    std::optional<double> plusAmount;
    std::string plusItem, categoryNo, categoryName, mainCategoryName, mainCategoryNo;

    HV_RECORD(PayItemAmount, plusAmount, plusItem, categoryNo, categoryName, mainCategoryName, mainCategoryNo)
};
