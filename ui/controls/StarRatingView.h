#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ContentDescription.h"
#include "platform/ui/View.h"

// Five stars filled to score / 5 of their width (a score of 0 to 5, fractions drawn
// as they are). A list row shows a score; a rating form lets the person touch it,
// in half steps, and hears each change.
class StarRatingView : public hv::View, public hv::ContentDescription {
public:
    static constexpr int kStars = 5;

    explicit StarRatingView(hv::Rect frame = {});
    const char* kind() const override { return "StarRatingView"; }

    double score() const { return score_; }
    // Clamped to 0..5.
    void setScore(double score);
    // The share of the width drawn filled.
    double filledWidth() const;

    bool isTouchable() const { return touchable_; }
    void setTouchable(bool touchable) { touchable_ = touchable; }
    // Runs after a touch changed the score.
    std::function<void(double)> scoreChanged;

    // A touch at `x` points from the left edge: the score of that spot, raised to the
    // next half star (touchable views only).
    void touchAt(double x);

    // The stars as text ("★★★½☆"); star `index` (from 0) is actionable while touchable:
    // a tap fills it whole, a second tap on a whole star halves it.
    std::vector<Line> describeContent() const override;
    bool activatePart(std::size_t index) override;
    static std::string starsText(double score);

private:
    void change(double score);

    double score_ = 0;
    bool touchable_ = false;
};
