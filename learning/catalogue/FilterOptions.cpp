/*
 * Sorts a flat list of filter options into groups by item number and finds which option of each
 * group is currently chosen. positionsOf works on the groups that group() returns, and its result
 * runs parallel to them.
 */
#include "learning/catalogue/FilterOptions.h"

#include <set>

namespace {

bool sameOption(const TypeAttrVal& a, const TypeAttrVal& b) {
    // The value id decides only when both sides have one; otherwise all members must be equal.
    if (a.typeAttrValId && b.typeAttrValId) return *a.typeAttrValId == *b.typeAttrValId;
    return a == b;
}

}  // namespace

FilterOptions::Groups FilterOptions::group(const std::vector<TypeAttrVal>& options) {
    // The set drops repeats and sorts: item numbers 3, 1, 3 give two groups, 1 and then 3.
    std::set<long long> numbers;
    for (const auto& option : options)
        if (option.itemNo) numbers.insert(*option.itemNo);
    Groups groups;
    for (long long number : numbers) {
        std::vector<TypeAttrVal> members;
        for (const auto& option : options)
            if (option.itemNo == number) members.push_back(option);
        groups.push_back(std::move(members));
    }
    return groups;
}

std::vector<std::optional<std::size_t>> FilterOptions::positionsOf(const Groups& groups,
                                                                   const std::vector<TypeAttrVal>& chosen) {
    std::vector<std::optional<std::size_t>> positions(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (std::size_t i = 0; i < groups[g].size() && !positions[g]; ++i)
            for (const auto& option : chosen)
                if (sameOption(groups[g][i], option)) positions[g] = i;
    return positions;
}
