/*
 * Exercises the courseware detail page: its requests, chapter rows, study totals, newest comment,
 * favourites and downloads, plus the wording of comment times. Each page test sets the detail and
 * comment replies first, because `open()` shows the page and the page loads at once. Later changes
 * are made by replacing a reply and calling `refreshData()`, or by tapping a control and settling.
 * Download states are read from the shared `FileCacheCenter` and compared with the button titles.
 * The time tests run over many device zones on a controlled clock.
 */
#include <gtest/gtest.h>

#include "core/ServerDate.h"
#include "learning/detail/AddCommentViewController.h"
#include "learning/detail/CourseCommentsViewController.h"
#include "learning/detail/CoursewareDetailViewController.h"
#include "learning/detail/CoursewareStudyDelegate.h"
#include "learning/offline/FileCacheCenter.h"
#include "learning/study/CoursewareCommentCell.h"
#include "core/CampusCalendar.h"
#include "learning/study/CommentTime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/fixtures/DeviceZones.h"
#include "tests/learning/DownloadsFixture.h"
#include "ui/controls/StarRatingView.h"

namespace {

using hv::Json;
using State = CacheFileRecord::State;

// Steps back from the current `ServerDate` in units of 86400 seconds, keeps only the day and joins
// the given time to it. `daysAgo(0, "09:05:00")` is therefore today at 09:05.
std::string daysAgo(int days, const std::string& time) {
    return ServerDate(ServerDate::now().date()->dateByAddingTimeInterval(-86400.0 * days)).day() + "T" + time;
}

// Describes a file of type "3" that may be cached. The fields in `extra` are merged last, so they
// replace a default of the same name, such as the type or the cache permission.
Json file(long long id, const std::string& name, const std::string& url, Json extra = Json::object()) {
    Json f{{"fileInfoId", id}, {"fileName", name}, {"fileUrl", url}, {"type", "3"}, {"isAllowClientCache", "Y"}};
    f.update(extra);
    return f;
}

// Keeps only the latest totals the page reported. The starting pair {-1, -1} tells "never called"
// apart from a real report of zero.
class StudyRecorder : public CoursewareStudyDelegate {
public:
    void updateStudyInfo(std::int32_t length, std::int32_t rate) override { last = {length, rate}; }
    std::pair<int, int> last{-1, -1};
};

class CoursewareDetailTest : public hv::test::DownloadsFixture {
protected:
    // The courseware itself is the same for every test; only chapters and appendices vary. Its
    // hours are a number and its credits a text on purpose, since the page must show both forms.
    void answerDetail(Json chapters, Json appendices = Json::array()) {
        answerAction("queryIosDetail.action",
                     Json{{"courseware",
                           {{"coursewareNo", "KJ001"},
                            {"coursewareName", "消防器材的使用"},
                            {"avgGradeNum", 3.5},
                            {"totalClickNum", 12},
                            {"stuLength", 2.5},
                            {"stuScore", "1"},
                            {"coursewareSource", "1"},
                            {"juriLevel", "2"}}},
                          {"courseList", std::move(chapters)},
                          {"appendixList", std::move(appendices)}});
    }
    void answerLatest(Json comments) {
        // The list is read twice, once for its size and once as the rows, so the total always
        // matches the rows sent.
        answerAction("queryCoursewareUserGrades.action",
                     Json{{"total", comments.size()}, {"coursewareGradeLogs", comments}}, "POST");
    }
    // The delegate is set before the page is shown; otherwise the totals of the first load would
    // pass it by. The click count is answered here because opening the page sends that request
    // too.
    std::shared_ptr<CoursewareDetailViewController> open(std::shared_ptr<CoursewareStudyDelegate> delegate = nullptr) {
        answerAction("updateCoursewareClickNum.action", Json::object(), "POST");
        auto vc = std::dynamic_pointer_cast<CoursewareDetailViewController>(
            hv::Storyboard::storyboardWithName("CloudStudy")
                ->instantiateViewControllerWithIdentifier("coursewareDetailTVC", Json{{"coursewareNo", "KJ001"}}));
        EXPECT_TRUE(vc);
        if (delegate) vc->setDelegate(delegate);
        window_ = show(vc);
        settle();
        return vc;
    }
    // Asks the table for the row's cell on each call. Tests call it again after a reload or a
    // change of state instead of trusting a cell they fetched earlier.
    std::shared_ptr<ChapterCell> chapterRow(CoursewareDetailViewController& vc, std::size_t row) {
        return std::dynamic_pointer_cast<ChapterCell>(
            vc.tableView()->cellForRowAtIndexPath({CoursewareDetailViewController::Chapters, row}));
    }
    std::shared_ptr<hv::Window> window_;
};

TEST_F(CoursewareDetailTest, LoadsTheCoursewareWithTheLearnersNumberAndCountsTheView) {
    loginAs("A0001");
    answerDetail(Json::array());
    answerLatest(Json::array());
    auto vc = open();
    auto detail = sentAction("queryIosDetail.action");
    ASSERT_EQ(detail.size(), 1u);
    EXPECT_EQ(detail[0].query.at("userNo"), "A0001");
    EXPECT_EQ(detail[0].query.at("coursewareNo"), "KJ001");
    EXPECT_EQ((*sentAction("updateCoursewareClickNum.action")[0].json())["coursewareNo"], "KJ001");
    // The page asks for a single comment, and the count travels as text.
    EXPECT_EQ((*sentAction("queryCoursewareUserGrades.action")[0].json())["showCount"], "1");
    EXPECT_EQ(vc->titleLabel()->text(), "消防器材的使用");
    EXPECT_EQ(vc->clickLabel()->text(), "12次點擊");
    // The courseware's own hours and credits, a number and a numeric text alike.
    EXPECT_NE(driver().screen().find("學時：2.5    學分：1"), std::string::npos) << driver().screen();
    EXPECT_DOUBLE_EQ(vc->scoreView()->score(), 3.5);
    // The stars here show the average of 3.5 and must not react to touches, unlike those on the
    // comment form.
    EXPECT_FALSE(vc->scoreView()->isTouchable());
}

TEST_F(CoursewareDetailTest, LoggedOutTheDetailCarriesOnlyTheCoursewareAndFavouritesAskForALogin) {
    answerDetail(Json::array());
    answerLatest(Json::array());
    auto vc = open();
    // The user number must be left out of the query altogether, not sent empty; `count` gives 0
    // only when the key is absent.
    EXPECT_FALSE(sentAction("queryIosDetail.action")[0].query.count("userNo"));
    ASSERT_TRUE(driver().tap(vc->favouriteBtn()).ok);
    settle();
    // The tap itself succeeds, but the page answers it with a message and sends no request.
    EXPECT_TRUE(sentAction("addFav.action").empty());
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"您尚未登錄，請登錄後再加入收藏！"});
}

