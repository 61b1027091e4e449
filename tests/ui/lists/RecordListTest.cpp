#include <gtest/gtest.h>

#include <mutex>
#include "platform/core/RunLoop.h"

#include "core/Navigator.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableViewController.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/lists/RecordList.h"
#include "ui/placeholders/NoDataCell.h"
#include "ui/placeholders/NoNetworkView.h"
#include "ui/placeholders/OfflineCover.h"

using namespace hv;

namespace {

constexpr const char* kNotes = "au/notes_queryNotes.action";

struct Note {
    std::optional<long long> noteId;
    std::string title;
    HV_RECORD(Note, noteId, title)
};

Json note(long long id) { return Json{{"noteId", id}, {"title", "第" + std::to_string(id) + "條"}}; }

// A list screen as a feature writes one: where its rows come from, how a row reads,
// what a tap opens.
class NotesScreen : public TableViewController {
public:
    explicit NotesScreen(bool paged) : paged_(paged) {}
    void viewDidLoad() override {
        ListModel::Options o{.path = kNotes, .rowsKey = "notes", .emptyText = "暫無記錄", .busyText = "加載中"};
        list = paged_ ? RecordList<Note>::paged(*this, o) : RecordList<Note>::whole(*this, o);
        list->params = [] { return Json{{"owner", "A0001"}}; };
        list->text = [](const Note& n) { return n.title; };
        list->id = [](const Note& n) { return n.noteId; };
        list->onSelect(this, &NotesScreen::open);
    }
    void viewDidAppear(bool) override { list->appear(); }
    void open(const Note& n) { Navigator::push(*this, "Notes", "noteDetail", Json{{"noteId", *n.noteId}}); }

    std::shared_ptr<RecordList<Note>> list;

private:
    bool paged_;
};

struct NoteDetail : ViewController {
    Json values;
};

struct RecordListTest : test::AppFixture {
    RecordListTest() : AppFixture(modulesNamed({"ui"})) {}
    void SetUp() override {
        Storyboard::registerController("Notes", "noteDetail", [](const Json& values) -> ViewControllerPtr {
            auto detail = std::make_shared<NoteDetail>();
            detail->values = values;
            return detail;
        });
    }
    void open(bool paged) {
        screen = std::make_shared<NotesScreen>(paged);
        window = show(screen);
        settle();
    }
    std::shared_ptr<TableView> table() { return screen->tableView(); }
    std::size_t rows() { return table()->numberOfRowsInSection(0); }
    // What the row shows; "" while it is off screen.
    std::string text(std::size_t row) {
        auto cell = table()->cellForRowAtIndexPath({0, row});
        return cell ? cell->textLabel()->text() : std::string();
    }
    std::vector<Json> pagesAsked() {
        std::vector<Json> pages;
        for (auto& r : sent(kNotes)) pages.push_back(r.json().value_or(Json()));
        return pages;
    }
    Json page(int n) { return Json{{"owner", "A0001"}, {"page", n}, {"pageSize", 10}}; }
    ViewControllerPtr top() { return screen->navigationController()->topViewController(); }

