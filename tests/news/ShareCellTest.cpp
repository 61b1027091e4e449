/*
 * Checks the row of share targets: which tiles it offers, how a tap reaches its delegate, and how
 * its spacing follows the screen height. Both tests get the cell from a table view and then
 * question its inner collection view through the data source or the layout delegate. The screen
 * size is set through a static call and outlives a test, so the spacing test sets it before
 * building each cell and leaves it at 375 by 667.
 */
#include <gtest/gtest.h>

#include "news/detail/ShareCell.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/menus/ServiceTileCell.h"

namespace {

class ShareCellTest : public hv::test::AppFixture {};

struct ChosenTarget : ShareCellDelegate {
    std::vector<std::size_t> chosen;
    void collectionCellSelectWithIndex(hv::IndexPath path) override { chosen.push_back(path.item()); }
};

TEST_F(ShareCellTest, FourTargetsWithTheirPicturesAndTheChoiceGoesToTheDelegate) {
    hv::TableView table(hv::Rect(0, 0, 375, 400));
    auto cell = ShareCell::shareCellWithTableView(table);
    ASSERT_TRUE(cell);
    auto& panel = *cell->collectView();
    EXPECT_FALSE(panel.isScrollEnabled());
    ASSERT_EQ(panel.dataSource()->numberOfItemsInSection(panel, 0), 4u);
    const std::pair<const char*, const char*> expected[] = {
        {"微信好友", "link_weChat"}, {"朋友圈", "link_friendCircle"}, {"新浪微博", "link_sina"}, {"更多", "link_more1"}};
    for (std::size_t i = 0; i < 4; ++i) {
        auto tile = std::dynamic_pointer_cast<ServiceTileCell>(panel.dataSource()->cellForItemAtIndexPath(panel, {0, i}));
        ASSERT_TRUE(tile) << i;
        EXPECT_EQ(tile->nameLabel->text(), expected[i].first);
        ASSERT_TRUE(tile->imgView->image());
        EXPECT_EQ(tile->imgView->image()->name(), expected[i].second);
    }

    // Without a delegate a choice does nothing; with one it hears the index.
    EXPECT_TRUE(panel.tapItem({0, 2}));
    auto listener = std::make_shared<ChosenTarget>();
    cell->delegate = listener;
    EXPECT_TRUE(panel.tapItem({0, 3}));
    // Only 3 is recorded: the earlier tap on item 2 had no delegate and is not replayed once one
    // is set.
    EXPECT_EQ(listener->chosen, (std::vector<std::size_t>{3}));
}

TEST_F(ShareCellTest, SpacingIsWiderOnlyOnTheLargePhone) {
    struct Case {
        double height, spacing;
    };
    for (Case c : {Case{667, 10}, Case{736, 20}, Case{568, 10}}) {
        // Height decides the spacing: 736 gives 20 at the sides and between items, 667 and 568
        // give 10; the bottom inset stays 8.
        hv::Screen::setMainSize(c.height == 736 ? 414.0 : 375.0, c.height);
        hv::TableView table(hv::Rect(0, 0, 375, 400));
        auto cell = ShareCell::shareCellWithTableView(table);
        auto& panel = *cell->collectView();
        auto* flow = dynamic_cast<hv::CollectionViewDelegate*>(cell.get());
        EXPECT_EQ(flow->insetForSectionAtIndex(panel, 0), (hv::EdgeInsets{0, c.spacing, 8, c.spacing})) << c.height;
        EXPECT_EQ(flow->minimumInteritemSpacingForSectionAtIndex(panel, 0), c.spacing) << c.height;
    }
    hv::Screen::setMainSize(375, 667);
}

}  // namespace
