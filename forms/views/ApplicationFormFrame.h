#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/LoginViewController.h"
#include "forms/lists/ApplicationFormEntry.h"
#include "forms/signoff/WorkflowModelActor.h"
#include "forms/signoff/WorkflowTableViewControllerDelegate.h"
#include "forms/views/FormFieldRule.h"
#include "forms/views/FormStateViewDelegate.h"
#include "platform/core/NotificationCenter.h"
#include "platform/foundation/Json.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableViewController.h"
#include "ui/attachments/AttachmentPanelHost.h"

class FieldSet;
class PickerSheet;
class FormHeaderView;
class FormStateView;
struct FormHeader;
class WorkflowTableViewController;
struct FormType;
namespace hv {
class BarButtonItem;
class Button;
class DatePicker;
class PickerView;
class TableViewCell;
struct HttpError;
}  // namespace hv

// The frame every application form shares: header block and state bar, the form's
// own rows, the attachment panel and the save/submit row; view and edit mode on the
// right bar button, with the declared fields' editing state and colours; one picker
// panel; the typed field kept clear of the keyboard; the abandon question before entries
// are lost; the button rule; the hand-over to the sign-off screen and its history; and
// the return after a login.
// The frame also runs the save road: a new application is inserted and a stored one
// updated (busy, the save button off meanwhile), the stored record the server answers is
// handed to the form, the state is set after a save, and a submit checks, sets the state
// or hands over to sign-off. The form's record changes only with a stored answer, so a
// failed save leaves the previous record in place.
// A form states its rows, how it fills itself, what counts as a change, its checks,
// its save road and record, and what it hands over.
class ApplicationFormFrame : public hv::TableViewController,
                             public ApplicationFormEntry,
                             public AttachmentPanelHost,
                             public FormStateViewDelegate,
                             public WorkflowTableViewControllerDelegate,
                             public LoginViewControllerDelegate,
                             public hv::AlertViewDelegate {
public:
    static constexpr const char* kNoHeadSignDept = "您還沒有綁定底階代碼，請聯繫單位助理維護!";
    static constexpr const char* kStarted = "發起電子簽核成功";
    static constexpr const char* kSaving = "保存中，請稍候。。。";
    static constexpr const char* kSubmitting = "提交中，請稍候。。。";
    static constexpr const char* kSaveFailed = "保存失敗，請稍後再試！";

    enum class Sender { BarButton, BackButton };

    // What a form hands to the sign-off screen.
    struct HandOver {
        const FormType* type = nullptr;
        std::string formNo;
        std::optional<long long> applyHId;
        std::string applyEmpNo;
        std::string formState;  // the state bar's text (none: the frame reads it)
        std::string startState;  // the state a start of sign-off hands over (none: formState)
        std::string cardExceptType;
        std::string isMoreOrEqual14;  // none: the server check's answer
        std::optional<WorkflowModelActor> wfModelActor;
    };

    // How a form differs within the frame.
    struct Options {
        std::string notice;               // the attachment panel's notice
        bool checkHeadSignDept = true;    // the hand-over needs the user's sign-off department
        bool rejectedStateAsRejected = true;  // hand over "駁回" for any state text containing it
        bool removeAttachmentsOnDiscard = true;  // a new application's uploads go on "放棄"
        int maxPhotoNum = 5;
        double plainStateRowHeight = 0;  // the bar's row while open (no history to show); 0: its measure
        // A red link at the attachment panel's top right opening a registered screen (none: no link).
        std::string panelLink, panelLinkBoard, panelLinkIdentifier;
        std::string pickerWheel;  // the name of the picker sheet's wheels (for the driver and hv)
    };

    // Where a form's record goes and what the person is told.
    struct SaveRoad {
        std::string insertPath, updatePath;
        std::string recordKey;         // the record's key in the body and in the answer
        std::string updateKey;         // the update body's key, where it differs
        bool departmentFirst = false;  // an insert names the department before the record
        bool plainClient = false;      // no headers but the token
        std::string insertedText = "新增信息成功", updatedText = "修改成功";  // none: the form tells
        std::string statePath;         // the state update (by a submit, and after a save when reopening)
        bool reopenAfterSave = false;  // a save sets the state back to open
        std::string checkPath;         // the server's check before the hand-over (none: no check)
        std::string savingText = kSaving;  // the busy overlay while saving (none: no overlay)
    };
    // What a save sent and the stored record the server answered (null: none).
    struct SavedRecord {
        const hv::Json& sent;
        const hv::Json* stored;
        bool update;
    };

    ApplicationFormFrame();
    ~ApplicationFormFrame() override;

    // ---- ApplicationFormEntry ----
    void setHasTap(bool hasTap) override { hasTap_ = hasTap; }
    bool hasTap() const { return hasTap_; }

    // ---- state ----
    bool isEdit() const { return isEdit_; }
    const std::shared_ptr<hv::BarButtonItem>& rightBarItem() const { return rightBarItem_; }
    const std::shared_ptr<hv::TableViewCell>& btnCell() const { return btnCell_; }
    bool btnCellShown() const { return btnCellShown_; }
    const std::shared_ptr<hv::Button>& saveBtn() const { return saveBtn_; }
    const std::shared_ptr<hv::Button>& submitBtn() const { return submitBtn_; }
    const std::shared_ptr<FormHeaderView>& formHeaderView() const { return formHeaderView_; }
    const std::shared_ptr<FormStateView>& formStateView() const { return formStateView_; }
    const std::shared_ptr<AttachmentPanel>& photoBigView() const { return photoBigView_; }
    std::shared_ptr<WorkflowTableViewController> workflowVC() const { return workflowVC_.lock(); }
    // The one picker panel of the form's picking fields, and its two buttons.
    const std::shared_ptr<PickerSheet>& pickerSheet() const { return sheet_; }
    std::shared_ptr<hv::PickerView> myPicker() const;
    std::shared_ptr<hv::DatePicker> myDatePicker() const;
    void checkBtnClick();
    void cancelBtnClick();

    // ---- header block and state bar ----
    // The application's head; the contact data looked up for the signed-in person stays
    // on the person's own applications.
    void showHead(const FormHeader& head);
    // The state bar: the state `code`, its text, and the history button when asked for.
    void showState(const std::string& code, const std::string& text, bool history);
    std::string stateText() const;
    // The signed-in person's contact data, as looked up.
    void showContacts(const std::string& mobilePhone, const std::string& weChatNo);
    // The head of a new application: the signed-in person applies for himself.
    static FormHeader ownHead();

    // ---- the frame's operations ----
    void rightBarItemClick();
    void alertViewShowWithSender(Sender sender);
    void alertView(Sender sender);
    void fontBlack() { applyFieldColor(hv::Color::black()); }
    void fontGray() { applyFieldColor(hv::Color::gray()); }
    // The tap on the table: ends editing.
    virtual void viewTap();
    void changeBtnState() { btnCheck(); }
    void btnCheck();
    // The sign-off hand-over after the form's own submit checks.
    void handOverToSignOff();
    // Save: the form's checks, then an insert for a new application or an update.
    void saveBtnClick();
    // Submit: the form's checks, then the state it sets or the server's check and the hand-over.
    void submitBtnClick();
    // Sets the stored record's state on the server (the form's state body; none: nothing sent).
    void updateState(const std::string& code);
    // Whether the signed-in user applied for what the form shows.
    static bool isApplicant(const std::string& applyEmpNo, const std::string& applyEmpName);
    // "開立" or a rejection, and never "結案".
    static bool stateTextAllowsChange(const std::string& stateText);
    // The signed-in user applied for `record` and the state bar allows a change.
    bool applicantMayChange(const FormHeader& record) const;
    // Opens the screen of the attachment panel's link; coming back keeps the entries.
    void openPanelLink();
    // Reports a failed request of the form; an ended session keeps the entries for after the login.
    void reportFailure(const hv::HttpError& error);

    // ---- delegates ----
    void clickedButtonAtIndex(hv::AlertView& alert, int buttonIndex) override;
    void updateApplyStatus(const std::string& statusCode) override;
    void signStateBtnClick() override;
    void backAndSkip(LoginViewController& login) override;
    std::shared_ptr<AttachmentPanel> hostedAttachmentPanel() const override { return photoBigView_; }
    void pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) override;
    void imgViewItemLargeImgAtIndex(ThumbnailView& item, int index) override;
    void hasTapAct() override { hasTap_ = true; }
    void assetPickerControllerDidFinishPickingAssets(hv::AssetsPickerController& picker,
                                                     const std::vector<hv::Asset>& assets) override;

    // ---- screen ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return rows_.size(); }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    // A tap on a row is a tap on the table: it ends editing.
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

