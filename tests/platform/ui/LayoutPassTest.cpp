/*
 * Checks when views are laid out: marking one only records the wish, and the pass runs at the end
 * of a run loop turn, once for each marked view inside a window. A pane whose table grows to fit
 * its rows makes this visible, because rows beyond the old height stay missing until
 * layoutSubviews runs. Each test changes the rows, turns the loop and compares the layout count or
 * the rows shown. The loop is reset and drained first, so marks from elsewhere do not count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/FakeServer.h"

namespace hv {
namespace {

// A pane that sizes its table to its rows when it lays out, the way the day and range
// panes of the records screens do: until it lays out, the table keeps its old height
// and shows only the rows that fit in it.
struct RowsPane : View, TableViewDataSource {
    // One row to begin with, matching the table's initial height of 44.
    std::vector<std::string> rows{"07:40"};
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect(0, 0, 375, 44));
    int layouts = 0;

    void build() {
        table->setScrollEnabled(false);
        addSubview(table);
    }
    void setRows(std::vector<std::string> r) {
        rows = std::move(r);
        // Reloading alone still works with the old frame, so at height 44 only the first row gets
        // a cell. Marking the pane is what leads to the new height.
        table->reloadData();
        setNeedsLayout();
    }
    void layoutSubviews() override {
        ++layouts;
        // 44 per row: four rows give 176, and no rows give a height of 0.
        table->setFrame(Rect(0, 0, 375, 44.0 * double(rows.size())));
    }
    std::size_t numberOfRowsInSection(TableView&, std::size_t) override { return rows.size(); }
    TableViewCellPtr cellForRowAtIndexPath(TableView&, IndexPath p) override {
        auto cell = std::make_shared<TableViewCell>(TableViewCell::Style::Default, "row");
        // Throws if the table asks for a row past the end, so a stale row count cannot go
        // unnoticed.
        cell->textLabel()->setText(rows.at(p.row));
        return cell;
    }
};

std::vector<std::string> shownRows(const RowsPane& pane) {
    std::vector<std::string> out;
    for (auto& cell : pane.table->visibleCells()) out.push_back(cell->textLabel()->text());
    return out;
}

std::shared_ptr<RowsPane> makePane() {
    auto pane = std::make_shared<RowsPane>();
    pane->setFrame(Rect(0, 0, 375, 600));
    pane->build();
    // Needs the shared pointer to the pane, so it happens here after construction and not inside
    // build.
    pane->table->setDataSource(pane);
    pane->table->reloadData();
    return pane;
}

struct LayoutPassTest : ::testing::Test {
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().adoptCurrentThread();
        RunLoop::main().runUntilIdle();  // what earlier tests left marked
    }
    void TearDown() override { RunLoop::main().reset(); }
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 375, 667));
};

}  // namespace

TEST_F(LayoutPassTest, RowsThatArriveWithAnAnswerAreAllShownAfterTheTurn) {
    // Follows the whole path from a network answer to the screen: the callback stores the rows and
    // marks the pane, and the same loop then lays it out.
    test::FakeServer server;
    server.answer("GET", "/purchases", 200, Json::array({"07:40", "12:10", "18:11", "20:45"}));
    auto pane = makePane();
    window->addSubview(pane);
    // The first layout happens here and fixes the starting point at one row.
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(shownRows(*pane), (std::vector<std::string>{"07:40"}));

    HttpClient::shared().send(
        HttpRequest::get(server.url("/purchases")),
        [pane](const HttpResponse& answer) { pane->setRows(Json::parse(answer.body).get<std::vector<std::string>>()); },
        [](const HttpError&) { ADD_FAILURE() << "the purchases did not arrive"; });
    // Nothing else turns the loop after this, so the layout must be done by the time runUntil
    // returns and not be left for a later turn.
    ASSERT_TRUE(RunLoop::main().runUntil([] { return HttpClient::shared().inFlight() == 0; }, Seconds(60)));
    EXPECT_EQ(shownRows(*pane), (std::vector<std::string>{"07:40", "12:10", "18:11", "20:45"}));
    EXPECT_EQ(pane->table->frame().height(), 4 * 44);
}

TEST_F(LayoutPassTest, MarksWithinOneTurnLayOutOnceWhenTheTurnEnds) {
    auto pane = makePane();
    window->addSubview(pane);
    RunLoop::main().runUntilIdle();
    int before = pane->layouts;

    pane->setRows({"a", "b"});
    // Replaces the rows again before the turn ends. Both marks fold into one layout, which sees
    // the final three rows.
    pane->setRows({"a", "b", "c"});
    EXPECT_EQ(pane->layouts, before) << "marking does not lay out on the spot";
    EXPECT_EQ(shownRows(*pane), (std::vector<std::string>{"a"}));

    RunLoop::main().runUntilIdle();
    EXPECT_EQ(pane->layouts, before + 1);
    EXPECT_EQ(shownRows(*pane), (std::vector<std::string>{"a", "b", "c"}));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(pane->layouts, before + 1) << "nothing marked, nothing laid out";

    // A marked view that goes away before the turn ends is simply forgotten.
    auto gone = makePane();
    window->addSubview(gone);
    gone->setNeedsLayout();
    gone->removeFromSuperview();
    gone.reset();
    // There is nothing to compare here: the turn just has to complete although a marked view no
    // longer exists.
    RunLoop::main().runUntilIdle();
}

TEST_F(LayoutPassTest, AViewOutsideAWindowWaitsUntilItEntersOne) {
    auto pane = makePane();
    RunLoop::main().runUntilIdle();
    int before = pane->layouts;
    // The mark is made while the pane has no window, and it has to survive the idle turn that
    // follows.
    pane->setRows({"a", "b"});
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(pane->layouts, before);

    auto holder = std::make_shared<View>(Rect(0, 0, 375, 667));
    // The pane joins the holder while both are outside the window, so it enters the window as a
    // descendant and not by being added directly.
    holder->addSubview(pane);
    window->addSubview(holder);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(pane->layouts, before + 1);
    EXPECT_EQ(shownRows(*pane), (std::vector<std::string>{"a", "b"}));
}

}  // namespace hv
