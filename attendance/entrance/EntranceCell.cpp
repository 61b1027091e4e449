/*
 * Shows one entrance record as a clock time on the left and its position text on the right. The
 * cell keeps the record it was given, and setMenJinRecord replaces both texts, so a recycled cell
 * shows nothing old.
 */
#include "attendance/entrance/EntranceCell.h"

#include "core/ServerDate.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

EntranceCell::EntranceCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    cardTime = std::make_shared<hv::Label>();
    pos = std::make_shared<hv::Label>();
    pos->setTextAlignment(hv::TextAlignment::Right);
    contentView()->addSubview(cardTime);
    contentView()->addSubview(pos);
}

std::shared_ptr<EntranceCell> EntranceCell::entranceCellWithTableView(hv::TableView& tableView) {
    auto cell = std::dynamic_pointer_cast<EntranceCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    // A null cast result, from an empty queue or another cell type, leads to a new cell.
    return cell ? cell : std::make_shared<EntranceCell>();
}

std::string EntranceCell::clockTime(const std::string& cardtime) { return ServerDate::reformat(cardtime, "HH:mm:ss"); }

void EntranceCell::setMenJinRecord(EntranceRecord record) {
    // The parameter is moved from here, so the lines below read the stored member.
    menJinRecord_ = std::move(record);
    cardTime->setText(clockTime(menJinRecord_.cardtime));
    pos->setText(menJinRecord_.pos);
}

void EntranceCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    double width = contentView()->bounds().width();
    // Each label gets half the width less a 15 margin at the outer edge: at 320, 15 to 160 and 160
    // to 305.
    cardTime->setFrame(hv::Rect(15, 7, width / 2 - 15, 30));
    pos->setFrame(hv::Rect(width / 2, 7, width / 2 - 15, 30));
}
