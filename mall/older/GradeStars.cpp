/*
 * Redraws a holder view as a row of whole stars, clearing it first and rounding the grade down:
 * 3.7 gives three stars at x 0, 10 and 20.
 */
#include "mall/older/GradeStars.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

void GradeStars::show(hv::View& holder, std::optional<double> grade) {
    // Walks a copy, because removing a view changes the holder's own list.
    for (const auto& old : std::vector<hv::ViewPtr>(holder.subviews())) old->removeFromSuperview();
    // NaN must stop here, as converting it to int is undefined.
    if (!grade || !std::isfinite(*grade)) return;
    // Grades run 0 to 5; a larger number from the server draws five, not thousands.
    const int whole = int(std::clamp(std::floor(*grade), 0.0, double(kMostStars)));
    for (int i = 0; i < whole; ++i) {
        auto star = std::make_shared<hv::ImageView>(hv::Image::named("star-on"));
        star->setFrame(hv::Rect(10.0 * i, 2, 10, 10));
        holder.addSubview(star);
    }
}
