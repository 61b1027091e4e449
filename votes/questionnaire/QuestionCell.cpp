/*
 * Wraps a question table in one row of a host table, with a QuestionTableSource supplying its
 * content.
 */
#include "votes/questionnaire/QuestionCell.h"

#include "platform/ui/TableView.h"
#include "votes/questionnaire/QuestionTableSource.h"
#include "votes/records/PaperText.h"

QuestionCell::QuestionCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setBackgroundColor(hv::Color{1, 1, 1, 0.8});
    // The height stays 0 until the host sets the frame through tableView(); with scrolling off,
    // that frame must hold all the questions.
    tableView_ = std::make_shared<hv::TableView>(hv::Rect(0, 0, PaperText::screenWidth(), 0));
    tableView_->setBackgroundColor(hv::Color::clear());
    tableView_->setScrollEnabled(false);
    contentView()->addSubview(tableView_);
    source_ = QuestionTableSource::on(tableView_);
}

// New and reused cells both come with their source attached, but a reused one still has its former
// table and callbacks, so the host must set them again.
std::shared_ptr<QuestionCell> QuestionCell::questionCellWithPaperBody(hv::TableView& host) {
    auto cell = std::dynamic_pointer_cast<QuestionCell>(host.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<QuestionCell>();
}