TEST_F(CoursewareDetailTest, FavouriteSaysWhetherItWasAddedOrAlreadyThere) {
    loginAs("A0001");
    answerDetail(Json::array());
    answerLatest(Json::array());
    auto vc = open();
    // The same button is tapped twice with the server's `hasFav` changed in between. `back()`
    // picks the newest message, as the first one may still be in the list.
    for (auto [hasFav, shown] : {std::pair{false, "加入成功！"}, std::pair{true, "該課程已加入收藏，無需再加入了!"}}) {
        answerAction("addFav.action", Json{{"hasFav", hasFav}}, "POST");
        ASSERT_TRUE(driver().tap(vc->favouriteBtn()).ok);
        settle();
        EXPECT_EQ(overlayTexts().back(), shown);
    }
    EXPECT_EQ((*sentAction("addFav.action")[0].json())["userNo"], "A0001");
}

TEST_F(CoursewareDetailTest, OfflineThePageSaysSoAndSendsNothing) {
    answerLatest(Json::array());
    // The network goes off before the page opens, so neither the first load nor the refresh may
    // send the detail request. Only one message is expected for both.
    setNetwork(0);
    auto vc = open();
    vc->refreshData();
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"網絡不給力"});
    EXPECT_TRUE(sentAction("queryIosDetail.action").empty());
    EXPECT_EQ(vc->titleForHeaderInSection(*vc->tableView(), CoursewareDetailViewController::Chapters),
              "課件詳情  學習時長：0秒  學習進度：0%");
}