    std::shared_ptr<NotesScreen> screen;
    std::shared_ptr<Window> window;
};

std::vector<Json> notes(int count) {
    std::vector<Json> all;
    for (int i = 1; i <= count; ++i) all.push_back(note(i));
    return all;
}

TEST_F(RecordListTest, APersonScrollsPageByPageToTheEndAndPullsBackToPageOne) {
    answerPaged(kNotes, "notes", notes(23));
    open(true);
    EXPECT_EQ(pagesAsked(), std::vector<Json>{page(1)});
    EXPECT_EQ(rows(), 10u);
    EXPECT_EQ(text(0), "第1條");

    ASSERT_TRUE(driver().loadMore(table()).ok);
    settle();
    ASSERT_TRUE(driver().loadMore(table()).ok);
    settle();
    EXPECT_EQ(rows(), 23u);
    // The appended rows lie below the others, and the content ends with the last.
    EXPECT_EQ(table()->rectForRowAtIndexPath({0, 10}).y(), table()->rectForRowAtIndexPath({0, 9}).maxY());
    EXPECT_EQ(table()->rectForRowAtIndexPath({0, 22}).maxY(), table()->contentSize().height);

    // At the end the footer says so and asks nothing more; the last row shows.
    ASSERT_TRUE(driver().loadMore(table()).ok);
    settle();
    EXPECT_EQ(text(22), "第23條");
    EXPECT_EQ(RefreshFooter::of(*table())->state(), RefreshState::NoMoreData);
    EXPECT_EQ(pagesAsked(), (std::vector<Json>{page(1), page(2), page(3)}));

    ASSERT_TRUE(driver().pull(table()).ok);
    settle();
    EXPECT_EQ(pagesAsked().back(), page(1));
    EXPECT_EQ(rows(), 10u);
    EXPECT_EQ(text(0), "第1條");
}

// A server whose total promised more than it had: a full page, then an empty one.
TEST_F(RecordListTest, AListEndingOnAFullPageFollowedByAnEmptyOneStopsAsking) {
    server().answer("POST", std::string("/vlhb/") + kNotes, [](const test::RecordedRequest& r) {
        long long page = jsonInt(r.json().value_or(Json::object()), "page", 1);
        Json rows = Json::array();
        for (int i = 1; page == 1 && i <= 10; ++i) {
            Json row = note(i);
            row["totalCount"] = 15;
            rows.push_back(row);
        }
        return test::FakeResponse{200, Json{{"notes", rows}}.dump()};
    });
    open(true);
    ASSERT_TRUE(driver().loadMore(table()).ok);
    settle();
    EXPECT_EQ(rows(), 10u);
    for (int i = 0; i < 2; ++i) {
        driver().loadMore(table());
        settle();
    }
    EXPECT_EQ(pagesAsked(), (std::vector<Json>{page(1), page(2)}));
    EXPECT_EQ(RefreshFooter::of(*table())->state(), RefreshState::NoMoreData);
}

TEST_F(RecordListTest, ATapOpensTheRecordsDetailAndTheEmptyRowOpensNothing) {
    for (bool paged : {true, false}) {
        SCOPED_TRACE(paged ? "paged" : "whole");
        answerPaged(kNotes, "notes", notes(3));
        open(paged);
        ASSERT_TRUE(driver().tapRow(table(), 0, 1).ok);
        auto detail = std::dynamic_pointer_cast<NoteDetail>(top());
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->values, (Json{{"noteId", 2}}));
        screen->navigationController()->popViewControllerAnimated(false);
        settle();

        answerPaged(kNotes, "notes", {});
        screen->list->refresh();
        settle();
        ASSERT_EQ(rows(), 1u);
        auto empty = std::dynamic_pointer_cast<NoDataCell>(table()->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->noDataStrLabel()->text(), "暫無記錄");
        EXPECT_TRUE(rowsToTap().empty()) << driver().screen();  // shown, but not offered
        EXPECT_NE(driver().screen().find("暫無記錄"), std::string::npos);
        EXPECT_FALSE(driver().tap("暫無記錄").ok);
        EXPECT_EQ(top(), screen);
    }
}

