/*
 * Declares the screen on which one cash gift application is filled in, saved and handed over.
 * Whoever opens it passes the record, the employee and the performance text through the
 * CashGiftFormEntry setters, which store them as members. The ApplicationFormFrame overrides then
 * answer the frame's questions about this form, for instance whether there is a record at all.
 * Look-ups are declared in pairs, a query method and an arrived method that takes the JSON answer,
 * so the results come in through members rather than return values.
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
#include "union/cashgift/CashGiftApplication.h"
#include "union/cashgift/CashGiftFormEntry.h"
#include "union/cashgift/CashGiftRules.h"

// A forward declaration is enough for the shared pointers held here; a source file that uses the
// section's members needs its full header.
class BirthGiftSection;
class FormTextField;
namespace hv {
class Label;
}

// A union member's marriage or birth cash gift ("giftsApplyDetail" of "Service"): the
// type, whether the spouse works in the group (looked up by number), the spouse, the
// certificate date or the birth section, photos; the member's HR data with age and
// seniority at the event's day and the amount for the grade. Saved, set back to open,
// and handed to sign-off within the deadline while the member qualifies.
class CashGiftFormViewController : public ApplicationFormFrame,
                                   public CashGiftFormEntry,
                                   public hv::TextFieldDelegate {
public:
    // The list pushes the form under this storyboard and identifier, and registerCashGift
    // registers it under the same pair, so both sides must keep using these constants.
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "giftsApplyDetail";
    // Names the separate conditions screen, which is registered in the same storyboard as the
    // form.
    static constexpr const char* kConditionsIdentifier = "giftNeedDataTVC";
    static constexpr const char* kMarriage = "結婚";
    static constexpr const char* kBirth = "生育";
    static constexpr const char* kYes = "是";
    static constexpr const char* kNo = "否";
    static constexpr const char* kAmountUnknown = "系統帶出";
    static constexpr const char* kNoData = "暫無數據";
    static constexpr const char* kSameChoice = "所選值與原值相同!";
    static constexpr const char* kPhotosFirst = "請先上傳所需照片!";

    // ---- CashGiftFormEntry ----
    void setOneCashgiftApply(const CashGiftApplication& record) override { oneCashgiftApply_ = record; }
    // Not called by the list while the personal data has not arrived, so employee_ can still be
    // empty when the form opens.
    void setEmployee(const Employee& employee) override { employee_ = employee; }
    // May be an empty text: the list passes on whatever it holds, even before its performance
    // check has answered.
    void setPrePerformance(const std::string& text) override { prePerformance_ = text; }
    // Passes the flag on to the frame, so that an opener that only knows CashGiftFormEntry still
    // reaches the frame's setting.
    void setHasTap(bool hasTap) override { ApplicationFormFrame::setHasTap(hasTap); }
    // Refers to the form's own member: test it for a value first, and don't keep the reference
    // longer than the form.
    const std::optional<CashGiftApplication>& oneCashgiftApply() const { return oneCashgiftApply_; }

    // ---- fields and labels ----
    std::shared_ptr<FormTextField> giftType, spoIsGroupTxt, spoWorkNoTxt, spoNameTxt, spoIdenTxt, marrayDateTxt;
    std::shared_ptr<hv::Label> joinGroupDate, birthdate, age, seniority, capitalPosition, giftMoney;
    const std::shared_ptr<BirthGiftSection>& birthSection() const { return birth_; }
    bool isSpoWorkNo = false, isSpoName = false, isSpoID = false;

    // ---- rules ----
    // The applicant qualifies (seniority, performance, age); else says why.
    bool checkInfo();
    // Within the gift's deadline; else says so.
    bool deadlineCheck();
    bool marriageShown() const;
    bool birthShown() const;

    // ---- delegates ----
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;
    bool textFieldShouldReturn(hv::TextField& field) override;

    void viewDidLoad() override;

protected:
    Options options() const override;
    std::vector<std::shared_ptr<hv::TableViewCell>> fieldRows() override;
    // Depends only on whether a record was set, not on what is in it: a record without an id still
    // counts as one.
    bool hasRecord() const override { return oneCashgiftApply_.has_value(); }
    void fillFromRecord() override;
    void fillNew() override;
    void startLookUps() override;
    bool isChanged() const override;
    bool mayChange() const override;
    std::vector<FormFieldRule> completenessRules() const override;
    HandOver handOver() const override;
    std::optional<std::string> affixGroupNo() const override;
    SaveRoad saveRoad() const override;
    bool readyToSave() override;
    bool readyToSubmit() override;
    hv::Json recordToSend() override;
    bool recordSaved(const SavedRecord& saved) override;
    hv::Json stateBody(const std::string& code) const override;
    void stateChanged(const std::string& code, const hv::Json& answer) override;

private:
    void declareFields();
    void layoutRows();
    void markSpouse(bool valid);
    std::string typeCode() const;
    // Empty when there is no day to count from. Test it before calling the CashGiftRules
    // functions, which take a plain Day.
    std::optional<CashGiftRules::Day> eventDay() const;
    void showAgeAndSeniority();
    void showGrade(const std::string& grade);
    void typePicked();
    void queryPersonalInfo();
    void personalInfoArrived(const hv::Json& answer);
    void queryPrePerformance();
    void prePerformanceArrived(const hv::Json& answer);
    void queryGiftMoney();
    void giftMoneyArrived(const hv::Json& answer);
    void spouseEnded();
    void spouseArrived(const hv::Json& answer);
    void spouseFailed(const hv::HttpError& error);
    bool attachmentsShown() const;

    // Assigned from the opener's record, so putting another record here does not replace the row
    // in the list.
    std::optional<CashGiftApplication> oneCashgiftApply_;
    // Two separate employees: setEmployee fills employee_ only and leaves empInfo_ as it was.
    std::optional<Employee> employee_, empInfo_;
    std::string prePerformance_, empNo_, empSex_;
    // Optional, so that having no id can be told from an id of 0.
    std::optional<long long> cashgiftApplyHId_;
    FieldMap<CashGiftApplication> fields_;
    std::shared_ptr<FieldChoices> types_, answers_;
    std::shared_ptr<BirthGiftSection> birth_;
    std::shared_ptr<hv::TableViewCell> infoCell_, typeCell_, groupCell_, spoWorkNoCell_, spoInfoCell_, marryDateCell_;
};
