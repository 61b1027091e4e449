#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

// The meal badges of a dish row: which show for a `dishType` and where.
struct MealBadges {
    struct Badge {
        char code;
        const char* text;
        hv::Color background;
    };
    static constexpr double kWidth = 36, kStep = 40;  // 36 wide, 4 apart
    static const std::array<Badge, 4>& all();
    // The left edge of each of the four badges, in the order of `all()`; a badge
    // whose code `dishType` lacks gets none.
    static std::array<std::optional<double>, 4> places(const std::string& dishType);
};
