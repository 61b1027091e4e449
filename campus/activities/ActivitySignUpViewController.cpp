/*
 * Shows the sign-up form of one activity and sends it. Each appearance starts two requests, one
 * for the person and one for the questions; their answers may come in either order, and each
 * stores its part and calls fill, which brings the whole form up to date. Fields and questions are
 * paired by index, in fill as well as in submit. The flags questionsArrived_ and submitting_
 * decide whether the button is enabled and whether submit goes ahead.
 */
#include "campus/activities/ActivitySignUpViewController.h"

#include "campus/activities/ActivityViewController.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/fields/FormTextField.h"
#include "ui/pickers/PickerSheet.h"

namespace {
// Fields are stacked in slots of this height below a margin of 4: the fixed ones start at 4, 40,
// 76 and 112.
constexpr double kFieldHeight = 36;

std::shared_ptr<hv::TextField> readOnlyField(double y, const std::string& placeholder) {
    auto field = std::make_shared<hv::TextField>(hv::Rect(10, y, hv::Screen::mainSize().width - 20, kFieldHeight));
    field->setPlaceholder(placeholder);
    field->setEnabled(false);
    return field;
}
}  // namespace

ActivitySignUpViewController::ActivitySignUpViewController() { setTitle("活動報名"); }
ActivitySignUpViewController::~ActivitySignUpViewController() = default;

void ActivitySignUpViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    empNoTextField = readOnlyField(4, "工號");
    telephoneTextfield = readOnlyField(4 + kFieldHeight, "電話");
    mobileTextField = readOnlyField(4 + 2 * kFieldHeight, "手機");
    BUTextField = std::make_shared<FormTextField>(
        hv::Rect(10, 4 + 3 * kFieldHeight, hv::Screen::mainSize().width - 20, kFieldHeight));
    BUTextField->setLeftText("事業處:");
    BUTextField->setLeftLabelFont(hv::Font::systemFontOfSize(16));
    BUTextField->setEnabled(false);
    // The picker must exist before fill runs, since fill registers each new question field with
    // it.
    picker_ = PickerSheet::make("signUpChoices");
    submitBtn = std::make_shared<hv::Button>();
    submitBtn->setFrame(hv::Rect(15, 10, hv::Screen::mainSize().width - 30, 40));
    submitBtn->setTitle("提交");
    submitBtn->setBackgroundColor(view()->tintColor());
    submitBtn->setTitleColor(hv::Color::white());
    submitBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { submit(); }));
    updateSubmit();
    // Shows the activity's name and the stored user at once, before either request has answered.
    fill();
}

// Runs again when the screen comes back into view, so person and questions are then asked anew;
// fill is written to be repeated for this reason.
void ActivitySignUpViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    ServerRequest::post(kPersonalPath).busy("加載中...").send(this, &ActivitySignUpViewController::personArrived);
    ServerRequest::post(kQuestionsPath)
        .params(hv::Json{{"activityInfoId", signUpActivity_.activityInfoId}})
        .busy("加載中...")
        .loginOnExpiry()
        .send(this, &ActivitySignUpViewController::questionsArrived);
}

void ActivitySignUpViewController::personArrived(const hv::Json& answer) {
    const hv::Json* emp = hv::jsonFind(answer, "emp");
    // An answer without "emp" clears the department instead of keeping an earlier one.
    departmentName_ = emp ? hv::jsonText(*emp, "departmentName") : std::string();
    fill();
}

void ActivitySignUpViewController::questionsArrived(const hv::Json& answer) {
    const hv::Json* list = hv::jsonFind(answer, "activityRequestList");
    // A missing or malformed list becomes an empty one and still counts as arrived, so an activity
    // without questions can be signed up for.
    acRequestArr_ = list && list->is_array() ? hv::recordsFromJson<ActivityQuestion>(*list) : std::vector<ActivityQuestion>{};
    questionsArrived_ = true;
    fill();
    updateSubmit();
}

void ActivitySignUpViewController::fill() {
    setTitle(signUpActivity_.activityName);
    const auto user = User::stored();
    // Without a stored user the three fields keep what they show.
    if (user) {
        empNoTextField->setText(user->userNo + "-" + user->userName);
        telephoneTextfield->setText(user->telephone);
        mobileTextField->setText(user->mobilePhone);
    }
    BUTextField->setText(departmentName_);
    // A field per question, each asked as the server says: typed, or chosen from its list.
    while (questionFields.size() < acRequestArr_.size()) {
        // Fields are made just for questions that have none yet; existing ones stay, and with them
        // what was already entered, when the questions arrive a second time.
        const std::size_t index = questionFields.size();
        // Questions follow the four fixed fields: index 0 starts at 4 + 4 * 36 = 148, index 1 at
        // 184.
        const double y = 4 + (4 + index) * kFieldHeight;
        auto field = std::make_shared<FormTextField>(hv::Rect(10, y, hv::Screen::mainSize().width - 20, kFieldHeight));
        field->setLeftLabelFont(hv::Font::systemFontOfSize(16));
        field->setAccessibilityIdentifier("question" + std::to_string(index + 1));
        field->setDelegate(std::weak_ptr<hv::TextFieldDelegate>(hv::sharedFrom(this)));
        // A choice question offers its own list, as it stands when the field is tapped.
        std::weak_ptr<FormTextField> weakField = field;
        picker_->rowsFor(
            *field,
            [this, index] {
                std::vector<std::string> choices;
                // The list is read through the index at the time of asking, and it may have become
                // shorter since the field was made, so the index is checked first; a question
                // without an array offers no choices.
                if (index < acRequestArr_.size() && acRequestArr_[index].activityReqValList.is_array())
                    for (const hv::Json& choice : acRequestArr_[index].activityReqValList)
                        choices.push_back(hv::jsonText(choice, "requestValue"));
                return choices;
            },
            [weakField](std::size_t, const std::string& text) {
                // The callback holds the field weakly, so it does not keep alive a field that was
                // dropped when the list became shorter.
                if (auto chosen = weakField.lock()) chosen->setText(text);
            });
        questionFields.push_back(field);
    }
    // Removes surplus fields when the new list is shorter. From here both lists have the same
    // length, which the loop below and submit need to read them by one index.
    questionFields.resize(acRequestArr_.size());
    for (std::size_t i = 0; i < questionFields.size(); ++i) {
        const ActivityQuestion& question = acRequestArr_[i];
        auto& field = *questionFields[i];
        // Label and placeholder are set for kept fields too, since another question may now stand
        // at this index.
        field.setLeftText(question.requestName + ":");
        field.lineView()->setHidden(true);
        if (!question.byChoice()) {
            field.setPlaceholder("不超過50字");
            continue;
        }
        field.setPlaceholder("請點擊進行選擇");
        field.setRightImgName("arrowRight");
    }
    tableView()->reloadData();
}

