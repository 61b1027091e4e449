/*
 * Feeds JSON records to the row cells of the two exam lists and reads back label texts, button
 * titles and enabled states, then checks the arithmetic behind chances and times. Cells are filled
 * through their model setters, without a table or a server, and one cell takes several records in
 * turn, as a reused row does.
 */
#include <gtest/gtest.h>

#include "learning/exams/ExamOnLineCell.h"
#include "learning/exams/ExamRules.h"
#include "learning/exams/ResultQueryCell.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

using hv::Json;

// Starts from a complete row and lays `fields` over it key by key; a null there replaces the value
// and the key stays. stuScore arrives as the string "2" and still has to show as 2.0.
ResultQueryModel examResult(const Json& fields) {
    Json row{{"coursewareNo", "KJ1"}, {"coursewareName", "安全生產"}, {"createDate", "2016-05-03T08:00:00"},
             {"passScore", 60}, {"totalScore", 100}, {"stuScore", "2"}, {"allowRepeatTime", 2}, {"testTime", 1}};
    row.update(fields);
    return hv::recordFromJson<ResultQueryModel>(row);
}

TEST(ExamRows, AResultRowReadsItsStateAndOffersARetakeByTheAttemptRule) {
    struct Case {
        const char* name;
        Json fields;
        const char* state;
        const char* result;
        bool enabled;
        const char* title;
    };
    // The base row passes at 60 and allows 2 make-ups. A failed exam can be retaken while chances
    // are left: attempt 1 leaves 2, attempt 3 leaves none. The two papers saved with isSubmit N
    // can be continued even at attempt 3, one failed and one passed.
    const Case cases[] = {
        {"paper failed by half a point", {{"testType", 1}, {"testScore", 59.5}}, "不合格", "59.5", true, "補考"},
        {"paper passed at the mark", {{"testType", 1}, {"testScore", 60}}, "合格", "60", false, "重考"},
        {"report under review", {{"testType", 2}, {"testScore", 1}, {"status", 1}}, "審核中", "良", true, "補考"},
        {"report graded 優", {{"testType", 2}, {"testScore", 2}, {"status", 4}}, "合格", "優", false, "重考"},
        {"report not graded", {{"testType", 2}, {"testScore", nullptr}, {"status", 2}}, "不合格", "暫無", true, "補考"},
        {"failed beyond the allowance, saved",
         {{"testType", 1}, {"testScore", 10}, {"testTime", 3}, {"isSubmit", "N"}}, "不合格", "10", true, "繼續"},
        {"failed beyond the allowance", {{"testType", 1}, {"testScore", 10}, {"testTime", 3}, {"isSubmit", "Y"}},
         "不合格", "10", false, "重考"},
        {"passed beyond the allowance, saved", {{"testType", 1}, {"testScore", 90}, {"testTime", 3}, {"isSubmit", "N"}},
         "合格", "90", true, "繼續"},
    };
    // One cell serves all cases, so a text or enabled state left over from the case before would
    // fail the next.
    ResultQueryCell cell;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cell.setResultQueryModel(examResult(c.fields));
        EXPECT_EQ(cell.examState()->text(), c.state);
        EXPECT_EQ(cell.examResult()->text(), c.result);
        EXPECT_EQ(cell.reExam()->isEnabled(), c.enabled);
        EXPECT_EQ(cell.reExam()->currentTitle(), c.title);
        EXPECT_EQ(cell.studyScore()->text(), "2.0");
        EXPECT_EQ(cell.fullScore()->text(), "100.0");
    }
}

// A reused row shows nothing of the record before where the new one says nothing.
TEST(ExamRows, AReusedResultRowClearsWhatItsRecordLeavesUnset) {
    ResultQueryCell cell;
    cell.setResultQueryModel(examResult({{"testType", 2}, {"status", 1}, {"testScore", 1}}));
    // The first record must have filled both labels, or finding them empty later would prove
    // nothing.
    ASSERT_EQ(cell.examDate()->text(), "2016年05月03日");
    ASSERT_EQ(cell.examState()->text(), "審核中");
    cell.setResultQueryModel(examResult({{"testType", 2}, {"status", 9}, {"createDate", nullptr}}));
    EXPECT_EQ(cell.examDate()->text(), "");
    EXPECT_EQ(cell.examState()->text(), "");

    ExamOnLineCell online;
    online.setExamOnLineModel(hv::recordFromJson<ExamOnLineModel>(
        Json{{"coursewareName", "消防"}, {"stuTime", "2016-05-03T08:00:00"}, {"isSubmit", "N"}, {"stuScore", 2}, {"testType", 1}}));
    EXPECT_EQ(online.examStart()->currentTitle(), "繼續考試");
    EXPECT_EQ(online.studyScore()->text(), "2.0分");
    EXPECT_EQ(online.testType()->text(), "試卷考試");
    EXPECT_EQ(online.stuTime()->text(), "2016年05月03日");
    // With isSubmit and stuTime absent, the button goes back to starting and the old date is
    // blanked.
    online.setExamOnLineModel(hv::recordFromJson<ExamOnLineModel>(Json{{"coursewareName", "品質"}, {"testType", 2}}));
    EXPECT_EQ(online.examStart()->currentTitle(), "開始考試");
    EXPECT_EQ(online.stuTime()->text(), "");
    EXPECT_EQ(online.testType()->text(), "心得考試");
}

TEST(ExamRows, MakeUpChancesLeftNeverFallBelowZero) {
    struct Case {
        long long allowed;
        std::optional<long long> attempts;
        long long left;
    };
    // The rows fit allowed + 1 - attempts, held at zero, since the first attempt is no make-up: 2
    // + 1 - 3 is 0, and 2 + 1 - 6 gives 0 instead of -3. An absent count gives the whole
    // allowance, as one attempt would.
    for (const auto& c : {Case{2, 1, 2}, Case{2, 3, 0}, Case{2, std::nullopt, 2}, Case{2, 6, 0}, Case{0, 0, 1}}) {
        SCOPED_TRACE(c.attempts.value_or(-1));
        EXPECT_EQ(ExamRules::chancesLeft(c.allowed, c.attempts), c.left);
    }
    // A bare number is read as minutes, 60 * 60 = 3600; with a colon it is minutes and seconds, 12
    // * 60 + 5 = 725.
    EXPECT_EQ(ExamRules::secondsFromAllowance("60"), 3600);
    EXPECT_EQ(ExamRules::secondsFromAllowance("12:05"), 725);
    EXPECT_EQ(ExamRules::countdownText(725), "12:05");
}

}  // namespace
