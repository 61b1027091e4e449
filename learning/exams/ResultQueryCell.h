#pragma once
#include <functional>
#include <memory>
#include <string>

#include "learning/exams/ResultQueryModel.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class Button;
class Label;
class TableView;
}  // namespace hv

// A row of the result list: courseware, date, kind, state and result, the study,
// pass and full scores, and the re-exam button as the attempt rule allows.
class ResultQueryCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "resultCell";

    ResultQueryCell();
    static std::shared_ptr<ResultQueryCell> resultQueryCellWithTableView(hv::TableView& table);

    // Rewrites every label and the button from `record`: what the record leaves unset
    // shows empty, never what the row showed before.
    void setResultQueryModel(const ResultQueryModel& record);
    std::function<void(const ResultQueryModel&)> onReExam;

    const std::shared_ptr<hv::Label>& examTitle() const { return examTitle_; }
    const std::shared_ptr<hv::Label>& examDate() const { return examDate_; }
    const std::shared_ptr<hv::Label>& examType() const { return examType_; }
    const std::shared_ptr<hv::Label>& examState() const { return examState_; }
    const std::shared_ptr<hv::Label>& examResult() const { return examResult_; }
    const std::shared_ptr<hv::Label>& studyScore() const { return studyScore_; }
    const std::shared_ptr<hv::Label>& passScore() const { return passScore_; }
    const std::shared_ptr<hv::Label>& fullScore() const { return fullScore_; }
    const std::shared_ptr<hv::Button>& reExam() const { return reExam_; }

private:
    ResultQueryModel record_;
    std::shared_ptr<hv::Label> examTitle_, examDate_, examType_, examState_, examResult_, studyScore_, passScore_,
        fullScore_;
    std::shared_ptr<hv::Button> reExam_;
};
