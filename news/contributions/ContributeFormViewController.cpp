/*
 * Builds a contribution form and moves it between reading, editing, saving and submitting.
 * viewDidLoad lays out the views, with buildInputs adding the derived form's own part, and
 * initView then fills them from contributeUserInfo or leaves them ready for a new entry. The title
 * of editBtn holds the editing state, and flag_ tells the shared cancel path whether to end the
 * edit or leave the screen. A save sends a copy of the record with the typed values, and the
 * record the server answers with becomes the new basis for comparison and for submitting.
 */
#include "news/contributions/ContributeFormViewController.h"

#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "news/NewsLabels.h"
#include "news/contributions/ContributeStatus.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/AlertView.h"
#include "ui/forms/DiscardQuestion.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "ui/attachments/PhotoScrollView.h"

namespace {

constexpr const char* kEdit = "編輯";
constexpr const char* kCancel = "取消";
constexpr double kRow = 30;

}  // namespace

// initView runs last because it uses the panel, labels and buttons made here. Each block places
// its views at `y` and moves `y` below them: the derived form's inputs start at 8 + 30 + 8 = 46,
// and buildInputs answers where the department row begins.
void ContributeFormViewController::viewDidLoad() {
    setTitle("我要投稿");
    editBtn = hv::BarButtonItem::withTitle(kEdit, hv::BarButtonItem::Style::Plain,
                                           hv::guarded(this, [this](hv::BarButtonItem&) { editBtnClick(); }));
    navigationItem().setRightBarButtonItem(editBtn);
    // A new contribution starts editable, from a theme or not (the counts screen opens
    // one with neither): its button ends the editing, and leaving asks before typed
    // input is lost.
    if (contributeInfo || !contributeUserInfo) editBtn->setTitle(kCancel);
    isEdit = true;

    // The back button asks before a changed form is left.
    navigationItem().setLeftBarButtonItem(
        hv::BarButtonItem::withTitle("返回", hv::BarButtonItem::Style::Plain,
                                     hv::guarded(this, [this](hv::BarButtonItem&) { alertViewShowWithSender(); })));

    double w = hv::Screen::bounds().size.width;
    scrollView = std::make_shared<hv::ScrollView>(view()->bounds());
    view()->addSubview(scrollView);
    view()->setBackgroundColor(hv::Color::white());

    double y = 8;
    scrollView->addSubview(NewsLabels::make(hv::Rect(8, y, 70, kRow), "標題:"));
    contributeNameTF = std::make_shared<hv::TextField>(hv::Rect(80, y, w - 88, kRow));
    contributeNameTF->setPlaceholder("標題");
    scrollView->addSubview(contributeNameTF);
    y = buildInputs(y + kRow + 8, w);

    scrollView->addSubview(NewsLabels::make(hv::Rect(8, y, 70, kRow), "部門:"));
    departmentLevelNoTF = std::make_shared<hv::TextField>(hv::Rect(80, y, w - 88, kRow));
    departmentLevelNoTF->setPlaceholder("部門");
    departmentLevelNoTF->setEnabled(false);
    departmentLevelNoTF->setTextColor(hv::Color::lightGray());
    scrollView->addSubview(departmentLevelNoTF);
    y += kRow + 8;
    queryDepartment();

    photoBigView = std::make_shared<AttachmentPanel>(hv::Rect(0, y, w, 110));
    scrollView->addSubview(photoBigView);
    y += 118;

    statusLB = NewsLabels::make(hv::Rect(8, y, w - 16, 21), "");
    scrollView->addSubview(statusLB);
    y += 25;
    rejectReasonTitleLB = NewsLabels::make(hv::Rect(8, y, w - 16, 21), "退稿原因:");
    rejectReasonLB = NewsLabels::make(hv::Rect(8, y + 21, w - 16, 21), "");
    scrollView->addSubview(rejectReasonTitleLB);
    scrollView->addSubview(rejectReasonLB);
    contentBottom_ = y;

    bottomView = std::make_shared<hv::View>(hv::Rect(0, y, w, 44));
    saveBtn = hv::Button::buttonWithType(hv::Button::Type::System);
    // On a width of 320 the save button spans 20 to 150 and the submit button 170 to 300, which
    // leaves 20 at the edges and between them.
    saveBtn->setFrame(hv::Rect(20, 5, w / 2 - 30, 34));
    saveBtn->setTitle(std::string("保存"));
    saveBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { saveBtnClick(); }));
    submitBtn = hv::Button::buttonWithType(hv::Button::Type::System);
    submitBtn->setFrame(hv::Rect(w / 2 + 10, 5, w / 2 - 30, 34));
    submitBtn->setTitle(std::string("提交"));
    submitBtn->addTarget(hv::ControlEvent::TouchUpInside,
                         hv::guarded(this, [this](hv::Control&) { submitBtnClick(); }));
    bottomView->addSubview(saveBtn);
    bottomView->addSubview(submitBtn);
    scrollView->addSubview(bottomView);

    initView();
}

