/*
 * Builds and fills one row of the report list. The constructor creates the labels and the answer
 * box once, and setExceptHeight then sets the texts and the frames that depend on them. The
 * heights come ready from the row layout, so its record must be set before it is passed in.
 */
#include "salary/feedback/ExceptFeedbackCell.h"

#include "core/ServerDate.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

std::shared_ptr<ExceptFeedbackCell> ExceptFeedbackCell::exceptFeedbackCellWithTabelView(hv::TableView& table) {
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // type; either way a new one is made.
    if (auto cell = std::dynamic_pointer_cast<ExceptFeedbackCell>(table.dequeueReusableCellWithIdentifier(kIdentifier)))
        return cell;
    return std::make_shared<ExceptFeedbackCell>();
}

ExceptFeedbackCell::ExceptFeedbackCell() : hv::TableViewCell(hv::TableViewCell::Style::Default, kIdentifier) {
    const double width = hv::Screen::mainSize().width;
    setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    dateLabel = std::make_shared<hv::Label>(hv::Rect(8, 8, width - 16, 21));
    dateLabel->setFont(hv::Font::systemFontOfSize(10));
    dateLabel->setTextColor(hv::Color::gray());
    dateLabel->setTextAlignment(hv::TextAlignment::Center);
    questLabel = std::make_shared<hv::Label>();
    questLabel->setFont(hv::Font::systemFontOfSize(14));
    questLabel->setNumberOfLines(0);
    answerView = std::make_shared<hv::View>();
    answerView->setBackgroundColor(hv::Color::rgb(245, 245, 245));
    answerTitleLabel = std::make_shared<hv::Label>(hv::Rect(0, 8, width - 30, 21));
    answerTitleLabel->setText("人資回復");
    answerTitleLabel->setFont(hv::Font::boldSystemFontOfSize(15));
    answerLabel = std::make_shared<hv::Label>();
    answerLabel->setFont(hv::Font::systemFontOfSize(14));
    answerLabel->setNumberOfLines(0);
    answerView->addSubview(answerTitleLabel);
    answerView->addSubview(answerLabel);
    auto content = contentView();
    content->addSubview(dateLabel);
    content->addSubview(questLabel);
    content->addSubview(answerView);
}

void ExceptFeedbackCell::setExceptHeight(const ExceptFeedbackCellHeight& row) {
    const double width = hv::Screen::mainSize().width;
    const auto& record = row.complaint();
    dateLabel->setText(ServerDate::reformat(record.createDate.value_or(""), "yyyy年MM月dd日 EE HH:mm"));
    // The report starts at y 37, below the date; the cell height in setComplaint starts from the
    // same 37, so both must change together.
    questLabel->setFrame(hv::Rect(15, 8 + 21 + 8, width - 30, row.heightOfQuest));
    questLabel->setText(row.questText());
    // Only the current record's texts show: a reused row loses an earlier answer.
    answerView->setHidden(!row.hasAnswer());
    answerLabel->setText(row.hasAnswer() ? *record.dealResult : std::string());
    // Reads the report's frame set just above, so the order matters: a report 42 high puts the box
    // at 37 + 42 + 8 = 87.
    answerView->setFrame(hv::Rect(15, questLabel->frame().maxY() + 8, width - 30, row.heightOfAnswerView));
    // Relative to the answer box, below its title; the text was measured at this same width.
    answerLabel->setFrame(hv::Rect(5, 8 + 21 + 8, width - 40, row.heightOfAnswer));
}
