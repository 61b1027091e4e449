/*
 * Checks a table view's layout, cell reuse, selection, editing, batched updates and appended rows.
 * RowsSource is both data source and delegate; a test changes its sections first and then tells
 * the table what changed. The table compares the announced change with the new row counts, and
 * logs and reloads if they disagree. The table is 200 high and its content 352, so some rows start
 * off screen. Tests that capture log lines restore an empty sink before the captured vector goes
 * away.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TableView.h"

using namespace hv;

namespace {

// Two sections of texts; section 1 allows swipe-to-delete.
struct RowsSource : TableViewDataSource, TableViewDelegate {
    std::vector<std::vector<std::string>> sections{{"a0", "a1", "a2"}, {"b0", "b1", "b2", "b3"}};
    std::vector<std::string> events;
    // Counts cells built, not cells handed out, so it stays level while reuse works.
    int cellsMade = 0;
    // Counts height queries, which shows whether an update measured only the new rows.
    int heightsAsked = 0;
    bool updateTable = true;

    std::size_t numberOfSectionsInTableView(TableView&) override { return sections.size(); }
    std::size_t numberOfRowsInSection(TableView&, std::size_t s) override { return sections[s].size(); }
    TableViewCellPtr cellForRowAtIndexPath(TableView& t, IndexPath p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = std::make_shared<TableViewCell>(TableViewCell::Style::Default, "row");
            ++cellsMade;
        }
        cell->textLabel()->setText(sections[p.section][p.row]);
        return cell;
    }
    std::string titleForHeaderInSection(TableView&, std::size_t s) override { return s == 0 ? "A" : "B"; }
    std::optional<double> heightForRowAtIndexPath(TableView&, IndexPath p) override {
        ++heightsAsked;
        // No value means the table's default height, 44 in these tests; texts starting with "tall"
        // get 88.
        return sections[p.section][p.row].starts_with("tall") ? std::optional<double>(88) : std::nullopt;
    }
    bool canEditRowAtIndexPath(TableView&, IndexPath p) override { return p.section == 1; }
    void commitEditingStyle(TableView& t, TableViewCellEditingStyle, IndexPath p) override {
        // The data must shrink before the table is told, because the table checks its new count
        // against this source.
        sections[p.section].erase(sections[p.section].begin() + long(p.row));
        if (updateTable) t.deleteRowsAtIndexPaths({p});
    }
    void didSelectRowAtIndexPath(TableView& t, IndexPath p) override { events.push_back("select " + sections[p.section][p.row]); }
    void didDeselectRowAtIndexPath(TableView&, IndexPath p) override { events.push_back("deselect " + sections[p.section][p.row]); }
};

// Texts of the cells on screen in the order the table gives them, which the tests expect to be top
// to bottom.
std::vector<std::string> visibleTexts(const TableView& t) {
    std::vector<std::string> out;
    for (auto& c : t.visibleCells()) out.push_back(c->textLabel()->text());
    return out;
}

struct TableViewTest : ::testing::Test {
    std::shared_ptr<RowsSource> rows = std::make_shared<RowsSource>();
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect(0, 0, 320, 200));
    void SetUp() override {
        table->setDataSource(rows);
        table->setDelegate(rows);
        table->reloadData();
    }
};

}  // namespace

// Headers 22, rows 44: section A's rows at 22, 66, 110; B's header at 154, rows at 176, 220, 264, 308.
TEST_F(TableViewTest, ReloadPlacesSectionsAndBuildsOnlyVisibleCells) {
    EXPECT_EQ(table->numberOfSections(), 2u);
    EXPECT_EQ(table->headerTitleForSection(1), "B");
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), Rect(0, 176, 320, 44));
    // Two headers of 22 and seven rows of 44: 44 + 308 = 352.
    EXPECT_EQ(table->contentSize().height, 352);
    // The view covers 0 to 200, so b0 at 176 is partly visible and b1 at 220 is not.
    EXPECT_EQ(visibleTexts(*table), (std::vector<std::string>{"a0", "a1", "a2", "b0"}));
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 3}), nullptr);

    table->scrollByUser(0, 150);
    EXPECT_EQ(table->contentOffset().y, 150);
    // The view now covers 150 to 350: a2 ends at 154 and still shows its last 4, and b3 starts at
    // 308.
    EXPECT_EQ(visibleTexts(*table), (std::vector<std::string>{"a2", "b0", "b1", "b2", "b3"}));
    // Four cells filled the first screen. Scrolling freed those of a0 and a1 but brought in b1, b2
    // and b3, so just one more had to be made.
    EXPECT_EQ(rows->cellsMade, 5);  // cells scrolled away were reused

    rows->sections[0] = {"x"};
    table->reloadData();
    // Two headers and five rows make 264, and 264 - 200 leaves 64 as the largest offset.
    EXPECT_EQ(table->contentOffset().y, 64);  // content shrank to 264: offset stays in range
    EXPECT_EQ(rows->cellsMade, 5);
}

TEST_F(TableViewTest, TapsSelectAndMoveTheSelection) {
    EXPECT_TRUE(table->tapRow({0, 1}));
    EXPECT_TRUE(table->tapRow({1, 0}));
    EXPECT_EQ(rows->events, (std::vector<std::string>{"select a1", "deselect a1", "select b0"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{1, 0}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({1, 0})->isSelected());

    // A tap on the cell itself goes through the table.
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0})->tap());
    EXPECT_EQ(rows->events.back(), "select a0");

    // Multiple selection while editing toggles.
    table->setAllowsMultipleSelectionDuringEditing(true);
    table->setEditing(true);
    // a0 goes on and then off again, leaving a2. This works only because the a0 selection made
    // before editing no longer counts; otherwise the first tap would clear it and the third would
    // set it.
    table->tapRow({0, 0});
    table->tapRow({0, 2});
    table->tapRow({0, 0});
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 2}}));

    table->setEditing(false);
    table->setAllowsSelection(false);
    EXPECT_FALSE(table->tapRow({0, 0}));
    EXPECT_FALSE(table->tapRow({5, 0}));
}

TEST_F(TableViewTest, SwipeDeleteUpdatesDataSourceAndRows) {
    // Selects b3 at row 3; deleting b1 above it moves it to row 2, and the selection has to move
    // along.
    table->selectRowAtIndexPath({1, 3}, false);
    EXPECT_FALSE(table->swipeToDelete({0, 0}));  // section A may not be edited
    ASSERT_TRUE(table->swipeToDelete({1, 1}));
    EXPECT_EQ(rows->sections[1], (std::vector<std::string>{"b0", "b2", "b3"}));
    EXPECT_EQ(table->numberOfRowsInSection(1), 3u);
    EXPECT_EQ(table->contentSize().height, 308);
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{1, 2}));  // the selection follows "b3"

    // A row added to section A pushes section B down the screen but leaves its index paths alone,
    // so the selection stays at row 2.
    rows->sections[0].insert(rows->sections[0].begin(), "new");
    table->insertRowsAtIndexPaths({{0, 0}});
    EXPECT_EQ(visibleTexts(*table), (std::vector<std::string>{"new", "a0", "a1", "a2"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{1, 2}));
}

TEST_F(TableViewTest, InconsistentUpdateIsLoggedAndReloadedInsteadOfCrashing) {
    std::vector<std::string> lines;
    Log::setSink([&](std::string_view l) { lines.emplace_back(l); });
    rows->sections[1].push_back("b4");  // the data source grew but the caller says it shrank
    // The table knew 4 rows and is told of one deletion, so it expects 3, but the source now
    // reports 5.
    table->deleteRowsAtIndexPaths({{1, 0}});
    Log::setSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Invalid update: invalid number of rows in section 1"), std::string::npos);
    EXPECT_EQ(table->numberOfRowsInSection(1), 5u);  // reloaded from the data source
}

TEST_F(TableViewTest, CellsComeFromRegisteredNibsAndUnknownNibsAreLogged) {
    // Nibs are registered by name outside the table, so entries from earlier tests could otherwise
    // answer here.
    NibRegistry::clear();
    NibRegistry::registerNib("NewsCell", [] { return std::make_shared<TableViewCell>(TableViewCell::Style::Subtitle); });
    table->registerNib("NewsCell", "news");
    auto cell = table->dequeueReusableCellWithIdentifier("news");
    ASSERT_TRUE(cell);
    // The factory set no reuse identifier; the table gives the cell the one it was asked for.
    EXPECT_EQ(cell->reuseIdentifier(), "news");
    EXPECT_TRUE(cell->detailTextLabel());
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("none"), nullptr);

    std::vector<std::string> lines;
    Log::setSink([&](std::string_view l) { lines.emplace_back(l); });
    // Registering the unknown nib and then asking for its cell must together log just one line.
    table->registerNib("Missing", "missing");
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("missing"), nullptr);
    EXPECT_FALSE(NibRegistry::hasNib("Missing"));
    Log::setSink({});
    EXPECT_EQ(lines, std::vector<std::string>{"Could not load NIB named 'Missing'"});
}

TEST_F(TableViewTest, BatchedDeletesAndInsertsApplyTogether) {
    std::vector<std::string> lines;
    Log::setSink([&](std::string_view l) { lines.emplace_back(l); });
    table->selectRowAtIndexPath({0, 2}, false);
    // Every row of section A goes and a placeholder takes their place: the counts
    // only agree once both changes are counted.
    rows->sections[0] = {"none"};
    // The table had 3 rows: 3 - 3 + 1 = 1 matches the source. Checked on its own, the delete would
    // expect 0 rows and be taken for an invalid update.
    table->beginUpdates();
    table->deleteRowsAtIndexPaths({{0, 0}, {0, 1}, {0, 2}});
    table->insertRowsAtIndexPaths({{0, 0}});
    EXPECT_EQ(table->numberOfRowsInSection(0), 3u);  // nothing applied before the end
    table->endUpdates();
    Log::setSink({});
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(table->numberOfRowsInSection(0), 1u);
    EXPECT_EQ(visibleTexts(*table).front(), "none");
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());  // the selected row was deleted
}

// A list's next page: only the new rows are measured, and everything lands where a
// full reload would put it (the rows after them, the next section, the content size).
TEST_F(TableViewTest, AppendedRowsAreMeasuredAloneAndPlacedAsAReloadWould) {
    // Flattens the layout into one list: the content height, then each header's y and each row's y
    // and height. Comparing two such lists compares the whole layout.
    auto geometry = [&] {
        std::vector<double> out{table->contentSize().height};
        for (std::size_t s = 0; s < table->numberOfSections(); ++s) {
            out.push_back(table->rectForHeaderInSection(s).y());
            for (std::size_t r = 0; r < table->numberOfRowsInSection(s); ++r) {
                out.push_back(table->rectForRowAtIndexPath({s, r}).y());
                out.push_back(table->rectForRowAtIndexPath({s, r}).height());
            }
        }
        return out;
    };
    rows->sections[0].insert(rows->sections[0].end(), {"tall a3", "a4"});
    // The reload in SetUp has already asked for heights, so the count starts afresh.
    rows->heightsAsked = 0;
    // The source already holds the new rows; the call names the section and how many were added at
    // its end.
    table->appendRows(0, 2);
    EXPECT_EQ(rows->heightsAsked, 2);
    auto appended = geometry();
    // Below one header, four ordinary rows and the tall one: 22 + 176 + 88 = 286.
    EXPECT_EQ(table->rectForHeaderInSection(1).y(), 22 + 44 * 4 + 88);
    // a4 starts at 22 + 132 + 88 = 242. The content is now 484 high, which allows offsets up to
    // 284, so a4 can reach the very top.
    table->scrollToRowAtIndexPath({0, 4}, TableViewScrollPosition::Top, false);
    EXPECT_EQ(visibleTexts(*table).front(), "a4");
    table->reloadData();
    EXPECT_EQ(geometry(), appended);

    // Counts that disagree with the data source: logged, and the table reloads.
    std::vector<std::string> lines;
    Log::setSink([&](std::string_view l) { lines.emplace_back(l); });
    rows->sections[1].push_back("b4");
    // Two rows are announced but only one was added: the table expects 4 + 2 = 6 and the source
    // reports 5.
    table->appendRows(1, 2);
    Log::setSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Invalid update"), std::string::npos);
    EXPECT_EQ(table->numberOfRowsInSection(1), 5u);
}
