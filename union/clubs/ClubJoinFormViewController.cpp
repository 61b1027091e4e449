/*
 * Collects a member's application to a club, posts it and leads on to its sign-off. setUnionModel
 * has to come before the view loads, because viewDidLoad derives the state text, the visible
 * buttons and the read-only fields from the record's status. Each appearance asks for the member's
 * department and refills the rows from unionModel_, user_ and dictEmp_. After a submit the numbers
 * in the answer are kept in unionModel_ and openSignOff starts the sign-off, with this form as its
 * delegate; checkAction opens the same screen for viewing.
 */
#include "union/clubs/ClubJoinFormViewController.h"

#include <limits>

#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "ui/fields/ReasonField.h"
#include "forms/signoff/WorkflowModelActor.h"
#include "forms/signoff/WorkflowTableViewController.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"
#include "ui/forms/KeyboardDismissTap.h"
#include "ui/forms/RowStack.h"

namespace {

constexpr double kJoinLine = 40;
constexpr double kJoinCaption = 90;

// Returns the row and hands its value label out through `value`, so that fill can write it later.
// At a width of 375 the caption runs from 15 to 105 and the value from 105 to 360, which leaves 15
// on the right.
std::shared_ptr<hv::View> joinLine(double width, const std::string& caption, std::shared_ptr<hv::Label>& value) {
    auto line = std::make_shared<hv::View>(hv::Rect(0, 0, width, kJoinLine));
    auto label = std::make_shared<hv::Label>(hv::Rect(15, 0, kJoinCaption, kJoinLine));
    label->setText(caption);
    label->setFont(hv::Font::systemFontOfSize(15));
    line->addSubview(label);
    value = std::make_shared<hv::Label>(hv::Rect(15 + kJoinCaption, 0, width - kJoinCaption - 30, kJoinLine));
    value->setFont(hv::Font::systemFontOfSize(15));
    line->addSubview(value);
    return line;
}

std::shared_ptr<FormTextField> joinField(double width, const std::string& caption) {
    auto field = std::make_shared<FormTextField>(hv::Rect(15, 0, width - 30, kJoinLine));
    field->setLeftText(caption);
    field->setLeftLabelFont(hv::Font::systemFontOfSize(15));
    field->setLabelSize(kJoinCaption, 30);
    // Display only: the department and the state are written by the code and not typed by the
    // member.
    field->setEnabled(false);
    return field;
}

// The state's text; none for a code the form does not know.
std::string joinStateText(const std::optional<std::string>& status) {
    // An absent status counts as open, the same as "0"; canSubmit follows the same rule.
    if (!status || *status == "0") return "開立";
    if (*status == "X") return "駁回";
    if (*status == "S") return "審核中";
    if (*status == "2") return "核准";
    return {};
}

// An absent status equals neither code, so a new application stays editable.
bool isReadOnly(const std::optional<std::string>& status) { return status == std::string("S") || status == std::string("2"); }
bool canSubmit(const std::optional<std::string>& status) {
    return !status || *status == "0" || *status == "X";
}
// "X" is the one status that passes both this and canSubmit: a rejected application shows its
// progress and can be sent again. "S" and "2" have progress only, "0" and an absent status can
// only be submitted, and an unknown code gets neither button.
bool hasProgress(const std::optional<std::string>& status) { return isReadOnly(status) || status == std::string("X"); }

}  // namespace

// Out of line: the row stack is only declared in the header.
ClubJoinFormViewController::ClubJoinFormViewController() = default;

// The unique_ptr members delete RowStack and KeyboardDismissTap here, where both types are
// complete.
ClubJoinFormViewController::~ClubJoinFormViewController() = default;

void ClubJoinFormViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle("加入社團");
    view()->setBackgroundColor(hv::Color::white());
    user_ = User::stored();
    const double width = hv::Screen::mainSize().width;
    auto scroll = std::make_shared<hv::ScrollView>(view()->bounds());
    view()->addSubview(scroll);
    rows_ = std::make_unique<RowStack>(scroll);
    auto add = [this](const std::shared_ptr<hv::View>& row) { rows_->add(row); };
    add(joinLine(width, "表單編號:", formNoLabel_));
    add(joinLine(width, "申請人:", empLabel_));
    BULabel_ = joinField(width, "事業處:");
    add(BULabel_);
    add(joinLine(width, "電話:", telephoneLabel_));
    add(joinLine(width, "手機:", mobileLabel_));
    // The server decides the length; the hint only tells the member its limit.
    const std::size_t unlimited = std::numeric_limits<std::size_t>::max();
    experience_ = ReasonField::make(hv::Rect(0, 0, width, kJoinLine),
                                    {.caption = "相關經歷:", .hint = "不超過250字", .limit = unlimited});
    experience_->view()->lineView()->setHidden(true);
    honor_ = ReasonField::make(hv::Rect(0, 0, width, kJoinLine),
                               {.caption = "相關榮譽:", .hint = "不超過250字", .limit = unlimited});
    // Leaving a field lays out all rows again, because its text may have changed its height.
    for (auto* field : {&experience_, &honor_}) {
        (*field)->view()->setLabelFrame(hv::Rect(15, 0, kJoinCaption, 20));
        (*field)->onEnded(hv::guarded(this, [this] { layoutRows(); }));
        add((*field)->view());
    }
    statusTF_ = joinField(width, "表單狀態:");
    // The state text and the visibility of the two buttons below are set while loading and are not
    // renewed by fill.
    statusTF_->setText(joinStateText(unionModel_.status));
    add(statusTF_);

    checkBtn_ = hv::Button::buttonWithType(hv::Button::Type::System);
    checkBtn_->setFrame(hv::Rect(20, 0, width - 40, kJoinLine));
    checkBtn_->setTitle(std::string("查看簽核歷程"));
    checkBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { checkAction(); }));
    checkBtn_->setHidden(!hasProgress(unionModel_.status));
    add(checkBtn_);
    submitBtn_ = hv::Button::buttonWithType(hv::Button::Type::System);
    submitBtn_->setFrame(hv::Rect(20, 0, width - 40, kJoinLine));
    submitBtn_->setTitle(std::string("提交"));
    submitBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { submit(); }));
    submitBtn_->setHidden(!canSubmit(unionModel_.status));
    add(submitBtn_);

    // The fields must exist by now; the same two codes that hide the submit button lock them.
    if (isReadOnly(unionModel_.status))
        for (auto* field : {&experience_, &honor_}) (*field)->view()->textViewUnEdit();

    dismissTap_ = std::make_unique<KeyboardDismissTap>(view());
    layoutRows();
}

void ClubJoinFormViewController::layoutRows() { rows_->layout(); }

void ClubJoinFormViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    queryPersonalInfo();
    // Does not wait for the request just sent: the rows show what is already known, and the
    // department follows when the answer arrives.
    fill();
}

void ClubJoinFormViewController::queryPersonalInfo() {
    ServerRequest::post(kPersonalInfoPath)
        .busy("加載中...")
        .send(this, &ClubJoinFormViewController::personalInfoArrived);
}

void ClubJoinFormViewController::personalInfoArrived(const hv::Json& answer) {
    const hv::Json* emp = hv::jsonFind(answer, "emp");
    if (!emp || !emp->is_object()) return;
    // Kept so that fill can write the department again on a later appearance. An answer without an
    // "emp" object leaves the earlier one in place.
    dictEmp_ = *emp;
    BULabel_->setText(hv::jsonText(dictEmp_, "departmentName"));
}

void ClubJoinFormViewController::fill() {
    formNoLabel_->setText(unionModel_.formNo.value_or("此項由系統自動生成"));
    empLabel_->setText(user_ ? user_->userNo + "-" + user_->userName : std::string());
    telephoneLabel_->setText(user_ ? user_->telephone : std::string());
    mobileLabel_->setText(user_ ? user_->mobilePhone : std::string());
    // Not an object until the first personal answer has arrived.
    if (dictEmp_.is_object()) BULabel_->setText(hv::jsonText(dictEmp_, "departmentName"));
    for (auto [field, text] : {std::pair{experience_.get(), unionModel_.experience}, std::pair{honor_.get(), unionModel_.honor}}) {
        // A record without this text leaves the field alone, so what the member typed is still
        // there on return from the sign-off.
        if (!text) continue;
        field->view()->textView()->setText(*text);
        // The text was set by code, so the hint and the height are brought in line here, before
        // layoutRows places the rows by their new heights.
        field->showHintIfBlank();
        field->fitHeight();
    }
    layoutRows();
}

// Needs the loaded view, as it reads both text fields; these two go even when empty. A first
// application has no formNo or unionEnterId, while one saved before carries both if the server
// gave them.
hv::Json ClubJoinFormViewController::formData() const {
    hv::Json body = hv::Json::object();
    body["experience"] = experience_->text();
    body["honor"] = honor_->text();
    // Absent values are left out; the keys after them still go.
    if (user_ && !user_->userNo.empty()) body["empNo"] = user_->userNo;
    if (user_ && !user_->telephone.empty()) body["telephone"] = user_->telephone;
    if (user_ && !user_->mobilePhone.empty()) body["mobilePhone"] = user_->mobilePhone;
    if (unionModel_.unionInfoId) body["unionInfoId"] = *unionModel_.unionInfoId;
    if (unionModel_.formNo) body["formNo"] = *unionModel_.formNo;
    if (unionModel_.unionEnterId) body["unionEnterId"] = *unionModel_.unionEnterId;
    return body;
}