// The study lengths are in milliseconds: 999 + 62000 + 1000 = 63999, shown as 1 minute 3 seconds
// with the remaining 999 ms dropped. The progress shown is the 55 of the third chapter, neither
// the sum of 135 nor the mean of 45.
TEST_F(CoursewareDetailTest, ChaptersPickTheirRowByStudyAndTheHeaderSumsTheStudy) {
    loginAs("A0001");
    answerDetail(Json::array({file(1, "第一章", "a/1.mp4", {{"type", "2"}, {"studyLength", 999}, {"totalStudyRate", 40}}),
                              file(2, "第二章", "a/2.pdf", {{"studyLength", 62000}, {"totalStudyRate", 40}}),
                              file(3, "第三章", "a/3.pdf", {{"studyLength", 1000}, {"totalStudyRate", 55}})}),
                 Json::array({file(9, "附件", "a/9.pdf")}));
    answerLatest(Json::array());
    auto recorder = std::make_shared<StudyRecorder>();
    auto vc = open(recorder);
    auto& table = *vc->tableView();
    using S = CoursewareDetailViewController;
    // The first chapter, with 999 ms studied, gets the plain 44-point row. The second, with 62000
    // ms, gets the taller study row of 70 points.
    EXPECT_EQ(vc->heightForRowAtIndexPath(table, {S::Chapters, 0}), 44.0);
    EXPECT_EQ(vc->heightForRowAtIndexPath(table, {S::Chapters, 1}), 70.0);
    EXPECT_FALSE(chapterRow(*vc, 0)->isStudyRow());
    EXPECT_TRUE(chapterRow(*vc, 1)->isStudyRow());
    EXPECT_EQ(vc->titleForHeaderInSection(table, S::Chapters), "課件詳情  學習時長：1分鐘3秒  學習進度：55%");
    // The delegate receives the exact milliseconds, not the rounded text of the header.
    EXPECT_EQ(recorder->last, std::make_pair(63999, 55));
    EXPECT_EQ(vc->numberOfRowsInSection(table, S::Appendices), 1u);
    // A real appendix row is 30 points high; the row that stands in for an empty section is 40.
    EXPECT_EQ(vc->heightForRowAtIndexPath(table, {S::Appendices, 0}), 30.0);
}

// `most` is the largest 64-bit value, so a plain sum of the lengths would overflow. The header
// stops at 2147483647 seconds, which is 596523 hours, 14 minutes and 7 seconds, while the
// percentage is printed in full.
TEST_F(CoursewareDetailTest, StudyLengthsBeyondAnyClockAddUpToTheLongestShownNotAWrappedOne) {
    loginAs("A0001");
    const long long most = 9223372036854775807LL;
    answerDetail(Json::array({file(1, "第一章", "a/1.mp4", {{"type", "2"}, {"studyLength", most}, {"playTime", most},
                                                        {"studyRate", most}, {"totalStudyRate", 40}}),
                              file(2, "第二章", "a/2.pdf", {{"studyLength", most}, {"studyRate", most}, {"totalStudyRate", 40}}),
                              file(3, "第三章", "a/3.pdf", {{"studyLength", 2000}, {"totalStudyRate", most}})}));
    answerLatest(Json::array());
    auto recorder = std::make_shared<StudyRecorder>();
    auto vc = open(recorder);
    using S = CoursewareDetailViewController;
    EXPECT_EQ(vc->titleForHeaderInSection(*vc->tableView(), S::Chapters),
              "課件詳情  學習時長：596523小時14分鐘7秒  學習進度：9223372036854775807%");
    // The delegate takes 32-bit values, so length and rate are both capped at 2147483647 instead
    // of being cut down to their low bits.
    EXPECT_EQ(recorder->last, std::make_pair(2147483647, 2147483647));
    // The rows must still be drawn with such values, including the video whose play time and rate
    // are both at the maximum.
    EXPECT_NE(driver().screen().find("第一章"), std::string::npos) << driver().screen();
}