void ActivitySignUpViewController::updateSubmit() {
    // Sending needs the questions to have arrived and no other sign-up to be under way; call this
    // after changing either flag.
    if (submitBtn) submitBtn->setEnabled(questionsArrived_ && !submitting_);
}

std::optional<double> ActivitySignUpViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (path.row == 1) return 60.0;
    if (questionFields.empty()) return 150.0;
    // From two questions on each further one adds 39: two give 220, three give 259, where the last
    // field ends at 256. The subtraction is unsigned, so the cases of none and one must be settled
    // before it.
    return questionFields.size() == 1 ? 181.0 : 220.0 + 39.0 * double(questionFields.size() - 2);
}

hv::TableViewCellPtr ActivitySignUpViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "signUp");
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    if (path.row == 1) {
        cell->contentView()->addSubview(submitBtn);
        return cell;
    }
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{empNoTextField, telephoneTextfield, mobileTextField,
                                                                   BUTextField})
        cell->contentView()->addSubview(v);
    // The question fields sit in the same cell as the fixed ones, so the height of row 0 has to
    // grow with their number.
    for (const auto& field : questionFields) cell->contentView()->addSubview(field);
    return cell;
}

void ActivitySignUpViewController::submit() {
    view()->endEditing(true);
    // Repeats the condition of updateSubmit, so a call that does not come through the enabled
    // button cannot send early or twice.
    if (!questionsArrived_ || submitting_) return;
    hv::Json answers = hv::Json::array();
    for (std::size_t i = 0; i < questionFields.size(); ++i) {
        // The first empty answer stops the whole sign-up before anything is sent or any flag is
        // changed. A text of spaces counts as filled in.
        if (questionFields[i]->text().empty()) {
            MixUtil::showError("請完善相關信息！");
            return;
        }
        answers.push_back(hv::Json{{"activityRequestId", acRequestArr_[i].activityRequestId},
                                   {"requestReply", questionFields[i]->text()}});
    }
    // The activity's own id goes with every sign-up.
    hv::Json enter{{"activityEntReqList", answers}, {"activityInfoId", signUpActivity_.activityInfoId}};
    // The employee number is added if a user is stored and the number is not empty; otherwise the
    // key is left out.
    if (auto user = User::stored(); user && !user->userNo.empty()) enter["empNo"] = user->userNo;
    // Set before the request goes out so that a second tap finds the button disabled; both
    // submitted and submitFailed take it back.
    submitting_ = true;
    updateSubmit();
    ServerRequest::post(kSubmitPath)
        .params(hv::Json{{"activityEnter", enter}})
        .loginOnExpiry()
        .send(this, &ActivitySignUpViewController::submitted)
        .orElse(&ActivitySignUpViewController::submitFailed);
}

void ActivitySignUpViewController::submitted(const hv::Json&) {
    submitting_ = false;
    updateSubmit();
    auto* nav = navigationController();
    if (!nav) return;
    // Searched from the top of the stack for the nearest activity list. Going back to it skips the
    // detail page, whose activity still carries the state from before the sign-up; with no list in
    // the stack the form stays open.
    const auto stack = nav->viewControllers();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (std::dynamic_pointer_cast<ActivityViewController>(*it)) {
            nav->popToViewController(it->get(), true);
            return;
        }
}

void ActivitySignUpViewController::submitFailed(const hv::HttpError& error) {
    // What was entered stays; the person may send again.
    submitting_ = false;
    // Follows the cleared flag so that the button can be used again before the error is shown.
    updateSubmit();
    ErrorMessage::showError(error, true, this);
}

bool ActivitySignUpViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    // Fields are recognised by address, and the index found gives the question. A choice question
    // has the picker offered for it, a typed one goes straight to editing; editing is allowed in
    // both cases.
    for (std::size_t i = 0; i < questionFields.size() && i < acRequestArr_.size(); ++i)
        if (questionFields[i].get() == &field && acRequestArr_[i].byChoice()) picker_->offerFor(field);
    return true;
}
