/*
 * Checks the comment list, the form that adds a comment and the progress text of chapter rows. The
 * list tests serve generated comments in pages of ten and follow the page numbers sent. The form
 * tests type, paste and touch stars, then look at the body saved, the alerts and the state of the
 * submit button. The chapter test needs the local database, where the page counts of PDFs are
 * kept. A last test shrinks the screen to see the form clear the keyboard.
 */
#include <gtest/gtest.h>

#include "learning/detail/AddCommentViewController.h"
#include "learning/detail/CourseCommentsViewController.h"
#include "learning/detail/FileInfoModel.h"
#include "learning/offline/ChapterCell.h"
#include "learning/offline/PdfPagenumDao.h"
#include "core/DBConnect.h"
#include "platform/foundation/Text.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "tests/learning/DownloadsFixture.h"
#include "ui/controls/StarRatingView.h"

namespace {

using hv::Json;

constexpr const char* kPage = "queryCoursewareUserGradesByPage.action";
constexpr const char* kSave = "addCoursewareGradeLog.action";

// Makes the rows numbered `from` to `from + count - 1`, with staff numbers that cycle from A0000
// to A0008. A count of 0 gives an empty JSON array, not null.
Json comments(int from, int count) {
    Json rows = Json::array();
    for (int i = from; i < from + count; ++i)
        rows.push_back({{"creater", "A000" + std::to_string(i % 9)}, {"empName", "學員"}, {"scoreNum", "4"},
                        {"createDate", "2016-03-04T08:09:10"}, {"commentContent", "評論" + std::to_string(i)}});
    return rows;
}

class CourseCommentsTest : public hv::test::DownloadsFixture {
protected:
    // Fifteen comments, the second page failing once when `failSecond`.
    void answerComments(int total) {
        // Works out each page's size from the total: with 25 comments page 3 gets min(10, 25 - 20)
        // = 5, and page 4 gets max(0, -5) = 0. The reply always repeats the full total.
        server().answer("GET", actionPath(kPage), [total](const hv::test::RecordedRequest& request) {
            // `at` throws when a request has no page, so the handler relies on each list request
            // carrying one.
            const int page = std::stoi(request.query.at("page"));
            const int count = std::max(0, std::min(10, total - (page - 1) * 10));
            return hv::test::FakeResponse{200, Json{{"total", total}, {"coursewareGradeLogs", comments((page - 1) * 10, count)}}.dump()};
        });
    }
    // Opens either page by its storyboard identifier. The courseware number has to be set before
    // `show`, since showing the list sends its first request with that number.
    template <class Screen>
    std::shared_ptr<Screen> open(const char* identifier) {
        auto vc = hv::Storyboard::storyboardWithName("CloudStudy")->instantiateViewControllerWithIdentifier(identifier);
        auto screen = std::dynamic_pointer_cast<Screen>(vc);
        EXPECT_TRUE(screen);
        screen->setCoursewareNo("KJ002");
        window_ = show(screen);
        settle();
        return screen;
    }
    std::shared_ptr<hv::Window> window_;
};

TEST_F(CourseCommentsTest, CommentsComeTenAPageUpToTheTotal) {
    answerComments(15);
    auto vc = open<CourseCommentsViewController>(CourseCommentsViewController::kIdentifier);
    auto first = sentAction(kPage);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].query.at("coursewareNo"), "KJ002");
    EXPECT_EQ(pageOf(first[0]), std::make_pair(1LL, 10LL));
    EXPECT_EQ(vc->list().rows().size(), 10u);
    driver().loadMore(vc->tableView());
    settle();
    EXPECT_EQ(vc->list().rows().size(), 15u);
    // All 15 comments are in after pages of 10 and 5. A further pull must send nothing, so the
    // request count stays at 2.
    driver().loadMore(vc->tableView());
    settle();
    EXPECT_EQ(sentAction(kPage).size(), 2u);
    EXPECT_EQ(vc->list().paging().footer()->state(), hv::RefreshState::NoMoreData);
}

TEST_F(CourseCommentsTest, AFailedLoadMoreAsksTheSamePageAgain) {
    answerComments(25);
    auto vc = open<CourseCommentsViewController>(CourseCommentsViewController::kIdentifier);
    // Queued only after `open()` has loaded page 1, so the single 500 falls on page 2. The next
    // request gets the normal paged answer again.
    server().answerOnce("GET", actionPath(kPage), 500, "{}");
    driver().loadMore(vc->tableView());
    settle();
    EXPECT_EQ(vc->list().rows().size(), 10u);
    driver().loadMore(vc->tableView());
    settle();
    auto sent = sentAction(kPage);
    ASSERT_EQ(sent.size(), 3u);
    // The failed request must not move the page on. The pages sent are 1, 2 and 2, and the rows go
    // from 10 to 20 with no gap.
    EXPECT_EQ(pageOf(sent[1]).first, 2);
    EXPECT_EQ(pageOf(sent[2]).first, 2);
    EXPECT_EQ(vc->list().rows().size(), 20u);
}

