#include "learning/exams/ExamOnLineCell.h"
#include "learning/exams/ExamViews.h"

#include "learning/exams/ExamRules.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

ExamOnLineCell::ExamOnLineCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double W = hv::Screen::mainSize().width;
    setSelectionStyle(SelectionStyle::None);
    auto& content = *contentView();
    coursewareName_ = ExamViews::label(content, hv::Rect(10, 8, W - 110, 21), 15);
    testType_ = ExamViews::label(content, hv::Rect(10, 34, 90, 18), 12);
    studyScore_ = ExamViews::label(content, hv::Rect(100, 34, 80, 18), 12);
    stuTime_ = ExamViews::label(content, hv::Rect(10, 58, W - 110, 18), 12);
    examStart_ = ExamViews::button(hv::Rect(W - 90, 29, 80, 30));
    // The row owns its button: the action never outlives it.
    examStart_->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) {
        if (onStart) onStart(record_);
    });
    content.addSubview(examStart_);
}

std::shared_ptr<ExamOnLineCell> ExamOnLineCell::examOnLineCellWithTableView(hv::TableView& table) {
    if (auto reused = std::dynamic_pointer_cast<ExamOnLineCell>(table.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    return std::make_shared<ExamOnLineCell>();
}

void ExamOnLineCell::setExamOnLineModel(const ExamOnLineModel& record) {
    record_ = record;
    coursewareName_->setText(record.coursewareName);
    studyScore_->setText(ExamRules::oneDecimal(record.stuScore) + "分");
    // A row reused for a record without a date shows none, not the last one's.
    stuTime_->setText(ExamRules::dayTitle(record.stuTime));
    testType_->setText(ExamRules::testTypeText(record.testType));
    examStart_->setTitle(record.isSubmit == "N" ? "繼續考試" : "開始考試");
    // What a person names the button by in hv, one per exam.
    examStart_->setAccessibilityIdentifier("exam:" + record.coursewareNo);
}
