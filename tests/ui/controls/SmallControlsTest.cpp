/*
 * Pins the layout and visible states of the small buttons and table cells. Frames are compared as
 * fixed numbers after a forced layout pass, because the controls place their subviews during
 * layout. The cell tests also change state or run another layout and then read back text, spinner,
 * tappability and corner radius.
 */
#include <gtest/gtest.h>

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "ui/controls/TrailingImageButton.h"
#include "ui/controls/LeadingImageButton.h"
#include "ui/controls/LoadMoreCell.h"
#include "ui/controls/UnreadDotButton.h"
#include "ui/controls/SubMenuCell.h"

namespace {

TEST(SmallButtonsTest, LayOutInTheirFixedRectangles) {
    UnreadDotButton msg(hv::Rect(0, 0, 30, 35));
    msg.setImage(hv::Image::named("xiaoxi"));
    msg.setTitle("消息");
    msg.layoutIfNeeded();
    EXPECT_EQ(msg.imageView()->frame(), hv::Rect(5, 0, 16, 16));
    EXPECT_EQ(msg.titleLabel()->frame(), hv::Rect(0, 17, 24, 16));

    TrailingImageButton filter(hv::Rect(0, 0, 100, 28));
    filter.layoutIfNeeded();
    EXPECT_EQ(filter.titleLabel()->frame(), hv::Rect(10, 0, 77, 28));
    EXPECT_EQ(filter.imageView()->frame(), hv::Rect(80, 6, 15, 15));

    LeadingImageButton left(hv::Rect(0, 0, 70, 28));
    left.layoutIfNeeded();
    EXPECT_EQ(left.titleLabel()->frame(), hv::Rect(18, 0, 45, 28));
    EXPECT_EQ(left.imageView()->frame(), hv::Rect(0, 6, 15, 15));
}

TEST(SmallButtonsTest, UnreadDotButtonDotComesAndGoes) {
    UnreadDotButton msg;
    msg.showBadge();
    EXPECT_TRUE(msg.isBadgeShown());
    EXPECT_EQ(msg.backgroundView()->frame(), hv::Rect(20, 0, 8, 8));
    EXPECT_EQ(msg.backgroundView()->image()->name(), "yuandian");
    EXPECT_FALSE(msg.backgroundView()->isHidden());
    msg.hideBadge();
    EXPECT_FALSE(msg.isBadgeShown());
    EXPECT_TRUE(msg.backgroundView()->isHidden());
    // No image was set in this test, so the button supplies this one itself.
    EXPECT_EQ(msg.currentImage()->name(), "msg");
}

TEST(LoadMoreCellTest, StatesSetTextSpinnerAndTaps) {
    auto cell = std::make_shared<LoadMoreCell>();
    struct Case {
        int state;
        const char* text;
        bool spinning, tappable;
    };
    // Loading comes first, so the move to state 0 must stop a running spinner and turn taps back
    // on, and state 2 must turn them off again.
    const Case cases[] = {{1, "加載中", true, false}, {0, "顯示下10條", false, true}, {2, "已無更多數據顯示", false, false}};
    for (const auto& c : cases) {
        cell->changeLoadState(c.state);
        EXPECT_EQ(cell->msgLabel()->text(), c.text);
        EXPECT_EQ(cell->activityView()->isAnimating(), c.spinning) << c.state;
        EXPECT_EQ(cell->isUserInteractionEnabled(), c.tappable) << c.state;
    }
    // A state outside 0 to 2 gets the same text as state 2.
    cell->changeLoadState(7);
    EXPECT_EQ(cell->msgLabel()->text(), "已無更多數據顯示");

    EXPECT_EQ(cell->backgroundBtn()->cornerRadius(), 15);
    // The radius is 15 until this layout pass and 10 after it, so the pass has to be forced
    // between the two checks.
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->backgroundBtn()->cornerRadius(), 10);
    EXPECT_EQ(cell->backgroundBtn()->borderColor(), hv::Color::rgb(200, 200, 200));
}

TEST(SubMenuCellTest, NewCellsHaveARoundBorderedIconAndARoundBadge) {
    auto table = std::make_shared<hv::TableView>();
    auto cell = SubMenuCell::SubMenuCellWithTableView(*table);
    EXPECT_EQ(cell->reuseIdentifier(), "SubMenuCell");
    // Half the width as radius makes a square view round; comparing with the frame keeps the check
    // independent of the icon's size.
    EXPECT_EQ(cell->imgView()->cornerRadius(), cell->imgView()->frame().width() / 2);
    EXPECT_EQ(cell->imgView()->borderWidth(), 3);
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->badgeLabel()->cornerRadius(), cell->badgeLabel()->frame().width() / 2);
    // Without clipping, content of the label could show outside the rounded corners.
    EXPECT_TRUE(cell->badgeLabel()->clipsToBounds());
}


}  // namespace