TEST_F(CourseCommentsTest, TheFormSendsTheTouchedHalfStarsAndPopsOnceSaved) {
    loginAs("A0001");
    answerAction("queryIosDetail.action", Json{{"courseware", {{"coursewareName", "車間安全規範"}}}});
    answerAction(kSave, Json{{"success", true}}, "POST");
    // A total of 0 opens the list empty, which is enough here because only the requests and the
    // form matter.
    answerComments(0);
    auto list = open<CourseCommentsViewController>(CourseCommentsViewController::kIdentifier);
    list->openNewComment();
    settle();
    auto form = std::dynamic_pointer_cast<AddCommentViewController>(list->navigationController()->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->titleLabel()->text(), "車間安全規範");
    // A touch at 0.7 of the width of five stars stands for 0.7 * 5 = 3.5, so half stars count. The
    // same value is later saved as the text "3.5".
    form->starView()->touchAt(0.7 * form->starView()->frame().width());
    EXPECT_EQ(form->scoreLabel()->text(), "3.5/5.0");
    ASSERT_TRUE(driver().type(form->textView(), "講解清楚").ok);
    ASSERT_TRUE(driver().tap(form->submitBtn()).ok);
    // Read before `settle()`, while the save has not been answered. The disabled button is what
    // keeps the second tap from sending another save, hence the single entry in `saves`.
    EXPECT_FALSE(form->submitBtn()->isEnabled());  // one save at a time
    EXPECT_FALSE(driver().tap(form->submitBtn()).ok);
    settle();
    auto saves = sentAction(kSave);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(*saves[0].json(), (Json{{"userComment", "講解清楚"}, {"scoreNum", "3.5"}, {"userNo", "A0001"},
                                      {"coursewareNo", "KJ002"}}));
    // After a successful save the form has popped itself, so the list is on top again.
    EXPECT_EQ(list->navigationController()->topViewController(), list);
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"評論成功"});
    EXPECT_EQ(pageOf(sentAction(kPage).back()).first, 1);  // the list loads page 1 again
}

TEST_F(CourseCommentsTest, TheFormRefusesBlankCommentsCutsLongOnesAndKeepsTextOnFailure) {
    // The detail reply holds an empty courseware, so the form has to open without a name to show.
    answerAction("queryIosDetail.action", Json{{"courseware", Json::object()}});
    auto form = open<AddCommentViewController>(AddCommentViewController::kIdentifier);
    // An untouched form scores the full "5", and the failed save further down sends that same
    // text.
    EXPECT_EQ(form->userScore(), "5");
    // Covers an empty box, spaces alone, and spaces mixed with line breaks. The empty text is not
    // typed, since clearing the box already produces it.
    for (const char* blank : {"", "   ", " \n\n "}) {
        driver().clear(form->textView());
        if (*blank) ASSERT_TRUE(driver().type(form->textView(), blank).ok);
        ASSERT_TRUE(driver().tap(form->submitBtn()).ok);
        ASSERT_EQ(hv::AlertView::visibleAlerts().size(), 1u) << "[" << blank << "]";
        EXPECT_EQ(hv::AlertView::visibleAlerts()[0]->message(), "請填寫內容后再提交");
        // The alert is closed in each round, so the next round can again expect exactly one
        // visible alert.
        ASSERT_TRUE(driver().tapAlertButton("OK").ok);
    }
    EXPECT_TRUE(sentAction(kSave).empty());
    // Pasted whole: 200 characters stay, one more is cut back to 200.
    auto chinese = [](int n) {
        std::string text;
        // Each "課" takes three bytes in UTF-8 but one UTF-16 unit. The limit of 200 therefore has
        // to count characters: 200 of them are already 600 bytes.
        for (int i = 0; i < n; ++i) text += "課";
        return text;
    };
    for (int length : {200, 201}) {
        driver().clear(form->textView());
        ASSERT_TRUE(driver().paste(form->textView(), chinese(length)).ok);
        EXPECT_EQ(form->textView()->text(), chinese(200)) << length;
    }
    // Answers the save with status 552 and an error message. The form must stay open with its 200
    // characters and enable the button again, so that the learner can retry.
    answerAction(kSave, Json{{"errormessage", "評分須為0至5分！"}}, "POST", 552);
    ASSERT_TRUE(driver().tap(form->submitBtn()).ok);
    settle();
    EXPECT_EQ((*sentAction(kSave)[0].json())["scoreNum"], "5");
    EXPECT_TRUE(form->submitBtn()->isEnabled());
    EXPECT_EQ(hv::Text::utf16Length(form->textView()->text()), 200u);
}

