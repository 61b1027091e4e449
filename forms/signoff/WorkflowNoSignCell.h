#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace hv {
class Button;
class PickerView;
class Label;
class TableView;
struct HttpError;
}  // namespace hv
class PickerSheet;
class FormTextField;
class WorkflowNoSignCellDelegate;
struct WorkflowModel;
struct Employee;

// The row in which the applicant settles the signer of one signing step: a fixed
// signer is shown, a candidate is picked, or any employee is looked up by number.
// Every choice goes straight into the step's signers.
class WorkflowNoSignCell : public hv::TableViewCell, public hv::TextFieldDelegate {
public:
    static constexpr const char* kIdentifier = "WorkflowNoSignCell";
    static constexpr double kHeight = 41;
    static constexpr const char* kLookupPath = "hr/personalApply_queryPersonalInfoByEmpNo.action";

    WorkflowNoSignCell();
    static std::shared_ptr<WorkflowNoSignCell> workflowNoSignCellWithTableView(hv::TableView& table);

    void setModel(std::shared_ptr<WorkflowModel> model);
    const std::shared_ptr<WorkflowModel>& model() const { return model_; }
    void setDelegate(std::weak_ptr<WorkflowNoSignCellDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<hv::Label>& signPeoLabel() const { return signPeoLabel_; }
    double signPeoLabelLeading() const;
    const std::shared_ptr<hv::Button>& deleteBtn() const { return deleteBtn_; }
    const std::shared_ptr<FormTextField>& txtField() const { return txtField_; }
    const std::shared_ptr<FormTextField>& chooseTxtField() const { return chooseTxtField_; }
    // The candidates' wheel.
    std::shared_ptr<hv::PickerView> pickerView() const;
    const std::string& txtFieldText() const { return txtFieldText_; }

    // The picker's two bar buttons.
    void pickerDone();
    void pickerCancel();

    // TextFieldDelegate
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void textFieldDidBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;
    bool textFieldShouldReturn(hv::TextField& field) override;

    // Trims blanks and line breaks and upper-cases the first letter.
    static std::string normalisedEmpNo(const std::string& typed);

private:
    void makePicker();
    void offerCandidates();
    std::shared_ptr<FormTextField> makeField(const char* placeholder, const std::string& step);
    void lookUp(const std::string& empNo);
    // The outcome of the latest look-up for `step`: the employee named, or none.
    void lookedUp(const std::shared_ptr<WorkflowModel>& step, const Employee* employee);
    bool showsStep(const std::shared_ptr<WorkflowModel>& step) const { return model_ == step && txtField_; }

    std::shared_ptr<WorkflowModel> model_;
    std::weak_ptr<WorkflowNoSignCellDelegate> delegate_;
    std::shared_ptr<hv::Label> signPeoLabel_;
    std::shared_ptr<hv::Button> deleteBtn_;
    std::shared_ptr<FormTextField> txtField_, chooseTxtField_;
    std::shared_ptr<PickerSheet> sheet_;
    std::string txtFieldText_;
};
