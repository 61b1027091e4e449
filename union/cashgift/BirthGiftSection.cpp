/*
 * Holds the three birth fields of the cash-gift form as one table row and checks them as they are
 * edited. The form passes began and ended the field being edited; began opens the date picker or a
 * hint, ended sets the flag and the mark. complete combines the texts with those flags, and
 * markStored sets the flags directly for values that need no new check.
 */
#include "union/cashgift/BirthGiftSection.h"

#include "core/CampusCalendar.h"
#include "forms/views/CaptionedRows.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "ui/fields/FormTextField.h"
#include "ui/pickers/PickerSheet.h"

namespace {

// Three lines of 40 make the 120 of kHeight, the height the form gives the row; change them
// together.
constexpr double kBirthLine = 40;

std::shared_ptr<FormTextField> birthField(const char* caption, const char* id) {
    auto f = std::make_shared<FormTextField>(hv::Rect(15, 0, hv::Screen::mainSize().width - 30, kBirthLine));
    f->setLeftText(caption);
    f->setLabelSize(110, 30);
    f->setTextAlignment(hv::TextAlignment::Right);
    f->setAccessibilityIdentifier(id);
    return f;
}

}  // namespace

BirthGiftSection::BirthGiftSection() {
    babyBreakDate = birthField("小孩出生日期:", "babyBreakDate");
    babyName = birthField("小孩姓名:", "babyName");
    birthCertificateNo = birthField("生育證號:", "birthCertificateNo");
    babyBreakDate->setRightImgName("arrowRight");
    const CaptionedRows rows({.lineHeight = kBirthLine});
    row_ = rows.stack({{"", babyBreakDate}, {"", babyName}, {"", birthCertificateNo}});
}

std::optional<CashGiftRules::Day> BirthGiftSection::birthDay() const {
    return CashGiftRules::dayOf(babyBreakDate->text());
}

void BirthGiftSection::markStored(bool stored) {
    // The old marks go in both cases, so a stored value shows no tick until it is edited again.
    isBabyName = isBirthCertificateNo = stored;
    babyName->setRightImgName("");
    birthCertificateNo->setRightImgName("");
}

void BirthGiftSection::clear() {
    for (const auto& f : {babyBreakDate, babyName, birthCertificateNo}) f->setText("");
    markStored(false);
    hideHints();
}

bool BirthGiftSection::owns(const hv::TextField& field) const {
    return &field == babyBreakDate.get() || &field == babyName.get() || &field == birthCertificateNo.get();
}

// The name and number need their flags as well, since a text can be filled in and still be wrong.
// The date has no flag because it comes from the picker.
bool BirthGiftSection::complete() const {
    return !babyBreakDate->text().empty() && !babyName->text().empty() && !birthCertificateNo->text().empty() &&
           isBabyName && isBirthCertificateNo;
}

void BirthGiftSection::began(hv::TextField& field, PickerSheet& sheet) {
    field.setTextAlignment(hv::TextAlignment::Left);
    if (&field == babyBreakDate.get()) {
        std::weak_ptr<FormTextField> date = babyBreakDate;
        // The picked moment's day at the campus; the picker offers the last year up to today.
        sheet.offerDate(field, hv::DatePicker::Mode::Date,
                        [this, date](hv::Date picked) {
                            // The text is written before datePicked runs, because the form's
                            // handler reads the day back through birthDay.
                            if (auto f = date.lock()) f->setText(CashGiftRules::dayText(CashGiftRules::campusDay(picked)));
                            if (datePicked) datePicked();
                            return true;
                        },
                        [](hv::DatePicker& picker) {
                            hv::Date now = hv::Date::now();
                            picker.setMaximumDate(now);
                            // Both bounds come from the same moment: opened on 10 May 2024, the
                            // picker runs from 10 May 2023 to 10 May 2024.
                            picker.setMinimumDate(CampusCalendar::calendar().addingYears(now, -1));
                        });
    } else if (&field == babyName.get()) {
        babyName->hvTextAlertTextShow(kNameHint, row_);
    } else if (&field == birthCertificateNo.get()) {
        birthCertificateNo->hvTextAlertTextShow(kNumberHint, row_);
    }
}

void BirthGiftSection::ended(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Right);
    if (&field == babyName.get()) {
        if (babyName->text().empty()) babyName->setPlaceholder("請輸入小孩姓名");
        check(*babyName, CashGiftRules::isChineseName(babyName->text()), isBabyName);
    } else if (&field == birthCertificateNo.get()) {
        if (birthCertificateNo->text().empty()) birthCertificateNo->setPlaceholder("請輸入生育證號");
        check(*birthCertificateNo, CashGiftRules::isBirthCertificateNumber(birthCertificateNo->text()),
              isBirthCertificateNo);
    }
}

// Sets the caller's flag through the reference. A failed check leaves the hint in place, so the
// rule stays readable beside the wrong mark.
void BirthGiftSection::check(FormTextField& field, bool passed, bool& flag) {
    flag = passed;
    field.setRightImgName(passed ? "check16" : "wrong16");
    if (passed) field.hvTextAlertTextHidden();
}

void BirthGiftSection::hideHints() {
    babyName->hvTextAlertTextHidden();
    birthCertificateNo->hvTextAlertTextHidden();
}
