#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "learning/catalogue/TypeAttrVal.h"

// A class's filter options grouped for the filter panel: one group per attribute item
// number, in ascending order, each with its options in the order received.
class FilterOptions {
public:
    using Groups = std::vector<std::vector<TypeAttrVal>>;

    // Options without an item number belong to no group and are left out.
    static Groups group(const std::vector<TypeAttrVal>& options);
    // Where each group's chosen option stands among `groups`, given the options a list
    // is filtered by (found by their value id, else as a whole record); none where a
    // group has none of them.
    static std::vector<std::optional<std::size_t>> positionsOf(const Groups& groups,
                                                               const std::vector<TypeAttrVal>& chosen);
};
