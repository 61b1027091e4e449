/*
 * Builds one form that serves both to file a complaint and to show a filed one. viewDidLoad makes
 * the rows in their order on screen; loadData then fills them through showFiled when complaintRec_
 * is set and through showNew otherwise. It runs when the screen has appeared and again as each
 * code table arrives, so both must bear being repeated. For a new complaint, the two choice fields
 * share one picker sheet, formData checks the fields and gathers them in submitDict_, and submit
 * posts it. Success leaves the screen; a failure keeps the form as filled in.
 */
#include "union/complaints/ComplaintFormViewController.h"

#include "core/CodeTables.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "ui/fields/ReasonField.h"
#include "platform/core/Guarded.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextView.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/attachments/PhotoBrowser.h"
#include "ui/attachments/PhotoScrollView.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"
#include "ui/forms/KeyboardDismissTap.h"
#include "ui/forms/RowStack.h"
#include "ui/pickers/PickerSheet.h"
#include "union/complaints/ComplaintTexts.h"

namespace {

constexpr double kLine = 40;
constexpr double kCaptionWidth = 90;
// The hints given to the two text fields in viewDidLoad spell out the same numbers, 15 and 160, so
// change them together.
constexpr std::size_t kTargetLimit = 15, kContentLimit = 160;
constexpr const char* kComplaint = "投訴";
constexpr const char* kReport = "舉報";

std::shared_ptr<hv::Label> greyLabel(hv::Rect frame, const std::string& text) {
    auto label = std::make_shared<hv::Label>(frame);
    label->setText(text);
    label->setFont(hv::Font::systemFontOfSize(14));
    return label;
}

// A line of a caption and a value label beside it.
std::shared_ptr<hv::View> captionedLine(double width, const std::string& caption, std::shared_ptr<hv::Label>& value) {
    auto line = std::make_shared<hv::View>(hv::Rect(0, 0, width, kLine));
    line->addSubview(greyLabel(hv::Rect(15, 0, kCaptionWidth, kLine), caption));
    // Hands the new label back through value, so the caller can fill it later. It ends 15 short of
    // the right edge: on a width of 375 it starts at 105, is 255 wide and stops at 360.
    value = greyLabel(hv::Rect(15 + kCaptionWidth, 0, width - kCaptionWidth - 30, kLine), "");
    line->addSubview(value);
    return line;
}

// Only styles the field. The caller must also set the delegate, because the choices are put on the
// sheet in textFieldShouldBeginEditing.
std::shared_ptr<FormTextField> choiceField(double width, const std::string& caption, double captionWidth) {
    auto field = std::make_shared<FormTextField>(hv::Rect(15, 0, width - 30, kLine));
    field->setLeftText(caption);
    field->setLabelSize(captionWidth, 30);
    field->setLeftLabelFont(hv::Font::systemFontOfSize(13));
    field->setFont(hv::Font::systemFontOfSize(13));
    field->setPlaceholder("請點擊進行選擇");
    field->setRightImgName("arrowRight");
    field->lineView()->setHidden(true);
    return field;
}

}  // namespace

// Out of line: the row stack is only declared in the header.
ComplaintFormViewController::ComplaintFormViewController() = default;
ComplaintFormViewController::~ComplaintFormViewController() = default;

// This accessor and the next need viewDidLoad to have run, as it makes both fields.
const std::shared_ptr<FormTextView>& ComplaintFormViewController::targetView() const { return appealObject_->view(); }
const std::shared_ptr<FormTextView>& ComplaintFormViewController::contentView() const { return content_->view(); }

void ComplaintFormViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle(isNew() ? "我要投訴" : "投訴詳情");
    setHidesBottomBarWhenPushed(true);
    view()->setBackgroundColor(hv::Color::white());
    navigationItem().setLeftBarButtonItem(hv::BarButtonItem::withTitle(
        "返回", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) { leftBarItemClick(); })));
    // Read once as the view loads; showNew and showFiled both take the phone number from this
    // copy.
    user_ = User::stored();
    const double width = hv::Screen::mainSize().width;
    auto scroll = std::make_shared<hv::ScrollView>(view()->bounds());
    view()->addSubview(scroll);
    rows_ = std::make_unique<RowStack>(scroll);
    dismissTap_ = std::make_unique<KeyboardDismissTap>(view());

    addRow(captionedLine(width, "單號:", formNoLabel_));
    addRow(captionedLine(width, "投訴人:", createrLabel_));
    addRow(captionedLine(width, "手機號碼:", photoNoLabel_));

    typeLabel_ = choiceField(width, "投訴類型:", 90);
    // Handed over as a weak pointer: this controller owns the field, and a strong pointer back
    // would keep both alive for good.
    typeLabel_->setDelegate(std::weak_ptr<hv::TextFieldDelegate>(hv::sharedFrom(this)));
    addRow(typeLabel_);

    // The switch says whether the filing is anonymous: on files "Y", which the list
    // shows as 匿名.
    auto switchLine = std::make_shared<hv::View>(hv::Rect(0, 0, width, kLine));
    switchLine->addSubview(greyLabel(hv::Rect(15, 0, kCaptionWidth, kLine), "匿名"));
    mySwitch_ = std::make_shared<hv::Switch>(hv::Rect(15 + kCaptionWidth, 10, 40, 20));
    mySwitch_->setAccessibilityIdentifier("匿名");
    switchLine->addSubview(mySwitch_);
    addRow(switchLine);

    appealObjectTypeField_ = choiceField(width, "投訴對象類型和範圍:", 140);
    appealObjectTypeField_->setDelegate(std::weak_ptr<hv::TextFieldDelegate>(hv::sharedFrom(this)));
    addRow(appealObjectTypeField_);

    appealObject_ = ReasonField::make(hv::Rect(0, 0, width, kLine),
                                      {.caption = "投訴對象:", .hint = "選填(不超過15字)", .limit = kTargetLimit});
    appealObject_->view()->setLabelFrame(hv::Rect(15, 0, 70, 20));
    addRow(appealObject_->view());
    content_ = ReasonField::make(hv::Rect(0, 0, width, 60),
                                 {.caption = "投訴/舉報內容:", .hint = "必填(不超過160字)", .limit = kContentLimit});
    content_->view()->setLabelFrame(hv::Rect(15, 0, 100, 20));
    content_->view()->lineView()->setHidden(true);
    addRow(content_->view());
    for (auto* field : {&appealObject_, &content_})
        (*field)->onEnded(hv::guarded(this, [this] { layoutRows(); }));

    resultTextView_ = std::make_shared<FormTextView>(hv::Rect(0, 0, width, kLine));
    resultTextView_->leftLabel()->setText("處理結果:");
    resultTextView_->setLabelFrame(hv::Rect(15, 0, 70, 20));
    resultTextView_->textViewUnEdit();
    resultTextView_->lineView()->setHidden(true);
    // Stays hidden until showFiled finds that the record has a result.
    resultTextView_->setHidden(true);
    addRow(resultTextView_);

    addRow(captionedLine(width, "狀態:", statusLabel_));

    photoBigView_ = std::make_shared<AttachmentPanel>(hv::Rect(0, 0, width, 110));
    photoBigView_->setMaxPhotoNum(5);
    photoBigView_->setName("附件上傳:");
    photoBigView_->setPhotoItem({});
    photoBigView_->setNotice("注:可上傳相關證據的照片");
    photoBigView_->setPhotoViewType(4);
    photoBigView_->setDelegate(shared_from_this());
    photoBigView_->scrollV->view = view();
    addRow(photoBigView_);

    submitbtn_ = hv::Button::buttonWithType(hv::Button::Type::System);
    submitbtn_->setFrame(hv::Rect(20, 0, width - 40, kLine));
    submitbtn_->setTitle(std::string("提交"));
    submitbtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { submit(); }));
    addRow(submitbtn_);

    // One sheet for both choice fields; textFieldShouldBeginEditing loads it with the right rows
    // each time one of them is entered.
    sheet_ = PickerSheet::make("complaintPicker");
    // Places the rows once before there is any data; loadData does it again after each filling.
    layoutRows();
}

void ComplaintFormViewController::addRow(const std::shared_ptr<hv::View>& row) { rows_->add(row); }

void ComplaintFormViewController::layoutRows() { rows_->layout(); }

void ComplaintFormViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    auto& tables = CodeTables::shared();
    // The kinds and the scopes are two columns of one table, asked for separately at every
    // showing, and each answer fills the form again.
    tables.get(ComplaintTargetChoices::kTable, ComplaintTargetChoices::kKindColumn, this,
               &ComplaintFormViewController::kindsArrived);
    tables.get(ComplaintTargetChoices::kTable, ComplaintTargetChoices::kScopeColumn, this,
               &ComplaintFormViewController::scopesArrived);
}

void ComplaintFormViewController::viewDidAppear(bool animated) {
    hv::ViewController::viewDidAppear(animated);
    // Must come before the photos are queried, since showFiled is what gives the panel its photo
    // group.
    loadData();
    // A filed complaint's photos once a showing, not again with each code table's answer.
    if (complaintRec_ && complaintRec_->affixGroupNo && !complaintRec_->affixGroupNo->empty())
        photoBigView_->queryAffix();
}