// textArea_ and placeholderLabel hold one area, so a form calls this at most once: after a second
// call the first area's hint would no longer follow its text. scrollView must exist already, which
// holds inside buildInputs.
std::shared_ptr<hv::TextView> ContributeFormViewController::addTextArea(double y, double width, double height,
                                                                        const char* caption, const char* placeholder) {
    scrollView->addSubview(NewsLabels::make(hv::Rect(8, y, 70, kRow), caption));
    textArea_ = std::make_shared<hv::TextView>(hv::Rect(80, y, width - 88, height));
    placeholderLabel = std::make_shared<hv::Label>(hv::Rect(2, 2, 100, 21));
    placeholderLabel->setText(placeholder);
    placeholderLabel->setTextColor(hv::Color::lightGray());
    textArea_->addSubview(placeholderLabel);
    textArea_->setDelegate(std::weak_ptr<hv::TextViewDelegate>(hv::sharedFrom(this)));
    scrollView->addSubview(textArea_);
    return textArea_;
}

void ContributeFormViewController::setAreaText(const std::string& text) {
    textArea_->setText(text);
    placeholderLabel->setHidden(!text.empty());
}

void ContributeFormViewController::textViewDidChange(hv::TextView& textView) {
    if (&textView == textArea_.get()) placeholderLabel->setHidden(!textView.text().empty());
}

// With a record the form opens read-only: a locked one loses both the bottom bar and the edit
// button, another keeps them but cannot save until editing starts. Without a record both buttons
// are enabled at once, though submitBtnClick still refuses until something is stored.
void ContributeFormViewController::initView() {
    const ContributeUserInfo* record = contributeUserInfo ? &*contributeUserInfo : nullptr;
    bool refused = false;
    if (record) {
        contributeNameTF->setText(record->contributeName.value_or(""));
        showRecordInputs(record);
        isEdit = false;
        if (ContributeStatus::isLocked(record->status)) {
            bottomView->setHidden(true);
            navigationItem().setRightBarButtonItem(nullptr);
        } else {
            bottomView->setHidden(false);
            setSaveEnabled(false);
            navigationItem().setRightBarButtonItem(editBtn);
        }
        refused = record->status == std::string(ContributeStatus::kRefused);
        if (refused) rejectReasonLB->setText(record->rejectReason.value_or(""));
        statusLB->setText("狀態: " + ContributeStatus::text(record->status));
    } else {
        setSaveEnabled(true);
        submitBtn->setEnabled(true);
    }
    rejectReasonTitleLB->setHidden(!refused);
    rejectReasonLB->setHidden(!refused);
    statusLB->setHidden(!record);
    layoutBottom();

    auto self = std::static_pointer_cast<ContributeFormViewController>(shared_from_this());
    photoBigView->setMaxPhotoNum(5);
    photoBigView->setName("附件上傳:");
    photoBigView->setPhotoItem({});
    photoBigView->setPhotoViewType(4);
    photoBigView->setDelegate(self);
    photoBigView->setIsEdit(isEdit);
    photoBigView->scrollV->view = view();
    // Comes after the common settings, so a form can replace the name or the limit of five.
    configurePanel(*photoBigView);
    setViewsStatus(isEdit);
    if (record && record->affixGroupNo) {
        photoBigView->affixGroupNo = record->affixGroupNo;
        loadAttachments(*photoBigView);
    }
}

