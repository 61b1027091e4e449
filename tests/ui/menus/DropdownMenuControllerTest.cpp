/*
 * Drives a three-title dropdown bar with taps and checks what its delegate hears, which rows it
 * remembers and how panel, mask and arrows follow. Tests begin with build(), which fills `menu`
 * and hands it `choices`. A tap on a title opens a list; a tap on a final row then reports the
 * choice, may change the title, stores the rows as text and starts the close. The mask is already
 * hidden right after that tap, but the panel goes with an animation, so finishAnimations() comes
 * before a check that it has closed.
 */
#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/menus/DropdownItem.h"
#include "ui/menus/DropdownMenuController.h"

namespace {

struct Choices : DropdownMenuDelegate {
    std::vector<std::string> seen;
    // Flattens a choice into one text, so a comparison also shows how many values came: title 0
    // with values 2 and 0 gives "0: 2 0", while a single value 3 gives "0: 3".
    void dropdownSelectedLeftIndex(const std::string& index, const std::vector<std::string>& values) override {
        std::string text = index + ":";
        for (const auto& v : values) text += " " + v;
        seen.push_back(text);
    }
};

// A strip of three menus: a two-level category list (main entry 0 and 3 without
// sub-choices), a one-level list of `plainCount` entries and a short sort list.
class DropdownMenuControllerTest : public hv::test::AppFixture {
protected:
    // Has to run before the helpers below, since `menu` is null until then. A second call replaces
    // the menu but keeps the same `choices`, so earlier reports stay in `seen`.
    void build(int plainCount = 4) {
        ConditionMenuItems categories;
        categories.list = ConditionMenuText::list({"全部分類", "美食", "購物", "休閒"});
        // Matched to the main entries by position, so the empty lists hold the places of entries 0
        // and 3. Row 2, 購物, gets the four entries that end in 書店.
        categories.subLists = std::vector<ConditionMenuList>{
            {}, ConditionMenuText::list({"全部", "中餐", "西餐"}), ConditionMenuText::list({"全部", "服飾", "電器", "書店"}),
            {}};
        std::vector<std::string> names;
        // Numbered from 0 so that a row can be read off its text: row 2 is 區2.
        for (int i = 0; i < plainCount; ++i) names.push_back("區" + std::to_string(i));
        ConditionMenuItems plain;
        plain.list = ConditionMenuText::list(names);
        ConditionMenuItems sorts;
        sorts.list = ConditionMenuText::list({"默認排序", "全部"});
        menu = DropdownMenuController::initDropdownMenuWithFrame(hv::Rect(0, 64, 375, 40), {"全部分類", "全城", "默認排序"},
                                                          {categories, plain, sorts});
        menu->setDelegate(choices);
        menu->view();
    }
    // A failed ASSERT leaves this helper but not the test that called it, which is why callers
    // wrap it in ASSERT_NO_FATAL_FAILURE.
    void tapTitle(long index) { ASSERT_TRUE(menu->dropdownButton()->item(index)->tap()); }
    // Main entries of a two-level list. A one-level list leaves this table hidden and puts its
    // rows in right().
    hv::TableView& left() { return *menu->showList()->firstTableView(); }
    hv::TableView& right() { return *menu->showList()->secondTableView(); }
    std::string titleOf(long index) { return menu->dropdownButton()->item(index)->titleLabel()->text(); }
    bool isOpen() { return !menu->showList()->view()->isHidden(); }
    void finishAnimations() { clock().advance(hv::Seconds(0.5)); }

