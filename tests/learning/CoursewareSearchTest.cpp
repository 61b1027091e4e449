/*
 * Tests the courseware search page: what a search sends, how results are paged, and how the stored
 * search history is offered, extended and emptied. `search()` does what a learner does, filling
 * the bar and pressing return, then waits for the answer. The history is checked through separate
 * `SearchHistory` objects that call `load()`, so the tests see what was really stored and not just
 * what the page holds in memory.
 */
#include <gtest/gtest.h>

#include "core/SearchHistory.h"
#include "learning/catalogue/CoursewareSearchViewController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/learning/LearningFixture.h"
#include "ui/bars/FlatSegmentedControl.h"

namespace {

using hv::Json;

constexpr const char* kSearch = "searchCoursewares.action";

class CoursewareSearchTest : public hv::test::LearningFixture {
protected:
    std::shared_ptr<CoursewareSearchViewController> open() {
        auto vc = std::dynamic_pointer_cast<CoursewareSearchViewController>(
            hv::Storyboard::storyboardWithName("CloudStudy")->instantiateViewControllerWithIdentifier("coursewareSearch"));
        EXPECT_TRUE(vc);
        window_ = show(vc);
        settle();
        return vc;
    }
    // Clears the bar first, since typing would otherwise add to the previous text. An `ASSERT` in
    // here leaves only this helper, which is why callers wrap it in `ASSERT_NO_FATAL_FAILURE`.
    void search(CoursewareSearchViewController& vc, const std::string& text) {
        driver().clear(vc.searchBar());
        if (!text.empty()) ASSERT_TRUE(driver().type(vc.searchBar(), text).ok);
        ASSERT_TRUE(driver().pressReturn(vc.searchBar()).ok);
        settle();
    }
    std::shared_ptr<hv::Window> window_;
};

TEST_F(CoursewareSearchTest, SearchSendsKeyOrderAndPageAndShowsTheOrderBarFromTheFirstAnswer) {
    answerCourseware(kSearch, coursewareRows(3), "POST");
    auto vc = open();
    EXPECT_TRUE(vc->segment()->isHidden());
    ASSERT_NO_FATAL_FAILURE(search(*vc, "安全"));
    auto sent = sentAction(kSearch);
    ASSERT_EQ(sent.size(), 1u);
    auto body = *sent[0].json();
    EXPECT_EQ(body["searchKey"], "安全");
    // The order goes out as text, "1" for the segment selected at the start and "2" for the one at
    // index 1.
    EXPECT_EQ(body["orderType"], "1");
    EXPECT_EQ(pageOf(sent[0]), std::make_pair(1LL, 10LL));
    EXPECT_FALSE(sent[0].header("x-requested-with"));
    EXPECT_FALSE(vc->segment()->isHidden());
    EXPECT_EQ(vc->list().rows().size(), 3u);

    ASSERT_TRUE(vc->segment()->tapSegment(1));
    settle();
    EXPECT_EQ((*sentAction(kSearch).back().json())["orderType"], "2");
    // A new order starts again from page 1, because rows already loaded in the old order would not
    // fit with the next page.
    EXPECT_EQ(pageOf(sentAction(kSearch).back()).first, 1);
}

TEST_F(CoursewareSearchTest, ResultsPageUpToTheTotal) {
    answerCourseware(kSearch, coursewareRows(25), "POST");
    auto vc = open();
    ASSERT_NO_FATAL_FAILURE(search(*vc, "課件"));
    auto table = vc->list().table();
    std::vector<std::size_t> counts{vc->list().rows().size()};
    // Pulls three times although 25 results need only two more pages. The third pull adds no rows
    // and sends nothing, leaving three requests in all.
    for (int i = 0; i < 3; ++i) {
        driver().loadMore(table);
        settle();
        counts.push_back(vc->list().rows().size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{10, 20, 25, 25}));
    EXPECT_EQ(sentAction(kSearch).size(), 3u);
    EXPECT_EQ(vc->list().paging().footer()->state(), hv::RefreshState::NoMoreData);
}

TEST_F(CoursewareSearchTest, HistoryKeepsEachTextOnceOldestFirst) {
    answerCourseware(kSearch, {}, "POST");
    auto vc = open();
    // The repeated "abc" is stored once, while "ABC" counts as a different text because its case
    // differs.
    for (const char* text : {"abc", "abc", "ABC"}) ASSERT_NO_FATAL_FAILURE(search(*vc, text));
    SearchHistory stored;
    stored.load();
    EXPECT_EQ(stored.searches(), (std::vector<std::string>{"abc", "ABC"}));
    // An empty search is kept but asks nothing.
    server().clearRequests();
    ASSERT_NO_FATAL_FAILURE(search(*vc, ""));
    EXPECT_TRUE(sentAction(kSearch).empty());
}

TEST_F(CoursewareSearchTest, TypingOffersMatchingHistoryAndAPickSearchesPageOne) {
    // Texts the mall's search page kept are offered here too.
    SearchHistory mall;
    // The history is stored before the page opens, so the page can pick it up as it loads.
    mall.load();
    for (const char* text : {"Abc", "xyz", "bär"}) mall.add(text);
    answerCourseware(kSearch, coursewareRows(2), "POST");
    auto vc = open();
    ASSERT_TRUE(driver().type(vc->searchBar(), "a").ok);
    EXPECT_TRUE(vc->isSuggesting());
    // Matching ignores case and accents: "a" finds "Abc" and "bär", but not "xyz".
    EXPECT_EQ(vc->queryArr(), (std::vector<std::string>{"Abc", "bär"}));
    ASSERT_TRUE(driver().tap("bär").ok) << driver().screen();
    settle();
    // Typing alone sends nothing; the one request comes from picking the suggestion.
    ASSERT_EQ(sentAction(kSearch).size(), 1u);
    EXPECT_EQ((*sentAction(kSearch)[0].json())["searchKey"], "bär");
    EXPECT_EQ(pageOf(sentAction(kSearch)[0]).first, 1);
    EXPECT_FALSE(vc->isSuggesting());
}

TEST_F(CoursewareSearchTest, ClearingEmptiesTheFileForTheNextVisit) {
    SearchHistory earlier;
    earlier.load();
    earlier.add("安全");
    auto vc = open();
    ASSERT_TRUE(driver().type(vc->searchBar(), "安").ok);
    ASSERT_TRUE(driver().tap("清空歷史紀錄").ok) << driver().screen();
    EXPECT_TRUE(vc->queryArr().empty());
    // A fresh object reads the storage again, which shows that the clearing reached the file and
    // not only the list on screen.
    SearchHistory later;
    later.load();
    EXPECT_TRUE(later.searches().empty());
}

}  // namespace
