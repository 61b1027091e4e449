#pragma once
#include <memory>
#include <optional>
#include <string>

#include "union/womencare/FilingSectionView.h"
#include "union/womencare/WomenCareRules.h"

struct WomenCareFiling;

// The pregnancy filing's section: the child's order (picked, 1 to 9), the pregnancy day
// (picked, at most nine months and 13 days back), the week of pregnancy and the expected
// day of childbirth worked out from it.
class PregnancySection : public FilingSectionView {
public:
    static std::shared_ptr<PregnancySection> make(std::shared_ptr<PickerSheet> sheet);
    explicit PregnancySection(std::shared_ptr<PickerSheet> sheet) : FilingSectionView(std::move(sheet)) {}

    std::shared_ptr<FormTextField> birthTimesTxt, pregnancyDateTxt;
    std::shared_ptr<hv::Label> pregnancyState, expectedDateOfChildbirth;

    // The computed labels for a stored filing, or blank for a new section (the form's
    // field map fills the two fields).
    void show(const WomenCareFiling* filing);
    // The expected day for the pregnancy day shown; none without one.
    std::optional<WomenCareRules::Day> expectedDay() const;

    bool textFieldShouldBeginEditing(hv::TextField& field) override;

private:
    void setUp();
    void pregnancyPicked(const WomenCareRules::Day& day);
};
