#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "union/cashgift/CashGiftRules.h"

class FormTextField;
class PickerSheet;
namespace hv {
class TableViewCell;
class TextField;
class View;
}  // namespace hv

// The birth gift's part of the cash-gift form: the child's birth date (picked, within the
// last year), name and birth certificate number, each checked as the member leaves it.
// The form places its row, maps its fields and hears of each change.
class BirthGiftSection {
public:
    static constexpr double kHeight = 120;
    static constexpr const char* kNameHint = "由至少2位漢字組成";
    static constexpr const char* kNumberHint = "由9到20位字母或數字組成";

    BirthGiftSection();

    const std::shared_ptr<hv::TableViewCell>& row() const { return row_; }
    std::shared_ptr<FormTextField> babyBreakDate, babyName, birthCertificateNo;
    bool isBabyName = false;
    bool isBirthCertificateNo = false;

    // The child's birth date shown (none when empty or unreadable).
    std::optional<CashGiftRules::Day> birthDay() const;
    // Stored values count as checked; a new section starts unchecked.
    void markStored(bool stored);
    // Empties the three fields and their marks.
    void clear();
    bool owns(const hv::TextField& field) const;
    bool complete() const;

    // Editing begins in one of its fields: the date picker on `sheet`, or the field's hint.
    void began(hv::TextField& field, PickerSheet& sheet);
    // Editing ended: the field's check and its mark.
    void ended(hv::TextField& field);
    void hideHints();

    // A date was confirmed in the picker.
    std::function<void()> datePicked;

private:
    void check(FormTextField& field, bool passed, bool& flag);

    std::shared_ptr<hv::TableViewCell> row_;
};
