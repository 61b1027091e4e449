#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/Employee.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TextField.h"
#include "profile/forms/ChangeField.h"
#include "profile/lists/PersonalFormEntry.h"
#include "profile/model/PersonChangeField.h"
#include "profile/model/PersonalInfoApply.h"
#include "ui/attachments/AttachmentPanelHost.h"
#include "ui/forms/FieldMap.h"

class FormTextField;
struct FormFieldRule;
class PickerSheet;
namespace hv {
class Button;
class Label;
class TableViewCell;
struct HttpError;
}  // namespace hv

// The new values of a change application by column, as the server stores them: what a
// change form shows in its entry rows and what it last saved.
struct ChangeValues {
    std::map<std::string, std::string> byCode;
};

// The frame of the personal-data change forms. It shows HR's current value of each of
// the kind's fields; the person opens a field, enters the new value (typed and checked,
// or picked from a date or a code table), adds the papers behind it, saves the change
// list (state "0") and submits it with a separate state change, after which the form is
// read-only. A stored application opens with its changed fields open; it may be changed
// only while open or rejected and only by its creator. The buttons, the checks and the
// question before leaving compare the form with what was last saved.
// A form states its kind and fields; the frame does the rest.
class PersonalChangeFormFrame : public hv::TableViewController,
                                public PersonalFormEntry,
                                public AttachmentPanelHost,
                                public hv::TextFieldDelegate,
                                public hv::AlertViewDelegate {
public:
    static constexpr const char* kPersonalInfoPath = "hr/personalApply_queryPersonalInfo.action";
    static constexpr const char* kSavePath = "hr/personalApply_savePersonalApplys.action";
    static constexpr const char* kStatePath = "hr/personalApply_updateInfoEditApplyState.action";
    static constexpr const char* kNoData = "暫無數據";
    static constexpr const char* kNewFormNo = "此項將由系統自動生成";
    static constexpr const char* kSameValue = "修改值與原來值相同";
    static constexpr const char* kLeaveQuestion = "是否放棄編輯內容？";

    PersonalChangeFormFrame();
    ~PersonalChangeFormFrame() override;

    // ---- PersonalFormEntry ----
    void setOnePersonalInfo(const PersonalInfoApply& apply) override { apply_ = apply; }
    void setHasTap(bool hasTap) override { hasTap_ = hasTap; }
    // The application shown (none for a new one until its first save).
    const std::optional<PersonalInfoApply>& onePersonalInfoA() const { return apply_; }

    // ---- what a person sees ----
    std::size_t fieldCount() const { return states_.size(); }
    bool isOpen(std::size_t field) const { return states_.at(field).open; }
    // Whether the field's edit row is among the rows shown.
    bool showsRowOf(std::size_t field) const;
    const std::shared_ptr<hv::Label>& currentValue(std::size_t field) const { return states_.at(field).current; }
    const std::shared_ptr<hv::Button>& editButton(std::size_t field) const { return states_.at(field).editBtn; }
    const std::shared_ptr<FormTextField>& entryField(std::size_t field) const { return states_.at(field).entry; }
    const std::shared_ptr<hv::Label>& formNo() const { return formNo_; }
    const std::shared_ptr<hv::Label>& creater() const { return creater_; }
    const std::shared_ptr<hv::Label>& workNo() const { return workNo_; }
    const std::shared_ptr<hv::Label>& formState() const { return formState_; }
    const std::shared_ptr<hv::Button>& saveBtn() const { return saveBtn_; }
    const std::shared_ptr<hv::Button>& submitBtn() const { return submitBtn_; }
    const std::shared_ptr<AttachmentPanel>& photoBigView() const { return panel_; }
    const std::shared_ptr<PickerSheet>& pickerSheet() const { return sheet_; }
    bool isReadOnly() const { return readOnly_; }

    // ---- actions ----
    void editBtnClick(std::size_t field);
    void saveBtnClick();
    void submitBtnClick();
    // The back control: asks first when there are unsaved changes.
    void alertViewShowWithSender();
    void btnCheck();

    // ---- delegates ----
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void textFieldDidBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;
    bool textFieldShouldReturn(hv::TextField& field) override;
    void clickedButtonAtIndex(hv::AlertView& alert, int buttonIndex) override;
    std::shared_ptr<AttachmentPanel> hostedAttachmentPanel() const override { return panel_; }
    void pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) override;
    void hasTapAct() override { hasTap_ = true; }
    void imgViewItemLargeImgAtIndex(ThumbnailView& item, int index) override;
    void assetPickerControllerDidFinishPickingAssets(hv::AssetsPickerController& picker,
                                                     const std::vector<hv::Asset>& assets) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(hv::ImagePickerController& picker,
                                                            const hv::ImagePickerMediaInfo& info) override;

    // ---- screen ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return rows_.size(); }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    bool shouldHighlightRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

