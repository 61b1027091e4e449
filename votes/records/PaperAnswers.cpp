/*
 * Writes a respondent's choices and texts into the records of a paper, then gathers them as JSON
 * for sending. The paper itself is the only state: each setter edits the answer list inside one
 * question, and the gathering functions later read the first entry of each list. Questionnaire
 * questions drop an answer with no slot set, while an un-chosen vote item keeps an empty one, so
 * the two kinds are filtered differently when gathered.
 */
#include "votes/records/PaperAnswers.h"

#include <ostream>

#include "platform/foundation/Text.h"
#include "votes/records/PaperHeader.h"

namespace {
// Returns the question's single answer, creating it with the question's id when there is none and
// dropping extras. The reference points into the vector, so it must not be used once forgetIfEmpty
// has cleared it.
PaperAnsBody& answerOf(PaperBody& question) {
    if (question.paperAnsBodies.empty()) {
        PaperAnsBody fresh;
        fresh.paperBodyId = question.paperBodyId;
        question.paperAnsBodies.push_back(std::move(fresh));
    }
    question.paperAnsBodies.resize(1);
    return question.paperAnsBodies.front();
}

void forgetIfEmpty(PaperBody& question) {
    if (!question.paperAnsBodies.empty() && !question.paperAnsBodies.front().answered()) question.paperAnsBodies.clear();
}

}  // namespace

std::ostream& operator<<(std::ostream& out, PaperAnswers::Commit commit) {
    switch (commit) {
        case PaperAnswers::Commit::Stored: return out << "Stored";
        case PaperAnswers::Commit::Empty: return out << "Empty";
        case PaperAnswers::Commit::TooLong: return out << "TooLong";
    }
    return out << "Commit(" << static_cast<int>(commit) << ")";
}

void PaperAnswers::choose(PaperBody& question, int index) {
    if (index < 0 || index >= PaperBody::kOptions) return;
    PaperAnsBody& answer = answerOf(question);
    // A single choice starts from blank slots: choosing B after A clears ansA, then sets ansB to
    // "Y".
    if (!question.isMultipleChoice())
        for (int i = 0; i < PaperAnsBody::kSlots; ++i) answer.slot(i).clear();
    // With Other as a single choice all slots are now blank, so the answer is removed below and
    // the question counts as unanswered until commitText stores a text.
    if (question.option(index) != PaperBody::kOtherOption) answer.slot(index) = "Y";
    forgetIfEmpty(question);
}

void PaperAnswers::unchoose(PaperBody& question, int index) {
    if (index < 0 || index >= PaperBody::kOptions || question.paperAnsBodies.empty()) return;
    answerOf(question).slot(index).clear();
    forgetIfEmpty(question);
}

PaperAnswers::Commit PaperAnswers::commitText(PaperBody& question, int index, const std::string& typed) {
    std::string text = hv::Text::trim(typed);
    // Length is checked after trimming, so surrounding blanks don't count; exactly 200 units pass.
    // Both early returns leave the earlier answer untouched.
    if (hv::Text::utf16Length(text) > kMaxTextLength) return Commit::TooLong;
    if (text.empty()) return Commit::Empty;
    if (question.isShortAnswer()) {
        PaperAnsBody answer;
        answer.paperBodyId = question.paperBodyId;
        // A short answer has no options, so `index` is ignored and the text takes the first slot.
        answer.ansA = text;
        question.paperAnsBodies = {std::move(answer)};
    } else if (index >= 0 && index < PaperBody::kOptions) {
        PaperAnsBody& answer = answerOf(question);
        if (!question.isMultipleChoice())
            for (int i = 0; i < PaperAnsBody::kSlots; ++i) answer.slot(i).clear();
        answer.slot(index) = text;
    }
    return Commit::Stored;
}

bool PaperAnswers::answered(const PaperBody& question) {
    return !question.paperAnsBodies.empty() && question.paperAnsBodies.front().answered();
}

void PaperAnswers::chooseValue(TargetEmpProp& question, const std::string& propertyValue) {
    AnsEmpInfo answer;
    answer.targetEmpPropId = question.targetEmpPropId;
    answer.propVal = propertyValue;
    question.ansEmpInfos = {std::move(answer)};
}

void PaperAnswers::clearValue(TargetEmpProp& question) { question.ansEmpInfos.clear(); }

void PaperAnswers::chooseVoteItem(PaperBody& item) {
    PaperAnsBody answer;
    answer.paperBodyId = item.paperBodyId;
    answer.ansA = "Y";
    item.paperAnsBodies = {std::move(answer)};
}

// The blank answer carries no paperBodyId and no ansA, so voteChosen reports false and voteBody
// skips it.
void PaperAnswers::unchooseVoteItem(PaperBody& item) { item.paperAnsBodies = {PaperAnsBody{}}; }

hv::Json PaperAnswers::voteBody(const PaperHeader& paper, const std::string& paperNo) {
    hv::Json answers = hv::Json::array();
    for (const auto& item : paper.paperBodies) {
        if (item.paperAnsBodies.empty()) continue;
        const PaperAnsBody& answer = item.paperAnsBodies.front();
        if (answer.paperBodyId && !answer.ansA.empty()) answers.push_back(hv::recordToJson(answer));
    }
    return hv::Json{{"paperNo", paperNo}, {"ansEmpInfos", hv::Json::array()}, {"paperAnsBodies", answers}};
}

hv::Json PaperAnswers::answerBodies(const PaperHeader& paper) {
    hv::Json answers = hv::Json::array();
    // Skips questions whose stored answer has no slot set, and sends only the first answer of the
    // others.
    for (const auto& question : paper.paperBodies)
        if (answered(question)) answers.push_back(hv::recordToJson(question.paperAnsBodies.front()));
    return answers;
}

hv::Json PaperAnswers::identityAnswers(const PaperHeader& paper) {
    hv::Json answers = hv::Json::array();
    for (const auto& question : paper.targetEmpProps)
        if (!question.ansEmpInfos.empty()) answers.push_back(hv::recordToJson(question.ansEmpInfos.front()));
    return answers;
}