TEST_F(CoursewareDetailTest, WithoutAppendicesOrCommentsThePageSaysSoAndHidesAllComments) {
    answerDetail(Json::array());
    answerLatest(Json::array());
    auto vc = open();
    auto& table = *vc->tableView();
    using S = CoursewareDetailViewController;
    // Empty sections for appendices and chapters keep one row for their message, 40 and 50 points
    // high. The comment row shrinks to 0 because there is nothing to show.
    EXPECT_EQ(vc->heightForRowAtIndexPath(table, {S::Appendices, 0}), 40.0);
    EXPECT_EQ(vc->heightForRowAtIndexPath(table, {S::Chapters, 0}), 50.0);
    EXPECT_EQ(vc->heightForRowAtIndexPath(table, {S::LatestComment, 0}), 0.0);
    EXPECT_TRUE(vc->allCommentBtn()->isHidden());
    EXPECT_FALSE(driver().tap(vc->allCommentBtn()).ok);
}

TEST_F(CoursewareDetailTest, LatestCommentShowsWhenItWasWrittenAndItsStars) {
    answerDetail(Json::array());
    answerLatest(Json::array({{{"creater", "A0002"}, {"empName", "陳小華"}, {"scoreNum", "4.5"},
                               {"createDate", daysAgo(0, "09:05:00")}, {"commentContent", "很實用"}}}));
    auto vc = open();
    EXPECT_FALSE(vc->allCommentBtn()->isHidden());
    EXPECT_EQ(vc->commentCell()->time()->text(), "今天 09:05");
    EXPECT_EQ(vc->commentCell()->name()->text(), "A0002 - 陳小華");
    EXPECT_DOUBLE_EQ(vc->commentCell()->rateView()->score(), 4.5);
    // The height depends on the comment's text and must come out above 46 points once there is
    // one. The result is dereferenced because the method returns an optional height.
    EXPECT_GT(*vc->heightForRowAtIndexPath(*vc->tableView(), {CoursewareDetailViewController::LatestComment, 0}), 46.0);
}

// "今天" and "昨天" name the campus's days, on a device in any zone: from 16:00 GMT on
// 2026-12-14 it is the 15th at the campus.
TEST_F(CoursewareDetailTest, ACommentsDayIsNamedAfterTheCampusDayInEveryZone) {
    answerDetail(Json::array());
    answerLatest(Json::array({{{"creater", "A0002"}, {"empName", "陳小華"}, {"scoreNum", "4"},
                               {"createDate", "2026-12-14T10:00:00"}, {"commentContent", "很實用"}}}));
    // The comment's date stays fixed while the device's zone and hour change. The page is opened
    // anew for each moment, so its label is worked out at that moment.
    hv::test::onEachPickingDevice(clock(), "2026-12-14", [&](const hv::test::DeviceMoment& moment) {
        auto vc = open();
        // At 15:00 GMT the campus is still on the 14th and the comment reads "今天". One hour later
        // it is the 15th there and the same comment reads "昨天".
        const std::string when = moment.gmtHour >= 16 ? "昨天 10:00" : "今天 10:00";
        EXPECT_EQ(vc->commentCell()->time()->text(), when);
        EXPECT_NE(driver().screen().find(when), std::string::npos) << driver().screen();
    });
}

TEST_F(CoursewareDetailTest, DownloadControlQueuesOnceAndShowsTheFinishedFile) {
    serveFile("a/1.pdf", "one");
    answerDetail(Json::array({file(1, "第一章", "a/1.pdf"), file(2, "第二章", "a/2.pdf", {{"isAllowClientCache", "N"}})}));
    answerLatest(Json::array());
    auto vc = open();
    EXPECT_EQ(chapterRow(*vc, 1)->downloadBtn()->currentTitle(), "禁止");
    // A file with the cache permission "N" shows "禁止", and its button cannot be tapped.
    EXPECT_FALSE(driver().tap(chapterRow(*vc, 1)->downloadBtn()).ok);
    auto row = chapterRow(*vc, 0);
    EXPECT_EQ(row->downloadBtn()->currentTitle(), "緩存");
    ASSERT_TRUE(driver().tap(row->downloadBtn()).ok);
    // Checked before `settle()`: the title changes as soon as the file is queued, not when the
    // download ends.
    EXPECT_EQ(chapterRow(*vc, 0)->downloadBtn()->currentTitle(), "緩存中");
    EXPECT_NE(FileCacheCenter::shared().queryDownloadState(1), State::None);
    settle();
    EXPECT_EQ(FileCacheCenter::shared().queryDownloadState(1), State::Finished);
    EXPECT_EQ(chapterRow(*vc, 0)->downloadBtn()->currentTitle(), "已緩存");
}

