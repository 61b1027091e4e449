#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "votes/records/PaperBody.h"

// The rows of a questionnaire's questions as the question widgets show them, and
// what a person's taps and typing do to the questions' answers. A question's option
// rows stand for its options by letter (an empty option has no row); a chosen Other
// option has its text row right after it; a short answer has one text-box row.
// Setting the questions rebuilds everything, so no box or choice of an earlier set
// survives it.
class QuestionTable {
public:
    enum class RowKind { Option, OtherText, ShortAnswer, Empty };
    struct Row {
        RowKind kind = RowKind::Empty;
        int option = -1;  // the option's letter (0 for A) of an option or Other text row
        bool operator==(const Row&) const = default;
    };

    // `readOnly`: a paper answered before; taps and typing change nothing.
    void setQuestions(std::vector<PaperBody> questions, bool readOnly);
    const std::vector<PaperBody>& questions() const { return questions_; }
    bool readOnly() const { return readOnly_; }

    const std::vector<Row>& rows(std::size_t question) const { return rows_.at(question); }
    // Whether option `option` of a question shows as chosen (an Other option while
    // its text row is open).
    bool chosen(std::size_t question, int option) const;
    bool otherOpen(std::size_t question, int option) const;

    // A tap on row `row` of a question; false when it changes nothing.
    bool tap(std::size_t question, std::size_t row);

    // The text in a short answer's box, or in an Other option's box, as typed.
    const std::string& shortAnswerText(std::size_t question) const;
    void setShortAnswerText(std::size_t question, std::string text);
    const std::string& otherText(std::size_t question, int option) const;
    void setOtherText(std::size_t question, int option, std::string text);
    // The open Other options of a question, by letter.
    std::vector<int> openOthers(std::size_t question) const;

    // Writes every typed text into its answer, as the check has accepted them.
    std::vector<PaperBody>& mutableQuestions() { return questions_; }

private:
    void rebuildRows(std::size_t question);
    void closeOther(std::size_t question, int option);

    std::vector<PaperBody> questions_;
    bool readOnly_ = false;
    std::vector<std::vector<Row>> rows_;
    std::vector<std::string> shortAnswers_;
    std::map<std::pair<std::size_t, int>, std::string> otherTexts_;  // an entry per open Other row
};