TEST_F(RecordListTest, AWholeListOfflineIsCoveredOnceSendsNothingAndItsButtonLoadsAgain) {
    answer(kNotes, Json{{"notes", Json::array({note(1), note(2)})}});
    setNetwork(0);
    open(false);
    screen->list->refresh();
    EXPECT_TRUE(sent(kNotes).empty());
    ASSERT_TRUE(screen->list->offlineCover()->isShown());
    int covers = 0;
    for (const auto& v : table()->subviews()) covers += v == screen->list->offlineCover()->view();
    EXPECT_EQ(covers, 1);

    setNetwork(2);
    // The renderer does not list controls lying over a table's rows, so the button is
    // pressed directly.
    screen->list->offlineCover()->view()->reloadBtn()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    settle();
    EXPECT_FALSE(screen->list->offlineCover()->isShown());
    ASSERT_EQ(sent(kNotes).size(), 1u);
    EXPECT_EQ(*sent(kNotes)[0].json(), (Json{{"owner", "A0001"}}));
    EXPECT_EQ(rows(), 2u);
}

TEST_F(RecordListTest, AnAnswerOvertakenByANewerRequestIsDropped) {
    answer(kNotes, Json{{"notes", Json::array({note(1)})}});
    open(false);
    // The first request answers late with what has since changed; the second at once.
    server().answerOnce("POST", std::string("/vlhb/") + kNotes, 200, Json{{"notes", Json::array({note(8), note(9)})}},
                        Seconds(0.3));
    server().answerOnce("POST", std::string("/vlhb/") + kNotes, 200, Json{{"notes", Json::array({note(5)})}});
    screen->list->refresh();
    // The server hands its answers out in the order the requests reach it: the second
    // goes only once the first has arrived.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return sent(kNotes).size() == 2; }, Seconds(60)));
    screen->list->refresh();
    settle();
    ASSERT_EQ(sent(kNotes).size(), 3u);
    ASSERT_EQ(rows(), 1u);
    EXPECT_EQ(text(0), "第5條");
}

TEST_F(RecordListTest, ARowDeletedByIdLeavesWhereverItIsAndTheLastLeavesTheEmptyRow) {
    answer(kNotes, Json{{"notes", Json::array({note(1), note(2), note(3)})}});
    open(false);
    EXPECT_FALSE(screen->list->removeId(42));
    EXPECT_TRUE(screen->list->removeId(2));
    ASSERT_EQ(rows(), 2u);
    EXPECT_EQ(text(1), "第3條");
    screen->list->removeId(1);
    screen->list->removeId(3);
    ASSERT_EQ(rows(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<NoDataCell>(table()->cellForRowAtIndexPath({0, 0})));
}

// A server that deletes as the person does: after a row goes, the server's later rows
// move up a place. The list must neither skip the row that moved onto the page already
// loaded nor keep asking for a total that no longer exists.
TEST_F(RecordListTest, DeletingARowNeitherSkipsTheRowThatMovesUpNorLeavesTheEndUnreached) {
    auto stored = std::make_shared<std::vector<Json>>(notes(23));
    auto lock = std::make_shared<std::mutex>();
    server().answer("POST", std::string("/vlhb/") + kNotes, [stored, lock](const test::RecordedRequest& r) {
        std::lock_guard guard(*lock);
        const Json body = r.json().value_or(Json::object());
        const long long page = jsonInt(body, "page", 1), size = jsonInt(body, "pageSize", 10);
        Json slice = Json::array();
        for (long long i = (page - 1) * size; i < page * size && i < (long long)stored->size(); ++i) {
            Json row = (*stored)[std::size_t(i)];
            row["totalCount"] = stored->size();
            slice.push_back(row);
        }
        test::FakeResponse response;
        response.body = Json{{"notes", slice}}.dump();
        return response;
    });
    open(true);
    auto erase = [&](long long id) {
        std::lock_guard guard(*lock);
        std::erase_if(*stored, [id](const Json& n) { return jsonInt(n, "noteId") == id; });
        screen->list->removeId(id);
    };
    erase(3);
    erase(5);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(driver().loadMore(table()).ok);
        settle();
    }
    std::vector<long long> shown;
    for (const auto& n : screen->list->rows()) shown.push_back(n.noteId.value_or(0));
    std::vector<long long> expected;
    for (long long id = 1; id <= 23; ++id)
        if (id != 3 && id != 5) expected.push_back(id);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(RefreshFooter::of(*table())->state(), RefreshState::NoMoreData);
    // Once everything is shown, the end of the list asks nothing more.
    const std::size_t asked = sent(kNotes).size();
    driver().loadMore(table());
    settle();
    EXPECT_EQ(sent(kNotes).size(), asked);
}

