/*
 * Checks how a collection view lays out and selects items, and how pickers keep their selection
 * valid. Small data sources double as delegates, so a test can change the data, reload, and read
 * back what was reported. Picks made as a user would are reported, while selecting a row by
 * program stays silent. Values outside the allowed range are either refused or pulled back to the
 * limit.
 */
#include <gtest/gtest.h>

#include "platform/ui/CollectionView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"

using namespace hv;

namespace {
struct Grid : CollectionViewDataSource, CollectionViewDelegate {
    std::size_t items = 10;
    std::vector<IndexPath> selected;
    std::size_t numberOfItemsInSection(CollectionView&, std::size_t) override { return items; }
    CollectionViewCellPtr cellForItemAtIndexPath(CollectionView& cv, IndexPath p) override {
        // Needs a factory registered under "cell" before the view asks for cells.
        return cv.dequeueReusableCellWithReuseIdentifier("cell", p);
    }
    void didSelectItemAtIndexPath(CollectionView&, IndexPath p) override { selected.push_back(p); }
};

struct Wheels : PickerViewDataSource, PickerViewDelegate {
    std::vector<std::vector<std::string>> rows{{"2024", "2025", "2026"}, {"1月", "2月"}};
    std::vector<std::string> picked;
    std::size_t numberOfComponentsInPickerView(PickerView&) override { return rows.size(); }
    std::size_t numberOfRowsInComponent(PickerView&, std::size_t c) override { return rows[c].size(); }
    // The row arrives before the component, but the table is indexed by component first.
    std::string titleForRow(PickerView&, std::size_t r, std::size_t c) override { return rows[c][r]; }
    void didSelectRow(PickerView&, std::size_t r, std::size_t c) override { picked.push_back(rows[c][r]); }
};
}  // namespace

// Four 80-point items per 320-point row with no spacing; a lone last item is centred.
TEST(CollectionViews, FlowLayoutPlacesItemsInRowsAndTapsSelect) {
    CollectionViewFlowLayout layout;
    layout.itemSize = {80, 90};
    layout.minimumInteritemSpacing = 0;
    layout.minimumLineSpacing = 5;
    auto cv = std::make_shared<CollectionView>(Rect(0, 0, 320, 185), layout);
    auto grid = std::make_shared<Grid>();
    grid->items = 9;
    cv->setDataSource(grid);
    cv->setDelegate(grid);
    cv->registerCellFactory("cell", [] { return std::make_shared<CollectionViewCell>(); });
    cv->reloadData();

    // Item 5 is the second in row 1: x is 1 * 80 and y is 90 + 5 = 95. Item 8 is alone in row 2,
    // so x is (320 - 80) / 2 = 120 and y is 2 * 95 = 190. Three rows and two gaps give a height of
    // 3 * 90 + 2 * 5 = 280.
    EXPECT_EQ(cv->frameForItemAtIndexPath({0, 5}), Rect(80, 95, 80, 90));
    EXPECT_EQ(cv->frameForItemAtIndexPath({0, 8}), Rect(120, 190, 80, 90));
    EXPECT_EQ(cv->contentSize(), (Size{320, 280}));
    // The 185-point height ends exactly with row 1, and row 2 starts at 190, so only the first
    // eight items have cells.
    EXPECT_EQ(cv->visibleCells().size(), 8u);
    ASSERT_TRUE(cv->cellForItemAtIndexPath({0, 6}));
    EXPECT_TRUE(cv->cellForItemAtIndexPath({0, 6})->tap());
    EXPECT_EQ(grid->selected, (std::vector<IndexPath>{{0, 6}}));

    // Horizontal: one row of pages, side by side.
    layout.scrollDirection = CollectionViewFlowLayout::ScrollDirection::Horizontal;
    layout.itemSize = {320, 185};
    layout.minimumLineSpacing = 0;
    // No reloadData follows, so setting the layout must be enough to move the frames. Each page is
    // 320 wide, which puts item 2 at x = 640.
    cv->setLayout(layout);
    EXPECT_EQ(cv->frameForItemAtIndexPath({0, 2}), Rect(640, 0, 320, 185));
    EXPECT_EQ(cv->contentSize(), (Size{320 * 9, 185}));
}

TEST(PickerViews, PickingTellsTheDelegateAndReloadKeepsSelectionInRange) {
    auto wheels = std::make_shared<Wheels>();
    PickerView picker;
    picker.setDataSource(wheels);
    picker.setDelegate(wheels);
    picker.reloadAllComponents();
    EXPECT_EQ(picker.selectedRowInComponent(0), 0);
    picker.selectRow(2, 0);  // programmatic: silent
    EXPECT_TRUE(wheels->picked.empty());
    EXPECT_TRUE(picker.pickRow(1, 1));
    // Component 1 has two rows, so row 5 is refused and the delegate hears nothing.
    EXPECT_FALSE(picker.pickRow(5, 1));
    EXPECT_EQ(wheels->picked, std::vector<std::string>{"2月"});
    EXPECT_EQ(picker.titleForRow(2, 0), "2026");

    wheels->rows[0] = {"2024"};
    wheels->rows[1].clear();
    picker.reloadAllComponents();
    // Row 2 was selected but only row 0 remains, so the selection falls back to 0. The emptied
    // component has no valid row and reports -1.
    EXPECT_EQ(picker.selectedRowInComponent(0), 0);
    EXPECT_EQ(picker.selectedRowInComponent(1), -1);

    DatePicker dates;
    dates.setMinimumDate(Date::fromTimeIntervalSince1970(1000));
    dates.setMaximumDate(Date::fromTimeIntervalSince1970(2000));
    int changes = 0;
    dates.addTarget(ControlEvent::ValueChanged, [&](Control&) { ++changes; });
    // 5000 lies past the maximum and is pulled back to 2000, yet the pick still sends one change
    // event.
    dates.pickDate(Date::fromTimeIntervalSince1970(5000));
    EXPECT_EQ(dates.date().timeIntervalSince1970(), 2000);
    EXPECT_EQ(changes, 1);
}