void ContributeFormViewController::layoutBottom() {
    // The 46 holds both reason labels, 21 each, and a gap of 4. With contentBottom_ at 400, a
    // refused record puts the bar at 446 and the content height at 506; otherwise they are 400 and
    // 460.
    double y = contentBottom_ + (rejectReasonLB->isHidden() ? 0 : 46);
    auto f = bottomView->frame();
    bottomView->setFrame(hv::Rect(f.origin.x, y, f.size.width, f.size.height));
    scrollView->setContentSize(hv::Size{hv::Screen::bounds().size.width, y + 60});
}

// Switches the fields and the panel only. The caller must change the title of editBtn and the save
// button along with it, since editing() reads that title.
void ContributeFormViewController::setViewsStatus(bool editable) {
    contributeNameTF->setEnabled(editable);
    contributeNameTF->setTextColor(editable ? hv::Color::black() : hv::Color::lightGray());
    setInputsEditable(editable);
    photoBigView->setIsEdit(editable);
}

void ContributeFormViewController::setSaveEnabled(bool enabled) {
    saveBtn->setEnabled(enabled);
    saveBtn->setAlpha(enabled ? 1.0 : 0.7);
}

// The button's title is the state itself, so setting it elsewhere changes how the back, edit and
// submit buttons act. isEdit is no substitute: editBtnClick and resetAfterCancel leave it as
// initView set it.
bool ContributeFormViewController::editing() const { return editBtn->title() == kCancel; }

const std::string& ContributeFormViewController::titleText() const { return contributeNameTF->text(); }

// An answer without an "emp" object changes nothing. Until a usable one arrives departmentNo is
// empty, and a save then keeps the record's own department number.
void ContributeFormViewController::queryDepartment() {
    ServerRequest::post(kDepartmentPath).send(this, [this](const hv::Json& answer) {
        const hv::Json* emp = hv::jsonFind(answer, "emp");
        if (!emp || !emp->is_object()) return;
        departmentNo = hv::jsonText(*emp, "departmentNo");
        departmentName = hv::jsonText(*emp, "departmentName");
        departmentLevelNoTF->setText(departmentName);
    });
}

// Attachments are compared by their group number alone, with a missing number read as empty.
bool ContributeFormViewController::isHasEdit() const {
    const ContributeUserInfo* record = contributeUserInfo ? &*contributeUserInfo : nullptr;
    std::string panelGroup = photoBigView->affixGroupNo.value_or("");
    if (record && record->status != std::string(ContributeStatus::kReviewing)) {
        return !(titleText() == record->contributeName.value_or("") && inputsMatch(record) &&
                 panelGroup == record->affixGroupNo.value_or(""));
    }
    return !(titleText().empty() && inputsMatch(nullptr) && panelGroup.empty());
}

void ContributeFormViewController::editBtnClick() {
    if (editing()) {
        // Must be set before the shared path runs, since that path uses it to choose between
        // ending the edit and leaving the screen.
        flag_ = true;
        alertViewShowWithSender();
        return;
    }
    editBtn->setTitle(kCancel);
    setSaveEnabled(true);
    setViewsStatus(true);
}

