/*
 * Lays out a result row once and then refills it from one record after another as the table reuses
 * it. ExamRules::result decides the type, state, result and re-exam offer, and the row only
 * displays them. A tap on the button hands the row's stored record to onReExam, so the row itself
 * knows nothing of navigation.
 */
#include "learning/exams/ResultQueryCell.h"

#include "learning/exams/ExamRules.h"
#include "learning/exams/ExamViews.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

ResultQueryCell::ResultQueryCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double W = hv::Screen::mainSize().width;
    setSelectionStyle(SelectionStyle::None);
    auto& content = *contentView();
    // The title ends at W - 100, which keeps it 20 clear of the button that starts at W - 80.
    examTitle_ = ExamViews::label(content, hv::Rect(10, 6, W - 110, 21), 15);
    examDate_ = ExamViews::label(content, hv::Rect(10, 28, 120, 18), 12);
    examType_ = ExamViews::label(content, hv::Rect(130, 28, 70, 18), 12);
    examState_ = ExamViews::label(content, hv::Rect(200, 28, 60, 18), 12);
    examResult_ = ExamViews::label(content, hv::Rect(10, 48, 60, 18), 12);
    studyScore_ = ExamViews::label(content, hv::Rect(70, 48, 60, 18), 12);
    passScore_ = ExamViews::label(content, hv::Rect(130, 48, 60, 18), 12);
    fullScore_ = ExamViews::label(content, hv::Rect(190, 48, 60, 18), 12);
    reExam_ = ExamViews::button(hv::Rect(W - 80, 29, 70, 30));
    reExam_->setTitle(ExamRules::kReExamTitle);
    // The row owns its button: the action never outlives it.
    reExam_->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) {
        // record_ is read at the moment of the tap, so a reused row acts on the record it shows
        // now. Without a handler the tap does nothing.
        if (onReExam) onReExam(record_);
    });
    content.addSubview(reExam_);
}

std::shared_ptr<ResultQueryCell> ResultQueryCell::resultQueryCellWithTableView(hv::TableView& table) {
    // A reused row still carries its old texts, record and handler, so the caller has to set them
    // again. An empty queue or a cell of another class makes the cast null, and a new row is
    // built.
    if (auto reused = std::dynamic_pointer_cast<ResultQueryCell>(table.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    return std::make_shared<ResultQueryCell>();
}

void ResultQueryCell::setResultQueryModel(const ResultQueryModel& record) {
    // The row keeps a copy, so a later tap does not depend on the caller's record still existing.
    record_ = record;
    const auto view = ExamRules::result(record);
    examTitle_->setText(record.coursewareName);
    // An unset score shows as "0.0" in these three labels, while the result text follows its own
    // rule in ExamRules.
    studyScore_->setText(ExamRules::oneDecimal(record.stuScore));
    fullScore_->setText(ExamRules::oneDecimal(record.totalScore));
    passScore_->setText(ExamRules::oneDecimal(record.passScore));
    examDate_->setText(ExamRules::dayTitle(record.createDate));
    examType_->setText(view.type);
    examResult_->setText(view.result);
    examState_->setText(view.state);
    reExam_->setEnabled(view.reExamEnabled);
    // The colour is set for both outcomes, since a reused row would otherwise keep the one from
    // its previous record.
    reExam_->setBackgroundColor(view.reExamEnabled ? hv::Color::rgb(0x47, 0x9f, 0xff) : hv::Color::gray());
    // Every branch of ExamRules::result sets a title, so the one given in the constructor is
    // replaced here.
    reExam_->setTitle(view.reExamTitle);
    reExam_->setAccessibilityIdentifier("result:" + record.coursewareNo);
}
