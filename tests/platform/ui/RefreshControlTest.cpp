/*
 * Checks when a pull-down header and a load-more footer start, refuse and end a refresh, both
 * through direct calls and through simulated drags. Both attach to one scroll view and report
 * through callbacks that count reloads and loads. A control stays refreshing until told to end, so
 * a test that wants a second trigger from the same control calls endRefreshing first.
 */
#include <gtest/gtest.h>

#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"

namespace hv {
namespace {

struct ListFixture : ::testing::Test {
    // Content of 1500 in a view 600 high gives a largest resting offset of 900, which the drag
    // distances below build on.
    void SetUp() override { list->setContentSize(Size{375, 1500}); }
    std::shared_ptr<ScrollView> list = std::make_shared<ScrollView>(Rect(0, 0, 375, 600));
    int reloads = 0, loads = 0;
};

TEST_F(ListFixture, HeaderBeginsOnPullAndEndsWhenTold) {
    auto header = RefreshHeader::attach(list, [this] { ++reloads; });
    EXPECT_EQ(RefreshHeader::of(*list), header);
    EXPECT_EQ(header->frame(), Rect(0, -RefreshHeader::kHeight, 375, RefreshHeader::kHeight));

    EXPECT_TRUE(header->pullByUser());
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_FALSE(header->pullByUser());  // one refresh at a time
    header->beginRefreshing();
    EXPECT_EQ(reloads, 1);
    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshState::Idle);

    // A real drag: a short one does nothing, one past the header's height refreshes.
    list->scrollByUser(0, -20);
    EXPECT_EQ(reloads, 1);
    list->scrollByUser(0, -(RefreshHeader::kHeight + 30));
    EXPECT_EQ(reloads, 2);
}

TEST_F(ListFixture, FooterLoadsAtTheEndUntilNoMoreData) {
    auto footer = RefreshFooter::attach(list, [this] { ++loads; });
    footer->setTitle("數據加載中...\n共3頁,第2頁", RefreshState::Refreshing);
    EXPECT_EQ(footer->frame().y(), 1500);
    list->setContentSize(Size{375, 2000});
    EXPECT_EQ(footer->frame().y(), 2000);  // follows the content

    EXPECT_TRUE(footer->scrollToEndByUser());
    EXPECT_EQ(footer->currentTitle(), "數據加載中...\n共3頁,第2頁");
    footer->endRefreshing();

    footer->noticeNoMoreData();
    footer->endRefreshing();  // a late end keeps the end-of-list state
    EXPECT_EQ(footer->state(), RefreshState::NoMoreData);
    EXPECT_FALSE(footer->scrollToEndByUser());
    footer->resetNoMoreData();
    footer->setHidden(true);
    EXPECT_FALSE(footer->scrollToEndByUser());
    footer->setHidden(false);
    EXPECT_TRUE(footer->scrollToEndByUser());
    // Only the first and last triggers count; those refused for no more data and for being hidden
    // never reach the callback.
    EXPECT_EQ(loads, 2);
}

TEST_F(ListFixture, FooterTriggersWhenDraggedFullyIntoView) {
    auto footer = RefreshFooter::attach(list, [this] { ++loads; });
    list->scrollByUser(0, 400);  // still far from the end
    EXPECT_EQ(loads, 0);
    // The offset is 400 by now and the content ends at 900, so 500 more reaches the end, and the
    // footer's height plus 10 brings it fully into view.
    list->scrollByUser(0, 900 - 400 + RefreshFooter::kHeight + 10);
    EXPECT_EQ(loads, 1);
}

TEST_F(ListFixture, APullOnAShortListRefreshesAndLeavesTheFooterAlone) {
    // With 200 of content in a 600 view the footer shows from the start, so being visible must not
    // be enough to trigger it.
    list->setContentSize(Size{375, 200});  // the whole list and its footer in view
    auto header = RefreshHeader::attach(list, [this] { ++reloads; });
    auto footer = RefreshFooter::attach(list, [this] { ++loads; });
    list->scrollByUser(0, -(RefreshHeader::kHeight + 30));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(footer->isRefreshing());
    header->endRefreshing();
    list->scrollByUser(0, RefreshFooter::kHeight + 10);  // a drag up still loads more
    EXPECT_EQ(loads, 1);
}

}  // namespace
}  // namespace hv
