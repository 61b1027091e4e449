#include <gtest/gtest.h>

#include <algorithm>

#include "core/AppDelegate.h"
#include "core/Navigator.h"
#include "learning/exams/ExamBoard.h"
#include "learning/exams/ExamQuestionPage.h"
#include "learning/exams/ExamQuestionsViewController.h"
#include "learning/exams/ExamStartViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "sandbox/Sandbox.h"
#include "tests/fixtures/AppFixture.h"

namespace {

using hv::Json;

// The exam screens against the sandbox, whose clock is the test's: the countdown a
// person sees and the time the server grants run together.
class ExamClockTest : public hv::test::AppFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox_.start(0));
        AppDelegate::shared().baseUrlStr = sandbox_.origin() + "/vlhb/";
        loginAs("A0001", sandbox_.issueSession("A0001"));
        list_ = std::make_shared<hv::ViewController>();
        list_->setTitle("考試列表");
        show(list_);
        settle();
    }
    std::shared_ptr<ExamStartViewController> openStart(const std::string& coursewareNo, const std::string& isSubmit) {
        auto start = Navigator::push<ExamStartViewController>(
            *list_, ExamBoard::kStoryboard, ExamBoard::kExamStart,
            [&](ExamStartViewController& s) { s.setExam({coursewareNo, 1, isSubmit, std::nullopt, 0}); });
        settle();
        return start;
    }
    std::shared_ptr<hv::ViewController> top() { return list_->navigationController()->topViewController(); }
    // The app ends: its screens are gone, the server's attempt is not.
    void endTheApp() {
        list_->navigationController()->popToRootViewControllerAnimated(false);
        settle();
    }
    // The employee's result of a courseware as the results list has it (null when none).
    Json result(const std::string& coursewareNo) {
        hv::sandbox::Request r;
        r.method = "GET";
        r.path = "vlhb/kvt/mobilejuri/courseTest_queryTestScore.action";
        r.params = {{"page", "1"}, {"limit", "100"}};
        r.headers.emplace("token", hv::UserDefaults::standard().stringForKey("inNetToken").value_or(""));
        auto answer = hv::parseJson(sandbox_.dispatch(r).body).value_or(Json());
        for (const auto& row : answer["score"])
            if (hv::jsonText(row, "coursewareNo") == coursewareNo) return row;
        return nullptr;
    }
    // A save of a fresh paper sent for the employee by hand, as a client would: the sandbox's answer.
    hv::sandbox::Answer saveDirectly(const std::string& coursewareNo) {
        hv::sandbox::Request r;
        r.method = "POST";
        r.path = "vlhb/kvt/mobilejuri/courseTest_saveTest.action";
        r.headers.emplace("token", hv::UserDefaults::standard().stringForKey("inNetToken").value_or(""));
        r.headers.emplace("content-type", "application/json");
        r.body = Json{{"coursewareNo", coursewareNo}, {"qusAns", Json::array({{{"id", "101"}, {"value", "1011"}}})}}.dump();
        return sandbox_.dispatch(r);
    }
    std::shared_ptr<ExamQuestionsViewController> startExam(const std::string& coursewareNo) {
        openStart(coursewareNo, "Y");
        if (!driver().tap("開始考試").ok) return nullptr;
        settle();
        return std::dynamic_pointer_cast<ExamQuestionsViewController>(top());
    }
    void waitFor(double seconds) {
        clock().advance(hv::Seconds(seconds));
        settle();
    }

    hv::sandbox::Sandbox sandbox_;
    std::shared_ptr<hv::ViewController> list_;
};

// An hour on the start page, then every answer right: the exam is scored as answered.
TEST_F(ExamClockTest, ALateStartedExamIsScoredAsAnswered) {
    auto start = openStart("KJ-E01", "Y");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->testLength()->text(), "60:00");
    waitFor(3660);
    ASSERT_TRUE(driver().tap("開始考試").ok);
    settle();
    auto exam = std::dynamic_pointer_cast<ExamQuestionsViewController>(top());
    ASSERT_TRUE(exam);
    EXPECT_EQ(exam->countdown()->text(), "60:00");
    waitFor(100);
    EXPECT_EQ(exam->countdown()->text(), "58:20");
    for (const char* choice : {"佩戴安全帽", "立即報警", "使用滅火器撲救初起火災", "錯"}) {
        auto done = driver().tap(choice);
        ASSERT_TRUE(done.ok) << choice << done.message << driver().screen();
        if (std::string(choice) == "佩戴安全帽" || std::string(choice) == "使用滅火器撲救初起火災")
            ASSERT_TRUE(driver().tap("下一題").ok);
        settle();
    }
    ASSERT_TRUE(driver().tap("提交").ok);
    settle();
    EXPECT_EQ(top(), list_);
    EXPECT_NE(std::ranges::count(overlayTexts(), std::string("提交成功！")), 0);
    Json row = result("KJ-E01");
    EXPECT_EQ(hv::jsonDouble(row, "testScore"), 100) << row.dump();
    EXPECT_EQ(hv::jsonInt(row, "testTime"), 1);
}

