/*
 * Checks the screen that holds two exam lists, online exams and results, against a fake server
 * that slices rows by page and limit. A test sets the server's answers, opens the screen, lets the
 * requests finish with settle(), and then reads rows, footer texts, overlays and the recorded
 * requests. Answers have to be in place before open(), because a logged-in screen asks for page
 * one of both lists as it appears. Recorded requests add up over a test, so an expected page list
 * covers everything asked since the test began.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/AppDelegate.h"
#include "learning/exams/ExamOnLineCell.h"
#include "learning/exams/ExamRecordViewController.h"
#include "learning/exams/ExamStartViewController.h"
#include "learning/exams/ResultQueryCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "tests/learning/LearningFixture.h"

namespace {

using hv::Json;

// The two lists get different lengths: 23 online exams make three pages of ten, while 4 results
// fit in one. A request sent for the wrong list therefore shows in the counts.
class ExamListTest : public hv::test::LearningFixture {
protected:
    static constexpr const char* kCourse = ExamRecordViewController::kCourseOperation;
    static constexpr const char* kScore = ExamRecordViewController::kScoreOperation;

    void SetUp() override {
        loginAs("A0001");
        answerExams(kCourse, "course", 23);
        answerExams(kScore, "score", 4);
    }
    // `count` rows under `key`, sliced by "page" and "limit"; `failPage` answers 500 once.
    void answerExams(const char* operation, const char* key, int count, long long failPage = 0) {
        // The handler captures by value and outlives this call, so the flag sits behind a shared
        // pointer. Copies of the handler then agree that the failure was already given, and the
        // second request for that page gets its rows.
        auto failed = std::make_shared<bool>(false);
        server().answer("GET", actionPath(operation), [=](const hv::test::RecordedRequest& request) {
            auto [page, limit] = pageOf(request);
            // Pages count from 1, so the default failPage of 0 matches none and nothing fails.
            if (page == failPage && !*failed) {
                *failed = true;
                return hv::test::FakeResponse{500, "{}"};
            }
            Json rows = Json::array();
            // With 23 rows and a limit of 10, page 3 runs i from 20 to 22 and yields three rows.
            // Row 0, KJ1, is the one not submitted, which the button test relies on.
            for (long long i = (page - 1) * limit; i < page * limit && i < count; ++i)
                rows.push_back({{"coursewareNo", "KJ" + std::to_string(i + 1)}, {"coursewareName", "考試" + std::to_string(i + 1)},
                                {"testType", 1}, {"isSubmit", i == 0 ? "N" : "Y"}, {"testTime", 1}, {"allowRepeatTime", 2}});
            return hv::test::FakeResponse{200, Json{{"total", count}, {key, rows}}.dump()};
        });
    }
    // A page asked twice stands twice in the result, which is how the tests see a retry or a
    // reload.
    std::vector<long long> pagesAsked(const char* operation) {
        std::vector<long long> pages;
        for (const auto& r : sentAction(operation)) pages.push_back(pageOf(r).first);
        return pages;
    }
    std::shared_ptr<ExamRecordViewController> open() {
        auto list = std::make_shared<ExamRecordViewController>();
        show(list);
        settle();
        return list;
    }
};

TEST_F(ExamListTest, EachListPagesOnItsOwnWithItsOwnFooter) {
    auto list = open();
    EXPECT_EQ(pagesAsked(kCourse), (std::vector<long long>{1}));
    EXPECT_EQ(pagesAsked(kScore), (std::vector<long long>{1}));
    EXPECT_EQ(list->online().rows().size(), 10u);
    EXPECT_EQ(list->results().rows().size(), 4u);
    // The title is requested for the Refreshing state by name, whatever state the footer is in at
    // the moment.
    auto title = [](ListModel& l) { return l.paging().footer()->title(hv::RefreshState::Refreshing); };
    // 23 rows at 10 a page round up to 3 pages, and the text names the page that would be fetched
    // next.
    EXPECT_EQ(title(list->online()), "數據加載中...\n共3頁,第2頁");
    // 4 rows make one page, and the next page is still given as 2: the number is not capped at the
    // page count.
    EXPECT_EQ(title(list->results()), "數據加載中...\n共1頁,第2頁");
    EXPECT_EQ(list->results().paging().footer()->state(), hv::RefreshState::NoMoreData);

    // More results asks nothing of the online exams.
    list->results().loadMore();
    settle();
    EXPECT_EQ(pagesAsked(kCourse), (std::vector<long long>{1}));
    EXPECT_EQ(pagesAsked(kScore), (std::vector<long long>{1}));

    // Each load is settled before the next, so the rows grow from 10 to 20 to 23 and the total is
    // reached at page 3.
    list->online().loadMore();
    settle();
    list->online().loadMore();
    settle();
    EXPECT_EQ(list->online().rows().size(), 23u);
    EXPECT_EQ(pagesAsked(kCourse), (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(list->online().paging().footer()->state(), hv::RefreshState::NoMoreData);
    EXPECT_EQ(pagesAsked(kScore), (std::vector<long long>{1}));
}

// A server that sends figures no list or exam can have: the tab still shows, the page
// count holds, and a score beyond every whole number is shown as written.
TEST_F(ExamListTest, AbsurdTotalsAndScoresShowWithoutWrapping) {
    // Replaces the four results set in SetUp, so it has to run before open().
    server().answer("GET", actionPath(kScore), [](const hv::test::RecordedRequest&) {
        Json rows = Json::array();
        // 1.8e19 is above the largest signed 64-bit number, about 9.22e18. The attempts are at the
        // highest value and the allowance at the lowest, where a plain difference would overflow.
        // The lowest is written as a subtraction because its magnitude does not fit a long long
        // literal.
        rows.push_back({{"coursewareNo", "KJ1"}, {"coursewareName", "試卷"}, {"testType", 1}, {"testScore", 1.8e19},
                        {"passScore", 60}, {"isSubmit", "Y"}, {"testTime", 9223372036854775807LL},
                        {"allowRepeatTime", -9223372036854775807LL - 1}});
        rows.push_back({{"coursewareNo", "KJ2"}, {"coursewareName", "心得"}, {"testType", 2}, {"testScore", -1e300},
                        {"status", 9223372036854775807LL}});
        return hv::test::FakeResponse{200, Json{{"total", 9223372036854775807LL}, {"score", rows}}.dump()};
    });
    auto list = open();
    ASSERT_EQ(list->results().rows().size(), 2u);
    // 9223372036854775807 / 10 is 922337203685477580.7, rounded up to the 922337203685477581
    // expected here. Rounding by adding 9 before the division would overflow.
    EXPECT_EQ(list->results().paging().footer()->title(hv::RefreshState::Refreshing),
              "數據加載中...\n共922337203685477581頁,第2頁");
    auto row = [&](std::size_t r) {
        // The cast gives null for a missing cell or one of another class, which the assertion
        // below catches before the labels are read.
        return std::dynamic_pointer_cast<ResultQueryCell>(list->resultTable()->cellForRowAtIndexPath({0, r}));
    };
    ASSERT_TRUE(row(0) && row(1));
    EXPECT_EQ(row(0)->examResult()->text(), "1.8e+19");
    EXPECT_EQ(row(0)->examState()->text(), "合格");
    // A report score of -1e300 matches no grade and is shown like a missing one.
    EXPECT_EQ(row(1)->examResult()->text(), "暫無");
    // More is asked of a list that says it has more.
    list->results().loadMore();
    settle();
    EXPECT_EQ(pagesAsked(kScore), (std::vector<long long>{1, 2}));
}

TEST_F(ExamListTest, AFailedPageIsAskedAgain) {
    // Page 2 fails the first time only. The failed load leaves the ten rows and the page position
    // alone, so the next loadMore asks for 2 again, not 3.
    answerExams(kCourse, "course", 23, 2);
    auto list = open();
    list->online().loadMore();
    settle();
    EXPECT_EQ(list->online().rows().size(), 10u);
    list->online().loadMore();
    settle();
    EXPECT_EQ(pagesAsked(kCourse), (std::vector<long long>{1, 2, 2}));
    EXPECT_EQ(list->online().rows().size(), 20u);
}

TEST_F(ExamListTest, EachAppearanceAsksPageOneOfEachListOnceAndNothingOffline) {
    auto list = open();
    auto* nav = list->navigationController();
    ASSERT_TRUE(nav);
    // Covering the list and popping back makes it appear a second time, which asks page one of
    // both lists again.
    auto other = std::make_shared<hv::ViewController>();
    nav->pushViewController(other, false);
    settle();
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(pagesAsked(kCourse), (std::vector<long long>{1, 1}));
    EXPECT_EQ(pagesAsked(kScore), (std::vector<long long>{1, 1}));

    // Offline, a further appearance sends nothing, so the counts stay at the 2 reached above.
    setNetwork(0);
    nav->pushViewController(std::make_shared<hv::ViewController>(), false);
    settle();
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(sentAction(kCourse).size(), 2u);
    EXPECT_EQ(sentAction(kScore).size(), 2u);
    // front() needs a non-empty list. gtest evaluates the streamed message only when the
    // expectation fails, and then there is a text.
    EXPECT_TRUE(overlayTexts().empty()) << overlayTexts().front();
}

TEST_F(ExamListTest, AnExamsButtonOpensItsStartPageWithTheSegmentShown) {
    answerAction(ExamStartViewController::kSavedOperation, Json{{"testPaper", {{"paperName", "試卷1"}}}});
    auto list = open();
    EXPECT_NE(driver().screen().find("[4] button: 繼續考試"), std::string::npos);
    auto tapped = driver().tap("exam:KJ1");
    ASSERT_TRUE(tapped.ok) << tapped.message;
    settle();
    clock().advance(hv::Seconds(0.35));
    settle();
    auto start = std::dynamic_pointer_cast<ExamStartViewController>(list->navigationController()->topViewController());
    ASSERT_TRUE(start) << driver().screen();
    auto asked = sentAction(ExamStartViewController::kSavedOperation);
    ASSERT_EQ(asked.size(), 1u);  // the first row is saved: it is continued
    EXPECT_EQ(asked[0].query.at("coursewareNo"), "KJ1");
}

// Logged out (the learner left the learning site), the tab asks nothing and offers the
// login once: 返回 leaves the tab standing, logged out, without another login. A session
// the server ended answers both lists 550: one login for the two.
TEST_F(ExamListTest, LoggedOutTheTabOffersOneLoginAndItsBackButtonLeavesIt) {
    // Undoes the login made in SetUp before the tab is opened.
    AppDelegate::shared().logOutLocally();
    auto list = open();
    auto* nav = list->navigationController();
    ASSERT_TRUE(nav);
    // Counts login screens anywhere in the stack, so a second one lying under the first is noticed
    // too.
    auto logins = [](hv::NavigationController* stack) {
        std::size_t n = 0;
        for (const auto& screen : stack->viewControllers()) n += screen->storyboardIdentifier() == "Login";
        return n;
    };
    EXPECT_EQ(logins(nav), 1u);
    // The first pass goes back from the login. Later passes find the list on top already and check
    // that the appearance simulated at the end of the pass before pushed no new login.
    for (int look = 0; look < 3; ++look) {
        if (nav->topViewController() != list) ASSERT_TRUE(driver().goBack().ok) << look;
        settle();
        EXPECT_EQ(nav->topViewController(), list) << look;
        EXPECT_EQ(logins(nav), 0u) << look;
        // The tab comes into view again (another tab, then this one).
        list->viewWillAppear(false);
        settle();
    }
    EXPECT_TRUE(sentAction(kCourse).empty());
    EXPECT_TRUE(sentAction(kScore).empty());
    EXPECT_NE(std::ranges::count(overlayTexts(), std::string("請登錄後再查看考試！")), 0);

    loginAs("A0001");
    for (const char* operation : {kCourse, kScore})
        answerAction(operation, Json{{"errormessage", "登錄已過期，請重新登錄！"}}, "GET", 550);
    auto expired = open();
    // The logged-out half sent nothing, so these counts belong to the expired session alone.
    EXPECT_EQ(sentAction(kCourse).size(), 1u);
    EXPECT_EQ(sentAction(kScore).size(), 1u);
    ASSERT_TRUE(expired->navigationController());
    EXPECT_EQ(logins(expired->navigationController()), 1u);
    ASSERT_TRUE(driver().goBack().ok);
    settle();
    EXPECT_EQ(expired->navigationController()->topViewController(), expired);
    EXPECT_EQ(logins(expired->navigationController()), 0u);
}

}  // namespace