TEST_F(CourseCommentsTest, ChapterProgressTexts) {
    // The database must be open and its tables created before the page count is stored, and before
    // any PDF progress is looked up.
    DBConnect::sharedDBConnect().openDB();
    DBConnect::sharedDBConnect().createTables();
    // File 7 has 37 pages on record and file 8 has none, which is why file 8 shows dashes in place
    // of numbers.
    PdfPagenumDao::addPdfPageWithId(7, 37);
    auto chapterWith = [](long long id, const char* type, long long play, long long rate, long long total) {
        FileInfoModel f;
        f.fileInfoId = id;
        f.type = type;
        f.playTime = play;
        f.studyRate = rate;
        f.totalStudyRate = total;
        return f;
    };
    // For a video of 600000 ms at 33%, 198000 ms are studied, which is 3 minutes 18 seconds. For a
    // PDF of 37 pages at 50%, 18.5 is shown as page 19. A total rate of 100 overrides the current
    // rate and shows the full length. Type "1" has no progress text at all.
    struct Case {
        FileInfoModel chapter;
        const char* shown;
    } cases[] = {
        {chapterWith(1, "2", 600000, 33, 40), "3分鐘18秒(33%)"},
        {chapterWith(1, "2", 600000, 33, 100), "10分鐘0秒(100%)"},
        {chapterWith(7, "3", 0, 50, 60), "19/37頁(50%)"},
        {chapterWith(7, "3", 0, 50, 100), "37/37頁(100%)"},
        {chapterWith(8, "3", 0, 50, 60), "--/--頁(50%)"},
        {chapterWith(8, "1", 0, 50, 60), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ChapterCell::progressText(c.chapter), c.shown) << c.shown;
    // A study row the list reuses for a picture shows no progress of the video before it.
    auto row = std::make_shared<ChapterCell>(true);
    row->initWithWareList(chapterWith(1, "2", 600000, 33, 100));
    ASSERT_EQ(row->stuLabel()->text(), "10分鐘0秒(100%)");
    // The same cell object is filled a second time, as a table does when it reuses a row, so text
    // left from the first filling would show up here.
    row->initWithWareList(chapterWith(9, "1", 0, 0, 100));
    EXPECT_EQ(row->stuLabel()->text(), "");
    DBConnect::sharedDBConnect().closeDB();
}

}  // namespace

namespace {

// On a short screen the comment box would sit under the keyboard: the form moves up while
// it is typed and back when the typing ends.
TEST_F(CourseCommentsTest, TheFormMovesClearOfTheKeyboardOnAShortScreenAndBackAfterwards) {
    // The constructor sets the small size and the destructor restores it, even when a failed
    // `ASSERT` leaves the test early. It has to exist before the form is opened, so that the form
    // is laid out for 320 by 480.
    struct ShortScreen {
        ShortScreen() { hv::Screen::setMainSize(320, 480); }
        ~ShortScreen() { hv::Screen::resetForTesting(); }
    } shortScreen;
    answerAction("queryIosDetail.action", Json{{"courseware", Json::object()}});
    auto form = open<AddCommentViewController>(AddCommentViewController::kIdentifier);
    const hv::Rect resting = form->view()->frame();
    ASSERT_TRUE(driver().type(form->textView(), "好課").ok);
    // Lets the move of the form run on the test clock before its frame is read; the same wait
    // follows the end of typing.
    driver().advance(0.3);
    const hv::Rect raised = form->view()->frame();
    const double keyboardTop = resting.size.height - AddCommentViewController::kKeyboardHeight;
    EXPECT_LT(raised.origin.y, resting.origin.y);
    // Adds the form's offset to the box's own position and height to get the bottom edge of the
    // box on the screen. One point of tolerance is allowed against the top of the keyboard.
    EXPECT_LE(raised.origin.y + form->textView()->frame().origin.y + form->textView()->frame().size.height,
              keyboardTop + 1);
    const auto beside = driver().tap(form->view());  // beside the box: the typing ends
    ASSERT_TRUE(beside.ok) << beside.message;
    driver().advance(0.3);
    EXPECT_EQ(form->view()->frame().origin.y, resting.origin.y);
    EXPECT_EQ(form->textView()->text(), "好課");
}

}  // namespace
