#pragma once
#include <optional>

namespace hv {
class View;
}

// The grade of the older mall rows and pages as whole stars: one 10-point "star-on"
// picture per whole point, 10 points apart, y 2.
class GradeStars {
public:
    static constexpr int kMostStars = 5;

    // Replaces whatever `holder` showed with the stars of `grade` (none below 1 or
    // without a grade), so a reused row never keeps an earlier fill's stars.
    static void show(hv::View& holder, std::optional<double> grade);
};
