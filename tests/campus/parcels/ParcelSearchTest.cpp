/*
 * Drives the parcel search screen through the UI driver with canned server answers, and checks
 * that its history file, the suggestions offered while typing and the requests sent agree with
 * each other. A test first sets the paged answer or seeds the history file where it needs one,
 * then opens the screen, then types or submits. Typing alone brings up suggestions; pressing
 * return or picking a suggestion sends the request. Results are read back from the table's own
 * array, and the stored history through a second reader of the same file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "campus/parcels/ParcelDetailViewController.h"
#include "campus/parcels/ParcelResultsView.h"
#include "campus/parcels/ParcelSearchViewController.h"
#include "core/Navigator.h"
#include "core/SearchHistory.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "tests/campus/parcels/ParcelTestSupport.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {
namespace {

using S = ParcelSearchViewController;
constexpr const char* kSearchPath = ParcelResultsView::kPath;

class ParcelSearchTest : public AppFixture {
protected:
    void SetUp() override { loginAs("A0001"); }
    // Uses EXPECT rather than ASSERT because a fatal assertion cannot leave a function that
    // returns a value. The window goes into the fixture's member so that it outlives this call.
    std::shared_ptr<S> open() {
        auto screen = Navigator::make<S>(S::kStoryboard, S::kIdentifier);
        EXPECT_TRUE(screen);
        window = show(screen);
        settle();
        return screen;
    }
    // Clears the bar first, so a second search does not add to the text of the one before. An
    // empty text skips the typing and just presses return. A failed ASSERT here leaves this helper
    // alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void search(S& screen, const std::string& text) {
        driver().clear(screen.searchBar());
        if (!text.empty()) ASSERT_TRUE(driver().type(screen.searchBar(), text).ok);
        ASSERT_TRUE(driver().pressReturn(screen.searchBar()).ok);
        settle();
    }
    // The history file as stored.
    static std::vector<std::string> stored() {
        // Loads through a fresh object instead of asking the screen, so a text the screen holds in
        // memory but has not written yet does not count as stored.
        SearchHistory file(S::historyPath());
        file.load();
        return file.searches();
    }
    std::shared_ptr<Window> window;
};

TEST_F(ParcelSearchTest, FirstUseCreatesAnEmptyHistoryOfItsOwnAndOffersOnlyTheClearRow) {
    // Texts of the shared search history are not offered here.
    SearchHistory shared;
    shared.load();
    // "SF" would match the "S" typed below, so the empty queryArr() shows that the screen does not
    // read this other history.
    shared.add("SF");
    auto screen = open();
    EXPECT_TRUE(std::filesystem::exists(S::historyPath()));
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(screen->isSuggesting());
    ASSERT_TRUE(driver().type(screen->searchBar(), "S").ok);
    EXPECT_TRUE(screen->queryArr().empty());
    EXPECT_EQ(rowsToTap(), std::vector<std::string>{}) << driver().screen();
    // Looked for in the screen's text because rowsToTap() stays empty even while the clear row is
    // showing.
    EXPECT_NE(driver().screen().find("清空歷史紀錄"), std::string::npos);
}

TEST_F(ParcelSearchTest, EachTrimmedTextIsKeptOnceOldestFirstAndAnEmptyOneAsksNothing) {
    answerPaged(kSearchPath, "expressInfos", testParcels(2), "GET");
    auto screen = open();
    // Traced: "sf" is stored, "  sf\t" trims to the same text, "張" is second, the repeated "sf"
    // adds nothing, and "" is stored third.
    for (const char* text : {"sf", "  sf\t", "張", "sf", ""}) ASSERT_NO_FATAL_FAILURE(search(*screen, text));
    EXPECT_EQ(stored(), (std::vector<std::string>{"sf", "張", ""}));
    // The empty text was kept once and asked nothing.
    ASSERT_NO_FATAL_FAILURE(search(*screen, " "));
    EXPECT_EQ(stored(), (std::vector<std::string>{"sf", "張", ""}));
    // The four requests are the three forms of "sf" and "張". A repeated text is still sent
    // although the history does not grow; the two texts that trim to nothing are not sent.
    EXPECT_EQ(sent(kSearchPath).size(), 4u);
}

TEST_F(ParcelSearchTest, TypingOffersStoredTextsIgnoringCaseAndAPickSearchesWithoutMovingIt) {
    SearchHistory earlier(S::historyPath());
    earlier.load();
    // The order matters: later checks expect matches in this order and the file unchanged by a
    // pick. The mixed case and the accent are there for the matching below.
    for (const char* text : {"sf123", "張偉", "SF9", "Crème"}) earlier.add(text);
    answerPaged(kSearchPath, "expressInfos", testParcels(3), "GET");
    auto screen = open();
    ASSERT_TRUE(driver().type(screen->searchBar(), "Sf").ok);
    EXPECT_EQ(screen->queryArr(), (std::vector<std::string>{"sf123", "SF9"}));
    driver().clear(screen->searchBar());
    ASSERT_TRUE(driver().type(screen->searchBar(), "creme").ok);
    // "creme" finds "Crème", so accents are ignored as well as case.
    EXPECT_EQ(screen->queryArr(), (std::vector<std::string>{"Crème"}));
    driver().clear(screen->searchBar());
    ASSERT_TRUE(driver().type(screen->searchBar(), "無").ok);
    EXPECT_TRUE(screen->queryArr().empty());

    driver().clear(screen->searchBar());
    // "9" stands at the end of "SF9", so a match may lie anywhere in the stored text and not just
    // at its start. "sf123" has no 9 and drops out.
    ASSERT_TRUE(driver().type(screen->searchBar(), "9").ok);
    ASSERT_TRUE(driver().tap("SF9").ok) << driver().screen();
    settle();
    // One request in all: the texts typed before the pick sent nothing.
    ASSERT_EQ(sent(kSearchPath).size(), 1u);
    EXPECT_EQ(sent(kSearchPath)[0].query.at("condition"), "SF9");
    EXPECT_FALSE(screen->isSuggesting());
    // "SF9" stays third, ahead of "Crème"; picking a stored text does not move it to the end.
    EXPECT_EQ(stored(), (std::vector<std::string>{"sf123", "張偉", "SF9", "Crème"}));
}

TEST_F(ParcelSearchTest, ClearingEmptiesTheFileAndLeavesOnlyTheClearRow) {
    SearchHistory earlier(S::historyPath());
    earlier.load();
    earlier.add("SF1");
    auto screen = open();
    ASSERT_TRUE(driver().type(screen->searchBar(), "SF").ok);
    ASSERT_EQ(screen->queryArr().size(), 1u);
    ASSERT_TRUE(driver().tap("清空歷史紀錄").ok) << driver().screen();
    EXPECT_TRUE(screen->queryArr().empty());
    EXPECT_TRUE(stored().empty());
    // Reads the raw bytes because an empty list from stored() does not show what was written.
    // Clearing must leave a readable archive whose root is an empty array.
    std::ifstream in(S::historyPath(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto root = KeyedArchive::unarchive(bytes);
    ASSERT_TRUE(root);
    EXPECT_EQ(*root, Json::array());
}

TEST_F(ParcelSearchTest, TheConditionTravelsEscapedInsideTheQuerysOwnEncoding) {
    struct Case {
        const char* typed;
        const char* condition;  // as the server reads it once the query is decoded
    };
    answerPaged(kSearchPath, "expressInfos", {}, "GET");
    auto screen = open();
    // The values are escaped once before the query is encoded, so one layer remains after
    // decoding: a space is %20, a hyphen %2d, and characters beyond ASCII take the form %uXXXX in
    // lowercase hex, as 張 (U+5F35) becomes %u5f35.
    for (const Case& c : {Case{"SF12", "SF12"}, Case{"Apple Store", "Apple%20Store"}, Case{"張偉", "%u5f35%u5049"},
                          Case{"a-b", "a%2db"}}) {
        // Forgets the requests of the previous case, so that the count of one below belongs to
        // this text.
        server().clearRequests();
        ASSERT_NO_FATAL_FAILURE(search(*screen, c.typed));
        auto asked = sent(kSearchPath);
        ASSERT_EQ(asked.size(), 1u) << c.typed;
        EXPECT_EQ(asked[0].method, "GET");
        EXPECT_EQ(asked[0].query.at("condition"), c.condition);
        EXPECT_EQ(asked[0].query.at("page"), "1");
        EXPECT_EQ(asked[0].query.at("pageSize"), "10");
        EXPECT_EQ(asked[0].header("token"), "test-token");
        EXPECT_EQ(asked[0].header("x-requested-with"), "XMLHttpRequest");
    }
    // No busy overlay while searching.
    EXPECT_TRUE(overlayTexts().empty());
}

TEST_F(ParcelSearchTest, ResultsPageToTheTotalAndAnEmptyFirstPageEndsTheList) {
    answerPaged(kSearchPath, "expressInfos", testParcels(25), "GET");
    auto screen = open();
    auto table = screen->searchTableView().homeTableView();
    auto footer = RefreshFooter::of(*table);
    // Before any search the end of the table asks nothing.
    driver().loadMore(table);
    settle();
    EXPECT_TRUE(sent(kSearchPath).empty());

    ASSERT_NO_FATAL_FAILURE(search(*screen, "SF"));
    std::vector<std::size_t> counts{screen->searchTableView().tableInfoArray().size()};
    for (int i = 0; i < 3; ++i) {
        driver().loadMore(table);
        settle();
        counts.push_back(screen->searchTableView().tableInfoArray().size());
    }
    // With 25 parcels at 10 a page, the search brings 10 rows and the next two loads bring 20 and
    // 25. The third load finds the total reached and sends nothing, hence three requests for four
    // counts.
    EXPECT_EQ(counts, (std::vector<std::size_t>{10, 20, 25, 25}));
    EXPECT_EQ(sent(kSearchPath).size(), 3u);
    EXPECT_EQ(footer->state(), RefreshState::NoMoreData);

    // A new search replaces the rows; with nothing found the list ends at once.
    answerPaged(kSearchPath, "expressInfos", {}, "GET");
    ASSERT_NO_FATAL_FAILURE(search(*screen, "無此單號"));
    EXPECT_TRUE(screen->searchTableView().tableInfoArray().empty());
    EXPECT_EQ(footer->state(), RefreshState::NoMoreData);
}

TEST_F(ParcelSearchTest, AFoundParcelOpensItsDetail) {
    answerPaged(kSearchPath, "expressInfos", testParcels(2), "GET");
    auto screen = open();
    ASSERT_NO_FATAL_FAILURE(search(*screen, "SF"));
    // testParcels() numbers from 0, so row 1 is "SF1". Tapping the second row also shows that the
    // detail follows the row tapped and does not just take the first.
    ASSERT_TRUE(driver().tapRow(screen->searchTableView().homeTableView(), 0, 1).ok);
    settle();
    // The cast gives null if another screen is on top, so the assertion below also catches a
    // detail that was not pushed.
    auto detail =
        std::dynamic_pointer_cast<ParcelDetailViewController>(screen->navigationController()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->orderNoLabel->text(), "SF1");
}

}  // namespace
}  // namespace hv::test
