#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace hv {
class Label;
}

// One page of a paper exam: the question's kind and score, its text and its options.
// A multiple-choice question ticks any options; a single-choice or true/false one
// keeps at most one chosen.
class ExamQuestionPage : public hv::View, public hv::TableViewDataSource, public hv::TableViewDelegate {
public:
    struct Option {
        std::string ansDesc;
        std::string questionId;  // "qsBsHeadId"
        std::string optionId;    // "qsBsBodyId"
    };
    static constexpr double kRowHeight = 30;

    // Null for a question without options: it has no page and no answer.
    static std::shared_ptr<ExamQuestionPage> make(hv::Rect frame, const hv::Json& question, double score);
    ExamQuestionPage(hv::Rect frame, long long type, double score, std::vector<Option> options);
    const char* kind() const override { return "ExamQuestionPage"; }

    // "單選題", "多選題", "判斷題", else "".
    static std::string typeName(long long type);
    bool multiple() const { return type_ == 2; }
    const std::string& questionId() const { return options_.front().questionId; }
    double score() const { return score_; }

    // A tap on option `row`.
    void choose(std::size_t row);
    // The chosen option ids, in the options' order, joined by ",".
    std::string value() const;
    // Chooses the options a saved answer lists ("112,5"); a single choice takes the first.
    void restore(const std::string& savedAnswer);

    const std::shared_ptr<hv::TableView>& table() const { return table_; }
    const std::shared_ptr<hv::Label>& header() const { return header_; }

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return options_.size(); }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return kRowHeight; }
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    void build(const std::string& text);

    long long type_;
    double score_;
    std::vector<Option> options_;
    std::set<std::string> chosen_;
    std::shared_ptr<hv::Label> header_, question_;
    std::shared_ptr<hv::TableView> table_;
};