// A list in a table of a panel (not the screen's own table), a section per note
// under the panel's headers, without an offline cover.
struct NotesPanel : TableViewDelegate {
    std::optional<double> heightForHeaderInSection(TableView&, std::size_t) override { return 30; }
};

TEST_F(RecordListTest, AListInAPanelsTableAsksForItsScreenAndLeavesTheRestToThePanel) {
    auto owner = std::make_shared<ViewController>();
    window = show(owner);
    settle();
    auto panelTable = std::make_shared<TableView>(Rect(0, 0, 375, 400));
    owner->view()->addSubview(panelTable);
    auto panel = std::make_shared<NotesPanel>();
    auto list = RecordList<Note>::whole(ListModel::Host{panelTable, owner, {}, panel},
                                        {.path = kNotes, .rowsKey = "notes",
                                         .layout = ListModel::Layout::SectionPerRecord, .coversOffline = false});
    list->text = [](const Note& n) { return n.title; };
    list->title = [](const Note& n) { return n.title; };
    // The first record of an answer is shown elsewhere.
    list->arrived = [](std::vector<Note>& records, bool firstPage) {
        if (firstPage && !records.empty()) records.erase(records.begin());
    };
    EXPECT_EQ(list->offlineCover(), nullptr);

    answer(kNotes, Json{{"notes", Json::array({note(1), note(2), note(3)})}});
    setNetwork(0);  // no cover: the request goes out and its answer is shown
    list->refresh();
    settle();
    ASSERT_EQ(sent(kNotes).size(), 1u);
    ASSERT_EQ(panelTable->numberOfSections(), 2u);
    EXPECT_EQ(panelTable->cellForRowAtIndexPath({0, 0})->textLabel()->text(), "第2條");
    EXPECT_EQ(list->titleForHeaderInSection(*panelTable, 1), "第3條");
    EXPECT_EQ(panelTable->rectForHeaderInSection(0).height(), 30);

    // Nothing to show and no empty text: no section, so no header either.
    answer(kNotes, Json{{"notes", Json::array({note(1)})}});
    list->refresh();
    settle();
    EXPECT_EQ(panelTable->numberOfSections(), 0u);
}

// ---- sections of one day, and rows handed over by the screen ----

constexpr const char* kVisits = "au/visits_queryVisits.action";

struct Visit {
    std::optional<long long> visitId;
    std::string day;
    std::string place;
    HV_RECORD(Visit, visitId, day, place)
};

Json visit(long long id, const std::string& day, const std::string& place) {
    return Json{{"visitId", id}, {"day", day}, {"place", place}};
}

// The visits of several days, a section per day, from the list's own request.
class VisitsScreen : public TableViewController {
public:
    void viewDidLoad() override {
        list = RecordList<Visit>::grouped(*this, {.path = kVisits, .rowsKey = "visits", .emptyText = "暫無來訪"},
                                          [](const Visit& v) { return v.day; });
        list->title = [](const Visit& v) { return v.day + "日"; };
        list->text = [](const Visit& v) { return v.place; };
        list->onSelect(this, &VisitsScreen::open);
    }
    void viewWillAppear(bool) override { list->refresh(); }
    void open(const Visit& v) { Navigator::push(*this, "Notes", "noteDetail", Json{{"visitId", *v.visitId}}); }
    // A section's footer of its own passes through the list.
    std::optional<double> heightForFooterInSection(TableView&, std::size_t) override { return 12; }

    std::shared_ptr<RecordList<Visit>> list;
};

