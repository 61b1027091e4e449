/*
 * Runs the learning home page against a fake server and checks the requests it sends and the rows,
 * carousel, messages and detail pages that follow. Answers are registered before the page is
 * shown, because showing it already sends the first requests. Most tests go through a helper that
 * waits for those answers, while two build the page by hand to act while an answer is still on its
 * way. Requests are read back by action name from a log that keeps growing, so a test that opens
 * the page in several rounds clears it first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "learning/catalogue/CoursewareCell.h"
#include "learning/catalogue/LearningHomeViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/learning/LearningFixture.h"
#include "ui/carousel/CarouselView.h"
#include "ui/controls/StarRatingView.h"

namespace {

using hv::Json;

class LearningHomeTest : public hv::test::LearningFixture {
protected:
    // Returns once the first answers are in. The check on vc is an EXPECT because gtest's fatal
    // assertions need a function returning void.
    std::shared_ptr<LearningHomeViewController> open() {
        auto vc = std::dynamic_pointer_cast<LearningHomeViewController>(
            hv::Storyboard::storyboardWithName("CloudStudy")->instantiateViewControllerWithIdentifier("learningHome"));
        EXPECT_TRUE(vc);
        window_ = show(vc);
        settle();
        return vc;
    }
    // Gives null when the cell is of another class. Callers dereference the result at once, so
    // they check the row count or know the answer first.
    std::shared_ptr<CoursewareCell> row(LearningHomeViewController& vc, std::size_t n) {
        return std::dynamic_pointer_cast<CoursewareCell>(vc.tableView()->cellForRowAtIndexPath(hv::IndexPath{0, n}));
    }
    std::shared_ptr<hv::Window> window_;
};

TEST_F(LearningHomeTest, AsksTheNewestPageOnTheLearningRoadWithTheTokenOnlyWhenStored) {
    // The signed-out round has to come first: nothing logs out again, so a stored token would
    // carry over into it.
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        server().clearRequests();
        if (stored) loginAs("A0001", "tok-1");
        answerCourseware("queryNews.action", coursewareRows(3));
        answerAction("queryIndexLargeImage.action", Json::object());
        auto vc = open();
        auto sent = sentAction("queryNews.action");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, "GET");
        // The whole map is compared, so an extra query parameter fails as well.
        EXPECT_EQ(sent[0].query, (std::map<std::string, std::string>{{"page", "1"}, {"limit", "10"}}));
        // nullopt demands that the header is absent, not merely empty.
        EXPECT_EQ(sent[0].header("token"), stored ? std::optional<std::string>("tok-1") : std::nullopt);
        EXPECT_FALSE(sent[0].header("x-requested-with"));
        EXPECT_EQ(vc->list().rows().size(), 3u);
        // Every first page brings the carousel up to date.
        EXPECT_EQ(sentAction("queryIndexLargeImage.action").size(), 1u);
    }
}

TEST_F(LearningHomeTest, LoadsPagesUntilTheTotalWithThePageTitle) {
    struct Case {
        int total;
        // The total divided by ten, rounded up: 7 gives 1 and 23 gives 3. A total of 30 also gives
        // 3, which catches a needless fourth request after a last page that is exactly full.
        std::size_t pagesAsked;
    };
    for (const Case& c : {Case{7, 1}, Case{23, 3}, Case{30, 3}}) {
        SCOPED_TRACE(c.total);
        server().clearRequests();
        answerCourseware("queryNews.action", coursewareRows(c.total));
        auto vc = open();
        auto footer = vc->list().paging().footer();
        // The title names the page to be loaded next, so after the first answer it says page 2.
        // For 23 rows the page count is (23 + 9) / 10 = 3. With 7 rows there is no second page to
        // name.
        if (c.total > 10) EXPECT_EQ(footer->title(hv::RefreshState::Refreshing), "數據加載中...\n共" +
                                                                                   std::to_string((c.total + 9) / 10) +
                                                                                   "頁,第2頁");
        // Four pulls are more than any case needs, so the surplus ones show that nothing is asked
        // once the total is reached.
        for (int i = 0; i < 4; ++i) {
            driver().loadMore(vc->tableView());
            settle();
        }
        EXPECT_EQ(sentAction("queryNews.action").size(), c.pagesAsked);
        EXPECT_EQ(vc->list().rows().size(), std::size_t(c.total));
        EXPECT_EQ(footer->state(), hv::RefreshState::NoMoreData);
    }
}

TEST_F(LearningHomeTest, OrdersSwitchThePathAndTheRowsLine) {
    answerCourseware("queryNews.action", {courseware(1, "2015-03-04T08:09:10")});
    answerCourseware("queryHots.action", {courseware(7), courseware(8)});
    auto vc = open();
    // This label changes its meaning with the order: here it holds the row's time with a space for
    // the T, under the second segment the number of clicks.
    EXPECT_EQ(row(*vc, 0)->clickLabel()->text(), "2015-03-04 08:09:10");
    EXPECT_EQ(row(*vc, 0)->starView()->score(), 3.5);
    ASSERT_TRUE(vc->orderBar()->tapSegment(1));
    settle();
    ASSERT_EQ(sentAction("queryHots.action").size(), 1u);
    // A change of order starts again at page 1.
    EXPECT_EQ(sentAction("queryHots.action")[0].query.at("page"), "1");
    ASSERT_EQ(vc->list().rows().size(), 2u);
    EXPECT_EQ(row(*vc, 0)->titleLabel()->text(), "課件7");
    EXPECT_EQ(row(*vc, 0)->clickLabel()->text(), "17點擊");
}

TEST_F(LearningHomeTest, AnAnswerOvertakenByAnotherOrderIsDropped) {
    // The delay keeps this answer on its way until the other order has been chosen.
    server().answer("GET", actionPath("queryNews.action"), 200,
                    Json{{"total", 1}, {"coursewareList", {courseware(1)}}}, hv::Seconds(0.3));
    answerCourseware("queryGrades.action", {courseware(5)});
    // The page is built by hand because open() would settle and let the slow answer in before the
    // tap.
    auto vc = std::dynamic_pointer_cast<LearningHomeViewController>(
        hv::Storyboard::storyboardWithName("CloudStudy")->instantiateViewControllerWithIdentifier("learningHome"));
    window_ = show(vc);
    vc->orderBar()->tapSegment(2);
    settle();
    // One row, KJ5, means the late KJ1 neither replaced the list nor was added to it.
    ASSERT_EQ(vc->list().rows().size(), 1u);
    EXPECT_EQ(vc->list().rows()[0].coursewareNo, "KJ5");
}

TEST_F(LearningHomeTest, AFailedLoadMoreAsksTheSamePageAgain) {
    auto rows = coursewareRows(25);
    // Counts requests for page 2 only, as the && below skips the increment for other pages. The
    // handler holds it by reference, so it must outlive the requests.
    int calls = 0;
    server().answer("GET", actionPath("queryNews.action"), [&calls, rows](const hv::test::RecordedRequest& r) {
        auto [page, limit] = pageOf(r);
        if (page == 2 && calls++ == 0) return hv::test::FakeResponse{500, "{}"};
        Json list = Json::array();
        // Page 2 with a limit of 10 gives rows 10 to 19. The bound of 25 cuts the third page
        // short.
        for (long long i = (page - 1) * limit; i < page * limit && i < 25; ++i) list.push_back(rows[std::size_t(i)]);
        return hv::test::FakeResponse{200, Json{{"total", 25}, {"coursewareList", list}}.dump()};
    });
    auto vc = open();
    driver().loadMore(vc->tableView());
    settle();
    auto texts = overlayTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "未知異常！"), texts.end());
    driver().loadMore(vc->tableView());
    settle();
    auto sent = sentAction("queryNews.action");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(pageOf(sent[1]).first, 2);
    // The failed request must not move the page on, or rows 11 to 20 would be missing from the
    // list.
    EXPECT_EQ(pageOf(sent[2]).first, 2);
    EXPECT_EQ(vc->list().rows().size(), 20u);
}

TEST_F(LearningHomeTest, CarouselShowsTheReplyInOrderAndThePlaceholderOpensNothing) {
    recordDetailPages();
    answerCourseware("queryNews.action", coursewareRows(1));
    // KJ9 stands before KJ2 although sorting by key would swap them, so the checks below prove
    // that the reply's own order is kept. The delay leaves time to tap the stand-by item.
    server().answer("GET", actionPath("queryIndexLargeImage.action"), 200,
                    R"({"KJ9":["九號", "a/9.png"], "KJ2":["二號", null]})", "application/json", hv::Seconds(0.5));
    auto vc = std::dynamic_pointer_cast<LearningHomeViewController>(
        hv::Storyboard::storyboardWithName("CloudStudy")->instantiateViewControllerWithIdentifier("learningHome"));
    window_ = show(vc);
    // Before the pictures arrive the stand-by item is all there is: a tap opens nothing.
    ASSERT_EQ(vc->carousel()->items().size(), 1u);
    // The tap handler is called directly and acts on the item now showing.
    vc->carousel()->singleTapGestureRecognizer();
    EXPECT_TRUE(openedDetails.empty());
    EXPECT_EQ(vc->navigationController()->viewControllers().size(), 1u);

    settle();
    const std::string folder = server().baseUrl() + "kvt/resources/download/indexImg";
    ASSERT_EQ(vc->carousel()->items().size(), 2u);
    EXPECT_EQ(vc->carousel()->items()[0], CarouselItem("九號", folder + "/a/9.png", "KJ9"));
    // A null picture leaves the bare folder as the address, without a closing slash.
    EXPECT_EQ(vc->carousel()->items()[1], CarouselItem("二號", folder, "KJ2"));
    vc->carousel()->singleTapGestureRecognizer();
    EXPECT_EQ(openedDetails, std::vector<std::string>{"KJ9"});
}

TEST_F(LearningHomeTest, RowTapOpensTheDetailPageAndOfflineAppearanceSendsNothing) {
    recordDetailPages();
    answerCourseware("queryNews.action", coursewareRows(2));
    answerAction("queryIndexLargeImage.action", Json::object());
    auto vc = open();
    ASSERT_TRUE(driver().tapRow(vc->tableView(), 0, 1).ok);
    // Row numbers start at 0 and courseware numbers at 1, so row 1 is KJ2.
    EXPECT_EQ(openedDetails, std::vector<std::string>{"KJ2"});

    // The network goes off and the log is cleared before the pop, since it is the return to the
    // screen that could send a request.
    setNetwork(0);
    server().clearRequests();
    vc->navigationController()->popViewControllerAnimated(false);
    settle();
    EXPECT_TRUE(sentAction("queryNews.action").empty());
    // Any message on screen is a failure here, reported with its own text.
    for (const auto& text : overlayTexts()) ADD_FAILURE() << text;
    // A pull says why nothing comes.
    ASSERT_TRUE(driver().pull(vc->tableView()).ok);
    settle();
    EXPECT_TRUE(sentAction("queryNews.action").empty());
    // Comparing the whole list shows that the pull gave one message and the silent return none.
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"網絡不給力"});
}

}  // namespace
