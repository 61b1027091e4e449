/*
 * Exercises the questionnaire's answer state without any screen: taps and typed texts go into a
 * QuestionTable or into identity records, and AnswerCheck turns both into either a failure message
 * or the answers to send. Question indexes start at 0 while messages use the item number, so index
 * 0 is reported as 第1題. Rows are what a person sees and taps, whereas options are fixed letter
 * slots, A = 0 to D = 3, and much of the testing is about keeping the two apart. Setting questions
 * again resets the table, and the table-driven test relies on that between its cases.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/foundation/Record.h"
#include "votes/questionnaire/AnswerCheck.h"
#include "votes/questionnaire/IdentityChoices.h"
#include "votes/questionnaire/QuestionTable.h"
#include "votes/records/TargetEmpProp.h"

namespace hv::test {
namespace {

using Row = QuestionTable::Row;
using K = QuestionTable::RowKind;

// Builds a question through the same JSON keys a reply would use. Item 1 gets id 101, which the
// expected answers below depend on, and the pair {'C', "夜班"} becomes "answerCDesc". A null answer
// leaves "paperAnsBodies" out altogether.
PaperBody question(long long item, const std::string& type, std::vector<std::pair<char, std::string>> options,
                   Json answer = nullptr) {
    Json q{{"paperBodyId", 100 + item}, {"itemNo", item}, {"qustionTyp", type}, {"questionDesc", "題"}};
    for (const auto& [letter, text] : options) q[std::string("answer") + letter + "Desc"] = text;
    if (!answer.is_null()) q["paperAnsBodies"] = Json::array({answer});
    return recordFromJson<PaperBody>(q);
}

// A paper of: 1 single choice with an Other option in the middle, 2 multiple choice,
// 3 a short answer.
class QuestionTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing "^" belongs to the options that open a text row. The second question skips
        // B on purpose, so its row 1 and its option 1 differ.
        table.setQuestions({question(1, "1", {{'A', "食堂"}, {'B', "其它^"}, {'C', "宿舍"}}),
                            question(2, "2", {{'A', "早班"}, {'C', "夜班"}, {'D', "其它^"}}),
                            question(3, "3", {})},
                           false);
    }
    QuestionTable table;
    std::vector<TargetEmpProp> identity;
};

TEST_F(QuestionTableTest, RowsStandForOptionsByLetterAndAnOtherNotLastShiftsNothing) {
    // Options without text get no row, yet the others keep their letter slots: A, C and D give 0,
    // 2 and 3 instead of 0, 1 and 2.
    EXPECT_EQ(table.rows(1), (std::vector<Row>{{K::Option, 0}, {K::Option, 2}, {K::Option, 3}}));
    ASSERT_TRUE(table.tap(0, 1));  // the Other option, in the middle
    // The text row carries the slot of the option it belongs to, here 1 for B. It pushes 宿舍 from
    // row 2 to row 3 while its slot stays 2, so a tap has to be resolved against the current rows.
    EXPECT_EQ(table.rows(0), (std::vector<Row>{{K::Option, 0}, {K::Option, 1}, {K::OtherText, 1}, {K::Option, 2}}));
    EXPECT_FALSE(table.tap(0, 2));  // its text row takes no tap
    ASSERT_TRUE(table.tap(0, 3));   // "宿舍" below the text row is option C
    EXPECT_EQ(table.questions()[0].paperAnsBodies.at(0).ansC, "Y");
    // Choosing C in a single choice also closes B's text row, which brings the rows back from four
    // to three.
    EXPECT_FALSE(table.otherOpen(0, 1));
    EXPECT_EQ(table.rows(0).size(), 3u);
    // The multiple-choice question's row 1 is option C (B has no text).
    table.tap(1, 1);
    EXPECT_EQ(table.questions()[1].paperAnsBodies.at(0).ansC, "Y");
    EXPECT_TRUE(table.questions()[1].paperAnsBodies.at(0).ansB.empty());
}

TEST_F(QuestionTableTest, SingleChoiceKeepsOneAndUnchoosingLeavesNoAnswer) {
    table.tap(0, 0);
    table.tap(0, 2);
    // This reference points into the answer vector, so it must not be used after the next tap,
    // which empties that vector.
    const auto& answer = table.questions()[0].paperAnsBodies.at(0);
    EXPECT_TRUE(answer.ansA.empty());
    EXPECT_EQ(answer.ansC, "Y");
    table.tap(0, 2);
    // Tapping the chosen option again removes the whole answer record instead of leaving one with
    // blank slots.
    EXPECT_TRUE(table.questions()[0].paperAnsBodies.empty());
}

TEST_F(QuestionTableTest, SettingTheQuestionsAgainDropsEveryBoxAndChoiceOfTheEarlierSet) {
    table.tap(1, 2);  // Other of the multiple choice
    // Taps take a row but texts take an option slot: row 2 of this question is D, so its text is
    // stored under 3.
    table.setOtherText(1, 3, "舊的其它");
    table.setShortAnswerText(2, "舊的簡答");
    table.setQuestions({question(1, "3", {})}, false);
    EXPECT_EQ(table.shortAnswerText(0), "");
    // The new set has a single question, so index 1 is now out of range and has to come back
    // empty, not with the earlier set's open box.
    EXPECT_TRUE(table.openOthers(1).empty());
    auto result = AnswerCheck::check(identity, table);
    EXPECT_EQ(result.failure, "請在調查問卷中第1題下邊的文本框中寫入內容");
}

TEST_F(QuestionTableTest, ReadOnlyShowsStoredOtherTextsAndRefusesTaps) {
    // A stored Other answer holds its text in the letter slot where a plain choice would hold "Y".
    // That text opens the row and fills it without a tap.
    table.setQuestions({question(1, "1", {{'A', "食堂"}, {'B', "其它^"}}, Json{{"ansB", "班車"}})}, true);
    EXPECT_EQ(table.rows(0), (std::vector<Row>{{K::Option, 0}, {K::Option, 1}, {K::OtherText, 1}}));
    EXPECT_EQ(table.otherText(0, 1), "班車");
    EXPECT_FALSE(table.tap(0, 0));
    table.setOtherText(0, 1, "改過");
    EXPECT_EQ(table.otherText(0, 1), "班車");
}

// The check names the first question that fails, in question order, by its own answer.
TEST_F(QuestionTableTest, CheckNamesTheFirstFailingQuestionInOrder) {
    const std::string longText(201, 'x');
    std::string longChinese, fullChinese;
    // In UTF-8 this character takes three bytes, so 200 of them make 600 bytes. Accepting that
    // string and refusing one more character shows that the limit counts characters, not bytes.
    for (int i = 0; i < 200; ++i) fullChinese += "字";
    longChinese = fullChinese + "字";
    struct Case {
        const char* what;
        std::function<void(QuestionTable&)> act;
        std::string failure;
    };
    // An empty failure means the check passed. The lambdas capture the long strings by reference,
    // which works because those locals outlive the loop that runs them.
    const std::vector<Case> cases = {
        {"nothing chosen", [](QuestionTable&) {}, "調查問卷中的第1題還未進行選擇"},
        {"Other chosen without text",
         [](QuestionTable& t) { t.tap(0, 1); },
         "調查問卷中的第1題選擇其它選項必須輸入內容"},
        {"second question unanswered, short answer blank",
         [](QuestionTable& t) { t.tap(0, 0); t.setShortAnswerText(2, "  \n"); },
         "調查問卷中的第2題還未進行選擇"},
        {"short answer only blank",
         [](QuestionTable& t) { t.tap(0, 0); t.tap(1, 0); t.setShortAnswerText(2, " \n "); },
         "請在調查問卷中第3題下邊的文本框中寫入內容"},
        {"short answer over 200 Chinese characters",
         [&](QuestionTable& t) { t.tap(0, 0); t.tap(1, 0); t.setShortAnswerText(2, longChinese); },
         "調查問卷中的第3題超過200個字，請修改"},
        {"short answer of exactly 200 Chinese characters",
         [&](QuestionTable& t) { t.tap(0, 0); t.tap(1, 0); t.setShortAnswerText(2, fullChinese); },
         ""},
        {"Other text of exactly 200 Chinese characters passes to the next question",
         [&](QuestionTable& t) { t.tap(0, 1); t.setOtherText(0, 1, fullChinese); },
         "調查問卷中的第2題還未進行選擇"},
        {"Other text over 200 Chinese characters",
         [&](QuestionTable& t) { t.tap(0, 1); t.setOtherText(0, 1, longChinese); },
         "調查問卷中的第1題超過200個字，請修改"},
        {"Other text over 200 characters",
         [&](QuestionTable& t) { t.tap(0, 1); t.setOtherText(0, 1, longText); },
         "調查問卷中的第1題超過200個字，請修改"},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh table: a choice left from the case before would be un-chosen by
        // the same tap.
        SetUp();
        c.act(table);
        EXPECT_EQ(AnswerCheck::check(identity, table).failure, c.failure) << c.what;
    }
}

TEST_F(QuestionTableTest, APassingCheckSendsWhatTheBoxesShowWithTheSetSlotsOnly) {
    table.tap(0, 1);
    // The blanks around this text are trimmed before sending, as the expected "班車站" shows.
    table.setOtherText(0, 1, "  班車站  ");
    table.tap(1, 0);
    table.tap(1, 2);
    // A multiple choice tolerates an open Other without text as long as another option is chosen,
    // and D is then left out of the answer. A single choice in the same state fails.
    table.setOtherText(1, 3, "");  // Other of a multiple choice left blank beside a choice
    table.setShortAnswerText(2, "第一版");
    ASSERT_TRUE(AnswerCheck::check(identity, table).passed());
    // The check reads the boxes anew on each call, so a passing text from before cannot stand in
    // for one that is now too long.
    table.setShortAnswerText(2, std::string(250, 'y'));  // over the limit: never the older text
    EXPECT_FALSE(AnswerCheck::check(identity, table).passed());
    table.setShortAnswerText(2, "多加班車");
    auto result = AnswerCheck::check(identity, table);
    ASSERT_TRUE(result.passed()) << result.failure;
    EXPECT_EQ(result.questionAnswers,
              Json::parse(R"([{"paperBodyId":101,"ansB":"班車站"},{"paperBodyId":102,"ansA":"Y"},)"
                          R"({"paperBodyId":103,"ansA":"多加班車"}])"));
}

// The questions built here share the id 7, so state that was looked up by id would mix them up.
// Without an item number the key is omitted. Values run from "V0" with the description "值0".
TargetEmpProp identityQuestion(std::optional<long long> item, const std::string& type, int values) {
    Json q{{"targetEmpPropId", 7}, {"fieldTyp", type}, {"propName", "廠區"}, {"empProperities", Json::array()}};
    if (item) q["itemNo"] = *item;
    for (int i = 0; i < values; ++i)
        q["empProperities"].push_back({{"propertyValue", "V" + std::to_string(i)}, {"propertyDesc", "值" + std::to_string(i)}});
    return recordFromJson<TargetEmpProp>(q);
}

TEST(IdentityChoicesTest, StateIsKeptByQuestionWhateverItsItemNumber) {
    // Item numbers out of order or missing must not index another question.
    std::vector<TargetEmpProp> identity{identityQuestion(9, "1", 3), identityQuestion(std::nullopt, "2", 2),
                                        identityQuestion(-4, "3", 2)};
    EXPECT_EQ(IdentityChoices::rowValues(identity[0]).size(), 3u);
    EXPECT_EQ(IdentityChoices::rowValues(identity[2]).size(), 1u);  // another type: one row of the first value
    IdentityChoices::confirm(identity[0], 2);
    // The field shows the description, while the answers sent at the end carry the code: index 2
    // gives "值2" here and "V2" there.
    EXPECT_EQ(IdentityChoices::fieldText(identity[0]), "值2");
    IdentityChoices::confirm(identity[0], 7);  // beyond the sheet: nothing changes
    EXPECT_EQ(IdentityChoices::fieldText(identity[0]), "值2");
    IdentityChoices::tick(identity[0], 0);  // a picker takes no tick
    EXPECT_EQ(IdentityChoices::fieldText(identity[0]), "值2");
    IdentityChoices::tick(identity[1], 1);
    EXPECT_EQ(IdentityChoices::chosenValue(identity[1]), 1u);
    QuestionTable none;
    // With no paper questions, whatever fails below must come from the identity part.
    none.setQuestions({}, false);
    EXPECT_EQ(AnswerCheck::check(identity, none).failure, "個人身份信息中的第-4題還未進行選擇");
    IdentityChoices::tick(identity[1], 1);  // tapped again: un-chosen
    EXPECT_TRUE(identity[1].ansEmpInfos.empty());
    // A question without an item number is named by its position, so index 1 becomes 第2題. The
    // previous failure used the stored -4 as it stood.
    EXPECT_EQ(AnswerCheck::check(identity, none).failure, "個人身份信息中的第2題還未進行選擇");
    IdentityChoices::tick(identity[1], 0);
    IdentityChoices::tick(identity[2], 0);
    auto result = AnswerCheck::check(identity, none);
    ASSERT_TRUE(result.passed());
    // Answers follow the order of the vector, not the item numbers 9, none and -4.
    EXPECT_EQ(result.identityAnswers,
              Json::parse(R"([{"targetEmpPropId":7,"propVal":"V2"},{"targetEmpPropId":7,"propVal":"V0"},)"
                          R"({"targetEmpPropId":7,"propVal":"V0"}])"));
}

}  // namespace
}  // namespace hv::test