TEST_F(RecordListTest, RowsOfOneDayShareASectionUnderItsTitleAndATapOpensTheRightRow) {
    answer(kVisits, Json{{"visits", Json::array({visit(1, "05-02", "北門"), visit(2, "05-02", "南門"),
                                                  visit(3, "05-03", "東門"), visit(4, "05-05", "北門"),
                                                  visit(5, "05-05", "西門"), visit(6, "05-05", "南門")})}});
    auto visits = std::make_shared<VisitsScreen>();
    window = show(visits);
    settle();
    auto t = visits->tableView();
    ASSERT_EQ(t->numberOfSections(), 3u);
    struct Section {
        const char* title;
        std::size_t rows;
    } expected[] = {{"05-02日", 2}, {"05-03日", 1}, {"05-05日", 3}};
    for (std::size_t s = 0; s < 3; ++s) {
        EXPECT_EQ(t->headerTitleForSection(s), expected[s].title);
        EXPECT_EQ(t->numberOfRowsInSection(s), expected[s].rows);
        EXPECT_EQ(t->rectForFooterInSection(s).height(), 12);
    }
    EXPECT_EQ(visits->list->pathOf(4), (IndexPath{2, 1}));

    ASSERT_TRUE(driver().tapRow(t, 2, 1).ok);
    auto detail = std::dynamic_pointer_cast<NoteDetail>(visits->navigationController()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->values, (Json{{"visitId", 5}}));
    visits->navigationController()->popViewControllerAnimated(false);
    settle();

    // A day gone from the answer takes its section along; none leaves the empty row.
    answer(kVisits, Json{{"visits", Json::array({visit(3, "05-03", "東門")})}});
    visits->list->refresh();
    settle();
    ASSERT_EQ(t->numberOfSections(), 1u);
    EXPECT_EQ(t->headerTitleForSection(0), "05-03日");
    answer(kVisits, Json{{"visits", Json::array()}});
    visits->list->refresh();
    settle();
    ASSERT_EQ(t->numberOfSections(), 1u);
    EXPECT_EQ(t->headerTitleForSection(0), "");
    ASSERT_TRUE(std::dynamic_pointer_cast<NoDataCell>(t->cellForRowAtIndexPath({0, 0})));
    driver().tapRow(t, 0, 0);
    EXPECT_EQ(visits->navigationController()->topViewController(), visits);
}

// A pane of a screen (a calendar above, a table of the chosen day below) whose owner
// asks once and hands the table its rows.
class VisitsPane : public View, public TableViewDelegate {
public:
    static std::shared_ptr<VisitsPane> make() {
        auto pane = std::make_shared<VisitsPane>();
        pane->table = std::make_shared<TableView>(Rect(0, 0, 375, 300));
        pane->addSubview(pane->table);
        pane->list = RecordList<Visit>::handed(pane->table, {.rowsKey = "visits", .emptyText = "本日暫無來訪"}, pane);
        pane->list->text = [](const Visit& v) { return v.place; };
        return pane;
    }
    std::optional<double> heightForRowAtIndexPath(TableView&, IndexPath) override { return 40; }

    std::shared_ptr<TableView> table;
    std::shared_ptr<RecordList<Visit>> list;
};