// The page follows its downloads by file: when a reply reorders the chapters, the row
// of the file it queued shows the file finished, wherever that row now is.
TEST_F(CoursewareDetailTest, FinishedDownloadsFollowTheFileNotTheRow) {
    // The half-second delay keeps the file on its way while the refreshed chapter list arrives, so
    // the reordering happens in the middle of the download.
    server().answer("GET", filePath("a/2.pdf"), 200, "two", "application/octet-stream", hv::Seconds(0.5));
    answerDetail(Json::array({file(1, "第一章", "a/1.pdf"), file(2, "第二章", "a/2.pdf")}));
    answerLatest(Json::array());
    auto vc = open();
    ASSERT_TRUE(driver().tap(chapterRow(*vc, 1)->downloadBtn()).ok);  // 第二章
    // The chapters come back in another order while the file is on its way.
    answerDetail(Json::array({file(2, "第二章", "a/2.pdf"), file(1, "第一章", "a/1.pdf")}));
    vc->refreshData();
    settle();
    ASSERT_EQ(FileCacheCenter::shared().queryDownloadState(2), State::Finished);
    // File 2 was queued from row 1 and is now in row 0. A page that remembered the row number
    // would mark file 1 as finished instead.
    EXPECT_EQ(chapterRow(*vc, 0)->chapter().fileName, "第二章");
    EXPECT_EQ(chapterRow(*vc, 0)->downloadBtn()->currentTitle(), "已緩存");
    EXPECT_EQ(chapterRow(*vc, 1)->downloadBtn()->currentTitle(), "緩存");
}

TEST_F(CoursewareDetailTest, TappingTheControlOfAFileAlreadyListedQueuesNothing) {
    answerDetail(Json::array({file(1, "第一章", "a/1.pdf")}));
    answerLatest(Json::array());
    auto vc = open();
    auto row = chapterRow(*vc, 0);
    // Queues the file directly in the cache centre, without the page's button, so the page has to
    // find it there when the button is used.
    FileCacheCenter::shared().dealFile(CacheFileRecord::forFile(row->chapter()));
    // Pausing holds the file in a known state. If the click queued it again, the state would no
    // longer be `Paused`.
    FileCacheCenter::shared().pauseAllSession();
    vc->downloadBtnClick(*row);
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"文件已在緩存中！"});
    EXPECT_EQ(FileCacheCenter::shared().queryDownloadState(1), State::Paused);
}

// Days are the campus's: a comment written there today reads "今天" on a device in any zone.
TEST(CommentTimeTest, TodayYesterdayAndOtherDays) {
    // This test has no fixture to supply a clock, so the scope puts one in place for as long as
    // the test runs.
    hv::ManualClockScope scope;
    // From 16:00 GMT on this date the campus is already in the new year, so "yesterday" also has
    // to work across a change of year.
    hv::test::onEachPickingDevice(scope.clock(), "2026-12-31", [](const hv::test::DeviceMoment&) {
        const hv::Date now = hv::Date::now();
        // An empty prefix means that the full date and time is expected. That applies to two days
        // back and also to -1, which is tomorrow and must not be named.
        struct Case {
            int daysBack;
            const char* expectedPrefix;
        } cases[] = {{0, "今天 09:05"}, {1, "昨天 09:05"}, {2, ""}, {-1, ""}};
        for (const auto& c : cases) {
            // The day is counted in the campus calendar, not the device's. For 2026-12-29 the
            // written text is "2026-12-29T09:05:00" and the full form expected is "2026-12-29
            // 09:05".
            const std::string written =
                CampusCalendar::text(CampusCalendar::calendar().addingDays(now, -c.daysBack), "yyyy-MM-dd") + "T09:05:00";
            const std::string full = written.substr(0, 10) + " 09:05";
            EXPECT_EQ(CommentTime::shown(written), *c.expectedPrefix ? c.expectedPrefix : full) << c.daysBack;
        }
    });
    // Text that cannot be read as a date is shown unchanged.
    EXPECT_EQ(CommentTime::shown("not a date"), "not a date");
}

}  // namespace
