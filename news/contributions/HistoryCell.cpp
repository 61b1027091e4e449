/*
 * Lays out one contribution as five caption and value lines with the state at the top right, and
 * fills it from a record. A table gets its cell from the factory, then passes the record to
 * setContributeUserInfo(), which writes each value label again, so a reused cell keeps nothing of
 * its former row.
 */
#include "news/contributions/HistoryCell.h"

#include "core/ServerDate.h"
#include "news/contributions/ContributeStatus.h"
#include "platform/foundation/Format.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

HistoryCell::HistoryCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    double w = hv::Screen::bounds().size.width;
    // Values start at 90 and are w - 170 wide, so they end at w - 80, just short of the state
    // label at w - 75. Lines are 24 apart; the last ends at 122, within the row's 130.
    auto pair = [&](double y, const char* title, std::shared_ptr<hv::Label>& caption, std::shared_ptr<hv::Label>& value) {
        caption = std::make_shared<hv::Label>(hv::Rect(10, y, 80, 21));
        caption->setText(title);
        value = std::make_shared<hv::Label>(hv::Rect(90, y, w - 170, 21));
        contentView()->addSubview(caption);
        contentView()->addSubview(value);
    };
    pair(5, "投稿編號:", orderTitleLab, orderNoLab);
    pair(29, "稿件名稱:", cNameTitleLab, contributeNameLab);
    pair(53, "投稿人:", empTitleLab, empNoLab);
    pair(77, "投稿主題:", themeTitleLab, themeLab);
    pair(101, "投稿時間:", dateTitleLab, dateLab);
    stateLab = std::make_shared<hv::Label>(hv::Rect(w - 75, 5, 70, 21));
    contentView()->addSubview(stateLab);
}

std::shared_ptr<HistoryCell> HistoryCell::historyCellWithTabelView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<HistoryCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<HistoryCell>();
}

void HistoryCell::setContributeUserInfo(const ContributeUserInfo& record) {
    contributeUserInfo = record;
    orderNoLab->setText(record.contributeNo.value_or(""));
    contributeNameLab->setText(record.contributeName.value_or(""));
    // The dash stays when a part is missing: a number without a name reads "123-".
    empNoLab->setText(hv::format("%@-%@", record.empNo.value_or(""), record.empName.value_or("")));
    themeLab->setText(record.contributeSubject.value_or(""));
    dateLab->setText(ServerDate(record.contributeDate.value_or("")).dayAndTime());
    stateLab->setText(ContributeStatus::text(record.status));
}