protected:
    // ---- what each form states ----
    virtual Options options() const { return {}; }
    // The form's own rows, between the state bar and the attachment panel.
    virtual std::vector<std::shared_ptr<hv::TableViewCell>> fieldRows() = 0;
    // A stored record is shown (else: a new application).
    virtual bool hasRecord() const = 0;
    // Fills the rows and the header/state views from the record, or empty for a new one.
    virtual void fillFromRecord() = 0;
    virtual void fillNew() = 0;
    // The look-ups a form starts when it fills itself.
    virtual void startLookUps() {}
    // Whether what the form shows differs from the record (a new one: anything entered).
    virtual bool isChanged() const = 0;
    // Applicant and state: whether the shown record may be changed now.
    virtual bool mayChange() const = 0;
    // The form's fields as declared: the frame sets whether the person may change them and
    // their colours (what stays locked while editing is grey), and keeps both buttons off
    // while a rule fails.
    void useFields(const FieldSet& fields) { fieldSet_ = &fields; }
    // Again after a choice changed which fields the person may change now.
    void refreshFields();
    virtual void setFieldsEnabled(bool enabled);
    virtual void applyFieldColor(hv::Color color);
    // Completeness checks that keep both buttons off while they fail.
    virtual std::vector<FormFieldRule> completenessRules() const { return {}; }
    // What the hand-over and the history give the sign-off screen.
    virtual HandOver handOver() const = 0;
    // The record's attachment group, when it has one.
    virtual std::optional<std::string> affixGroupNo() const { return std::nullopt; }
    // Height of the state bar's row; the bar's own measure by default.
    virtual double stateRowHeight() const;
    // The abandon question's message (none by default) and its title for who asked it.
    virtual std::string abandonMessage() const { return {}; }
    virtual std::string abandonTitle(Sender sender) const;

    // ---- the save road ----
    virtual SaveRoad saveRoad() const = 0;
    // The form's own checks; each tells the person what stops the save or the submit.
    virtual bool readyToSave() { return true; }
    virtual bool readyToSubmit() { return hasRecord(); }
    // The record as it is saved, and the department an insert names (none: not named).
    virtual hv::Json recordToSend() = 0;
    virtual std::optional<std::string> department() const;
    // Takes the saved record; false when there is none to take (the save failed).
    virtual bool recordSaved(const SavedRecord& saved) = 0;
    // The state update's body for `code` (null: nothing to update) and what its answer changes.
    virtual hv::Json stateBody(const std::string&) const { return nullptr; }
    virtual void stateChanged(const std::string&, const hv::Json&) {}
    // The state a submit sets instead of the hand-over to sign-off (none: the hand-over).
    virtual std::optional<std::string> submittedState() const { return std::nullopt; }
    // The stored record the server checks before the hand-over.
    virtual hv::Json recordToCheck() const { return nullptr; }
    // Forms given one record after another count their fillings: a save's answer for an
    // earlier one is dropped.
    virtual unsigned filling() const { return 0; }

    // At least one attachment stored on the server, in the record's group or in the one the
    // panel's first upload made.
    bool attachmentsStored() const;
    // Leaves the form (back to the screen below).
    void close();
    // For forms: re-lays the rows (after a field row changes its height or a mode change).
    void reloadRows();
    void enterViewMode();
    void enterEditMode();
    // Shows or hides the save/submit row.
    void showBtnCell(bool shown);
    // Enabled and opaque, or disabled and faded.
    static void setButtonUsable(hv::Button& button, bool usable);
    // A freshly made sign-off screen, or null when none is registered.
    std::shared_ptr<WorkflowTableViewController> makeWorkflowScreen() const;

