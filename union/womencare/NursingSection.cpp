/*
 * Runs the nursing half of the filing form, where a picked birth day yields two computed labels
 * and a shift is held by number but shown by name. make builds the object first and calls setUp
 * second, since the fields need the finished shared_ptr as their delegate. A stored filing and the
 * shift list may arrive in either order: show and setShifts each keep their part, and whichever
 * comes second does the matching.
 */
#include "union/womencare/NursingSection.h"

#include "platform/foundation/Date.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "ui/fields/FormTextField.h"
#include "ui/pickers/PickerSheet.h"
#include "union/womencare/WomenCareFiling.h"

std::shared_ptr<NursingSection> NursingSection::make(std::shared_ptr<PickerSheet> sheet) {
    auto section = std::make_shared<NursingSection>(std::move(sheet));
    section->setUp();
    return section;
}

void NursingSection::setUp() {
    childBithdayTxt = pickedField(0, "小孩出生日期:", "childBithdayTxt");
    workClassNoTxt = pickedField(1, "哺乳期班別:", "workClassNoTxt");
    isLateChildbirth = computedLabel(2, "是否晚育:", "isLateChildbirth");
    lastBreastfeedingDate = computedLabel(3, "哺乳期截止日:", "lastBreastfeedingDate");
}

void NursingSection::show(const WomenCareFiling* filing) {
    isLateChildbirth->setText(kComputed);
    lastBreastfeedingDate->setText(kComputed);
    workClassNo.clear();
    workClassNoTxt->setText("");
    // Without a filing this becomes empty, so a shift list that arrives later selects nothing in a
    // new section.
    storedShift_ = filing ? filing->workid : std::string();
    if (!filing) return;
    if (filing->isLateChildbirth == "Y") isLateChildbirth->setText(kYes);
    else if (filing->isLateChildbirth == "N") isLateChildbirth->setText(kNo);
    if (auto last = CampusDays::dayOf(filing->lastBreastfeedingDate))
        lastBreastfeedingDate->setText(CampusDays::dayText(*last));
    // The list is already here, so it is passed through setShifts again just to match the newly
    // stored number. The argument is a copy, which makes moving it back into shifts_ harmless.
    if (shiftsLoaded_) setShifts(shifts_);
}

void NursingSection::setShifts(std::vector<WorkClass> shifts) {
    shifts_ = std::move(shifts);
    shiftsLoaded_ = true;
    if (storedShift_.empty()) return;
    for (const auto& shift : shifts_)
        if (shift.workClassNo == storedShift_) {
            workClassNoTxt->setText(shift.workClassName);
            workClassNo = shift.workClassNo;
            return;
        }
}

std::string NursingSection::shiftName(const std::string& number) const {
    for (const auto& shift : shifts_)
        if (!number.empty() && shift.workClassNo == number) return shift.workClassName;
    return {};
}

// The answer is read back from the label, so the label must hold exactly kYes or kNo; the
// placeholder kComputed yields an empty answer.
std::string NursingSection::lateAnswer() const {
    if (isLateChildbirth->text() == kYes) return "Y";
    if (isLateChildbirth->text() == kNo) return "N";
    return {};
}

std::optional<WomenCareRules::Day> NursingSection::lastDay() const {
    // Worked out from the field's text rather than the label, so it also holds for a birth day
    // filled in from a stored filing.
    auto born = CampusDays::dayOf(childBithdayTxt->text());
    if (!born) return std::nullopt;
    return WomenCareRules::lastNursingDay(*born);
}

void NursingSection::birthPicked(const WomenCareRules::Day& day) {
    childBithdayTxt->setText(CampusDays::dayText(day));
    lastBreastfeedingDate->setText(CampusDays::dayText(WomenCareRules::lastNursingDay(day)));
    auto late = WomenCareRules::lateChildbirth(day, motherBirthday_);
    // Three outcomes: no result keeps the placeholder, true shows kYes and false shows kNo.
    isLateChildbirth->setText(!late ? kComputed : *late ? kYes : kNo);
}

bool NursingSection::textFieldShouldBeginEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Left);
    if (&field == childBithdayTxt.get()) {
        sheet().offerDate(
            field, hv::DatePicker::Mode::Date,
            // The section lives as long as the form that owns the sheet.
            [this](hv::Date picked) {
                birthPicked(CampusDays::campusDay(picked));
                return true;
            },
            [](hv::DatePicker& picker) {
                const hv::Date now = hv::Date::now();
                picker.setMaximumDate(now);
                picker.setMinimumDate(CampusDays::startOf(WomenCareRules::earliestChildBirthday(WomenCareRules::today(now))));
            });
    } else if (&field == workClassNoTxt.get()) {
        std::vector<std::string> names;
        for (const auto& shift : shifts_) names.push_back(shift.workClassName);
        // Only the shifts loaded: without any, confirming changes nothing.
        sheet().offerRows(field, std::move(names), [this](std::size_t row, const std::string& name) {
            // The names were copied when the wheel was set up, while shifts_ is read at
            // confirmation, so the row is checked against the current list.
            if (row >= shifts_.size()) return;
            workClassNo = shifts_[row].workClassNo;
            workClassNoTxt->setText(name);
        });
    }
    return true;
}
