/*
 * Checks the two vote lists, papers not yet voted on and papers already voted on, which lie side
 * by side under a segmented control. answerPapers() lets the fake server cut its rows into pages
 * as each request asks, and open() shows the screen, on which both lists load at once. The tests
 * page, refresh, switch tabs and open papers through driver(), and look at the recorded requests.
 * The last two test row contents, heights and cover pictures without opening the screen.
 */
#include "votes/lists/VotesListViewController.h"

#include "core/AppDelegate.h"
#include "core/records/User.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/votes/VoteTestSupport.h"
#include "ui/bars/FlatSegmentedControl.h"
#include "ui/placeholders/NoDataCell.h"
#include "votes/description/VoteDescriptionViewController.h"
#include "votes/lists/VotePaperCell.h"

namespace hv::test {
namespace {

using Kind = VotePaperListView::Kind;
// The four paths differ in two ways: the user's session chooses the WhenLogin or WhenNoLogin form,
// and the list chooses NoJoin or Joined.
const std::string kOpenIn = "au/vote_queryPaperNoJoinWhenLogin.action";
const std::string kJoinedIn = "au/vote_queryPaperJoinedWhenLogin.action";
const std::string kOpenOut = "au/vote_queryPaperNoJoinWhenNoLogin.action";
const std::string kJoinedOut = "au/vote_queryPaperJoinedWhenNoLogin.action";

// Numbers run from 1, so prefix P gives P1, P2 and so on, which lets a test recognise a paper by
// its number.
std::vector<Json> papers(const std::string& prefix, int count) {
    std::vector<Json> rows;
    for (int i = 1; i <= count; ++i) rows.push_back(votePaper(prefix + std::to_string(i)));
    return rows;
}

class VoteListsTest : public AppFixture {
protected:
    // Answers a list with the slice each request's page asks for and the total.
    void answerPapers(const std::string& path, std::vector<Json> rows) {
        // The rows are moved into the handler, which owns them for as long as the server may call
        // it.
        server().answer("POST", "/vlhb/" + path, [rows = std::move(rows)](const RecordedRequest& request) {
            Json body = request.json().value_or(Json::object());
            // Page numbers start at 1. Anything lower is raised to 1, since page - 1 would
            // otherwise turn into a huge unsigned index.
            long long page = std::max(1LL, jsonInt(body, "page"));
            Json slice = Json::array();
            // With 25 rows, page 3 yields rows 20 to 24 and page 4 yields none.
            for (std::size_t i = std::size_t(page - 1) * 10; i < rows.size() && i < std::size_t(page) * 10; ++i)
                slice.push_back(rows[i]);
            FakeResponse response;
            // The total counts the whole list, not the slice, as the list works out its number of
            // pages from it.
            response.body = Json{{"paperHeads", slice}, {"total", rows.size()}}.dump();
            return response;
        });
    }
    void open() {
        screen = std::dynamic_pointer_cast<VotesListViewController>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("votesListVC"));
        ASSERT_TRUE(screen);
        window = show(screen);
        settle();
    }
    std::shared_ptr<ViewController> top() { return screen->navigationController()->topViewController(); }