TEST_F(RecordListTest, APaneShowsTheRowsItsOwnerHandsOverAndAsksNothingItself) {
    auto pane = VisitsPane::make();
    pane->list->appear();
    pane->list->refresh();
    settle();
    EXPECT_TRUE(sent(kVisits).empty());
    EXPECT_EQ(pane->list->offlineCover(), nullptr);
    auto cellText = [&](std::size_t row) {
        auto cell = pane->table->cellForRowAtIndexPath({0, row});
        return cell ? cell->textLabel()->text() : std::string("<none>");
    };

    pane->list->show(Json{{"total", 9}, {"visits", Json::array({visit(1, "05-02", "北門"), visit(2, "05-02", "南門")})}});
    ASSERT_EQ(pane->table->numberOfRowsInSection(0), 2u);
    EXPECT_EQ(cellText(1), "南門");
    EXPECT_EQ(pane->table->rectForRowAtIndexPath({0, 1}).height(), 40);

    pane->list->setRows({Visit{7, "05-09", "東門"}});
    ASSERT_EQ(pane->table->numberOfRowsInSection(0), 1u);
    EXPECT_EQ(cellText(0), "東門");

    // An answer without the rows' key empties the pane.
    pane->list->show(Json::object());
    ASSERT_EQ(pane->table->numberOfRowsInSection(0), 1u);
    auto empty = std::dynamic_pointer_cast<NoDataCell>(pane->table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->noDataStrLabel()->text(), "本日暫無來訪");
}


// ---- several lists in one table, each in a section of its own ----

// A summary row of the screen's own above two lists: notes asked by their list, visits
// handed over by the screen.
class SummaryScreen : public TableViewController {
public:
    void viewDidLoad() override {
        notes = RecordList<Note>::inSection(*this, 1, {.path = kNotes, .rowsKey = "notes", .emptyText = "暫無記錄",
                                                       .coversOffline = false});
        notes->text = [](const Note& n) { return n.title; };
        notes->onSelect(this, &SummaryScreen::open);
        visits = RecordList<Visit>::inSection(*this, 2, {.rowsKey = "visits", .emptyText = "暫無來訪", .handed = true});
        visits->text = [](const Visit& v) { return v.place; };
    }
    void open(const Note& n) { Navigator::push(*this, "Notes", "noteDetail", Json{{"noteId", *n.noteId}}); }

    std::size_t numberOfSectionsInTableView(TableView&) override { return 3; }
    std::size_t numberOfRowsInSection(TableView&, std::size_t) override { return 1; }
    TableViewCellPtr cellForRowAtIndexPath(TableView&, IndexPath) override {
        auto cell = std::make_shared<TableViewCell>(TableViewCell::Style::Default, "summary");
        cell->textLabel()->setText("共" + std::to_string(notes->count() + visits->count()) + "條");
        return cell;
    }
    std::string titleForHeaderInSection(TableView&, std::size_t section) override {
        return std::vector<std::string>{"總覽", "記錄", "來訪"}.at(section);
    }
    std::optional<double> heightForRowAtIndexPath(TableView&, IndexPath) override { return 44; }
    void didSelectRowAtIndexPath(TableView&, IndexPath path) override { summaryTaps += path.section == 0; }

    std::shared_ptr<RecordList<Note>> notes;
    std::shared_ptr<RecordList<Visit>> visits;
    int summaryTaps = 0;
};

