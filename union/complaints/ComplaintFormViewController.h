#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/ComplaintRecord.h"
#include "core/records/User.h"
#include "platform/foundation/Json.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "ui/attachments/AttachmentPanelHost.h"
#include "union/complaints/ComplaintTargetChoices.h"

class AttachmentPanel;
class FormTextField;
class FormTextView;
class KeyboardDismissTap;
class PickerSheet;
class ReasonField;
class RowStack;
namespace hv {
class Button;
class Label;
class Switch;
struct HttpError;
}  // namespace hv

// A complaint or report to the union. Without a record it is a new one: the member
// picks the kind (投訴/舉報), says whether it is anonymous, picks the party's kind and
// scope, may name the party (15 characters), writes the text (160) and may add up to
// five photos, then submits. With a record every entry is read-only, the photos load
// from the server, and a closed or rejected complaint shows the union's result.
class ComplaintFormViewController : public hv::ViewController,
                                    public hv::TextFieldDelegate,
                                    public AttachmentPanelHost {
public:
    static constexpr const char* kStoryboard = "Party";
    static constexpr const char* kIdentifier = "personalAppeal";
    static constexpr const char* kSavePath = "/party/partyComplaintRec_saveComplaint.action";

    ComplaintFormViewController();
    ~ComplaintFormViewController() override;

    void setComplaintRec(ComplaintRecord record) { complaintRec_ = std::move(record); }
    const std::optional<ComplaintRecord>& complaintRec() const { return complaintRec_; }
    bool isNew() const { return !complaintRec_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Shows the mode's content (again after each scope answer).
    void loadData();
    // Checks the entries and builds the body; false after telling what is missing.
    bool formData();
    void submit();
    // Back: a new complaint's photos are deleted on the server first.
    void leftBarItemClick();

    const hv::Json& submitDict() const { return submitDict_; }
    const std::shared_ptr<FormTextField>& typeField() const { return typeLabel_; }
    const std::shared_ptr<FormTextField>& targetKindField() const { return appealObjectTypeField_; }
    const std::shared_ptr<hv::Switch>& anonymousSwitch() const { return mySwitch_; }
    const std::shared_ptr<FormTextView>& targetView() const;
    const std::shared_ptr<FormTextView>& contentView() const;
    const std::shared_ptr<FormTextView>& resultView() const { return resultTextView_; }
    const std::shared_ptr<hv::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<hv::Button>& submitButton() const { return submitbtn_; }
    const std::shared_ptr<AttachmentPanel>& photoBigView() const { return photoBigView_; }

    // hv::TextFieldDelegate: the two choice fields open the picker.
    bool textFieldShouldBeginEditing(hv::TextField& field) override;

    // AttachmentPanelHost
    std::shared_ptr<AttachmentPanel> hostedAttachmentPanel() const override { return photoBigView_; }
    void pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) override;
    void assetPickerControllerDidFinishPickingAssets(hv::AssetsPickerController& picker,
                                                     const std::vector<hv::Asset>& assets) override;

private:
    void kindsArrived(const std::vector<TableColumnDesc>& entries);
    void scopesArrived(const std::vector<TableColumnDesc>& entries);
    void saved(const hv::Json& answer);
    void saveFailed(const hv::HttpError& error);
    void showNew();
    void showFiled(const ComplaintRecord& record);
    void setSubmitEnabled(bool enabled);
    // Stacks the rows by their current heights (the text areas grow with their text).
    void layoutRows();
    void addRow(const std::shared_ptr<hv::View>& view);

    std::optional<ComplaintRecord> complaintRec_;
    std::optional<User> user_;
    ComplaintTargetChoices choices_;
    std::string selectedAppType_, selectedAppScope_;
    hv::Json submitDict_ = hv::Json::object();
    bool shownOnce_ = false;

    std::unique_ptr<RowStack> rows_;
    std::unique_ptr<KeyboardDismissTap> dismissTap_;
    std::shared_ptr<hv::Label> formNoLabel_, createrLabel_, photoNoLabel_, statusLabel_;
    std::shared_ptr<FormTextField> typeLabel_, appealObjectTypeField_;
    std::shared_ptr<hv::Switch> mySwitch_;
    std::shared_ptr<ReasonField> appealObject_, content_;
    std::shared_ptr<FormTextView> resultTextView_;
    std::shared_ptr<AttachmentPanel> photoBigView_;
    std::shared_ptr<hv::Button> submitbtn_;
    std::shared_ptr<PickerSheet> sheet_;
};
