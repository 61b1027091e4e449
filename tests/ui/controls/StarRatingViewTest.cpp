/*
 * Checks a five-star rating view both as a display and as an input. Scores are clamped to 0 to 5
 * and drawn as a share of the width, while touches and taps on single stars move in half steps.
 */
#include <gtest/gtest.h>

#include "ui/controls/StarRatingView.h"

namespace {

TEST(StarRatingView, ShowsTheScoreClampedAndFilledToItsShare) {
    StarRatingView stars(hv::Rect(0, 0, 75, 15));
    struct Case {
        double score, shown, width;
        const char* text;
    } cases[] = {
        {3.5, 3.5, 52.5, "★★★½☆"}, {0, 0, 0, "☆☆☆☆☆"}, {7, 5, 75, "★★★★★"}, {-1, 0, 0, "☆☆☆☆☆"}, {2.2, 2.2, 33, "★★☆☆☆"},
    };
    // The filled width is score / 5 * 75, so 2.2 gives 33. The text shows half stars at the
    // finest, so 2.2 reads as two stars.
    for (const auto& c : cases) {
        stars.setScore(c.score);
        EXPECT_DOUBLE_EQ(stars.score(), c.shown) << c.score;
        EXPECT_DOUBLE_EQ(stars.filledWidth(), c.width) << c.score;
        EXPECT_EQ(StarRatingView::starsText(stars.score()), c.text) << c.score;
    }
    // A shown score does not take touches.
    stars.touchAt(75);
    // 2.2 is left from the last case above.
    EXPECT_DOUBLE_EQ(stars.score(), 2.2);
    EXPECT_FALSE(stars.activatePart(0));
}

TEST(StarRatingView, TouchesRateInHalfSteps) {
    StarRatingView stars(hv::Rect(0, 0, 100, 20));
    stars.setTouchable(true);
    std::vector<double> heard;
    stars.scoreChanged = [&](double score) { heard.push_back(score); };
    struct Case {
        double x, score;
    } cases[] = {{1, 0}, {10, 0.5}, {19, 0.5}, {55, 2.5}, {71, 3.5}, {100, 5}, {130, 5}, {0, 0}};
    // A half star is 10 wide here, and a touch counts the halves fully passed: 19 gives 0.5, not
    // 1. Past the right edge the score stays 5.
    for (const auto& c : cases) {
        stars.touchAt(c.x);
        EXPECT_DOUBLE_EQ(stars.score(), c.score) << c.x;
    }
    // An unchanged score is not told again.
    EXPECT_EQ(heard, (std::vector<double>{0.5, 2.5, 3.5, 5, 0}));
    // By star: a tap fills it, a second tap halves it.
    ASSERT_TRUE(stars.activatePart(3));
    // Parts count from 0, so part 3 is the fourth star.
    EXPECT_DOUBLE_EQ(stars.score(), 4);
    stars.activatePart(3);
    EXPECT_DOUBLE_EQ(stars.score(), 3.5);
    EXPECT_EQ(stars.describeContent().at(0).size(), 5u);
}

}  // namespace