TEST_F(RecordListTest, ListsInSectionsOfOneTableEachShowTheirRowsOrTheirEmptyRowAndLeaveTheRestToTheScreen) {
    auto summary = std::make_shared<SummaryScreen>();
    window = show(summary);
    settle();
    auto t = summary->tableView();
    auto cellText = [&](std::size_t section, std::size_t row) {
        auto cell = t->cellForRowAtIndexPath({section, row});
        if (auto none = std::dynamic_pointer_cast<NoDataCell>(cell)) return "[" + none->noDataStrLabel()->text() + "]";
        return cell ? cell->textLabel()->text() : std::string("<none>");
    };
    // Nothing yet: the screen's row and each list's own empty row under the screen's titles.
    ASSERT_EQ(t->numberOfSections(), 3u);
    EXPECT_EQ(t->headerTitleForSection(1), "記錄");
    EXPECT_EQ(cellText(0, 0), "共0條");
    EXPECT_EQ(cellText(1, 0), "[暫無記錄]");
    EXPECT_EQ(cellText(2, 0), "[暫無來訪]");

    answer(kNotes, Json{{"notes", Json::array({note(1), note(2)})}});
    summary->notes->refresh();
    settle();
    summary->visits->show(Json{{"visits", Json::array({visit(3, "05-03", "東門")})}});
    ASSERT_EQ(t->numberOfSections(), 3u);
    struct Row {
        std::size_t section, row;
        const char* text;
    } expected[] = {{0, 0, "共3條"}, {1, 0, "第1條"}, {1, 1, "第2條"}, {2, 0, "東門"}};
    for (const auto& r : expected) EXPECT_EQ(cellText(r.section, r.row), r.text) << r.section << "," << r.row;
    EXPECT_EQ(t->numberOfRowsInSection(1), 2u);
    EXPECT_EQ(t->numberOfRowsInSection(2), 1u);
    EXPECT_EQ(t->rectForRowAtIndexPath({1, 1}).height(), 44);
    EXPECT_EQ(summary->notes->pathOf(1), (IndexPath{1, 1}));
    EXPECT_EQ(summary->notes->at({1, 1})->title, "第2條");
    EXPECT_EQ(summary->notes->at({2, 0}), nullptr);

    // A tap on the screen's row is the screen's; on a list's row, the list's.
    ASSERT_TRUE(driver().tapRow(t, 0, 0).ok);
    EXPECT_EQ(summary->summaryTaps, 1);
    ASSERT_TRUE(driver().tapRow(t, 1, 1).ok);
    auto detail = std::dynamic_pointer_cast<NoteDetail>(summary->navigationController()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->values, (Json{{"noteId", 2}}));
    summary->navigationController()->popViewControllerAnimated(false);
    settle();

    // One list emptied leaves the other's rows; its empty row opens nothing.
    answer(kNotes, Json{{"notes", Json::array()}});
    summary->notes->refresh();
    settle();
    EXPECT_EQ(cellText(1, 0), "[暫無記錄]");
    EXPECT_EQ(cellText(2, 0), "東門");
    driver().tapRow(t, 1, 0);
    EXPECT_EQ(summary->navigationController()->topViewController(), summary);
    EXPECT_EQ(summary->summaryTaps, 1);
}

// ---- groups known in advance ----

// The visits of the day before, the day of and the day after one day, handed by the
// screen; a day without visits keeps its (untitled) section.
class ThreeDaysScreen : public TableViewController {
public:
    void viewDidLoad() override {
        list = RecordList<Visit>::handed(*this, {.emptyText = "暫無來訪", .layout = ListModel::Layout::Grouped,
                                                 .groupKeys = {"05-01", "05-02", "05-03"}});
        list->key = [](const Visit& v) { return v.day; };
        list->title = [](const Visit& v) { return v.day; };
        list->text = [](const Visit& v) { return v.place; };
    }
    std::shared_ptr<RecordList<Visit>> list;
};

