/*
 * Taps the buttons of filter sections and checks the values a section keeps, the clicks the
 * delegate hears and the layout of buttons and headers. A section holds its choices and, in
 * cachedView, the cell drawn for it, so tap() needs panel() to have set the models and laid them
 * out. A tap changes the result that getFilterResult() returns and passes the section to the
 * delegate. Pick buttons take a detour: the tap opens a list, and the row chosen there becomes the
 * value.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/menus/FilterSectionCell.h"
#include "ui/menus/FilterSection.h"
#include "ui/menus/FilterSectionHeaderView.h"
#include "ui/menus/FilterPanel.h"

namespace {

struct Clicks : FilterPanelDelegate {
    std::vector<std::string> seen;
    void didClickAtModel(const std::shared_ptr<FilterSection>& model) override {
        // Joins the section's title with the text of the tapped button, so the order of taps can
        // be compared across sections.
        seen.push_back(model->title + ":" + model->clickedButtonText);
    }
};

class FilterPanelTest : public hv::test::AppFixture {
protected:
    std::shared_ptr<FilterPanel> panel(std::vector<std::shared_ptr<FilterSection>> models,
                                        std::shared_ptr<Clicks> listener) {
        auto p = FilterPanel::initWithFrame(hv::Rect(0, 0, 375, 500));
        p->setDelegate(listener);
        p->setFilterModels(std::move(models));
        // Lays out at once, since tap() and several tests go on to read cachedView.
        p->layoutIfNeeded();
        return p;
    }
    static std::shared_ptr<FilterSection> section(std::string title, std::vector<std::string> elements, long type) {
        auto m = FilterSection::initElement(std::move(elements), type);
        m->title = std::move(title);
        return m;
    }
    // Needs a section that has its view. A button number past the end makes at() throw, which
    // fails the test instead of reading beyond the list.
    static void tap(const std::shared_ptr<FilterSection>& m, std::size_t button) {
        ASSERT_TRUE(m->cachedView);
        ASSERT_TRUE(m->cachedView->buttons().at(button)->tap());
    }
    std::shared_ptr<Clicks> clicks = std::make_shared<Clicks>();
};

TEST_F(FilterPanelTest, SingleChoiceSwitchesAndASecondTapClears) {
    auto colour = section("顏色", {"紅", "藍", "黑"}, FilterSection::Single);
    auto p = panel({colour}, clicks);
    ASSERT_NO_FATAL_FAILURE(tap(colour, 0));
    ASSERT_NO_FATAL_FAILURE(tap(colour, 2));
    EXPECT_EQ(colour->getFilterResult(), std::vector<std::string>{"黑"});
    EXPECT_FALSE(colour->cachedView->buttons()[0]->isSelected());
    ASSERT_NO_FATAL_FAILURE(tap(colour, 2));
    EXPECT_TRUE(colour->getFilterResult().empty());
    // The tap that clears is reported too, with the same text as the one that chose: three taps,
    // three entries. Whether 黑 is now on or off has to be read from getFilterResult().
    EXPECT_EQ(clicks->seen, (std::vector<std::string>{"顏色:紅", "顏色:黑", "顏色:黑"}));
}

TEST_F(FilterPanelTest, MultipleChoiceReportsInTheOrderChosen) {
    auto size = section("尺碼", {"S", "M", "L"}, FilterSection::Multiple);
    auto p = panel({size}, clicks);
    ASSERT_NO_FATAL_FAILURE(tap(size, 2));
    ASSERT_NO_FATAL_FAILURE(tap(size, 0));
    ASSERT_NO_FATAL_FAILURE(tap(size, 1));
    ASSERT_NO_FATAL_FAILURE(tap(size, 0));
    // L, S and M are chosen in turn and the second tap on S takes it out, leaving L before M. The
    // order of the buttons would have given M before L.
    EXPECT_EQ(size->getFilterResult(), (std::vector<std::string>{"L", "M"}));
}

TEST_F(FilterPanelTest, PickButtonsTakeAValueFromTheListAndClearBackToPlus) {
    auto plain = section("顏色", {"紅"}, FilterSection::Single);
    auto gift = section("贈品", {"+", "+"}, FilterSection::Pick);
    gift->choices = {"杯", "傘", "袋"};
    auto p = panel({plain, gift}, clicks);
    // The tag is the section's position in the panel, so the second section has 1.
    EXPECT_EQ(gift->tag, 1);

    ASSERT_NO_FATAL_FAILURE(tap(gift, 1));
    EXPECT_EQ(p->selectingModel(), gift);
    // The list covers the whole panel while a value is being chosen and folds to height 0
    // afterwards.
    EXPECT_EQ(p->pickTableView()->frame(), hv::Rect(0, 0, 375, 500));
    ASSERT_TRUE(p->pickTableView()->tapRow(hv::IndexPath{0, 1}));
    EXPECT_EQ(p->pickTableView()->frame().height(), 0);
    auto button = gift->cachedView->buttons()[1];
    EXPECT_EQ(button->currentTitle(), "傘");
    EXPECT_TRUE(button->isSelected());
    // The first button still shows "+" and adds nothing to the result.
    EXPECT_EQ(gift->getFilterResult(), std::vector<std::string>{"傘"});

    // The button is filled now, so this tap empties it.
    ASSERT_NO_FATAL_FAILURE(tap(gift, 1));
    EXPECT_EQ(button->currentTitle(), "+");
    EXPECT_TRUE(gift->getFilterResult().empty());
}

TEST_F(FilterPanelTest, APanelIgnoresTheButtonsOfAnotherPanel) {
    auto mine = section("甲", {"a", "b"}, FilterSection::Pick);
    mine->choices = {"x"};
    auto theirs = section("乙", {"c"}, FilterSection::Pick);
    theirs->choices = {"y"};
    // One listener for each panel, so that a click taken by the wrong one would show. Both
    // sections are first in their panel, and their position cannot tell them apart.
    auto otherClicks = std::make_shared<Clicks>();
    auto p = panel({mine}, clicks);
    auto other = panel({theirs}, otherClicks);

    ASSERT_NO_FATAL_FAILURE(tap(theirs, 0));  // the other panel's section 0 asks for a pick
    EXPECT_EQ(other->selectingModel(), theirs);
    EXPECT_FALSE(p->selectingModel());
    EXPECT_TRUE(clicks->seen.empty());
    // The click is heard with the button's own text, although no row of the list has been chosen
    // yet.
    EXPECT_EQ(otherClicks->seen, std::vector<std::string>{"乙:c"});
}

TEST_F(FilterPanelTest, SectionsUseTheStyleAndTheEstimatedHeight) {
    auto tall = section("t", {"1", "2", "3", "4", "5"}, FilterSection::Single);
    tall->style = 1;
    auto cell = tall->getCustomeViewofWidth(375);
    // 375 / (8 + 100) = 3 per row: two rows of 30 + 9.
    EXPECT_EQ(cell->getEstimatedHeight(), 2 * (30 + 9));
    auto plain = section("p", {"1", "2"}, FilterSection::Single);
    // Without a style set, a row takes 25 + 15 and the cell adds 8: both buttons fit in one row,
    // which makes 48. Asking the same section again with width 50 gives two rows and 88, so the
    // height follows the latest width.
    EXPECT_EQ(plain->getCustomeViewofWidth(375)->getEstimatedHeight(), 1 * (25 + 15) + 8);
    // Narrower than one button: still one per row, never a division by zero.
    EXPECT_EQ(plain->getCustomeViewofWidth(50)->getEstimatedHeight(), 2 * (25 + 15) + 8);
    EXPECT_TRUE(FilterSection::initElement({"a"}, 0)->getFilterResult().empty());
}

TEST_F(FilterPanelTest, LongTextsMakeWideButtonsThatWrapToNewRows) {
    auto m = section("長", {std::string(60, 'W'), "b"}, FilterSection::Single);
    auto p = panel({m}, clicks);
    auto& buttons = m->cachedView->buttons();
    EXPECT_GT(buttons[0]->frame().width(), 92);
    EXPECT_GT(buttons[1]->frame().y(), buttons[0]->frame().y());
    // The button that moved to a new row starts again at the left, not beside the end of the wide
    // one.
    EXPECT_EQ(buttons[1]->frame().x(), 15);
}

TEST_F(FilterPanelTest, HeadersScrollAwayWithTheirSection) {
    auto p = panel({section("a", {"1"}, 0), section("b", {"2"}, 0)}, clicks);
    auto& table = *p->tableView();
    table.setContentOffset({0, 25});
    // The top inset follows the scrolled distance until the header is gone: 25 gives -25, but 90
    // is held at -40.
    EXPECT_EQ(table.contentInset().top, -25);
    table.setContentOffset({0, 90});
    EXPECT_EQ(table.contentInset().top, -40);
}

TEST(FilterSectionHeaderView, TheBaseMustBeOverridden) {
    // The base can be created, but setting a title throws: a subclass has to supply that method.
    FilterSectionHeaderView header;
    EXPECT_THROW(header.setSectionHeaderTitle("x"), std::logic_error);
}

}  // namespace
