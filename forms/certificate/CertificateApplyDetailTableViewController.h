/*
 * Declares a form screen that plugs into ApplicationFormFrame through the protected overrides,
 * which supply the options, rows, filling, completeness rules and save steps. An application is
 * handed in with setOneCerApplyB(), and hasRecord() then answers from oneCerApplyB_, so that
 * optional is what tells a stored application from a new one. The widgets are public shared
 * pointers, while the field map, the choices and the look-up results stay private to the class. As
 * a text field delegate the screen also receives the editing events.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/Employee.h"
#include "forms/lists/CertificateFormEntry.h"
#include "forms/model/CertificateApplication.h"
#include "forms/views/ApplicationFormFrame.h"
#include "platform/ui/TextField.h"
#include "ui/forms/FieldMap.h"

// The form types here are held through shared_ptr, and TableColumnDesc appears just inside a
// vector reference, so incomplete types are enough for this header. Code that calls into them must
// include their full headers.
class FormTextField;
class FormTextView;
class PickerSheet;
class ReasonField;
struct TableColumnDesc;
namespace hv {
class DatePicker;
class Label;
class PickerView;
}  // namespace hv

// The certificate application ("cerApplyDetailTVC" of "Service"): a type and a reason
// from the server's code tables; the marriage-and-birth certificate adds the marriage,
// the spouse, for a second child the child, and attachments, and goes to sign-off;
// every other type is handed straight to HR ("待接單").
class CertificateApplyDetailTableViewController : public ApplicationFormFrame,
                                                  public CertificateFormEntry,
                                                  public hv::TextFieldDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "cerApplyDetailTVC";
    static constexpr const char* kMarriageAndBirth = "婚育證明";
    static constexpr const char* kSecondChild = "辦理二孩證件使用";
    static constexpr const char* kBirthPermit = "準生證";
    static constexpr const char* kIdCard = "身份證";
    static constexpr const char* kNoData = "暫無數據";
    static constexpr std::size_t kReasonLimit = 100;

    // ---- CertificateFormEntry ----
    void setOneCerApplyB(const CertificateApplication& record) override;
    // A caller that knows the form only as a CertificateFormEntry reaches the frame's flag through
    // this forwarder. The qualified name is essential: a plain setHasTap(hasTap) would call this
    // method again without end.
    void setHasTap(bool hasTap) override { ApplicationFormFrame::setHasTap(hasTap); }
    const std::optional<CertificateApplication>& oneCerApplyB() const { return oneCerApplyB_; }
    const std::optional<CertificateApplication>& cerB() const { return cerB_; }

    // ---- fields ----
    std::shared_ptr<FormTextField> cerType, applyReasonTF, marryCondition, marryDate, coupleName, coupleSex, coupleID,
        coupleCompany, babyName, babySex, babyCerType, babyID, babyBirthday;
    // A different widget from applyReasonTF above, which is a single FormTextField; the two names
    // are easily confused.
    std::shared_ptr<FormTextView> applyReason;
    std::shared_ptr<hv::Label> corporationLabel;
    std::vector<std::string> allCertificateType() const;
    bool spouseShown() const;
    bool childShown() const;

    // ---- operations ----
    bool isModifyOrNot() const;
    bool checkInfo() const;

    // ---- delegates ----
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;
    bool textFieldShouldReturn(hv::TextField& field) override;
    void clickedButtonAtIndex(hv::AlertView& alert, int buttonIndex) override;

    // ---- screen ----
    void viewDidLoad() override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

protected:
    Options options() const override;
    std::vector<std::shared_ptr<hv::TableViewCell>> fieldRows() override;
    // Derived from the optional itself, so there is no separate flag to keep in step when the
    // record is set.
    bool hasRecord() const override { return oneCerApplyB_.has_value(); }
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
    hv::Json recordToSend() override;
    bool recordSaved(const SavedRecord& saved) override;
    hv::Json stateBody(const std::string& code) const override;
    void stateChanged(const std::string& code, const hv::Json& answer) override;
    std::optional<std::string> submittedState() const override;

private:
    void declareFields();
    // The vectors carry copies of the pointers, not of the widgets, so a change made through them
    // shows on the form's own fields.
    std::vector<std::shared_ptr<FormTextField>> spouseFields() const;
    std::vector<std::shared_ptr<FormTextField>> childFields() const;
    void layoutBlocks();
    void clearSpouseAndChild();
    void queryPersonalInfo();
    void personalInfoArrived(const hv::Json& answer);
    void corporationsArrived(const std::vector<TableColumnDesc>& entries);
    void lookUpFailed(const hv::HttpError& error);
    // Being const and returning by value, it builds a separate record and leaves oneCerApplyB_ as
    // it was.
    CertificateApplication recordToSave() const;

    std::optional<CertificateApplication> oneCerApplyB_, cerB_;
    // An absent id is an empty optional, so 0 need not be reserved to mean "none".
    std::optional<long long> applyHID_;
    std::optional<Employee> empInfo_;
    FieldMap<CertificateApplication> fields_;
    std::shared_ptr<FieldChoices> types_, reasons_, marriages_;
    std::string typeBeforePicking_;
    std::shared_ptr<ReasonField> reason_;
    std::shared_ptr<hv::TableViewCell> typeCell_, textCell_, coupleCell_, babyCell_, corpCell_;
    std::shared_ptr<hv::AlertView> typeChangeAlert_;
};
