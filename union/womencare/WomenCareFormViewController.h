/*
 * Lays out an edit form as a set of hooks over ApplicationFormFrame: the protected overrides
 * supply rows, rules and JSON, while this class keeps the record, the workplace and the two type
 * sections. An optional record is the switch between an existing filing and a new one, and
 * hasRecord reads nothing else. Edits come back through two interfaces, one for the sections and
 * one for text fields. The workplace tree, the personal data and the shifts have separate query
 * methods, each paired with a handler for its JSON answer.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/Employee.h"
#include "forms/views/ApplicationFormFrame.h"
#include "platform/ui/TextField.h"
#include "ui/forms/FieldMap.h"
#include "union/womencare/FilingSectionDelegate.h"
#include "union/womencare/WomenCareFiling.h"
#include "union/womencare/WomenCareFormEntry.h"
#include "union/womencare/WorkplaceTree.h"

// Shared pointers can hold these types while they are incomplete; code that reaches into a field
// or section needs the full definition.
class FormTextField;
class NursingSection;
class PregnancySection;
namespace hv {
class Label;
}

// A woman employee's pregnancy or nursing filing ("speWomenDetailTVC" of "Service"): her
// HR data, where she works (area, building, floor from the campus's tree), the filing type
// with its section, photos; saved, set back to open, and handed to sign-off while no other
// filing of its type is in progress.
class WomenCareFormViewController : public ApplicationFormFrame,
                                    public WomenCareFormEntry,
                                    public FilingSectionDelegate,
                                    public hv::TextFieldDelegate {
public:
    // registerWomenCare files the form under this pair, so whoever opens it by name must use the
    // same two strings.
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "speWomenDetailTVC";
    static constexpr const char* kPregnancy = "懷孕備案";
    static constexpr const char* kNursing = "哺乳備案";
    static constexpr const char* kNoData = "暫無數據";
    static constexpr const char* kSameChoice = "所選值不能與原值相同";
    static constexpr const char* kPhotosNeeded =
        "注:懷孕女工備案需上傳懷孕證明(B超)、結婚証、准生證、夫妻雙方戶口本；哺乳期女工備案需上傳出生證、結婚証、准生證";

    // ---- WomenCareFormEntry ----
    // A new filing refills the form when it next shows, also a form used before.
    void setOneSpeWomenApply(const WomenCareFiling& filing) override;
    void setApplySpeTypeArray(const std::vector<std::string>& types) override { applySpeTypeArray_ = types; }
    // The qualified call reaches the frame's own setter; unqualified, it would call this override
    // again without end.
    void setHasTap(bool hasTap) override { ApplicationFormFrame::setHasTap(hasTap); }
    const std::optional<WomenCareFiling>& oneSpeWomenApply() const { return oneSpeWomenApply_; }

    // ---- fields ----
    std::shared_ptr<FormTextField> floor, speType;
    std::shared_ptr<hv::Label> workPosition, workProperty, birthday;
    // Both section pointers start out null, so a caller must test them before use.
    const std::shared_ptr<PregnancySection>& womenBornView() const { return born_; }
    const std::shared_ptr<NursingSection>& womenFeedView() const { return feed_; }
    const WorkplaceTree& areas() const { return tree_; }
    const WorkplacePlace& place() const { return place_; }
    bool pregnancyShown() const;
    bool nursingShown() const;

    // ---- the checks before a save or a submit; each tells what stops it ----
    bool isRightInfo();
    bool isNoEmpty();
    bool isNoChange(bool isSave);
    bool isApply();

    // ---- delegates ----
    void sectionEdited() override { btnCheck(); }
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;
    bool textFieldShouldReturn(hv::TextField& field) override;

    void viewDidLoad() override;

protected:
    Options options() const override;
    std::vector<std::shared_ptr<hv::TableViewCell>> fieldRows() override;
    bool hasRecord() const override { return oneSpeWomenApply_.has_value(); }
    void fillFromRecord() override;
    void fillNew() override;
    void startLookUps() override;
    bool isChanged() const override;
    bool mayChange() const override;
    void setFieldsEnabled(bool enabled) override;
    void applyFieldColor(hv::Color color) override;
    std::vector<FormFieldRule> completenessRules() const override;
    HandOver handOver() const override;
    std::optional<std::string> affixGroupNo() const override;
    double stateRowHeight() const override;
    SaveRoad saveRoad() const override;
    bool readyToSave() override;
    bool readyToSubmit() override;
    hv::Json recordToSend() override;
    bool recordSaved(const SavedRecord& saved) override;
    hv::Json stateBody(const std::string& code) const override;
    void stateChanged(const std::string& code, const hv::Json& answer) override;

private:
    void declareFields();
    void showSection(const WomenCareFiling* filing);
    void typePicked();
    void placePicked(const WorkplacePlace& place);
    void floorShow();
    std::string typeCode() const;
    // Until the answers are in, tree_ is empty and empInfo_ has no value, so code that may run
    // earlier must cope with both.
    void queryAreas();
    void areasArrived(const hv::Json& answer);
    void queryPersonalInfo();
    void personalInfoArrived(const hv::Json& answer);
    void queryShifts();
    void shiftsArrived(const hv::Json& answer);

    std::optional<WomenCareFiling> oneSpeWomenApply_;
    // Without a value no list was ever handed in, which is not the same as a list handed in empty.
    std::optional<std::vector<std::string>> applySpeTypeArray_;
    std::optional<Employee> empInfo_;
    std::optional<long long> applyHId_;
    WorkplaceTree tree_;
    // Starts with three empty numbers, whose key() is "--" and not an empty string; a test for "no
    // place yet" must look at the numbers.
    WorkplacePlace place_;
    FieldMap<WomenCareFiling> fields_;
    std::shared_ptr<PregnancySection> born_;
    std::shared_ptr<NursingSection> feed_;
    std::shared_ptr<hv::TableViewCell> infoCell_, floorCell_, typeCell_, sectionCell_;
};
