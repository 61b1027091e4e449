#pragma once
#include <memory>
#include <optional>
#include <string>

#include "news/contributions/ContributeInfo.h"
#include "news/contributions/ContributeUserInfo.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "ui/attachments/AttachmentPanelHost.h"

namespace hv {
class BarButtonItem;
class Button;
class Label;
class ScrollView;
class View;
struct HttpError;
}  // namespace hv

// What the text and the photo contribution forms share: a new contribution to a theme
// or an existing one from the history; read-only, editing and locked states read from
// the edit button and the record; the discard question; save (the whole record, status
// "0") and submit (state "S", then the history). Each form adds its own inputs,
// checks and record fields.
class ContributeFormViewController : public hv::ViewController,
                                     public AttachmentPanelHost,
                                     public hv::TextFieldDelegate,
                                     public hv::TextViewDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kHistoryIdentifier = "MineHistoryTabVC";
    static constexpr const char* kSavePath = "hr/Contribute_saveContributeUserInfo.action";
    static constexpr const char* kSubmitPath = "hr/Contribute_submitContributeUserInfo.action";
    static constexpr const char* kDepartmentPath = "hr/personalApply_queryPersonalInfo.action";

    // Set by the opener before the push: a theme for a new contribution, or a record.
    std::optional<ContributeInfo> contributeInfo;
    std::optional<ContributeUserInfo> contributeUserInfo;

    std::shared_ptr<hv::TextField> contributeNameTF, departmentLevelNoTF;
    std::shared_ptr<AttachmentPanel> photoBigView;
    std::shared_ptr<hv::ScrollView> scrollView;
    std::shared_ptr<hv::View> bottomView;
    std::shared_ptr<hv::Button> saveBtn, submitBtn;
    std::shared_ptr<hv::Label> statusLB, rejectReasonTitleLB, rejectReasonLB;
    // The grey hint inside the form's text area, shown while the area is empty.
    std::shared_ptr<hv::Label> placeholderLabel;
    std::shared_ptr<hv::BarButtonItem> editBtn;

    bool isEdit = true;
    std::string departmentNo, departmentName;

    void viewDidLoad() override;

    void saveBtnClick();
    void submitBtnClick();
    void editBtnClick();
    // The back button (and "取消" on the edit button): ask, end the edit, or leave.
    void alertViewShowWithSender();
    void giveUpBtnClick();
    void saveContributeUserInfo();
    // Whether the user changed anything since the record (or the empty form).
    bool isHasEdit() const;
    void setViewsStatus(bool editable);
    bool editing() const;  // the edit button reads "取消"
    bool flag() const { return flag_; }

    // AttachmentPanelDelegate
    void pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) override;
    std::shared_ptr<AttachmentPanel> hostedAttachmentPanel() const override { return photoBigView; }

    // Only the fields that open a sheet of their own are wired here.
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    // The text area's hint follows its text.
    void textViewDidChange(hv::TextView& textView) override;

protected:
    // ---- what each form states ----
    virtual const char* contributeType() const = 0;
    // Lays out the form's own inputs from `y`; answers the y below them.
    virtual double buildInputs(double y, double width) = 0;
    // Shows the record's values (or empty ones without a record) in the inputs.
    virtual void showRecordInputs(const ContributeUserInfo* record) = 0;
    // The inputs equal the record's values (or are empty without a record).
    virtual bool inputsMatch(const ContributeUserInfo* record) const = 0;
    virtual void setInputsEditable(bool editable) = 0;
    // The message of the first failed check, nothing when the form may be saved.
    virtual std::optional<std::string> check() const = 0;
    virtual void writeInputs(ContributeUserInfo& record) const = 0;
    // The attachment panel's variant (files or pictures) and how its list loads.
    virtual void configurePanel(AttachmentPanel& panel) = 0;
    virtual void loadAttachments(AttachmentPanel& panel) = 0;
    // After a successful save the inputs show the stored record.
    virtual void showSavedRecord(const ContributeUserInfo& record) { showRecordInputs(&record); }

    const std::string& titleText() const;
    // The form's text area under `caption`, `height` high, with its grey hint.
    std::shared_ptr<hv::TextView> addTextArea(double y, double width, double height, const char* caption,
                                              const char* placeholder);
    void setAreaText(const std::string& text);

private:
    void initView();
    void queryDepartment();
    void saveArrived(const hv::Json& answer);
    void submitContributeUserInfo();
    void resetAfterCancel();
    void setSaveEnabled(bool enabled);
    void layoutBottom();

    std::shared_ptr<hv::TextView> textArea_;
    bool flag_ = false;  // "取消" asked to end the edit, not to leave
    double contentBottom_ = 0;
};
