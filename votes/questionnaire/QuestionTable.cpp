/*
 * Keeps a questionnaire's answers and the rows that show them in step. setQuestions loads the
 * answers given into two side stores, short answers by question and Other texts by question and
 * option, then derives the rows. A tap changes the answer slots or the Other texts and derives
 * that question's rows again, while typing touches only the side stores. An entry in otherTexts_,
 * even an empty one, is what makes an Other option count as open.
 */
#include "votes/questionnaire/QuestionTable.h"

#include "votes/records/PaperAnswers.h"

namespace {
// The text getters return references, so the empty result needs an object that outlives the call.
const std::string kNoText;

bool isOther(const PaperBody& question, int option) { return question.option(option) == PaperBody::kOtherOption; }
}  // namespace

void QuestionTable::setQuestions(std::vector<PaperBody> questions, bool readOnly) {
    questions_ = std::move(questions);
    readOnly_ = readOnly;
    rows_.assign(questions_.size(), {});
    shortAnswers_.assign(questions_.size(), {});
    otherTexts_.clear();
    for (std::size_t i = 0; i < questions_.size(); ++i) {
        const PaperBody& question = questions_[i];
        const PaperAnsBody* answer = question.paperAnsBodies.empty() ? nullptr : &question.paperAnsBodies.front();
        if (question.isShortAnswer()) {
            if (answer) shortAnswers_[i] = answer->ansA;
        } else if (answer) {
            // An Other option's slot holds its typed text, so a filled slot reopens the row with
            // that text.
            for (int k = 0; k < PaperBody::kOptions; ++k)
                if (isOther(question, k) && !answer->slot(k).empty()) otherTexts_[{i, k}] = answer->slot(k);
        }
        rebuildRows(i);
    }
}

// Needs otherTexts_ up to date first. Row numbers are not option letters: with only A and C filled
// and C an open Other, the rows are option 0, option 2, text 2, so tapping row 1 means C.
void QuestionTable::rebuildRows(std::size_t i) {
    const PaperBody& question = questions_[i];
    std::vector<Row> rows;
    if (question.isShortAnswer()) {
        rows.push_back({RowKind::ShortAnswer, -1});
    } else {
        for (int k = 0; k < PaperBody::kOptions; ++k) {
            if (question.option(k).empty()) continue;
            rows.push_back({RowKind::Option, k});
            if (otherOpen(i, k)) rows.push_back({RowKind::OtherText, k});
        }
        if (rows.empty()) rows.push_back({RowKind::Empty, -1});
    }
    rows_[i] = std::move(rows);
}

bool QuestionTable::otherOpen(std::size_t question, int option) const {
    return otherTexts_.count({question, option}) > 0;
}

bool QuestionTable::chosen(std::size_t i, int option) const {
    if (i >= questions_.size() || option < 0 || option >= PaperBody::kOptions) return false;
    // An Other just tapped has an entry but no text in its slot yet, so the entry is asked first.
    if (otherOpen(i, option)) return true;
    const PaperBody& question = questions_[i];
    return !question.paperAnsBodies.empty() && !question.paperAnsBodies.front().slot(option).empty();
}

void QuestionTable::closeOther(std::size_t i, int option) {
    otherTexts_.erase({i, option});
    PaperAnswers::unchoose(questions_[i], option);
}

bool QuestionTable::tap(std::size_t i, std::size_t row) {
    if (readOnly_ || i >= questions_.size() || row >= rows_[i].size()) return false;
    const Row tapped = rows_[i][row];
    if (tapped.kind != RowKind::Option) return false;
    PaperBody& question = questions_[i];
    const int k = tapped.option;
    if (question.isMultipleChoice()) {
        if (chosen(i, k)) {
            if (isOther(question, k)) closeOther(i, k);
            else PaperAnswers::unchoose(question, k);
        } else if (isOther(question, k)) {
            otherTexts_[{i, k}] = "";
        } else {
            PaperAnswers::choose(question, k);
        }
    } else if (question.qustionTyp == "1" || question.qustionTyp == "4") {
        if (chosen(i, k)) {
            otherTexts_.erase({i, k});
            question.paperAnsBodies.clear();
        } else {
            // One choice at a time: the question's Other rows close before the new option is
            // taken.
            for (int other = 0; other < PaperBody::kOptions; ++other) otherTexts_.erase({i, other});
            PaperAnswers::choose(question, k);  // clears the other slots; an Other slot stays unset
            if (isOther(question, k)) otherTexts_[{i, k}] = "";
        }
    } else {
        return false;
    }
    // Reached only after a change; the paths that return false leave the rows as they were.
    rebuildRows(i);
    return true;
}

const std::string& QuestionTable::shortAnswerText(std::size_t question) const {
    return question < shortAnswers_.size() ? shortAnswers_[question] : kNoText;
}

void QuestionTable::setShortAnswerText(std::size_t question, std::string text) {
    if (readOnly_ || question >= shortAnswers_.size() || !questions_[question].isShortAnswer()) return;
    shortAnswers_[question] = std::move(text);
}

const std::string& QuestionTable::otherText(std::size_t question, int option) const {
    auto found = otherTexts_.find({question, option});
    return found == otherTexts_.end() ? kNoText : found->second;
}

// Text for an option whose row has closed is dropped, since storing it would mark the option as
// open again.
void QuestionTable::setOtherText(std::size_t question, int option, std::string text) {
    auto found = otherTexts_.find({question, option});
    if (readOnly_ || found == otherTexts_.end()) return;
    found->second = std::move(text);
}

std::vector<int> QuestionTable::openOthers(std::size_t question) const {
    std::vector<int> open;
    for (const auto& [key, text] : otherTexts_)
        if (key.first == question) open.push_back(key.second);
    return open;
}
