#pragma once
#include <string>
#include <vector>

// One year of the month picker with the months of it that may be chosen.
struct YearAndMonthModel {
    std::string year;
    std::vector<int> monthArray;
    bool operator==(const YearAndMonthModel&) const = default;
};