protected:
    // ---- what each form states ----
    virtual std::string kindCode() const = 0;
    // The fields in row order.
    virtual std::vector<ChangeField> declareFields() = 0;
    // The columns in the order the change list collects them; row order by default.
    virtual std::vector<std::string> collectOrder() const { return {}; }
    // The attachment panel, when the kind has one: its maximum and minimum; the checks
    // then require a stored attachment.
    struct Attachments {
        bool required = true;
        int maxPhotoNum = 8;
        int minPhotoNum = 3;
        std::string notice;
    };
    virtual std::optional<Attachments> attachments() const { return Attachments{}; }
    // The department a save names: a stored application's own, else the user's.
    virtual std::string department() const;
    // What the person is told once the submit's state is set: the server's words, as an
    // alert whose confirmation goes back to the list.
    virtual void showSubmitted(const hv::Json& answer);
    // The title of that alert: the server's "msg" unless a form has fixed words.
    virtual std::string submittedTitle(const hv::Json& answer) const;
    // Back to the list: past the type menu for an application made here, else one back.
    void backToListPage();

    const std::optional<Employee>& empInfo() const { return empInfo_; }

    // ---- where a form's fields depend on each other ----
    // Whether the field's rows show now (a field that does not show is closed).
    virtual bool showsField(std::size_t) const { return true; }
    // Whether the person may type or pick in the open field now.
    virtual bool mayEnter(std::size_t) { return true; }
    // After a value was picked, or a typed one checked, in the field.
    virtual void entryChanged(std::size_t) {}
    // What a save or submit without the papers says.
    virtual std::string attachmentMessage() const { return "請上傳所需附件"; }
    // What the edit buttons of a read-only application answer when they stay active
    // (the form's own locked states); none: they are disabled.
    virtual std::optional<std::string> lockedEditAnswer() const { return std::nullopt; }
    // Opens or closes a field and lays the rows out again.
    void setFieldOpen(std::size_t field, bool open);
    void refreshRows();
    bool entryValid(std::size_t field) const { return states_.at(field).valid; }
    void reportFailure(const hv::HttpError& error);

private:
    struct FieldState {
        ChangeField field;
        bool open = false;
        bool valid = true;
        std::shared_ptr<hv::TableViewCell> editRow, entryRow;
        std::shared_ptr<hv::Label> current, notice;
        std::shared_ptr<hv::Button> editBtn;
        std::shared_ptr<FormTextField> entry;
    };
    enum class Check { Stop, Save, Submit };

    void fillForm();
    void showHeader(const PersonalInfoApply& apply);
    void setUpPanel();
    void makeReadOnly();
    void relayRows();
    void setOpen(FieldState& state, bool open);
    // The field's button shows whether its entry row is open (the arrow and its tag).
    static void showOpenMark(FieldState& state);
    void showCurrentValues();
    void queryPersonalInfo();
    void personalInfoArrived(const hv::Json& answer);
    void choicesArrived();
    FieldState* stateOf(const hv::View* view);
    void endEntry(FieldState& state);

    // The checks before a save or a submit, in the order a person meets them.
    bool isNoEmpty() const;
    // What must hold of the entries before anything is saved or submitted, in order.
    std::vector<FormFieldRule> entryRules() const;
    Check checkInfo(bool save, hv::Json& changes) const;
    hv::Json changeList() const;
    bool equalsSaved(const hv::Json& changes) const;
    bool changedFromSaved() const;
    bool hasChange() const;
    bool addCheck() const;
    bool anyOpen() const;
    bool hasStoredAttachment() const;
    void canSave(hv::Json changes);
    void saved(const hv::Json& sent, const hv::Json& answer);
    void updateInfoEditApplyState(const std::string& status);
    void stateChanged(const hv::Json& answer);
    void keyboardWillShow(const hv::Notification& note);
    void keyboardWillHide();

    std::optional<PersonalInfoApply> apply_, hasSavePer_;
    std::optional<Employee> empInfo_;
    std::optional<long long> applyHId_;
    std::string dept_;
    // What was last saved: the opened application's entries, then each save's.
    std::vector<PersonChangeField> curArray_;
    ChangeValues savedValues_;
    bool hasTap_ = false;
    bool readOnly_ = false;
    bool saving_ = false;
    std::vector<FieldState> states_;
    FieldMap<ChangeValues> fields_;
    std::vector<std::shared_ptr<hv::TableViewCell>> rows_;
    std::shared_ptr<hv::TableViewCell> headerRow_, stateRow_, panelRow_, buttonRow_;
    std::shared_ptr<hv::Label> formNo_, creater_, workNo_, formState_;
    std::shared_ptr<hv::Button> saveBtn_, submitBtn_;
    std::shared_ptr<AttachmentPanel> panel_;
    bool panelShown_ = false;
    std::optional<double> offsetBeforeKeyboard_;
    std::shared_ptr<PickerSheet> sheet_;
    std::shared_ptr<hv::AlertView> leaveAlert_, submittedAlert_;
    std::vector<hv::ObserverToken> observers_;
};
