#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/model/WorkClass.h"
#include "union/womencare/FilingSectionView.h"
#include "union/womencare/WomenCareRules.h"

struct WomenCareFiling;

// The nursing filing's section: the child's birth day (picked, within the last year),
// the nursing shift (picked from the server's shifts), the last nursing day and whether
// the child came late (after the mother's 24th birthday) worked out from it.
class NursingSection : public FilingSectionView {
public:
    static constexpr const char* kYes = "是";
    static constexpr const char* kNo = "否";

    static std::shared_ptr<NursingSection> make(std::shared_ptr<PickerSheet> sheet);
    explicit NursingSection(std::shared_ptr<PickerSheet> sheet) : FilingSectionView(std::move(sheet)) {}

    std::shared_ptr<FormTextField> childBithdayTxt, workClassNoTxt;
    std::shared_ptr<hv::Label> isLateChildbirth, lastBreastfeedingDate;
    // The chosen shift's number; empty until a shift is matched or picked.
    std::string workClassNo;

    // The mother's birth day (none when HR has none: the late answer stays unknown).
    void setMotherBirthday(std::optional<WomenCareRules::Day> day) { motherBirthday_ = day; }
    // The computed labels and the shift of a stored filing, or blank for a new section
    // (the form's field map fills the birth day).
    void show(const WomenCareFiling* filing);
    // The shifts offered; the stored filing's shift is shown once they are here.
    void setShifts(std::vector<WorkClass> shifts);
    bool hasShifts() const { return shiftsLoaded_; }
    // The name of the shift with this number (empty when none is).
    std::string shiftName(const std::string& number) const;
    // "Y", "N", or empty while it is not known.
    std::string lateAnswer() const;
    std::optional<WomenCareRules::Day> lastDay() const;

    bool textFieldShouldBeginEditing(hv::TextField& field) override;

private:
    void setUp();
    void birthPicked(const WomenCareRules::Day& day);

    std::optional<WomenCareRules::Day> motherBirthday_;
    std::vector<WorkClass> shifts_;
    bool shiftsLoaded_ = false;
    std::string storedShift_;
};
