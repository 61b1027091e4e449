#pragma once
#include <functional>
#include <memory>
#include <string>

#include "learning/exams/ExamOnLineModel.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class Button;
class Label;
class TableView;
}  // namespace hv

// A row of the online-exam list: courseware, study score, study time, the kind of
// exam and its start button ("開始考試", or "繼續考試" for a saved exam).
class ExamOnLineCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "examCell";
    static constexpr double kHeight = 88;

    ExamOnLineCell();
    static std::shared_ptr<ExamOnLineCell> examOnLineCellWithTableView(hv::TableView& table);

    // Rewrites every label and the button's title from `record`.
    void setExamOnLineModel(const ExamOnLineModel& record);
    // What the button does with the row's exam.
    std::function<void(const ExamOnLineModel&)> onStart;

    const std::shared_ptr<hv::Label>& coursewareName() const { return coursewareName_; }
    const std::shared_ptr<hv::Label>& stuTime() const { return stuTime_; }
    const std::shared_ptr<hv::Label>& testType() const { return testType_; }
    const std::shared_ptr<hv::Label>& studyScore() const { return studyScore_; }
    const std::shared_ptr<hv::Button>& examStart() const { return examStart_; }

private:
    ExamOnLineModel record_;
    std::shared_ptr<hv::Label> coursewareName_, stuTime_, testType_, studyScore_;
    std::shared_ptr<hv::Button> examStart_;
};