// Asks only when there is something to lose. If the question is confirmed, giveUpBtnClick makes
// the same choice between resetting and leaving.
void ContributeFormViewController::alertViewShowWithSender() {
    if (editing() && isHasEdit()) {
        DiscardQuestion::ask(hv::guarded(this, [this] { giveUpBtnClick(); }));
        return;
    }
    if (flag_) {
        resetAfterCancel();
        return;
    }
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ContributeFormViewController::giveUpBtnClick() {
    if (photoBigView->scrollV) photoBigView->scrollV->shakeStop();
    // What a never-saved form uploaded belongs to nothing once it is discarded.
    if (!contributeUserInfo && photoBigView->affixGroupNo) {
        photoBigView->removeAllFile();
        photoBigView->affixGroupNo.reset();
        photoBigView->setPhotoItem({});
    }
    if (flag_) {
        resetAfterCancel();
        return;
    }
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Puts back the record's title and inputs, or empties them when there is no record. Clearing flag_
// lets the next press of the back button leave the screen.
void ContributeFormViewController::resetAfterCancel() {
    flag_ = false;
    editBtn->setTitle(kEdit);
    setSaveEnabled(false);
    setViewsStatus(false);
    const ContributeUserInfo* record = contributeUserInfo ? &*contributeUserInfo : nullptr;
    contributeNameTF->setText(record ? record->contributeName.value_or("") : "");
    showRecordInputs(record);
}

void ContributeFormViewController::saveBtnClick() { saveContributeUserInfo(); }

void ContributeFormViewController::saveContributeUserInfo() {
    if (auto message = check()) {
        MixUtil::showError(*message);
        return;
    }
    // A form opened from a theme, or with nothing at all (the counts screen's entry),
    // makes its record on the first save: saving needs the kind, the contributor and
    // the open status.
    if (contributeInfo || !contributeUserInfo) {
        // Nothing here clears a theme, so later saves of such a form pass through this block too.
        // Making the record only when it is absent keeps what was stored before, userContributeId
        // included.
        if (!contributeUserInfo) contributeUserInfo.emplace();
        ContributeUserInfo& r = *contributeUserInfo;
        r.contributeType = contributeType();
        if (contributeInfo) r.contributeInfoId = contributeInfo->contributeInfoId;
        if (auto user = User::stored()) {
            r.empNo = user->userNo;
            r.empName = user->userName;
            r.empTelephone = user->telephone;
        }
        r.status = ContributeStatus::kOpen;
    }
    // Typed values go into a copy, so contributeUserInfo still holds the old ones if the save
    // fails, and the input can still be compared with them.
    ContributeUserInfo record = *contributeUserInfo;
    record.contributeName = titleText();
    if (!departmentNo.empty()) record.departmentLevelNo = departmentNo;
    writeInputs(record);
    record.affixGroupNo = photoBigView->affixGroupNo;

    ServerRequest::post(kSavePath)
        .params(hv::Json{{"contributeUserInfo", hv::recordToJson(record)}})
        .busy("保存中...")
        .loginOnExpiry()
        .send(this, &ContributeFormViewController::saveArrived);
}

void ContributeFormViewController::saveArrived(const hv::Json& answer) {
    const hv::Json* stored = hv::jsonFind(answer, "contributeUserInfo");
    if (!stored || !stored->is_object()) {
        // Without the stored record there is no id to submit or to save over: the
        // save did not take, and the form stays as it is.
        MixUtil::showError("保存失敗！");
        return;
    }
    MixUtil::showSuccess("保存成功！");
    // From here on the form is compared with what the server stored, and the userContributeId in
    // it is what submitBtnClick looks for.
    contributeUserInfo = hv::recordFromJson<ContributeUserInfo>(*stored);
    contributeNameTF->setText(contributeUserInfo->contributeName.value_or(""));
    showSavedRecord(*contributeUserInfo);
    setViewsStatus(false);
    setSaveEnabled(false);
    editBtn->setTitle(kEdit);
    flag_ = false;
}

// A failed first save leaves a record without an id, so the id is checked as well as the record.
// Unsaved changes are refused because the request carries only the id and a state, and the typed
// text would not go with it; an open edit without changes may be submitted.
void ContributeFormViewController::submitBtnClick() {
    if (!contributeUserInfo || !contributeUserInfo->userContributeId || (editing() && isHasEdit())) {
        MixUtil::showError("請先保存！");
        return;
    }
    submitContributeUserInfo();
}

// Dereferences userContributeId without a test of its own, so it relies on the one in
// submitBtnClick.
void ContributeFormViewController::submitContributeUserInfo() {
    auto openHistory = [this] {
        MixUtil::showSuccess("提交成功！");
        Navigator::push(*this, kStoryboard, kHistoryIdentifier);
    };
    ServerRequest::post(kSubmitPath)
        .params(hv::Json{{"userContributeId", *contributeUserInfo->userContributeId}, {"state", "S"}})
        .busy("提交中...")
        .loginOnExpiry()
        .send(this, [openHistory](const hv::Json&) { openHistory(); });
}

void ContributeFormViewController::pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) {
    if (auto* nav = navigationController()) nav->pushViewController(std::move(browser), true);
}

// Returning false keeps a field that has this form as its delegate from taking typed input.
// contributeNameTF is given no delegate here.
bool ContributeFormViewController::textFieldShouldBeginEditing(hv::TextField&) {
    view()->endEditing(true);
    return false;
}
