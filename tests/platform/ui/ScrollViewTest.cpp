/*
 * Checks where simulated drags leave a scroll view and which events they raise, with and without
 * paging. ScrollRecorder turns delegate calls into short strings so that their order can be
 * compared, while an observer samples the offset in mid-gesture. A drag settles within the
 * scrollByUser call, but an animated move ends only when the manual clock is advanced.
 */
#include <gtest/gtest.h>

#include "platform/core/RunLoop.h"
#include "platform/ui/ScrollView.h"

using namespace hv;

namespace {
struct ScrollRecorder : ScrollViewDelegate {
    std::vector<std::string> events;
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("begin"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override { events.push_back(decelerate ? "end+" : "end"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("settled"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { events.push_back("animated"); }
};
}  // namespace

TEST(ScrollViewPaging, SwipeSnapsToTheNextPageOrBack) {
    auto sv = std::make_shared<ScrollView>(Rect(0, 0, 320, 160));
    sv->setContentSize({320 * 4, 160});
    sv->setPagingEnabled(true);
    // The cases run in sequence on one view, each starting where the last one settled. Pages are
    // 320 wide, so 80 is exactly a quarter and moves on; -100 from 640 goes back to 320; 2000
    // stops at 960, the start of the fourth page.
    struct Case { double dx; double expectedX; };
    // From page 0: a short drag stays, a quarter page moves on, past the end stays on the last.
    for (auto c : {Case{50, 0}, Case{80, 320}, Case{320, 640}, Case{-100, 320}, Case{2000, 960}, Case{100, 960}}) {
        SCOPED_TRACE(c.dx);
        sv->scrollByUser(c.dx, 0);
        EXPECT_EQ(sv->contentOffset().x, c.expectedX);
    }
    EXPECT_EQ(sv->currentPage(), 3);
}

TEST(ScrollViewEvents, DragReportsOverscrollThenSettlesInRange) {
    ManualClockScope clock;
    RunLoop::main().reset();
    auto sv = std::make_shared<ScrollView>(Rect(0, 0, 320, 400));
    sv->setContentSize({320, 1000});
    auto rec = std::make_shared<ScrollRecorder>();
    sv->setScrollDelegate(rec);
    std::vector<double> offsetsAtDragEnd;
    // The observer sees the offset when the drag ends, before the view settles: -80 here, although
    // contentOffset reads 0 once the call returns.
    sv->addScrollObserver([&](ScrollView& s, ScrollEvent e) {
        if (e == ScrollEvent::DidEndDragging) offsetsAtDragEnd.push_back(s.contentOffset().y);
    });

    sv->scrollByUser(0, -80);  // a pull past the top
    EXPECT_EQ(offsetsAtDragEnd, std::vector<double>{-80});
    EXPECT_EQ(sv->contentOffset().y, 0);
    sv->scrollByUser(0, 5000);
    EXPECT_EQ(sv->contentOffset().y, 600);  // content 1000 minus the 400 visible
    EXPECT_EQ(rec->events, (std::vector<std::string>{"begin", "end+", "settled", "begin", "end+", "settled"}));

    sv->setContentOffset({0, 100}, true);
    // Still the six events of the two drags: the animated move reports nothing until its duration
    // has passed.
    EXPECT_EQ(rec->events.size(), 6u);
    clock.clock().advance(Seconds(ScrollView::kScrollAnimationDuration));
    EXPECT_EQ(rec->events.back(), "animated");

    sv->setScrollEnabled(false);
    EXPECT_FALSE(sv->scrollByUser(0, 10));
    RunLoop::main().reset();
}
