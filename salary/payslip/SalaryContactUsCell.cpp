/*
 * Holds the contact text in a single multi-line label. The text is constant and set on
 * construction, so a recycled cell needs no refilling.
 */
#include "salary/payslip/SalaryContactUsCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {

constexpr const char* kSalaryContacts =
    "薪資咨詢電話\n"
    "\n"
    "一廠區人資薪資組：0755-2800-1101\n"
    "二廠區人資薪資組：0755-2800-1102\n"
    "三廠區人資薪資組：0755-2800-1103\n"
    "\n"
    "考勤與加班時數：0755-2800-1201\n"
    "社保與公積金：0755-2800-1301\n"
    "個人所得稅：0755-2800-1401\n"
    "餐卡與住宿費用：0755-2800-1501\n"
    "\n"
    "服務時間：週一至週五 08:00-17:00\n"
    "如有薪資數據異常，亦可在電子工資單頁面下方填寫並提交異常問題。";

}  // namespace

std::shared_ptr<SalaryContactUsCell> SalaryContactUsCell::salaryContactUsCellWithTableView(hv::TableView& table) {
    if (auto cell = std::dynamic_pointer_cast<SalaryContactUsCell>(table.dequeueReusableCellWithIdentifier(kIdentifier)))
        return cell;
    return std::make_shared<SalaryContactUsCell>();
}

SalaryContactUsCell::SalaryContactUsCell() : hv::TableViewCell(hv::TableViewCell::Style::Default, kIdentifier) {
    setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    // The label ends at 8 + 392 = 400, which leaves 8 points free in the 408-point row set by the
    // table controller; a longer text needs both numbers raised.
    contactsLabel = std::make_shared<hv::Label>(hv::Rect(15, 8, hv::Screen::mainSize().width - 30, 392));
    contactsLabel->setFont(hv::Font::systemFontOfSize(15));
    // Zero lifts the line limit, which the many line breaks in the text need.
    contactsLabel->setNumberOfLines(0);
    contactsLabel->setText(kSalaryContacts);
    contentView()->addSubview(contactsLabel);
}