void ComplaintFormViewController::kindsArrived(const std::vector<TableColumnDesc>& entries) {
    choices_.setKinds(entries);
    // The two tables answer in either order: the party's kind shows from whichever comes last.
    loadData();
}

void ComplaintFormViewController::scopesArrived(const std::vector<TableColumnDesc>& entries) {
    choices_.setScopes(entries);
    loadData();
}

void ComplaintFormViewController::loadData() {
    // The labels and fields are made in viewDidLoad, so before that there is nothing to fill.
    if (!isViewLoaded()) return;
    if (complaintRec_) showFiled(*complaintRec_);
    else showNew();
    // Filling can hide or show the result and change the height of the texts, so the rows are
    // placed again.
    layoutRows();
}

// Touches only what the member does not type or choose, apart from the switch at the first
// showing, so running it again loses no input.
void ComplaintFormViewController::showNew() {
    createrLabel_->setText(user_ ? user_->userNo + "-" + user_->userName : std::string());
    photoNoLabel_->setText(user_ ? user_->mobilePhone : std::string());
    // On at the first showing only: later showings (back from the camera or the album)
    // keep what the member set.
    if (!shownOnce_) mySwitch_->setOn(true);
    shownOnce_ = true;
    // A complaint not yet filed is shown with the name of state "0".
    statusLabel_->setText(ComplaintTexts::stateName(std::string("0")));
    photoBigView_->setIsEdit(true);
    resultTextView_->setHidden(true);
}

// Fills the rows from the record and locks them. The party's kind is stored as a code and needs
// the kinds table, so that field stays as it was until the table has arrived; the scope is stored
// as its text and is shown directly.
void ComplaintFormViewController::showFiled(const ComplaintRecord& record) {
    formNoLabel_->setText(record.formNo.value_or(""));
    createrLabel_->setText(record.creater.value_or("") + "-" + record.empName.value_or(""));
    photoNoLabel_->setText(user_ ? user_->mobilePhone : std::string());
    typeLabel_->setText(ComplaintTexts::kindName(record.complainType));
    mySwitch_->setOn(record.isRealName == std::string("Y"));
    if (auto kind = choices_.kindText(record.targetType.value_or("")))
        appealObjectTypeField_->setText(*kind + "-" + record.targetScope.value_or(""));
    for (auto* field : {typeLabel_.get(), appealObjectTypeField_.get()}) {
        field->setRightImgName("");
        field->setEnabled(false);
    }
    mySwitch_->setEnabled(false);
    // The target and the content get the same treatment. The text goes in first, because the
    // height is fitted to it at the end.
    for (auto [field, text] : {std::pair{appealObject_.get(), record.target}, std::pair{content_.get(), record.complainContent}}) {
        field->view()->textView()->setText(text.value_or(""));
        field->view()->textViewUnEdit();
        field->view()->placehoderHidden();
        field->fitHeight();
    }
    // Decided anew at each filling, so the row follows the record in both directions.
    const bool result = ComplaintTexts::hasResult(record);
    resultTextView_->setHidden(!result);
    if (result) {
        resultTextView_->textView()->setText(record.dealResult.value_or(""));
        resultTextView_->setTextViewSize();
    }
    // An unknown code leaves the state unnamed.
    if (auto state = ComplaintTexts::stateName(record.status); !state.empty()) statusLabel_->setText(state);
    // Set on the panel here for the query that viewDidAppear makes right after loadData.
    photoBigView_->affixGroupNo = record.affixGroupNo;
    photoBigView_->setIsEdit(false);
    submitbtn_->setHidden(true);
}

// Loads the shared sheet for the field about to be edited. Any other field is simply let through.
bool ComplaintFormViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    if (&field == typeLabel_.get()) {
        sheet_->offerRows(field, {kComplaint, kReport},
                          hv::guarded(this, [this](std::size_t, const std::string& text) { typeLabel_->setText(text); }));
        return true;
    }
    if (&field == appealObjectTypeField_.get()) {
        std::vector<PickerSheet::Group> groups;
        // One group for each kind, holding its scopes, in the tables' order. The confirm handler
        // finds the choice again by these positions, so the order must be the same in both places.
        for (const auto& kind : choices_.kinds()) {
            groups.push_back({kind.valueDesc, {}});
            for (const auto& scope : choices_.scopesOf(kind.columnValue)) groups.back().items.push_back(scope.valueDesc);
        }
        // A kind without scopes (or no kinds at all) confirms nothing: the field keeps
        // what it had.
        sheet_->setGroups(std::move(groups), hv::guarded(this, [this](const PickerSheet::Choice& choice) {
                              const auto& kinds = choices_.kinds();
                              // The rows are positions: {1, 0} means the second kind and its first
                              // scope. They are checked against the current lists, because a code
                              // table may have arrived again since the sheet was filled.
                              if (choice.rows.size() < 2 || choice.rows[0] >= kinds.size()) return;
                              const auto scopes = choices_.scopesOf(kinds[choice.rows[0]].columnValue);
                              if (choice.rows[1] >= scopes.size()) return;
                              // The kind is kept as its code but the scope as its text, which is
                              // the form showFiled expects back in targetType and targetScope.
                              selectedAppType_ = kinds[choice.rows[0]].columnValue;
                              selectedAppScope_ = scopes[choice.rows[1]].valueDesc;
                              appealObjectTypeField_->setText(kinds[choice.rows[0]].valueDesc + "-" + selectedAppScope_);
                          }));
        sheet_->attach(field);
        return true;
    }
    return true;
}