private:
    void fillForm();
    void setUpAttachmentPanel();
    void leaveEditModeUnchanged();
    void discard(Sender sender);
    void showOwnContacts();
    // Keeps the field being typed in clear of the keyboard, and scrolls back after.
    void keyboardWillShow(const hv::Notification& note);
    void keyboardWillHide();

    bool hasTap_ = false;
    bool isEdit_ = false;
    bool keepEntriesAfterLogin_ = false;
    bool btnCellShown_ = false;
    bool fieldsEditable_ = false;
    const FieldSet* fieldSet_ = nullptr;
    std::optional<double> offsetBeforeKeyboard_;
    std::string moreOrEqual14_;  // the submit check's answer
    std::string headApplicant_;
    std::optional<std::pair<std::string, std::string>> contacts_;  // mobile phone, WeChat
    std::shared_ptr<hv::BarButtonItem> rightBarItem_;
    std::shared_ptr<hv::TableViewCell> btnCell_, headerCell_, stateCell_, photoCell_;
    std::shared_ptr<hv::Button> saveBtn_, submitBtn_;
    std::shared_ptr<FormHeaderView> formHeaderView_;
    std::shared_ptr<FormStateView> formStateView_;
    std::shared_ptr<AttachmentPanel> photoBigView_;
    std::shared_ptr<PickerSheet> sheet_;
    std::weak_ptr<WorkflowTableViewController> workflowVC_;
    std::shared_ptr<hv::AlertView> abandonAlert_;
    std::vector<std::shared_ptr<hv::TableViewCell>> rows_;
    bool rowsShown_ = false;  // the table has loaded rows_ once
    std::vector<hv::ObserverToken> observers_;
};
