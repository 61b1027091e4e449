/*
 * Lays out one detail row with a name on the left, an amount on the right and, for pay items only,
 * a second text below. Cells are reused between rows, so each fill has to undo what an earlier one
 * changed: the factory restores fonts and colour, and the setters restore heights. All setters
 * except the pay-item one go through setOneLine.
 */
#include "salary/details/SalaryFineCell.h"

#include <cstdio>

#include "core/Money.h"
#include "core/ServerDate.h"
#include "attendance/records/AttendanceRecord.h"
#include "attendance/records/EcardPosRecord.h"
#include "attendance/records/LeaveRecord.h"
#include "attendance/records/OvertimeRecord.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "salary/details/SalaryFineAmounts.h"
#include "salary/details/PayItemAmountHeight.h"

std::shared_ptr<SalaryFineCell> SalaryFineCell::salaryFineCellWithTableView(hv::TableView& table) {
    // The cast gives null both when nothing is queued and when the queued cell has another type;
    // either way a new cell is made.
    auto cell = std::dynamic_pointer_cast<SalaryFineCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    if (!cell) cell = std::make_shared<SalaryFineCell>();
    cell->resetFonts();
    return cell;
}

SalaryFineCell::SalaryFineCell() : hv::TableViewCell(hv::TableViewCell::Style::Default, kIdentifier) {
    const double width = hv::Screen::mainSize().width;
    setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    categoryNameLabel = std::make_shared<hv::Label>(hv::Rect(8, 8, width - 81, 21));
    categoryNameLabel->setNumberOfLines(0);
    plusAmountLabel = std::make_shared<hv::Label>(hv::Rect(width - 158, 8, 150, 21));
    plusAmountLabel->setTextAlignment(hv::TextAlignment::Right);
    plusItemsLabel = std::make_shared<hv::Label>(hv::Rect(8, 37, width - 16, 21));
    plusItemsLabel->setFont(hv::Font::systemFontOfSize(14));
    plusItemsLabel->setNumberOfLines(0);
    auto content = contentView();
    content->addSubview(categoryNameLabel);
    content->addSubview(plusAmountLabel);
    content->addSubview(plusItemsLabel);
    resetFonts();
}

// Undoes the smaller fonts and the gray that setEcardPos applies. Without it, a reused cell would
// carry them into its next row.
void SalaryFineCell::resetFonts() {
    categoryNameLabel->setFont(hv::Font::systemFontOfSize(17));
    plusAmountLabel->setFont(hv::Font::systemFontOfSize(17));
    plusAmountLabel->setTextColor(hv::Color::black());
}

void SalaryFineCell::setOneLine(const std::string& name, const std::string& amount) {
    auto frame = categoryNameLabel->frame();
    // The height goes back to 21 because setWarePlusHeight may have stretched this label in an
    // earlier use.
    categoryNameLabel->setFrame(hv::Rect(frame.x(), frame.y(), frame.width(), 21));
    categoryNameLabel->setText(name);
    plusAmountLabel->setText(amount);
    auto items = plusItemsLabel->frame();
    // Collapsed to zero height and emptied, so no pay-item text from an earlier use shows under
    // the single line.
    plusItemsLabel->setFrame(hv::Rect(items.x(), items.y(), items.width(), 0));
    plusItemsLabel->setText("");
}

void SalaryFineCell::setWarePlusHeight(const PayItemAmountHeight& row) {
    const auto& record = row.warePlus();
    auto frame = categoryNameLabel->frame();
    categoryNameLabel->setFrame(hv::Rect(frame.x(), frame.y(), frame.width(), row.categoryNameHeight));
    categoryNameLabel->setText(record.categoryName);
    char amount[64];
    std::snprintf(amount, sizeof amount, "%.1f元", record.plusAmount.value_or(0));
    plusAmountLabel->setText(amount);
    auto items = plusItemsLabel->frame();
    // The top offset is the 8 above the name plus the 8 below it. A one-line name of 21 puts this
    // label at 37, its position in the constructor, and a taller name pushes it down.
    plusItemsLabel->setFrame(hv::Rect(items.x(), row.categoryNameHeight + 16, items.width(), row.plusItemHeight));
    plusItemsLabel->setText("項目:" + record.plusItem);
}

void SalaryFineCell::setOmsList90Days(const OvertimeRecord& record) {
    setOneLine(ServerDate(record.wkDate).dayTitle(), record.wkTimeNum2 + "H");
}

void SalaryFineCell::setLavDetail(const LeaveRecord& record) {
    setOneLine(ServerDate(record.eclsDate).dayTitle(), record.lavHour + "H");
}

// Reads the cell's type member, so a reused cell needs its type assigned first, or the amount is
// worded for the earlier row's kind.
void SalaryFineCell::setAttendanceRecords(const AttendanceRecord& record) {
    setOneLine(ServerDate(record.whatDate).dayTitle(), SalaryFineAmounts::attendanceText(type, record));
}

void SalaryFineCell::dormitoryWithTitle(const std::string& title, float price) {
    setOneLine(title, Money::fromValue(price).text("元"));
}

void SalaryFineCell::setEcardPos(const EcardPosRecord& record) {
    // Device name and amount share the right-hand label: "A" with "12.5" reads "A12.5元", and
    // "A12.5元(減免)" when isExempt is "Y".
    std::string amount = record.devName + record.xfusemoney + (record.isExempt == "Y" ? "元(減免)" : "元");
    setOneLine(ServerDate(record.xfposday).timeOfDay(), amount);
    // Applied after setOneLine and only for this kind of row; resetFonts takes these back when the
    // cell is next handed out.
    categoryNameLabel->setFont(hv::Font::systemFontOfSize(15));
    plusAmountLabel->setFont(hv::Font::systemFontOfSize(14));
    plusAmountLabel->setTextColor(hv::Color::gray());
}
