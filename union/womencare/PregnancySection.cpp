/*
 * Runs the pregnancy half of the filing form: the child's order and the pregnancy day are picked,
 * and the week and expected day of childbirth follow from the day. make must call setUp after
 * construction, because the fields take the shared section as their delegate. show fills the
 * labels from a stored filing, whereas pregnancyPicked recomputes them after a pick.
 */
#include "union/womencare/PregnancySection.h"

#include "platform/foundation/Date.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "ui/fields/FormTextField.h"
#include "ui/pickers/PickerSheet.h"
#include "union/womencare/WomenCareFiling.h"

std::shared_ptr<PregnancySection> PregnancySection::make(std::shared_ptr<PickerSheet> sheet) {
    auto section = std::make_shared<PregnancySection>(std::move(sheet));
    section->setUp();
    return section;
}

void PregnancySection::setUp() {
    birthTimesTxt = pickedField(0, "孩次:", "birthTimesTxt");
    pregnancyDateTxt = pickedField(1, "懷孕日期:", "pregnancyDateTxt");
    pregnancyState = computedLabel(2, "懷孕周期:", "pregnancyState");
    expectedDateOfChildbirth = computedLabel(3, "預產期:", "expectedDateOfChildbirth");
}

void PregnancySection::show(const WomenCareFiling* filing) {
    pregnancyState->setText(kComputed);
    expectedDateOfChildbirth->setText(kComputed);
    if (!filing) return;
    // The expected day is shown as it was stored, not worked out again; a text that is no day
    // leaves the placeholder.
    if (auto expected = CampusDays::dayOf(filing->expectedDateOfChildbirth))
        expectedDateOfChildbirth->setText(CampusDays::dayText(*expected));
    if (auto day = CampusDays::dayOf(filing->pregnancyDate)) {
        // The week is counted up to now, so the same filing shows a higher week when opened later.
        // A result of 0 keeps the placeholder here, unlike after a pick.
        const long week = WomenCareRules::pregnancyWeek(hv::Date::now(), *day);
        if (week != 0) pregnancyState->setText("第" + std::to_string(week) + "周");
    }
}

std::optional<WomenCareRules::Day> PregnancySection::expectedDay() const {
    // Reads the field's text, so a save derives the expected day from the day on screen, whether
    // it was picked or filled in.
    auto day = CampusDays::dayOf(pregnancyDateTxt->text());
    if (!day) return std::nullopt;
    return WomenCareRules::expectedChildbirth(*day);
}

void PregnancySection::pregnancyPicked(const WomenCareRules::Day& day) {
    pregnancyDateTxt->setText(CampusDays::dayText(day));
    // Right after the pick the week shows as it is, 0 included.
    pregnancyState->setText("第" + std::to_string(WomenCareRules::pregnancyWeek(hv::Date::now(), day)) + "周");
    expectedDateOfChildbirth->setText(CampusDays::dayText(WomenCareRules::expectedChildbirth(day)));
}

bool PregnancySection::textFieldShouldBeginEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Left);
    if (&field == birthTimesTxt.get()) {
        // The callback holds the field weakly, so a pick confirmed after the field is gone does
        // nothing.
        std::weak_ptr<FormTextField> order = birthTimesTxt;
        sheet().offerRows(field, {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
                          [order](std::size_t, const std::string& text) {
                              if (auto f = order.lock()) f->setText(text);
                          });
    } else if (&field == pregnancyDateTxt.get()) {
        sheet().offerDate(
            field, hv::DatePicker::Mode::Date,
            // The section lives as long as the form that owns the sheet.
            [this](hv::Date picked) {
                pregnancyPicked(CampusDays::campusDay(picked));
                return true;
            },
            [](hv::DatePicker& picker) {
                const hv::Date now = hv::Date::now();
                picker.setMaximumDate(now);
                // Both limits come from one reading of the clock, so the earliest day and the
                // maximum cannot fall on different sides of midnight.
                picker.setMinimumDate(CampusDays::startOf(WomenCareRules::earliestPregnancyDay(WomenCareRules::today(now))));
            });
    }
    return true;
}
