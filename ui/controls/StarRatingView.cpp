#include "ui/controls/StarRatingView.h"

#include <algorithm>
#include <cmath>

StarRatingView::StarRatingView(hv::Rect frame) : hv::View(frame) {}

void StarRatingView::setScore(double score) {
    if (!std::isfinite(score)) score = 0;
    score_ = std::clamp(score, 0.0, double(kStars));
}

double StarRatingView::filledWidth() const { return bounds().width() * score_ / kStars; }

void StarRatingView::change(double score) {
    double before = score_;
    setScore(score);
    if (score_ != before && scoreChanged) scoreChanged(score_);
}

void StarRatingView::touchAt(double x) {
    const double width = bounds().width();
    if (!touchable_ || width <= 0) return;
    // Whole stars touched, and a half more when the touch is at least half-way across the next.
    double stars = std::clamp(x, 0.0, width) / width * kStars;
    double whole = std::floor(stars);
    change(whole + (stars - whole >= 0.5 ? 0.5 : 0.0));
}

std::string StarRatingView::starsText(double score) {
    std::string text;
    for (int i = 0; i < kStars; ++i) {
        double fill = std::clamp(score - i, 0.0, 1.0);
        text += fill >= 1 ? "★" : fill >= 0.5 ? "½" : "☆";
    }
    return text;
}

std::vector<hv::ContentDescription::Line> StarRatingView::describeContent() const {
    if (!touchable_) return {{Part{starsText(score_)}}};
    Line line;
    const std::string stars = starsText(score_);
    // One part per star; each star is one code point of three bytes in UTF-8, "½" of two.
    std::size_t at = 0;
    for (int i = 0; i < kStars; ++i) {
        std::size_t length = stars.compare(at, 2, "½") == 0 ? 2 : 3;
        line.push_back(Part{stars.substr(at, length), true, "星" + std::to_string(i + 1)});
        at += length;
    }
    return {line};
}

bool StarRatingView::activatePart(std::size_t index) {
    if (!touchable_ || index >= std::size_t(kStars)) return false;
    double whole = double(index + 1);
    change(score_ == whole ? whole - 0.5 : whole);
    return true;
}