// Checks the required fields in their order on screen and stops at the first empty one with a
// message. Only when all three are filled is submitDict_ built, from scratch, so nothing remains
// from an earlier try. The target is optional and is sent even when empty.
bool ComplaintFormViewController::formData() {
    if (typeLabel_->text().empty()) {
        MixUtil::showError("請選擇投訴類型");
        return false;
    }
    if (appealObjectTypeField_->text().empty()) {
        MixUtil::showError("請選擇投訴對象類型和範圍");
        return false;
    }
    if (content_->text().empty()) {
        MixUtil::showError("投訴/舉報內容不能為空");
        return false;
    }
    // A form without photos has no group yet; it gets an empty text, since the value is read
    // without a check below.
    if (!photoBigView_->affixGroupNo) photoBigView_->affixGroupNo = std::string();
    submitDict_ = hv::Json::object();
    // The field holds the shown word, so it is turned into a code here: 投訴 gives "A" and 舉報 gives
    // "B".
    submitDict_["complainType"] = typeLabel_->text() == kComplaint ? "A" : "B";
    submitDict_["isRealName"] = mySwitch_->isOn() ? "Y" : "N";
    // The kind and the scope are left out of the request, not sent empty, when nothing was
    // confirmed on the sheet.
    if (!selectedAppType_.empty()) submitDict_["targetType"] = selectedAppType_;
    if (!selectedAppScope_.empty()) submitDict_["targetScope"] = selectedAppScope_;
    submitDict_["target"] = appealObject_->text();
    submitDict_["complainContent"] = content_->text();
    submitDict_["affixGroupNo"] = *photoBigView_->affixGroupNo;
    return true;
}

void ComplaintFormViewController::submit() {
    // Ends the typing first, so that the fields are read with no edit still open.
    view()->endEditing(true);
    // A refused form returns before the button is switched off, so the member can correct it and
    // tap again.
    if (!formData()) return;
    // One tap, one complaint: the button stays off until the answer.
    setSubmitEnabled(false);
    ServerRequest::post(kSavePath)
        .params(hv::Json{{"complain", submitDict_}})
        .send(this, &ComplaintFormViewController::saved)
        .orElse(&ComplaintFormViewController::saveFailed);
}

void ComplaintFormViewController::saved(const hv::Json&) {
    setSubmitEnabled(true);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ComplaintFormViewController::saveFailed(const hv::HttpError& error) {
    // Without this the button would stay off after a failure, and the complaint could not be sent
    // again from this screen.
    setSubmitEnabled(true);
    ErrorMessage::showError(error, true, this);
}

// Dims the button as well as disabling it, so that the wait for the answer can be seen.
void ComplaintFormViewController::setSubmitEnabled(bool enabled) {
    submitbtn_->setEnabled(enabled);
    submitbtn_->setAlpha(enabled ? 1.0 : 0.4);
}

void ComplaintFormViewController::leftBarItemClick() {
    view()->endEditing(true);
    // Photos of a complaint never filed would stay on the server with nobody's record.
    if (isNew() && photoBigView_->affixGroupNo && !photoBigView_->affixGroupNo->empty()) photoBigView_->removeAllFile();
    // Leaves at once, without waiting for the removal of the photos to be answered.
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ComplaintFormViewController::pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) {
    if (auto nav = navigationController()) nav->pushViewController(std::move(browser), true);
}

void ComplaintFormViewController::assetPickerControllerDidFinishPickingAssets(hv::AssetsPickerController& picker,
                                                                             const std::vector<hv::Asset>& assets) {
    // Puts the panel in its editing state before the shared handling takes in the picked photos.
    photoBigView_->setIsEdit(true);
    AttachmentPanelHost::assetPickerControllerDidFinishPickingAssets(picker, assets);
}
