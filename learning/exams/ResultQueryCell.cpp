#include "learning/exams/ResultQueryCell.h"

#include "core/MixUtil.h"
#include "learning/exams/ExamRules.h"
#include "learning/exams/ExamViews.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
std::shared_ptr<hv::Label> resultRowLabel(hv::View& into, hv::Rect frame, double size = 12) {
    auto label = std::make_shared<hv::Label>(frame);
    label->setFont(hv::Font::systemFontOfSize(size));
    into.addSubview(label);
    return label;
}
}  // namespace

ResultQueryCell::ResultQueryCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double W = hv::Screen::mainSize().width;
    setSelectionStyle(SelectionStyle::None);
    auto& content = *contentView();
    examTitle_ = resultRowLabel(content, hv::Rect(10, 6, W - 110, 21), 15);
    examDate_ = resultRowLabel(content, hv::Rect(10, 28, 120, 18));
    examType_ = resultRowLabel(content, hv::Rect(130, 28, 70, 18));
    examState_ = resultRowLabel(content, hv::Rect(200, 28, 60, 18));
    examResult_ = resultRowLabel(content, hv::Rect(10, 48, 60, 18));
    studyScore_ = resultRowLabel(content, hv::Rect(70, 48, 60, 18));
    passScore_ = resultRowLabel(content, hv::Rect(130, 48, 60, 18));
    fullScore_ = resultRowLabel(content, hv::Rect(190, 48, 60, 18));
    reExam_ = ExamViews::button(hv::Rect(W - 80, 29, 70, 30));
    reExam_->setTitle(ExamRules::kReExamTitle);
    MixUtil::setButtonType(*reExam_);
    // The row owns its button: the action never outlives it.
    reExam_->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) {
        if (onReExam) onReExam(record_);
    });
    content.addSubview(reExam_);
}

std::shared_ptr<ResultQueryCell> ResultQueryCell::resultQueryCellWithTableView(hv::TableView& table) {
    if (auto reused = std::dynamic_pointer_cast<ResultQueryCell>(table.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    return std::make_shared<ResultQueryCell>();
}

void ResultQueryCell::setResultQueryModel(const ResultQueryModel& record) {
    record_ = record;
    const auto view = ExamRules::result(record);
    examTitle_->setText(record.coursewareName);
    studyScore_->setText(ExamRules::oneDecimal(record.stuScore));
    fullScore_->setText(ExamRules::oneDecimal(record.totalScore));
    passScore_->setText(ExamRules::oneDecimal(record.passScore));
    examDate_->setText(ExamRules::dayTitle(record.createDate));
    examType_->setText(view.type);
    examResult_->setText(view.result);
    examState_->setText(view.state);
    reExam_->setEnabled(view.reExamEnabled);
    reExam_->setBackgroundColor(view.reExamEnabled ? hv::Color::rgb(0x47, 0x9f, 0xff) : hv::Color::gray());
    reExam_->setTitle(view.reExamTitle);
    reExam_->setAccessibilityIdentifier("result:" + record.coursewareNo);
}
