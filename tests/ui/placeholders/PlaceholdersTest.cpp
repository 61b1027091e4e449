#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/placeholders/NoDataCell.h"
#include "ui/placeholders/NoNetworkView.h"

namespace {

// An empty list that shows its own message in the placeholder row.
struct EmptyList : hv::TableViewDataSource {
    std::string message;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath) override {
        auto cell = NoDataCell::noDataCellWithTableView(table);
        // Set at each hand-out, because a reused cell still holds the text of its last use.
        cell->noDataStrLabel()->setText(message);
        return cell;
    }
};

using PlaceholdersTest = hv::test::AppFixture;

TEST_F(PlaceholdersTest, AReusedEmptyRowShowsTheTextOfTheHostThatHandsItOut) {
    auto list = std::make_shared<EmptyList>();
    list->message = "暫無申訴記錄";
    auto table = std::make_shared<hv::TableView>(hv::Rect(0, 0, 375, 400));
    table->setDataSource(list);
    table->reloadData();
    auto first = std::dynamic_pointer_cast<NoDataCell>(table->cellForRowAtIndexPath({0, 0}));
    // Stops the test if the row is not a NoDataCell, since the lines below dereference it.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->reuseIdentifier(), "NoDataCell");
    EXPECT_EQ(first->noDataStrLabel()->text(), "暫無申訴記錄");

    list->message = "暫無加班記錄";
    table->reloadData();
    auto second = std::dynamic_pointer_cast<NoDataCell>(table->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(second, first);  // the same cell, back from the reuse pool
    EXPECT_EQ(second->noDataStrLabel()->text(), "暫無加班記錄");
}

TEST_F(PlaceholdersTest, TheNoNetworkPanelCoversTheScreenFromItsOwnOriginAndRetries) {
    // Set before the panel is built, because the panel must take its frame from the screen size.
    hv::Screen::setMainSize(414, 736);
    int reloads = 0;
    auto panel = NoNetworkView::NoNetworkViewWithBtnBlock([&] { ++reloads; });
    EXPECT_EQ(panel->frame(), hv::Rect(0, 0, 414, 736));
    ASSERT_TRUE(panel->reloadBtn()->tap());
    // A second tap must run the callback again, so it may not be dropped after the first.
    ASSERT_TRUE(panel->reloadBtn()->tap());
    EXPECT_EQ(reloads, 2);

    auto silent = NoNetworkView::NoNetworkViewWithBtnBlock({});
    EXPECT_TRUE(silent->reloadBtn()->tap());  // no callback: nothing happens, nothing fails
    hv::Screen::resetForTesting();
}

}  // namespace