    std::shared_ptr<VotesListViewController> screen;
    std::shared_ptr<Window> window;
};

TEST_F(VoteListsTest, LoggedInListsAskByTokenUserAndDeviceAndPageThroughTheTotal) {
    loginAs("A0001");
    // 25 papers at 10 a page make three pages, the last one half full.
    answerPapers(kOpenIn, papers("P", 25));
    answerPapers(kJoinedIn, papers("J", 4));
    ASSERT_NO_FATAL_FAILURE(open());

    auto first = sent(kOpenIn).at(0);
    Json body = first.json().value_or(Json());
    EXPECT_EQ(body["userNo"], "A0001");
    EXPECT_FALSE(jsonText(body, "terminalNo").empty());
    EXPECT_EQ(body["page"], 1);
    EXPECT_EQ(body["pageSize"], 10);
    EXPECT_EQ(first.header("token"), "test-token");
    EXPECT_EQ(first.header("x-requested-with"), "XMLHttpRequest");

    // From here on the name stands for the list of papers not yet voted on and hides the fixture's
    // open().
    auto& open = *screen->noVotesView;
    auto footer = open.paging().footer();
    EXPECT_EQ(open.papers().size(), 10u);
    // The footer already names the page it would load next: one page is shown, so it says page 2
    // of 3.
    EXPECT_EQ(footer->title(RefreshState::Refreshing), "數據加載中...\n共3頁,第2頁");
    for (int page = 2; page <= 3; ++page) {
        ASSERT_TRUE(driver().loadMore(open.tableView()).ok) << page;
        settle();
        EXPECT_EQ(sent(kOpenIn).back().json().value_or(Json())["page"], page);
    }
    EXPECT_EQ(open.papers().size(), 25u);
    EXPECT_EQ(footer->state(), RefreshState::NoMoreData);
    // One more pull at the end of the list must not send a fourth request.
    driver().loadMore(open.tableView());
    settle();
    EXPECT_EQ(sent(kOpenIn).size(), 3u);
    // Four papers fit one page: nothing more to load.
    EXPECT_EQ(screen->votesView->paging().footer()->state(), RefreshState::NoMoreData);
}

TEST_F(VoteListsTest, WithoutALoginTheDeviceAsksAloneAndAfterALoginByItsSession) {
    // Replies exist for both session states, so a request on the wrong path would succeed and has
    // to be caught by the counts below.
    answerPapers(kOpenOut, papers("P", 2));
    answerPapers(kJoinedOut, {});
    answerPapers(kOpenIn, papers("P", 1));
    answerPapers(kJoinedIn, {});
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(sent(kOpenOut).size(), 1u);
    ASSERT_EQ(sent(kJoinedOut).size(), 1u);
    Json body = sent(kOpenOut)[0].json().value_or(Json());
    // Without a session neither a user number nor a token is sent; terminalNo alone identifies the
    // asker.
    EXPECT_FALSE(body.contains("userNo"));
    EXPECT_EQ(body["pageSize"], 10);
    EXPECT_FALSE(jsonText(body, "terminalNo").empty());
    EXPECT_FALSE(sent(kOpenOut)[0].header("token").has_value());
    EXPECT_TRUE(sent(kOpenIn).empty());

    // The path is chosen at each request.
    loginAs("A0001");
    // The same list object refreshes after the login and must switch to the other path.
    driver().pull(screen->noVotesView->tableView());
    settle();
    ASSERT_EQ(sent(kOpenIn).size(), 1u);
    EXPECT_EQ(sent(kOpenIn)[0].header("token"), "test-token");
}

TEST_F(VoteListsTest, AnEndedSessionIsReportedWithoutTheLoginScreenAndOfflineSendsNothing) {
    loginAs("A0001");
    // The second list succeeds, so the single overlay expected below comes from the failing one.
    answerPapers(kJoinedIn, {});
    answer(kOpenIn, Json{{"errormessage", "登錄已過期"}}, 550);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"登錄已過期"});
    EXPECT_EQ(top(), screen);
    // Status 550 ends the session, yet the user stays on the list.
    EXPECT_FALSE(AppDelegate::shared().isLogined());

    driver().advance(5);
    setNetwork(0);
    // Counts requests on every path, so the check isn't limited to the list's own address.
    std::size_t before = server().requests().size();
    driver().pull(screen->noVotesView->tableView());
    settle();
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"無可用的網絡連結！"});
    EXPECT_EQ(server().requests().size(), before);
}

