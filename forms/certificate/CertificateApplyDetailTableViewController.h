#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/Employee.h"
#include "forms/lists/CertificateFormEntry.h"
#include "forms/model/CertificateApplication.h"
#include "forms/views/ApplicationFormFrame.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

class FormTextField;
class FormTextView;
namespace hv {
class DatePicker;
class Label;
}  // namespace hv

// The certificate application ("cerApplyDetailTVC" of "Service"): a type and a reason
// from the server's code tables; the marriage-and-birth certificate adds the marriage,
// the spouse, for a second child the child, and attachments, and goes to sign-off;
// every other type is handed straight to HR ("待接單").
class CertificateApplyDetailTableViewController : public ApplicationFormFrame,
                                                  public CertificateFormEntry,
                                                  public hv::TextFieldDelegate,
                                                  public hv::TextViewDelegate,
                                                  public hv::PickerViewDataSource,
                                                  public hv::PickerViewDelegate {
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
    void setHasTap(bool hasTap) override { ApplicationFormFrame::setHasTap(hasTap); }
    const std::optional<CertificateApplication>& oneCerApplyB() const { return oneCerApplyB_; }
    const std::optional<CertificateApplication>& cerB() const { return cerB_; }

    // ---- fields ----
    std::shared_ptr<FormTextField> cerType, applyReasonTF, marryCondition, marryDate, coupleName, coupleSex, coupleID,
        coupleCompany, babyName, babySex, babyCerType, babyID, babyBirthday;
    std::shared_ptr<FormTextView> applyReason;
    std::shared_ptr<hv::Label> corporationLabel;
    const std::vector<std::string>& allCertificateType() const { return allCertificateType_; }
    const std::shared_ptr<hv::PickerView>& myPicker() const { return myPicker_; }
    const std::shared_ptr<hv::DatePicker>& myDatePicker() const { return myDatePicker_; }
    bool spouseShown() const;
    bool childShown() const;

    // ---- operations ----
    bool isModifyOrNot() const;
    bool checkInfo() const;
    void checkBtnClick();
    void cancelBtnClick();
    void saveBtnClick() override;
    void submitBtnClick() override;
    void updateCertificateApplyHState(const std::string& status);

    // ---- delegates ----
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;
    bool textFieldShouldReturn(hv::TextField& field) override;
    void textViewDidBeginEditing(hv::TextView& view) override;
    bool shouldChangeTextInRange(hv::TextView& view, hv::Range range, const std::string& replacement) override;
    void textViewDidChange(hv::TextView& view) override;
    void textViewDidEndEditing(hv::TextView& view) override;
    std::size_t numberOfComponentsInPickerView(hv::PickerView&) override { return 1; }
    std::size_t numberOfRowsInComponent(hv::PickerView&, std::size_t) override;
    std::string titleForRow(hv::PickerView&, std::size_t row, std::size_t) override;
    void clickedButtonAtIndex(hv::AlertView& alert, int buttonIndex) override;

    // ---- screen ----
    void viewDidLoad() override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

protected:
    Options options() const override;
    std::vector<std::shared_ptr<hv::TableViewCell>> fieldRows() override;
    bool hasRecord() const override { return oneCerApplyB_.has_value(); }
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

private:
    std::vector<std::shared_ptr<FormTextField>> listFields() const;
    std::vector<std::shared_ptr<FormTextField>> spouseFields() const;
    std::vector<std::shared_ptr<FormTextField>> childFields() const;
    const std::vector<std::string>* listFor(const hv::TextField* field) const;
    std::string reasonText() const;  // the list reason when shown, else the free text
    void layoutBlocks();
    void clearSpouseAndChild();
    void queryPersonalInfo();
    void qureyCorporation();
    void queryColumnDesc(const std::string& column);
    void modifyOrInsertForm(const CertificateApplication& record, bool isModify);
    CertificateApplication recordToSave() const;

    std::optional<CertificateApplication> oneCerApplyB_, cerB_;
    std::optional<long long> applyHID_;
    std::optional<Employee> empInfo_;
    std::vector<std::string> allCertificateType_, allCerTypeLetter_, applyReasonArr_, applyReasonLTRArr_, marryConArr_,
        marryConLTRArr_;
    const std::vector<std::string> sexArr_{"男", "女"};
    const std::vector<std::string> cerTypeArr_{kBirthPermit, kIdCard};
    int point1_ = -1, point2_ = -1;
    std::string typeBeforePicking_;
    hv::TextField* editing_ = nullptr;  // the field that last began editing
    std::shared_ptr<hv::TableViewCell> typeCell_, textCell_, coupleCell_, babyCell_, corpCell_;
    std::shared_ptr<hv::View> listPanel_;
    std::shared_ptr<hv::PickerView> myPicker_;
    std::shared_ptr<hv::DatePicker> myDatePicker_;
    std::shared_ptr<hv::View> myBar_;
    std::shared_ptr<hv::AlertView> typeChangeAlert_;
};
