/*
 * Opens the study records and the favourites against a fake server that slices its rows by page
 * and limit, then compares the rows, the footer and the requests sent. open() shows a screen and
 * settles its first load, after which a test pages on, taps a row or swipes one away. Both lists
 * fetch ten rows at a time. Two tests look at rows that change without a reload, one after a visit
 * to the courseware page and one after a removal, and check that the list still agrees with the
 * server.
 */
#include <gtest/gtest.h>

#include "learning/catalogue/FavoriteViewController.h"
#include "learning/detail/CoursewareDetailViewController.h"
#include "learning/study/StudyRecordCell.h"
#include "learning/study/StudyRecordsViewController.h"
#include "learning/study/UserStuLogModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "tests/learning/DownloadsFixture.h"

namespace {

using hv::Json;

// The learner's study records and favourites against a learning server holding
// `count` of each, sliced by "page" and "limit".
class LearnerListsTest : public hv::test::DownloadsFixture {
protected:
    // The login has to come before a screen is opened, since both lists send its userNo with their
    // first request.
    void SetUp() override { loginAs("A0001"); }

    // The study length is in milliseconds. 59999 is one short of a minute, so a display that
    // rounded up would show a full minute where 59 seconds are expected.
    static Json record(int n, const std::string& status = "0") {
        return Json{{"userStuLogId", n},       {"coursewareNo", "KJ" + std::to_string(n)},
                    {"coursewareName", "課件" + std::to_string(n)}, {"stuTime", "2016-03-09T08:05:00"},
                    {"stuRate", "35"},         {"status", status},
                    {"stuScore", "88"},        {"totalStudyLength", 59999}};
    }
    // Rows are numbered from 1 while the slice counts from 0. With 23 records, page 3 at limit 10
    // covers indexes 20 to 22 and gives records 21 to 23. The total time of 3725000 ms is 3600 +
    // 120 + 5 seconds, hence 1 hour, 2 minutes and 5 seconds.
    void answerRecords(int count) {
        server().answer("GET", actionPath(StudyRecordsViewController::kOperation), [count](const auto& request) {
            auto [page, limit] = pageOf(request);
            Json rows = Json::array();
            for (long long i = (page - 1) * limit; i < page * limit && i < count; ++i) rows.push_back(record(int(i) + 1));
            return hv::test::FakeResponse{
                200, Json{{"userStuLog", rows}, {"userStudyLength", 3725000}, {"total", count}}.dump()};
        });
    }
    template <class Screen>
    std::shared_ptr<Screen> open() {
        // The first request is answered by the time the screen is returned, so tests can read its
        // rows at once. The server's answers must be set up before this call.
        auto screen = std::make_shared<Screen>();
        show(screen);
        settle();
        return screen;
    }
};

TEST_F(LearnerListsTest, StudyRecordsPageUnderTheTotalTimeOfTheLearner) {
    answerRecords(23);
    auto page = open<StudyRecordsViewController>();
    EXPECT_NE(driver().screen().find("您的總學習時長：1小時2分鍾5秒"), std::string::npos) << driver().screen();
    auto& list = page->records();
    EXPECT_EQ(list.rows().size(), 10u);
    // 23 records at ten a page make 3 pages, and the footer names the page that would load next,
    // which is 2.
    EXPECT_EQ(list.paging().footer()->title(hv::RefreshState::Refreshing), "數據加載中...\n共3頁,第2頁");
    list.loadMore();
    settle();
    list.loadMore();
    settle();
    EXPECT_EQ(list.rows().size(), 23u);
    // The third page brings the rows up to the total of 23, which ends the paging after three
    // requests.
    EXPECT_EQ(list.paging().footer()->state(), hv::RefreshState::NoMoreData);
    auto sent = sentAction(StudyRecordsViewController::kOperation);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].query.at("userNo"), "A0001");
    EXPECT_EQ(sent[2].query.at("page"), "3");
    EXPECT_EQ(sent[2].query.at("limit"), "10");
}

