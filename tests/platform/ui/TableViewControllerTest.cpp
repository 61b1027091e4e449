/*
 * Checks that a table view controller feeds its own table, hears its taps and clears the selection
 * when the user comes back to it. The subclass supplies three rows and records the tapped one. The
 * test puts it in a navigation controller inside a visible window so that it really appears, then
 * covers and uncovers it with a second screen.
 */
#include <gtest/gtest.h>

#include "platform/core/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/Window.h"

namespace hv {
namespace {

class RowsController : public TableViewController {
public:
    int selected = -1;
    std::size_t numberOfRowsInSection(TableView&, std::size_t) override { return 3; }
    TableViewCellPtr cellForRowAtIndexPath(TableView& table, IndexPath path) override {
        // Null when no cell is free for reuse; the new cell gets the same identifier so that it
        // can be found here later.
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = std::make_shared<TableViewCell>(TableViewCell::Style::Default, "row");
        cell->textLabel()->setText("row " + std::to_string(path.row));
        return cell;
    }
    void didSelectRowAtIndexPath(TableView&, IndexPath path) override { selected = static_cast<int>(path.row); }
};

TEST(TableViewController, FeedsItsTableAndClearsSelectionOnReturn) {
    RunLoop::main().adoptCurrentThread();
    auto rows = std::make_shared<RowsController>();
    auto nav = std::make_shared<NavigationController>(rows);
    auto window = std::make_shared<Window>();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();

    auto table = rows->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3u);  // filled on first appearance
    EXPECT_TRUE(table->tapRow(IndexPath{0, 1}));
    EXPECT_EQ(rows->selected, 1);
    // Shows that the selection outlives the tap, so that its absence at the end must come from the
    // return.
    EXPECT_TRUE(table->indexPathForSelectedRow());

    nav->pushViewController(std::make_shared<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

}  // namespace
}  // namespace hv