TEST_F(VoteListsTest, TabsSwitchByTapOrSwipeReloadTheirListAndOpenTheDescription) {
    loginAs("A0001");
    answerPapers(kOpenIn, {});
    answerPapers(kJoinedIn, papers("J", 1));
    ASSERT_NO_FATAL_FAILURE(open());
    auto& empty = *screen->noVotesView;
    // An empty list still has a section, which holds the placeholder row; without it the table
    // would be blank.
    ASSERT_EQ(empty.tableView()->numberOfSections(), 1u);
    auto emptyCell = std::dynamic_pointer_cast<NoDataCell>(empty.tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(emptyCell);
    EXPECT_EQ(emptyCell->noDataStrLabel()->text(), "暫無未投票信息");
    EXPECT_EQ(empty.tableView()->rectForRowAtIndexPath({0, 0}).height(), 50);
    // The placeholder is a row like others to the table, so a tap on it has to be ignored.
    driver().tapRow(empty.tableView(), 0, 0);
    EXPECT_EQ(top(), screen);

    // Both lists loaded on opening, so the reload on switching is measured against this count.
    const std::size_t joinedAsked = sent(kJoinedIn).size();
    ASSERT_TRUE(driver().tap("已投").ok);
    settle();
    // Each list fills one width of the scroll view, so the second tab lies at an offset of exactly
    // one width.
    EXPECT_EQ(screen->scrollView->contentOffset().x, screen->scrollView->frame().width());
    EXPECT_EQ(sent(kJoinedIn).size(), joinedAsked + 1);
    // A swipe back moves the selected segment too, so the tap and the swipe end in the same state.
    ASSERT_TRUE(screen->scrollView->scrollByUser(-screen->scrollView->frame().width(), 0));
    settle();
    EXPECT_EQ(screen->sgc->selectedSegmentIndex(), 0);

    ASSERT_TRUE(screen->scrollView->scrollByUser(screen->scrollView->frame().width(), 0));
    settle();
    EXPECT_EQ(screen->sgc->selectedSegmentIndex(), 1);
    ASSERT_TRUE(driver().tapRow(screen->votesView->tableView(), 0, 0).ok);
    settle();
    auto description = std::dynamic_pointer_cast<VoteDescriptionViewController>(top());
    ASSERT_TRUE(description);
    // A paper opened from the voted list arrives marked as answered, without a further question to
    // the server here.
    EXPECT_TRUE(description->hasAnswer());
    EXPECT_EQ(description->onePaperHeader().paperNo, "J1");
}

TEST_F(VoteListsTest, RowsShowKindPeriodStateAndParticipantsAndTheirHeights) {
    // The period began at midnight and the test clock stands at 08:00 that day, so the paper
    // counts as running.
    PaperHeader paper = recordFromJson<PaperHeader>(votePaper("P1", "2026-01-01T00:00:00", "2026-01-03T00:00:00"));
    paper.isRealName = "N";
    VotePaperCell cell;
    cell.tableViewWithPaperHeader(paper);
    EXPECT_EQ(cell.titleLabel->text(), "[匿名投票] 食堂新菜評選");
    ASSERT_TRUE(cell.titleLabel->attributedText());
    // Looks at the first character, which belongs to the bracketed kind in front of the title.
    EXPECT_EQ(cell.titleLabel->attributedText()->attributesAt(0).color, Color::red());
    EXPECT_EQ(cell.timeLabel->text(), "2026-01-01 至 2026-01-03");
    EXPECT_EQ(cell.readedLabel->text(), "已有8人參與");
    EXPECT_EQ(cell.stateImgView->image()->name(), "processing");

    // 25 full-width characters of size 14 fill a line of 359 points; a line is 17 high.
    auto lines = [](int n) { std::string s; for (int i = 0; i < 25 * n; ++i) s += "字"; return s; };
    struct Case { bool cover; int lines; double height; };
    // The expected heights fit 100 + 17 per line with a minimum of 181 with a cover and 121
    // without. Four lines give 168, which a cover raises to 181; five give 185 and pass both
    // minimums.
    for (Case c : {Case{true, 1, 181}, Case{true, 4, 181}, Case{true, 5, 185}, Case{false, 1, 121}, Case{false, 4, 168}}) {
        PaperHeader row;
        row.target = lines(c.lines);
        row.imageUrl = c.cover ? "a/b.png" : "";
        EXPECT_EQ(VotePaperListView::rowHeight(row), c.height) << c.cover << " " << c.lines;
    }
}

TEST_F(VoteListsTest, AReusedRowShowsOnlyItsOwnPapersCover) {
    // A cover that fails late, one that is missing, and one that comes.
    server().answer("GET", "/vlhb/resources/download/qss/slow/m/a.png", 404, std::string(""), "text/plain", Seconds(0.5));
    server().answer("GET", "/vlhb/resources/download/qss/none/m/b.png", 404, std::string(""), "text/plain");
    server().answer("GET", "/vlhb/resources/download/qss/good/m/c.png", 200, pngBytes(40, 30), "image/png");
    PaperHeader late = recordFromJson<PaperHeader>(votePaper("A"));
    late.imageUrl = "slow/a.png";
    PaperHeader missing = recordFromJson<PaperHeader>(votePaper("B"));
    missing.imageUrl = "none/b.png";
    PaperHeader good = recordFromJson<PaperHeader>(votePaper("C"));
    good.imageUrl = "good/c.png";

    auto cell = std::make_shared<VotePaperCell>();
    cell->tableViewWithPaperHeader(missing);
    settle();
    // A missing cover is hidden, and the text moves left into its place.
    EXPECT_TRUE(cell->imgView->isHidden());
    EXPECT_EQ(cell->descLabel->frame().x(), 8);

    // Reused for a paper whose cover comes: the cover and the text beside it are back.
    cell->tableViewWithPaperHeader(good);
    settle();
    EXPECT_FALSE(cell->imgView->isHidden());
    EXPECT_GT(cell->descLabel->frame().x(), 8);
    EXPECT_NE(cell->image(), nullptr);

    // A cover that fails after the row was reused does not hide the next paper's.
    cell->tableViewWithPaperHeader(late);
    cell->tableViewWithPaperHeader(good);
    // Passes the half second of delay, so the late failure has reached the cell by the time the
    // cover is checked.
    driver().advance(1);
    settle();
    EXPECT_FALSE(cell->imgView->isHidden());
    EXPECT_NE(cell->image(), nullptr);
}

}  // namespace
}  // namespace hv::test