TEST_F(LearnerListsTest, ARecordRowShowsItsStatusCreditTimeAndRate) {
    struct Case {
        std::string status, statusText, credit;
        long long milliseconds;
        std::string length;
    };
    // Only status 5 earns the credit. A status without a text of its own, such as 9, leaves the
    // label empty and counts as not earned. Lengths are cut down to whole seconds, so 999 ms shows
    // as 0 seconds.
    const Case cases[] = {
        {"0", "學習中", "未獲得", 59999, "0小時0分鍾59秒"},
        {"2", "考試不通過", "未獲得", 3725000, "1小時2分鍾5秒"},
        {"4", "考試完畢", "未獲得", 3600000, "1小時0分鍾0秒"},
        {"5", "", "已獲得", 0, "0小時0分鍾0秒"},
        {"9", "", "未獲得", 999, "0小時0分鍾0秒"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The model is read from the server's JSON, so the time, rate and score labels are checked
        // through the same conversion that a real row takes.
        UserStuLogModel model = hv::recordFromJson<UserStuLogModel>(record(1, c.status));
        model.totalStudyLength = c.milliseconds;
        StudyRecordCell cell;
        cell.setUserStuLogModel(model);
        EXPECT_EQ(cell.statusLabel->text(), c.statusText);
        EXPECT_EQ(cell.isGetScoreLabel->text(), c.credit);
        EXPECT_EQ(cell.studyLengthLabel->text(), c.length);
        EXPECT_EQ(cell.stuTimeLabel->text(), "2016-03-09 08:05:00");
        EXPECT_EQ(cell.stuRateLabel->text(), "35%");
        EXPECT_EQ(cell.scoreLabel->text(), "88分");
    }
}

TEST_F(LearnerListsTest, TheCoursewarePageReportsItsStudyIntoTheTappedRowAlone) {
    answerRecords(3);
    // The chapter's 125000 ms and rate of 60 differ from the row's 59999 and 35, so a row that
    // took the report can be told from one that did not.
    answerAction("queryIosDetail.action",
                 Json{{"courseware", {{"coursewareNo", "KJ2"}, {"coursewareName", "課件2"}}},
                      {"courseList", Json::array({{{"fileInfoId", 1}, {"fileName", "第一章"}, {"type", "3"},
                                                   {"studyLength", 125000}, {"totalStudyRate", 60}}})},
                      {"appendixList", Json::array()}});
    answerAction("queryCoursewareUserGrades.action", Json{{"total", 0}, {"coursewareGradeLogs", Json::array()}}, "POST");
    answerAction("updateCoursewareClickNum.action", Json::object(), "POST");
    auto page = open<StudyRecordsViewController>();
    ASSERT_TRUE(driver().tap("課件2").ok) << driver().screen();
    // The push transition has to run out before the top page is looked up.
    clock().advance(hv::Seconds(0.35));
    settle();
    auto nav = page->navigationController();
    ASSERT_TRUE(std::dynamic_pointer_cast<CoursewareDetailViewController>(nav->topViewController()));
    nav->popViewControllerAnimated(false);
    settle();
    const auto& rows = page->records().rows();
    // Row 1 is KJ2, the tapped one. Its neighbours KJ1 and KJ3 must keep the values they were
    // loaded with.
    EXPECT_EQ(rows[1].stuRate, "60");
    EXPECT_EQ(rows[1].totalStudyLength, 125000);
    EXPECT_EQ(rows[0].stuRate, "35");
    EXPECT_EQ(rows[2].totalStudyLength, 59999);
    // Nothing asked again: the row took the page's report.
    EXPECT_EQ(sentAction(StudyRecordsViewController::kOperation).size(), 1u);
    EXPECT_NE(driver().screen().find("60%"), std::string::npos) << driver().screen();
}

TEST_F(LearnerListsTest, RemovingAFavouriteKeepsTheNextPageInLine) {
    // The server's favourites: twelve, each removal takes one out.
    auto favourites = std::make_shared<std::vector<Json>>(coursewareRows(12));
    server().answer("POST", actionPath(FavoriteViewController::kOperation), [favourites](const auto& request) {
        auto [page, limit] = pageOf(request);
        Json rows = Json::array();
        for (long long i = (page - 1) * limit; i < page * limit && i < (long long)favourites->size(); ++i)
            rows.push_back((*favourites)[std::size_t(i)]);
        return hv::test::FakeResponse{200, Json{{"total", favourites->size()}, {"coursewareList", rows}}.dump()};
    });
    server().answer("POST", actionPath(FavoriteViewController::kRemoveOperation), [favourites](const auto& request) {
        const std::string number = hv::jsonText(*request.json(), "coursewareNo");
        // Rows are matched by number and not by position, since positions shift with each removal.
        std::erase_if(*favourites, [&](const Json& c) { return hv::jsonText(c, "coursewareNo") == number; });
        return hv::test::FakeResponse{200, Json{{"msg", "取消收藏成功！"}}.dump()};
    });
    auto page = open<FavoriteViewController>();
    auto& list = page->favourites();
    ASSERT_EQ(list.rows().size(), 10u);
    EXPECT_EQ(hv::jsonText(*sentAction(FavoriteViewController::kOperation)[0].json(), "userNo"), "A0001");

    ASSERT_TRUE(driver().swipeDelete("課件3").ok) << driver().screen();
    settle();
    EXPECT_NE(std::ranges::count(overlayTexts(), std::string("取消收藏成功！")), 0);
    auto removal = sentAction(FavoriteViewController::kRemoveOperation);
    ASSERT_EQ(removal.size(), 1u);
    EXPECT_EQ(*removal[0].json(), (Json{{"userNo", "A0001"}, {"coursewareNo", "KJ3"}}));
    // The row goes at once and the gap isn't filled until more is loaded, so nine of the ten rows
    // remain.
    EXPECT_EQ(list.rows().size(), 9u);

    // The rest: KJ11 and KJ12, none twice, none skipped; then the end.
    list.loadMore();
    settle();
    list.loadMore();
    settle();
    std::vector<std::string> numbers;
    for (const auto& c : list.rows()) numbers.push_back(c.coursewareNo);
    EXPECT_EQ(numbers, (std::vector<std::string>{"KJ1", "KJ2", "KJ4", "KJ5", "KJ6", "KJ7", "KJ8", "KJ9", "KJ10", "KJ11",
                                                 "KJ12"}));
    EXPECT_EQ(list.paging().footer()->state(), hv::RefreshState::NoMoreData);
}

TEST_F(LearnerListsTest, FavouritesOfflineAskNothingAndSaySo) {
    // Set before the screen opens, because opening it starts the first load. That no request was
    // sent shows that the screen checks the network itself and doesn't wait for a failure.
    setNetwork(0);
    auto page = open<FavoriteViewController>();
    EXPECT_NE(std::ranges::count(overlayTexts(), std::string("網絡不給力")), 0);
    EXPECT_TRUE(sentAction(FavoriteViewController::kOperation).empty());
    EXPECT_TRUE(page->favourites().rows().empty());
}

}  // namespace
