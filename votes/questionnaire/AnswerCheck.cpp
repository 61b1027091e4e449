/*
 * Checks a questionnaire's answers and, if all pass, builds the two JSON arrays to be saved. Each
 * question's typed texts are committed to the table as it is checked, so a failure further on
 * leaves the earlier texts written. The arrays are built last, from the table's updated questions.
 */
#include "votes/questionnaire/AnswerCheck.h"

#include "platform/foundation/Text.h"
#include "votes/questionnaire/QuestionTable.h"
#include "votes/records/PaperAnswers.h"
#include "votes/records/PaperHeader.h"
#include "votes/records/QuestionNumber.h"

namespace {
// Counts UTF-16 units, so a character outside the basic plane counts as two; a text of exactly the
// maximum length passes.
bool tooLong(const std::string& text) { return hv::Text::utf16Length(text) > PaperAnswers::kMaxTextLength; }

// The failure of question `i`, or empty after its typed texts went into its answer.
std::string checkQuestion(QuestionTable& table, std::size_t i, AnswerCheck::Rules rules) {
    PaperBody& question = table.mutableQuestions()[i];
    const std::string number = questionNumber(question.itemNo, i);
    if (question.isShortAnswer()) {
        std::string text = hv::Text::trim(table.shortAnswerText(i));
        if (text.empty())
            return "請在調查問卷中第" + (rules.shortAnswerByItemNo ? number : std::to_string(i + 1)) +
                   "題下邊的文本框中寫入內容";
        if (tooLong(text)) return "調查問卷中的第" + number + "題" + PaperAnswers::kTooLongMessage;
        PaperAnswers::commitText(question, -1, text);
        return {};
    }
    bool otherWithoutText = false;
    for (int option : table.openOthers(i)) {
        std::string text = hv::Text::trim(table.otherText(i, option));
        if (tooLong(text)) return "調查問卷中的第" + number + "題" + PaperAnswers::kTooLongMessage;
        // A blank Other is only remembered, so the texts of the remaining options are still
        // checked for length and committed.
        if (text.empty()) otherWithoutText = true;
        else PaperAnswers::commitText(question, option, text);
    }
    if (otherWithoutText && rules.otherAlwaysNeedsText) return "調查問卷中的第" + number + "題選擇其它選項必須輸入內容";
    // Asked after the commits, so a text just typed can count. Without the strict rule, another
    // valid answer excuses a blank Other; if there is none, the blank Other is the reported
    // reason.
    if (PaperAnswers::answered(question)) return {};
    if (otherWithoutText) return "調查問卷中的第" + number + "題選擇其它選項必須輸入內容";
    return "調查問卷中的第" + number + "題還未進行選擇";
}
}  // namespace

AnswerCheck::Result AnswerCheck::check(std::vector<TargetEmpProp>& identity, QuestionTable& table, Rules rules) {
    Result result;
    for (std::size_t i = 0; i < identity.size(); ++i) {
        const TargetEmpProp& question = identity[i];
        // An identity question counts as answered when its first entry has a value; the list is
        // tested for emptiness before front is read.
        if (question.ansEmpInfos.empty() || question.ansEmpInfos.front().propVal.empty()) {
            result.failure = "個人身份信息中的第" + questionNumber(question.itemNo, i) + "題還未進行選擇";
            return result;
        }
    }
    for (std::size_t i = 0; i < table.questions().size(); ++i) {
        result.failure = checkQuestion(table, i, rules);
        if (!result.passed()) return result;
    }
    // A temporary paper carries both lists to the answer builders. It copies the questions, so it
    // has to be filled after the loop has committed the texts.
    PaperHeader paper;
    paper.targetEmpProps = identity;
    paper.paperBodies = table.questions();
    result.identityAnswers = PaperAnswers::identityAnswers(paper);
    result.questionAnswers = PaperAnswers::answerBodies(paper);
    return result;
}

AnswerCheck::Result AnswerCheck::check(std::vector<TargetEmpProp>& identity, QuestionTable& table) {
    return check(identity, table, Rules{});
}