TEST_F(RecordListTest, GroupsKnownInAdvanceKeepTheirSectionsWhenEmptyAndNoRowsAtAllShowTheEmptyRow) {
    auto days = std::make_shared<ThreeDaysScreen>();
    window = show(days);
    settle();
    auto t = days->tableView();
    ASSERT_EQ(t->numberOfSections(), 1u);
    ASSERT_TRUE(std::dynamic_pointer_cast<NoDataCell>(t->cellForRowAtIndexPath({0, 0})));

    struct Case {
        const char* name;
        std::vector<Visit> rows;
        std::vector<std::size_t> counts;
        std::vector<std::string> titles;
    } cases[] = {
        {"the middle day empty", {{1, "05-01", "北門"}, {2, "05-03", "東門"}, {3, "05-03", "南門"}},
         {1, 0, 2}, {"05-01", "", "05-03"}},
        {"only the last day", {{4, "05-03", "西門"}}, {0, 0, 1}, {"", "", "05-03"}},
        // A day outside the three is not shown.
        {"a day unknown", {{5, "05-02", "北門"}, {6, "05-09", "南門"}}, {0, 1, 0}, {"", "05-02", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        days->list->setRows(c.rows);
        ASSERT_EQ(t->numberOfSections(), 3u);
        for (std::size_t s = 0; s < 3; ++s) {
            EXPECT_EQ(t->numberOfRowsInSection(s), c.counts[s]);
            EXPECT_EQ(t->headerTitleForSection(s), c.titles[s]);
        }
    }
    EXPECT_EQ(days->list->at({1, 0})->place, "北門");
    EXPECT_EQ(days->list->at({2, 0}), nullptr);

    days->list->setRows({});
    ASSERT_EQ(t->numberOfSections(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<NoDataCell>(t->cellForRowAtIndexPath({0, 0})));
}

// ---- a list whose request changes with what is asked ----

bool shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

constexpr const char* kMonthNotes = "au/notes_queryByMonth.action";
constexpr const char* kYearNotes = "au/notes_queryByYear.action";

TEST_F(RecordListTest, AListOfAPeriodAsksItsPathAndKeepsNoRowsOfAnotherPeriodOfflineOrOnFailure) {
    auto owner = std::make_shared<ViewController>();
    window = show(owner);
    settle();
    auto paneTable = std::make_shared<TableView>(Rect(0, 0, 375, 400));
    owner->view()->addSubview(paneTable);
    auto list = RecordList<Note>::whole(ListModel::Host{paneTable, owner, {}, {}},
                                        {.rowsKey = "notes", .emptyText = "暫無數據", .coversOffline = false,
                                         .offlineMessage = true, .dropsOtherRows = true});
    std::string period = "2016-05";
    list->path = [&] { return period.size() == 4 ? kYearNotes : kMonthNotes; };
    list->params = [&] { return Json{{"keyword", period}}; };
    list->text = [](const Note& n) { return n.title; };

    answer(kMonthNotes, Json{{"notes", Json::array({note(1)})}});
    answer(kYearNotes, Json{{"notes", Json::array({note(7), note(8)})}});
    list->refresh();
    settle();
    ASSERT_EQ(list->count(), 1u);
    period = "2016";
    list->refresh();
    settle();
    ASSERT_EQ(sent(kYearNotes).size(), 1u);
    EXPECT_EQ(*sent(kYearNotes)[0].json(), (Json{{"keyword", "2016"}}));
    ASSERT_EQ(list->count(), 2u);

    // The same period failing keeps its rows; another period failing leaves none.
    answer(kYearNotes, Json{{"errormessage", "查詢失敗"}}, 551);
    list->refresh();
    settle();
    EXPECT_EQ(list->count(), 2u);
    EXPECT_TRUE(shows(overlayTexts(), "查詢失敗"));
    answer(kMonthNotes, Json{{"errormessage", "查詢失敗"}}, 551);
    period = "2016-04";
    list->refresh();
    settle();
    EXPECT_EQ(list->count(), 0u);

    // Offline: asking again for the period under way lets its answer land; asking for
    // another leaves no rows, and the late answer is dropped.
    server().answerOnce("POST", std::string("/vlhb/") + kMonthNotes, 200, Json{{"notes", Json::array({note(4)})}},
                        Seconds(0.3));
    list->refresh();
    setNetwork(0);
    list->refresh();
    EXPECT_TRUE(shows(overlayTexts(), "網絡不給力"));
    settle();
    ASSERT_EQ(list->count(), 1u);
    server().answerOnce("POST", std::string("/vlhb/") + kMonthNotes, 200, Json{{"notes", Json::array({note(5)})}},
                        Seconds(0.3));
    setNetwork(2);
    list->refresh();
    setNetwork(0);
    period = "2016-03";
    list->refresh();
    EXPECT_EQ(list->count(), 0u);
    settle();
    EXPECT_EQ(list->count(), 0u);
    EXPECT_EQ(sent(kMonthNotes).size(), 4u);  // none offline
}

}  // namespace
