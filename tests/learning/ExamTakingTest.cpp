/*
 * Walks an exam from its start page through the question pages or the report page to saving and
 * submitting, against a fake server and a clock moved by hand. A fresh exam is saved with one
 * operation and a resumed one with another, and a submission goes out after a save has succeeded,
 * carrying what that save returned. The screens are pushed above a plain list controller, and a
 * finished or refused exam has to end back on it. Replies arrive in settle(), so what a test
 * checks before that call is the state while a request is pending. Each answer must be set before
 * the tap that needs it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <regex>

#include "learning/exams/ExamBoard.h"
#include "learning/exams/ExamEmptyViewController.h"
#include "learning/exams/ExamQuestionPage.h"
#include "learning/exams/ExamQuestionsViewController.h"
#include "learning/exams/ExamReportViewController.h"
#include "learning/exams/ExamStartViewController.h"
#include "core/Navigator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "tests/fixtures/DeviceZones.h"
#include "tests/learning/LearningFixture.h"

namespace {

using hv::Json;
using hv::jsonInt;
using hv::jsonText;

// Carries the id of its question as well as its own, because option ids repeat between questions:
// 11 and 12 occur in both question 1 and question 2 of the paper below.
Json option(long long question, long long id, const std::string& text) {
    return {{"ansDesc", text}, {"qsBsHeadId", question}, {"qsBsBodyId", id}};
}

// A paper of a single-choice, a multiple-choice and a true/false question, with a
// question without options between the first two.
Json examPaper() {
    // paperBodys gives the score of an item by question type and has entries for types 1 and 2
    // only, so the true/false question is worth 0. The empty testHeads marks an exam with nothing
    // saved yet.
    return Json{{"testPaper",
                 {{"paperName", "安全試卷"}, {"totalScore", 100}, {"passScore", 60}, {"testLength", 60}, {"allowRepeatTime", 2},
                  {"paperBodys", {{{"qsType", 1}, {"itemScore", 2}}, {{"qsType", 2}, {"itemScore", 4}}}}}},
                {"qsbs",
                 {{{"qsType", 1}, {"qsDesc", "單選"}, {"questionItems", {option(1, 11, "甲"), option(1, 12, "乙")}}},
                  {{"qsType", 1}, {"qsDesc", "空題"}, {"questionItems", Json::array()}},
                  {{"qsType", 2}, {"qsDesc", "多選"},
                   {"questionItems", {option(2, 11, "子"), option(2, 12, "丑"), option(2, 13, "寅"), option(2, 14, "卯")}}},
                  {{"qsType", 3}, {"qsDesc", "判斷"}, {"questionItems", {option(3, 31, "對"), option(3, 32, "錯")}}}}},
                {"testHeads", Json::array()}};
}

// Shared by the paper and report tests. It logs in and puts a plain controller at the bottom,
// which stands in for the exam list that the screens return to.
class ExamTakingTest : public hv::test::LearningFixture {
protected:
    void SetUp() override {
        loginAs("A0001");
        list = std::make_shared<hv::ViewController>();
        list->setTitle("考試列表");
        show(list);
        settle();
    }
    // The exam is set in the callback passed to the push. With waitForPaper false the request is
    // left pending, so a test can look at the page before its reply.
    std::shared_ptr<ExamStartViewController> openStart(ExamStartViewController::Exam exam, bool waitForPaper = true) {
        auto start = Navigator::push<ExamStartViewController>(*list, ExamBoard::kStoryboard, ExamBoard::kExamStart,
                                                              [&](ExamStartViewController& s) { s.setExam(exam); });
        if (waitForPaper) settle();
        return start;
    }
    // Null when the screen on top is of another class, so callers assert on it before use.
    template <class Screen>
    std::shared_ptr<Screen> top() {
        return std::dynamic_pointer_cast<Screen>(list->navigationController()->topViewController());
    }
    // Opens the question page by way of the start page. An isSubmit of "N" makes the start page
    // ask for the saved exam instead of a new paper, so the reply is set for that operation.
    std::shared_ptr<ExamQuestionsViewController> openPaper(const Json& reply, const std::string& isSubmit = "") {
        answerAction(isSubmit == "N" ? ExamStartViewController::kSavedOperation : ExamStartViewController::kPaperOperation,
                     reply);
        openStart({"KJ1", 1, isSubmit, 1, 0});
        // gtest's fatal assertions need a function that returns void, so a failed tap is recorded
        // here and the caller's own assertion on the returned screen stops the test.
        EXPECT_TRUE(driver().tap("開始考試").ok);
        settle();
        return top<ExamQuestionsViewController>();
    }
    // Gives a null Json when nothing was sent, as back() on an empty list would be undefined.
    Json lastBody(const char* operation) {
        auto sent = sentAction(operation);
        return sent.empty() ? Json(nullptr) : *sent.back().json();
    }
    std::shared_ptr<hv::ViewController> list;
};

TEST_F(ExamTakingTest, TheStartPageWaitsForThePaperAndCountsTheChancesLeft) {
    answerAction(ExamStartViewController::kPaperOperation, examPaper());
    // No settle here: the paper's reply is still on its way when the tap below is tried.
    auto start = openStart({"KJ1", 1, "", 3, 0}, false);
    // Before the reply there is nothing to start.
    EXPECT_FALSE(driver().tap("開始考試").ok);
    settle();
    EXPECT_EQ(start->testLength()->text(), "60:00");
    // Attempt 3 with 2 make-ups allowed leaves 2 + 1 - 3 = 0 chances.
    EXPECT_NE(start->restTime()->text().find("本門考試有2次補考機會，您還剩0次"), std::string::npos);
    EXPECT_EQ(start->coursewareName()->text(), "安全試卷");
    // Today, as a whole date: "2026年12月14日".
    EXPECT_TRUE(std::regex_match(start->examDate()->text(), std::regex("[0-9]{4}年[0-9]{2}月[0-9]{2}日")))
        << start->examDate()->text();

    // For a saved exam the time comes from the head's restTime, 12:05, and not from the paper's 60
    // minutes. The attempt count is absent here, which leaves the whole allowance of 2.
    Json saved = examPaper();
    saved["testHeads"] = Json::array({{{"restTime", "12:05"}, {"bodys", Json::array()}}});
    answerAction(ExamStartViewController::kSavedOperation, saved);
    auto resumed = openStart({"KJ1", 1, "N", std::nullopt, 0});
    EXPECT_EQ(resumed->testLength()->text(), "12:05");
    EXPECT_NE(resumed->restTime()->text().find("您還剩2次"), std::string::npos);

    answerAction(ExamStartViewController::kPaperOperation, examPaper());
    // Test type 2 is a report, which has no time limit although the same paper says 60.
    auto report = openStart({"KJ2", 2, "", 1, 0});
    EXPECT_EQ(report->testLength()->text(), "無限制");

    Json empty = examPaper();
    // The questions are still in qsbs; the empty paperBodys alone leads to the empty screen.
    empty["testPaper"]["paperBodys"] = Json::array();
    answerAction(ExamStartViewController::kPaperOperation, empty);
    openStart({"KJ3", 1, "", 1, 0});
    ASSERT_TRUE(driver().tap("開始考試").ok);
    settle();
    EXPECT_TRUE(top<ExamEmptyViewController>());
}

TEST_F(ExamTakingTest, APaperRunsPageByPageAndSendsItsChoices) {
    auto exam = openPaper(examPaper());
    ASSERT_TRUE(exam);
    ASSERT_EQ(exam->pages().size(), 3u);  // the question without options is left out
    EXPECT_EQ(exam->countdown()->text(), "60:00");
    EXPECT_EQ(exam->counter()->text(), "1/3");
    EXPECT_FALSE(exam->lastButton()->isEnabled());
    // The score is looked up by question type: 4 for type 2, and 0.0 below for type 3, which the
    // paper does not price.
    EXPECT_EQ(exam->pages()[1]->header()->text(), "多選題(4.0分)");
    EXPECT_EQ(exam->pages()[2]->header()->text(), "判斷題(0.0分)");
    clock().advance(hv::Seconds(3));
    settle();
    EXPECT_EQ(exam->countdown()->text(), "59:57");

    ASSERT_TRUE(driver().tap("下一題").ok);
    EXPECT_EQ(exam->counter()->text(), "2/3");
    auto& multiple = *exam->pages()[1];
    // Rows 0, 1 and 3 carry the ids 11, 12 and 14, which the save below joins with commas.
    for (std::size_t row : {0u, 1u, 3u}) {
        auto done = driver().tapRow(multiple.table(), 0, row);
        ASSERT_TRUE(done.ok) << done.message << driver().screen();
    }
    ASSERT_TRUE(driver().tap("上一題").ok);
    auto& single = *exam->pages()[0];
    ASSERT_TRUE(driver().tapRow(single.table(), 0, 0).ok);
    // In a single-choice question the second tap replaces the first, so option 12 is sent and not
    // 11,12.
    ASSERT_TRUE(driver().tapRow(single.table(), 0, 1).ok);
    answerAction(ExamQuestionsViewController::kSaveOperation,
                 Json{{"testHeads", {{{"testHeadId", 7}, {"restTime", "59:57"}, {"bodys", Json::array()}}}}}, "POST");
    ASSERT_TRUE(driver().tap("保存").ok);
    settle();
    Json body = lastBody(ExamQuestionsViewController::kSaveOperation);
    // Every page has an entry, and the unanswered true/false question goes out with an empty
    // value.
    EXPECT_EQ(body["qusAns"], (Json::array({{{"id", "1"}, {"value", "12"}, {"score", 2.0}},
                                           {{"id", "2"}, {"value", "11,12,14"}, {"score", 4.0}},
                                           {{"id", "3"}, {"value", ""}, {"score", 0.0}}})));
    EXPECT_EQ(jsonText(body, "restTime"), "59:57");
    // The questions go back as they came, including the one without options that has no page.
    EXPECT_EQ(body["qsbs"], examPaper()["qsbs"]);
    EXPECT_TRUE(sentAction(ExamQuestionsViewController::kSubmitOperation).empty());
    // Back on the list, two levels down.
    EXPECT_EQ(list->navigationController()->topViewController(), list);
    EXPECT_NE(std::ranges::count(overlayTexts(), std::string("保存成功！")), 0);
}

// A ticked option of a multiple-choice question reads ticked, fresh or restored from
// a saved exam, and a second tap visibly unticks it.
TEST_F(ExamTakingTest, ATickedOptionReadsTickedAndASecondTapUnticksIt) {
    Json saved = examPaper();
    // The saved answer 12 belongs to question 2, where it is 丑. Question 1 has an option 12 too,
    // so a restored answer has to be matched by question as well as by option.
    saved["testHeads"] = Json::array({{{"testHeadId", 7}, {"restTime", "12:05"},
                                       {"bodys", {{{"qsBsHeadId", 2}, {"testAns", "12"}, {"testBodyId", 1}}}}}});
    for (const char* isSubmit : {"", "N"}) {
        SCOPED_TRACE(*isSubmit ? "a resumed exam" : "a fresh exam");
        auto exam = openPaper(std::string(isSubmit) == "N" ? saved : examPaper(), isSubmit);
        ASSERT_TRUE(exam);
        ASSERT_TRUE(driver().tap("下一題").ok);
        // The resumed exam already has 丑 ticked from testAns; a tap there would untick it before
        // the check.
        if (!*isSubmit) ASSERT_TRUE(driver().tap("丑").ok);
        std::string screen = driver().screen();
        EXPECT_NE(screen.find("丑 · ☑"), std::string::npos) << screen;
        EXPECT_NE(screen.find("子 · ☐"), std::string::npos) << screen;
        ASSERT_TRUE(driver().tap("丑").ok);
        screen = driver().screen();
        EXPECT_NE(screen.find("丑 · ☐"), std::string::npos) << screen;
        // No ticked box is left anywhere on the page, not just none beside 丑.
        EXPECT_EQ(screen.find("☑"), std::string::npos) << screen;
        EXPECT_EQ(exam->pages()[1]->value(), "");
        // Clears the start and question pages, so the second pass opens its exam from the list as
        // the first did.
        list->navigationController()->popToViewController(list.get(), false);
        settle();
    }
}

TEST_F(ExamTakingTest, AResumedExamComesBackAndSavesTheTimeItHasLeftNow) {
    Json saved = examPaper();
    // The head holds a field the app has no use for, an answer that is null, and bodies that are
    // not in question order. The save has to keep the field and the order.
    Json head{{"testHeadId", 7}, {"restTime", "12:05"}, {"other", "kept"},
              {"bodys", {{{"qsBsHeadId", 2}, {"testAns", "112,14"}, {"testBodyId", 1}},
                         {{"qsBsHeadId", 1}, {"testAns", nullptr}, {"testBodyId", 2}}}}};
    saved["testHeads"] = Json::array({head});
    // Index 2 is the multiple-choice question because the one without options sits at 1, though it
    // has no page: the same question is pages()[1]. The ids 11 and 12 both occur inside "112", so
    // a search for them in the answer text would tick too much.
    saved["qsbs"][2]["questionItems"] = {option(2, 11, "子"), option(2, 112, "丑"), option(2, 12, "寅"), option(2, 14, "卯")};
    auto exam = openPaper(saved, "N");
    ASSERT_TRUE(exam);
    EXPECT_EQ(exam->countdown()->text(), "12:05");
    EXPECT_EQ(exam->pages()[1]->value(), "112,14");  // not 11 or 12
    // Five seconds off 12:05 leaves 12:00, which the update must send in place of the time loaded.
    clock().advance(hv::Seconds(5));
    settle();
    answerAction(ExamQuestionsViewController::kUpdateOperation, Json{{"testHead", head}}, "POST");
    ASSERT_TRUE(driver().tap("保存").ok);
    settle();
    Json body = lastBody(ExamQuestionsViewController::kUpdateOperation);
    EXPECT_EQ(jsonText(body["testHead"], "restTime"), "12:00");
    EXPECT_EQ(jsonText(body["testHead"], "other"), "kept");
    // The null answer goes out as an empty string. Question 3 had no stored body and gets none
    // here.
    EXPECT_EQ(body["testBodys"], (Json::array({{{"qsBsHeadId", 2}, {"testAns", "112,14"}, {"testBodyId", 1}},
                                              {{"qsBsHeadId", 1}, {"testAns", ""}, {"testBodyId", 2}}})));
}

TEST_F(ExamTakingTest, ASubmissionIsAskedForOnceAndFollowsTheSaveUnderWay) {
    auto exam = openPaper(examPaper());
    ASSERT_TRUE(exam);
    // No head in the reply: nothing was answered.
    answerAction(ExamQuestionsViewController::kSaveOperation, Json{{"testHeads", Json::array()}}, "POST");
    // Submitting saves first. The save's reply brings no head, so there is nothing to submit and
    // the learner is told to answer first.
    ASSERT_TRUE(driver().tap("提交").ok);
    settle();
    EXPECT_NE(std::ranges::count(overlayTexts(), std::string("還未答題，請先答題!")), 0);
    Json head{{"testHeadId", 7}, {"restTime", "59:00"}, {"bodys", Json::array()}};
    answerAction(ExamQuestionsViewController::kSaveOperation, Json{{"testHeads", {head}}}, "POST");
    answerAction(ExamQuestionsViewController::kSubmitOperation, Json{{"success", true}}, "POST");
    // A later plain save does not submit.
    ASSERT_TRUE(driver().tap("保存").ok);
    // A submission asked for while that save is under way follows it.
    ASSERT_TRUE(driver().tap("提交").ok);
    settle();
    // The refused submission made one save and the plain save the other. The submission tapped
    // during the second save waits for it and starts no third.
    EXPECT_EQ(sentAction(ExamQuestionsViewController::kSaveOperation).size(), 2u);
    auto submits = sentAction(ExamQuestionsViewController::kSubmitOperation);
    ASSERT_EQ(submits.size(), 1u);
    // What is submitted is the head returned by the save, not one put together on the device.
    EXPECT_EQ((*submits[0].json())["testHead"], head);
    EXPECT_EQ(list->navigationController()->topViewController(), list);
}

TEST_F(ExamTakingTest, AResumedExamWithNoTimeLeftSubmitsAtTheFirstTick) {
    // The exam opens with 0:00 left, so the end is reached without a tap: the first second saves
    // through the update and then submits.
    Json saved = examPaper();
    Json head{{"testHeadId", 7}, {"restTime", "0:00"}, {"bodys", Json::array()}};
    saved["testHeads"] = Json::array({head});
    auto exam = openPaper(saved, "N");
    ASSERT_TRUE(exam);
    // A saved head exists already, so the save at the end goes to the update operation.
    answerAction(ExamQuestionsViewController::kUpdateOperation, Json{{"testHead", head}}, "POST");
    answerAction(ExamQuestionsViewController::kSubmitOperation, Json{{"success", true}}, "POST");
    clock().advance(hv::Seconds(1));
    settle();
    EXPECT_EQ(sentAction(ExamQuestionsViewController::kSubmitOperation).size(), 1u);
    EXPECT_NE(std::ranges::count(overlayTexts(), std::string("提交成功！")), 0);
}

// Answers the server will not take once the time is over are refused with its message,
// never answered with success: the exam ends, back on the list.
TEST_F(ExamTakingTest, ARefusedSaveAtTheEndSaysSoAndNeverSuccess) {
    Json saved = examPaper();
    Json head{{"testHeadId", 7}, {"restTime", "0:00"}, {"bodys", Json::array()}};
    saved["testHeads"] = Json::array({head});
    auto exam = openPaper(saved, "N");
    ASSERT_TRUE(exam);
    // The save that runs when the time is up is refused, and the submission that would follow it
    // must not be sent.
    answerAction(ExamQuestionsViewController::kUpdateOperation, Json{{"errormessage", "考試時間已到，本次答案未能保存！"}},
                 "POST", 551);
    // This would answer with success, so a submission sent by mistake would show both in the
    // requests and in the overlay.
    answerAction(ExamQuestionsViewController::kSubmitOperation, Json{{"success", true}}, "POST");
    clock().advance(hv::Seconds(1));
    settle();
    EXPECT_TRUE(sentAction(ExamQuestionsViewController::kSubmitOperation).empty());
    EXPECT_NE(std::ranges::count(overlayTexts(), std::string("考試時間已到，本次答案未能保存！")), 0);
    EXPECT_EQ(std::ranges::count(overlayTexts(), std::string("提交成功！")), 0);
    EXPECT_EQ(list->navigationController()->topViewController(), list);
}

// The exam page takes the attempt up as it opens, and its countdown runs from the time
// the server grants then, not from what the start page showed.
TEST_F(ExamTakingTest, TheExamPageTakesTheAttemptUpAndCountsFromTheServersTime) {
    answerAction(ExamStartViewController::kPaperOperation, examPaper());
    openStart({"KJ1", 1, "", 1, 0});
    Json taken = examPaper();
    taken["testHeads"] = Json::array({{{"testHeadId", 9}, {"restTime", "41:30"}, {"bodys", Json::array()}}});
    // Set only after the start page has its reply, so that page keeps the full 60 minutes and the
    // exam page's own request gets the head with 41:30.
    answerAction(ExamStartViewController::kPaperOperation, taken);
    ASSERT_TRUE(driver().tap("開始考試").ok);
    settle();
    auto exam = top<ExamQuestionsViewController>();
    ASSERT_TRUE(exam);
    auto asked = sentAction(ExamStartViewController::kPaperOperation);
    // One request comes from the start page and one from the exam page, in that order.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].query.count("start"), 0u);  // the start page only looks
    // at() throws on a missing key, so an absent start is turned into an empty text and fails as a
    // plain mismatch.
    EXPECT_EQ(asked[1].query.count("start") ? asked[1].query.at("start") : "", "Y");
    EXPECT_EQ(exam->countdown()->text(), "41:30");
}

// The exam's date is today at the campus, on a device in any zone at any hour.
TEST_F(ExamTakingTest, TheStartPageShowsTodayAtTheCampusInEveryZone) {
    answerAction(ExamStartViewController::kPaperOperation, examPaper());
    hv::test::onEachPickingDevice(clock(), "2026-12-14", [&](const hv::test::DeviceMoment& moment) {
        auto start = openStart({"KJ1", 1, "", 3, 0});
        ASSERT_TRUE(start);
        // The expected change of day puts the campus eight hours ahead of GMT: at 16:00 GMT on the
        // 14th it is midnight there and the 15th begins. The device's own zone plays no part.
        EXPECT_EQ(start->examDate()->text(), moment.gmtHour >= 16 ? "2026年12月15日" : "2026年12月14日");
    });
}

// Adds the report page to the exam fixture, reusing its login, list and start page.
class ExamReportTest : public ExamTakingTest {
protected:
    // Both paper operations are answered, so isSubmit can choose either. It returns without
    // settling after the tap, so the stored record is still on its way and callers can check the
    // page in that state.
    std::shared_ptr<ExamReportViewController> openReport(const std::string& isSubmit, const Json& stored) {
        answerAction(ExamStartViewController::kPaperOperation, examPaper());
        answerAction(ExamStartViewController::kSavedOperation, examPaper());
        answerAction(ExamReportViewController::kQueryOperation, stored);
        openStart({"KJ2", 2, isSubmit, 1, 0});
        EXPECT_TRUE(driver().tap("開始考試").ok);
        return top<ExamReportViewController>();
    }
    // Each 學 is one character but three bytes in UTF-8, so 800 of them take 2400 bytes and a limit
    // counted in bytes would refuse them.
    static std::string chinese(std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += "學";
        return text;
    }
};

TEST_F(ExamReportTest, AReportOfAtMost800CharactersIsSavedAndSubmittedWithItsId) {
    auto report = openReport("", Json{{"report", nullptr}});
    ASSERT_TRUE(report);
    settle();
    EXPECT_FALSE(report->placeholder()->isHidden());
    answerAction(ExamReportViewController::kInsertOperation, Json{{"reportId", 42}}, "POST");
    answerAction(ExamReportViewController::kSubmitOperation, Json{{"success", true}}, "POST");
    // One character over the limit is refused on the device: no insert is sent.
    report->content()->setText(chinese(801));
    ASSERT_TRUE(driver().tap("提交").ok);
    settle();
    EXPECT_NE(std::ranges::count(overlayTexts(), std::string("字數超限！")), 0);
    EXPECT_TRUE(sentAction(ExamReportViewController::kInsertOperation).empty());
    // The refused submission is not carried into a later plain save.
    report->content()->setText(chinese(800));
    ASSERT_TRUE(driver().tap("保存").ok);
    settle();
    EXPECT_EQ(jsonText(lastBody(ExamReportViewController::kInsertOperation), "reportContent"), chinese(800));
    EXPECT_TRUE(sentAction(ExamReportViewController::kSubmitOperation).empty());
    EXPECT_EQ(list->navigationController()->topViewController(), list);

    // The answers for insert and submit set above still hold. This time the submission saves first
    // and then has to pass on the reportId 42 from the insert's reply.
    auto again = openReport("", Json{{"report", nullptr}});
    settle();
    again->content()->setText("心得");
    ASSERT_TRUE(driver().tap("提交").ok);
    settle();
    Json submitted = lastBody(ExamReportViewController::kSubmitOperation);
    EXPECT_EQ(jsonText(submitted, "coursewareNo"), "KJ2");
    EXPECT_EQ(jsonInt(submitted, "reportId"), 42);
}

TEST_F(ExamReportTest, ASavedReportIsSavedAgainOnlyOnceItsRecordHasLoaded) {
    // The record exists but its text is null, so the page must show an empty field with its
    // placeholder.
    Json stored{{"userReportId", 9}, {"paperNo", "P1"}, {"userNo", "A0001"}, {"reportCont", nullptr}, {"coursewareNo", "KJ2"}};
    auto report = openReport("N", Json{{"report", stored}});
    ASSERT_TRUE(report);
    EXPECT_FALSE(driver().tap("保存").ok);  // the record is still on its way
    settle();
    EXPECT_EQ(report->content()->text(), "");
    EXPECT_FALSE(report->placeholder()->isHidden());
    answerAction(ExamReportViewController::kUpdateOperation, Json{{"report", stored}}, "POST");
    report->content()->setText("寫好了");
    ASSERT_TRUE(driver().tap("保存").ok);
    settle();
    // The whole record goes back with the text replaced. Saving before it had loaded would have
    // had no userReportId to send.
    Json sent = lastBody(ExamReportViewController::kUpdateOperation)["report"];
    EXPECT_EQ(jsonText(sent, "reportCont"), "寫好了");
    EXPECT_EQ(jsonInt(sent, "userReportId"), 9);
    // A report that has a record is updated; an insert here would store it a second time.
    EXPECT_TRUE(sentAction(ExamReportViewController::kInsertOperation).empty());
}

}  // namespace