    std::shared_ptr<DropdownMenuController> menu;
    std::shared_ptr<Choices> choices = std::make_shared<Choices>();
};

TEST_F(DropdownMenuControllerTest, PanelHeightHoldsThreeToSixRowsPlusTheBar) {
    struct Case {
        int entries;
        double height;
    };
    // Rows are held between 3 and 6, then 18 is added: 2 entries give 3 * 44 + 18 = 150, 5 give
    // 238 and 9 give 282.
    for (Case c : {Case{2, 3 * 44 + 18}, Case{5, 5 * 44 + 18}, Case{9, 6 * 44 + 18}}) {
        build(c.entries);
        ASSERT_NO_FATAL_FAILURE(tapTitle(1));
        EXPECT_EQ(menu->showList()->totalHeight, c.height) << c.entries;
        EXPECT_EQ(menu->showList()->view()->frame().height(), c.height);
        // The panel starts right under the bar, whose height in build() is 40.
        EXPECT_EQ(menu->showList()->view()->frame().y(), 40);
        EXPECT_TRUE(left().isHidden());
        // The limit applies to the panel, not to the table: nine entries stay nine rows in a panel
        // sized for six.
        EXPECT_EQ(right().numberOfRowsInSection(0), static_cast<std::size_t>(c.entries));
    }
}

TEST_F(DropdownMenuControllerTest, TwoLevelChoiceOpensTheSubListThenReportsBothRows) {
    build();
    ASSERT_NO_FATAL_FAILURE(tapTitle(0));
    EXPECT_TRUE(isOpen());
    EXPECT_FALSE(menu->mask()->isHidden());
    // While open, the menu's own view grows from the 40 of the bar to 603, from y 64 down to 667.
    // The choice below shrinks it back.
    EXPECT_EQ(menu->view()->frame().height(), 667 - 64);
    EXPECT_EQ(menu->dropdownButton()->item(0)->arrowAngle(), M_PI);

    ASSERT_TRUE(left().tapRow(hv::IndexPath{0, 2}));
    // A main row that has sub-choices is half a choice: it fills the right table and reports
    // nothing yet.
    EXPECT_TRUE(choices->seen.empty());
    EXPECT_EQ(right().numberOfRowsInSection(0), 4u);

    ASSERT_TRUE(right().tapRow(hv::IndexPath{0, 0}));  // "全部" names the main entry
    EXPECT_EQ(choices->seen, std::vector<std::string>{"0: 2 0"});
    EXPECT_EQ(titleOf(0), "購物");
    // Stored as the main row, a dash and the right row.
    EXPECT_EQ(menu->btnIndexArray()[0], "2-0");
    EXPECT_TRUE(menu->mask()->isHidden());
    EXPECT_EQ(menu->view()->frame(), hv::Rect(0, 64, 375, 40));
    finishAnimations();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(menu->dropdownButton()->item(0)->arrowAngle(), 0);
    // With the choice made no title counts as open, which lastTap expresses as -1.
    EXPECT_EQ(menu->dropdownButton()->lastTap(), -1);
}

TEST_F(DropdownMenuControllerTest, MainEntryWithoutSubChoicesReportsOneValueRememberedAsOneDashRow) {
    build();
    ASSERT_NO_FATAL_FAILURE(tapTitle(0));
    ASSERT_TRUE(left().tapRow(hv::IndexPath{0, 3}));
    EXPECT_EQ(choices->seen, std::vector<std::string>{"0: 3"});
    EXPECT_EQ(titleOf(0), "休閒");
    // The main row stands after the dash here, unlike in a two-level choice such as "2-0", where
    // it stands in front.
    EXPECT_EQ(menu->btnIndexArray()[0], "1-3");
}

TEST_F(DropdownMenuControllerTest, ReopeningMarksTheStoredRightRowOnlyUnderItsMainRow) {
    build();
    ASSERT_NO_FATAL_FAILURE(tapTitle(0));
    left().tapRow(hv::IndexPath{0, 2});
    right().tapRow(hv::IndexPath{0, 3});
    finishAnimations();
    ASSERT_EQ(menu->btnIndexArray()[0], "2-3");

    ASSERT_NO_FATAL_FAILURE(tapTitle(0));
    // Reopening splits the stored "2-3" back into its two rows.
    EXPECT_EQ(menu->showList()->firstSelectedIndex, 2);
    EXPECT_EQ(menu->showList()->secondSelectedIndex, 3);
    left().tapRow(hv::IndexPath{0, 2});
    // Asks for the cell anew at each call, so the answer belongs to the main row tapped last.
    auto check = [&](std::size_t row) { return right().cellForRowAtIndexPath(hv::IndexPath{0, row})->accessoryType(); };
    EXPECT_EQ(check(3), hv::TableViewCell::AccessoryType::Checkmark);
    EXPECT_EQ(check(1), hv::TableViewCell::AccessoryType::None);
    left().tapRow(hv::IndexPath{0, 1});
    // Main entry 1 has rows 0 to 2, so the stored right row 3 has no counterpart here, and its
    // last row must carry no mark.
    EXPECT_EQ(check(2), hv::TableViewCell::AccessoryType::None);
}

TEST_F(DropdownMenuControllerTest, FirstOpeningOfTheThirdMenuStartsEveryMenuAtZeroZero) {
    build();
    ASSERT_NO_FATAL_FAILURE(tapTitle(2));
    // Opening the third title fills the places of the other two as well, so they can be read by
    // index before they have been opened.
    EXPECT_EQ(menu->btnIndexArray(), (std::vector<std::string>{"0-0", "0-0", "0-0"}));
    EXPECT_EQ(menu->btnSelectedIndex(), 2);
    // One-level list: the left value is the panel's clickIndex, 0 so far.
    right().tapRow(hv::IndexPath{0, 0});
    EXPECT_EQ(choices->seen, std::vector<std::string>{"2: 0 0"});
    EXPECT_EQ(titleOf(2), "默認排序");
}

TEST_F(DropdownMenuControllerTest, AllInAOneLevelListHasNoNameToGiveSoTheTitleStays) {
    build();
    ASSERT_NO_FATAL_FAILURE(tapTitle(2));
    right().tapRow(hv::IndexPath{0, 1});
    EXPECT_EQ(choices->seen, std::vector<std::string>{"2: 0 1"});
    // In a two-level list "全部" puts the main entry's name in the title. There is no main entry
    // here, so the choice is reported while the old text stays.
    EXPECT_EQ(titleOf(2), "默認排序");
}

TEST_F(DropdownMenuControllerTest, TappingTitlesTurnsOneArrowAtATimeAndTheOpenTitleCloses) {
    build();
    ASSERT_NO_FATAL_FAILURE(tapTitle(0));
    ASSERT_NO_FATAL_FAILURE(tapTitle(1));  // switches at once, without a close in between
    EXPECT_EQ(menu->dropdownButton()->item(0)->arrowAngle(), 0);
    EXPECT_EQ(menu->dropdownButton()->item(1)->arrowAngle(), M_PI);
    EXPECT_EQ(menu->showList()->m_selectedIndex, 1);
    EXPECT_TRUE(isOpen());

    ASSERT_NO_FATAL_FAILURE(tapTitle(1));
    EXPECT_EQ(menu->dropdownButton()->item(1)->arrowAngle(), 0);
    EXPECT_TRUE(menu->mask()->isHidden());
    finishAnimations();
    EXPECT_FALSE(isOpen());
    // The closed title is still remembered as text, although its arrow is back at 0.
    EXPECT_EQ(menu->dropdownButton()->lastTapObj(), "1");
}

TEST_F(DropdownMenuControllerTest, AnyHideMenuClosesTheMaskAndTheMaskTapClosesTheMenu) {
    build();
    ASSERT_NO_FATAL_FAILURE(tapTitle(1));
    // Posted by the test itself, so the menu has to close on the notification alone, without a
    // tap.
    hv::NotificationCenter::defaultCenter().post("hideMenu", std::string("1"));
    EXPECT_TRUE(menu->mask()->isHidden());
    EXPECT_EQ(menu->view()->frame().height(), 40);

    // On a screen: the dimmed screen below the open list reads as what a tap on it does.
    auto host = std::make_shared<hv::ViewController>();
    auto window = show(host);
    // The driver reads and taps what the window shows, so the menu must be part of the host's
    // screen first.
    host->addChildViewController(menu);
    host->view()->addSubview(menu->view());
    ASSERT_NO_FATAL_FAILURE(tapTitle(0));
    EXPECT_NE(driver().screen().find("tap: 關閉"), std::string::npos) << driver().screen();
    ASSERT_TRUE(driver().tap("關閉")) << driver().screen();
    finishAnimations();
    EXPECT_FALSE(isOpen());
}

TEST_F(DropdownMenuControllerTest, ACloseThatEndsAfterAReopeningLeavesThePanelOpen) {
    build();
    ASSERT_NO_FATAL_FAILURE(tapTitle(0));
    ASSERT_NO_FATAL_FAILURE(tapTitle(0));  // closing...
    // The clock has not moved since the closing tap, so that close is still pending.
    // finishAnimations() then lets it end, and its end must not hide the panel that title 1 has
    // opened meanwhile.
    ASSERT_NO_FATAL_FAILURE(tapTitle(1));  // ...and another title opens before the close has finished
    finishAnimations();
    EXPECT_TRUE(isOpen());
    EXPECT_FALSE(menu->mask()->isHidden());
    EXPECT_EQ(menu->dropdownButton()->item(1)->arrowAngle(), M_PI);
}

TEST_F(DropdownMenuControllerTest, AMenuIndexWithoutAListOpensNothing) {
    build();
    // Called directly because no title has index 5: there are three lists, 0 to 2.
    menu->showDropdownMenu(5);
    EXPECT_TRUE(menu->mask()->isHidden());
    EXPECT_FALSE(isOpen());
}

TEST_F(DropdownMenuControllerTest, WithoutADelegateTheChoiceIsStillShownAndRemembered) {
    build();
    // An empty delegate may skip the report but not the steps around it: title, stored rows and
    // close are checked below.
    menu->setDelegate({});
    ASSERT_NO_FATAL_FAILURE(tapTitle(1));
    right().tapRow(hv::IndexPath{0, 2});
    EXPECT_EQ(titleOf(1), "區2");
    // A one-level choice has 0 in the left place, as no main row was tapped.
    EXPECT_EQ(menu->btnIndexArray()[1], "0-2");
    finishAnimations();
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(menu->mask()->isHidden());
}

}  // namespace
