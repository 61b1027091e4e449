#pragma once
#include <memory>

#include "votes/lists/VotePaperCell.h"

// One questionnaire in the questionnaire lists: laid out as a vote paper's row, with
// "[實名調查]" or "[匿名調查]" before its title, reused only among questionnaire rows.
class QuestionnaireCell : public VotePaperCell {
public:
    static constexpr const char* kIdentifier = "QuestionnaireCell";
    QuestionnaireCell() : VotePaperCell(kIdentifier) {}
    const char* kind() const override { return "QuestionnaireCell"; }
    static std::shared_ptr<QuestionnaireCell> questionnaireCellWithTableView(hv::TableView& table);
};