// The app ends ten minutes into an exam: the start page and the exam show the time
// the server kept running, and the countdown's own submission at 0:00 is taken.
TEST_F(ExamClockTest, AnExamTheAppLeftGoesOnFromTheServersTime) {
    openStart("KJ-E01", "Y");
    ASSERT_TRUE(driver().tap("開始考試").ok);
    settle();
    ASSERT_TRUE(driver().tap("佩戴安全帽").ok);
    waitFor(600);
    endTheApp();

    auto start = openStart("KJ-E01", "Y");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->testLength()->text(), "50:00");
    waitFor(60);
    ASSERT_TRUE(driver().tap("開始考試").ok);
    settle();
    auto exam = std::dynamic_pointer_cast<ExamQuestionsViewController>(top());
    ASSERT_TRUE(exam);
    EXPECT_EQ(exam->countdown()->text(), "49:00");
    ASSERT_TRUE(driver().tap("佩戴安全帽").ok);
    waitFor(49 * 60);
    EXPECT_EQ(top(), list_);
    EXPECT_NE(std::ranges::count(overlayTexts(), std::string("提交成功！")), 0);
    EXPECT_EQ(hv::jsonDouble(result("KJ-E01"), "testScore"), 30);  // the one answer given
}

// Suspended ten minutes into an exam, the phone's countdown stood still while the server's
// clock ran on; back in the foreground the countdown takes the time the server kept.
TEST_F(ExamClockTest, BackFromSuspensionTheCountdownTakesTheServersTime) {
    auto exam = startExam("KJ-E01");
    ASSERT_TRUE(exam);
    waitFor(5);
    EXPECT_EQ(exam->countdown()->text(), "59:55");
    ASSERT_TRUE(driver().suspend(600).ok);
    settle();
    EXPECT_EQ(exam->countdown()->text(), "49:55");
    waitFor(1);
    EXPECT_EQ(exam->countdown()->text(), "49:54");
}

// The server's time ran out while the app was suspended, and the phone came back offline
// so it could not ask: its countdown still runs, but the server's time-up refusal ends the
// exam page. A save that still comes for that attempt is refused as late, not as early.
TEST_F(ExamClockTest, TheServersTimeUpEndsTheExamWhateverTheCountdownShows) {
    auto exam = startExam("KJ-E01");
    ASSERT_TRUE(exam);
    ASSERT_TRUE(driver().tap("佩戴安全帽").ok);
    hv::HttpClient::setOffline(true);
    ASSERT_TRUE(driver().suspend(3700).ok);
    settle();
    hv::HttpClient::setOffline(false);
    EXPECT_EQ(exam->countdown()->text(), "59:59");
    ASSERT_TRUE(driver().tap("提交").ok);
    settle();
    EXPECT_EQ(top(), list_);
    EXPECT_NE(std::ranges::count(overlayTexts(), std::string("考試時間已到，本次答案未能保存！")), 0);

    auto late = saveDirectly("KJ-E01");
    EXPECT_EQ(late.status, 551);
    EXPECT_EQ(hv::jsonText(hv::parseJson(late.body).value_or(Json()), "errormessage"), "考試時間已到，本次答案未能保存！");
}

// On the last attempt the server's time ran out while the app was suspended: back in the
// foreground the look at the time is refused as at time-up (no attempt is left to show),
// so the countdown's time no longer exists and the page ends, saying the time is up.
TEST_F(ExamClockTest, ARefusedLookAtTheTimeEndsTheExamPage) {
    // The first two of KJ-E01's three attempts were taken up elsewhere and ran out.
    for (int attempt = 0; attempt < 2; ++attempt) {
        hv::sandbox::Request r;
        r.method = "GET";
        r.path = "vlhb/kvt/mobilejuri/courseTest_queryTestPaper.action";
        r.params = {{"coursewareNo", "KJ-E01"}, {"start", "Y"}};
        r.headers.emplace("token", hv::UserDefaults::standard().stringForKey("inNetToken").value_or(""));
        ASSERT_EQ(sandbox_.dispatch(r).status, 200) << attempt;
        waitFor(3601);
    }
    auto exam = startExam("KJ-E01");
    ASSERT_TRUE(exam) << driver().screen();
    EXPECT_EQ(exam->countdown()->text(), "60:00");
    ASSERT_TRUE(driver().suspend(3700).ok);
    settle();
    EXPECT_EQ(top(), list_) << driver().screen();
    EXPECT_NE(std::ranges::count(overlayTexts(), std::string("考試時間已到，本次答案未能保存！")), 0);
    EXPECT_EQ(std::ranges::count(overlayTexts(), std::string("本門考試已無補考機會")), 0);
    // No countdown runs on behind the list.
    const std::string stopped = exam->countdown()->text();
    waitFor(120);
    EXPECT_EQ(exam->countdown()->text(), stopped);
}

}  // namespace