void ClubJoinFormViewController::submit() {
    // One tap, one application: the button is off until the answer.
    if (submitting_) return;
    view()->endEditing(true);
    // The flag backs up the disabled button, since submit is public and can be called without a
    // tap. Both answer handlers must reset it, or no further submit would go out.
    submitting_ = true;
    setSubmitUsable(false);
    ServerRequest::post(kSubmitPath)
        .params(hv::Json{{"unionApply", formData()}})
        .send(this, &ClubJoinFormViewController::submitted)
        .orElse(&ClubJoinFormViewController::submitFailed);
}

void ClubJoinFormViewController::setSubmitUsable(bool usable) {
    submitBtn_->setEnabled(usable);
    submitBtn_->setAlpha(usable ? 1.0 : 0.4);
}

void ClubJoinFormViewController::submitted(const hv::Json& answer) {
    submitting_ = false;
    setSubmitUsable(true);
    const hv::Json* apply = hv::jsonFind(answer, "unionApply");
    const ClubRecord saved = apply && apply->is_object() ? hv::recordFromJson<ClubRecord>(*apply) : ClubRecord{};
    // A later submit (after leaving the sign-off unconfirmed) renews this application
    // instead of filing a second one.
    if (saved.formNo) unionModel_.formNo = saved.formNo;
    // If the first answer brings form number "A1" and enter id 7, the next formData sends both
    // along. A value missing from the answer does not erase the one already held.
    if (saved.unionEnterId) unionModel_.unionEnterId = saved.unionEnterId;
    openSignOff(saved);
}

void ClubJoinFormViewController::submitFailed(const hv::HttpError& error) {
    // The same release as after a success, so that the member can try again with the fields as
    // they are.
    submitting_ = false;
    setSubmitUsable(true);
    ErrorMessage::showError(error, true, this);
}

// Form number and application id come from the server's answer, but the chief comes from
// unionModel_, the record the club page handed over. Absent values go on as empty texts.
void ClubJoinFormViewController::openSignOff(const ClubRecord& saved) {
    using W = WorkflowTableViewController;
    Navigator::push<W>(*this, W::kStoryboard, W::kIdentifier, [&](W& signOff) {
        signOff.setFormNo(saved.formNo.value_or(""));
        signOff.setFormState("開立");
        signOff.setApplyHId(saved.enterId());
        signOff.setSignNo(kSignNo);
        signOff.setSignState(W::kStartMode);
        signOff.setWhichPage(kWhichPage);
        // Weak, so the sign-off screen does not keep this form alive. checkAction sets no
        // delegate, because viewing starts nothing that has to be reported.
        signOff.setDelegate(std::weak_ptr<WorkflowTableViewControllerDelegate>(hv::sharedFrom(this)));
        // The club's chief signs the first step.
        WorkflowModelActor chief;
        chief.actorEmpEmail = unionModel_.unionManagerMail.value_or("");
        chief.actorEmpNo = unionModel_.unionManagerEmpNo.value_or("");
        chief.actorEmpName = unionModel_.unionManagerEmpName.value_or("");
        signOff.setWfModelActor(chief);
    });
}

void ClubJoinFormViewController::checkAction() {
    using W = WorkflowTableViewController;
    const auto& status = unionModel_.status;
    std::string state;
    // These are the three codes hasProgress accepts, so a visible button has a state to pass on;
    // for other codes the text stays empty.
    if (status == std::string("X")) state = "駁回";
    else if (status == std::string("S")) state = "審核中";
    else if (status == std::string("2")) state = "核准";
    Navigator::push<W>(*this, W::kStoryboard, W::kIdentifier, [&](W& signOff) {
        signOff.setFormNo(unionModel_.formNo.value_or(""));
        signOff.setFormState(state);
        signOff.setApplyHId(unionModel_.enterId());
        signOff.setSignNo(kSignNo);
        signOff.setSignState(W::kViewMode);
        signOff.setWhichPage(kWhichPage);
    });
}

// The status code is ignored: the call itself counts as success. Without a navigation controller
// only the message is shown.
void ClubJoinFormViewController::updateApplyStatus(const std::string&) {
    MixUtil::showSuccess("發起電子簽核成功");
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
