/*
 * Holds the fixed badge table and packs the badges of a dish to the left, without gaps for absent
 * ones.
 */
#include "campus/canteen/MealBadges.h"

const std::array<MealBadges::Badge, 4>& MealBadges::all() {
    static const std::array<Badge, 4> badges = {{
        {'A', "早餐", hv::Color::rgb(231, 149, 40)},
        {'B', "午餐", hv::Color::rgb(255, 88, 73)},
        {'C', "晚餐", hv::Color::rgb(46, 163, 143)},
        {'D', "夜宵", hv::Color::rgb(43, 141, 207)},
    }};
    return badges;
}

std::array<std::optional<double>, 4> MealBadges::places(const std::string& dishType) {
    std::array<std::optional<double>, 4> left{};
    double edge = 0;
    for (std::size_t i = 0; i < all().size(); ++i)
        if (dishType.find(all()[i].code) != std::string::npos) {
            // For "BD" lunch gets 0 and night snack 40; the other two stay empty.
            left[i] = edge;
            edge += kStep;
        }
    return left;
}
