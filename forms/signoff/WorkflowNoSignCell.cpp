/*
 * Lets the applicant settle the signer of one signing step inside a table row. setModel rebuilds
 * the row for its step and chooses the input from the step's signer scope: plain text, a field
 * with a picker, or a field for an employee number. A picked candidate is settled at once, while a
 * typed number is sent to the server when editing ends and settles the step only if the answer
 * names someone. The step's signerLookup counter, raised for each look-up and when the number is
 * emptied, tells a current answer from an outdated one.
 */
#include "forms/signoff/WorkflowNoSignCell.h"

#include <cctype>

#include "core/ErrorMessage.h"
#include "core/ServerRequest.h"
#include "core/records/Employee.h"
#include "forms/signoff/WorkflowModel.h"
#include "forms/signoff/WorkflowNoSignCellDelegate.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/fields/FormTextField.h"
#include "ui/pickers/PickerSheet.h"

namespace {
constexpr double kLabelX = 10;
constexpr double kLabelLeadingWithInput = 144;
constexpr const char* kCheck = "check16";
constexpr const char* kWrong = "wrong16";
}  // namespace

WorkflowNoSignCell::WorkflowNoSignCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    double width = hv::Screen::mainSize().width;
    // The label ends at width - 60, which leaves 10 before the delete button at width - 50.
    signPeoLabel_ = std::make_shared<hv::Label>(hv::Rect(kLabelX, 10, width - kLabelX - 60, 21));
    signPeoLabel_->setFont(hv::Font::systemFontOfSize(14));
    contentView()->addSubview(signPeoLabel_);
    deleteBtn_ = std::make_shared<hv::Button>();
    deleteBtn_->setFrame(hv::Rect(width - 50, 5, 40, 31));
    deleteBtn_->setTitle("刪除");
    deleteBtn_->setTitleColor(hv::Color::red());
    contentView()->addSubview(deleteBtn_);
}

std::shared_ptr<WorkflowNoSignCell> WorkflowNoSignCell::workflowNoSignCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<WorkflowNoSignCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    if (!cell) cell = std::make_shared<WorkflowNoSignCell>();
    cell->makePicker();
    return cell;
}

double WorkflowNoSignCell::signPeoLabelLeading() const { return signPeoLabel_->frame().x(); }

// The sheet is made once and kept while the cell is reused; only the rows it offers change.
void WorkflowNoSignCell::makePicker() {
    if (!sheet_) sheet_ = PickerSheet::make();
    if (chooseTxtField_) offerCandidates();
}

void WorkflowNoSignCell::offerCandidates() {
    std::vector<std::string> names;
    // An actor without a name still gets an empty row. Leaving it out would shift the later rows,
    // and the picked row number would then point at the wrong entry of signActores.
    if (model_ && model_->signActores)
        for (const auto& actor : *model_->signActores) names.push_back(actor.actorEmpName.value_or(""));
    sheet_->offerRows(*chooseTxtField_, std::move(names), [this](std::size_t row, const std::string& name) {
        // The signers may have changed since the rows were offered, so the row number is checked
        // against the list as it is at the moment of the pick.
        if (!model_ || row >= model_->actorCount()) return;
        // Taken as a copy, so that the choice does not depend on the list while settleSigner
        // changes the step's signers.
        WorkflowModelActor chosen = (*model_->signActores)[row];
        chooseTxtField_->setText(name);
        model_->settleSigner(std::move(chosen));
    });
}

std::shared_ptr<FormTextField> WorkflowNoSignCell::makeField(const char* placeholder, const std::string& step) {
    auto field = std::make_shared<FormTextField>(hv::Rect(91, 0, 80, 40));
    // Named by its step, as a person reads the row: "部級主管", not "請點擊選擇".
    field->setAccessibilityLabel(step);
    field->setLabelSize(0, 0);
    field->setBorderStyle(hv::TextField::BorderStyle::None);
    field->setTextAlignment(hv::TextAlignment::Center);
    field->setPlaceholder(placeholder);
    // shared_from_this needs a cell already owned by a shared_ptr, so fields cannot be made from
    // the constructor.
    field->setDelegate(std::static_pointer_cast<WorkflowNoSignCell>(shared_from_this()));
    contentView()->addSubview(field);
    return field;
}

void WorkflowNoSignCell::setModel(std::shared_ptr<WorkflowModel> model) {
    model_ = std::move(model);
    signPeoLabel_->setText("");
    // Only the input of the step shown now: a reused row drops the earlier step's.
    for (auto* field : {&txtField_, &chooseTxtField_})
        if (*field) {
            (*field)->forceResignFirstResponder();
            (*field)->removeFromSuperview();
            field->reset();
        }
    // The remembered name belongs to the step shown before. If it were kept, the same text in the
    // new step's field would pass for a name already found.
    txtFieldText_.clear();
    auto frame = signPeoLabel_->frame();
    frame.origin.x = kLabelX;
    if (!model_) return;

    const std::string& scope = model_->text(model_->signerScope);
    const std::string& name = model_->text(model_->modelName);
    // Scope "0" shows the fixed signer, "3" offers the step's candidates, and "1" and "2" take an
    // employee number. Any other scope leaves the label empty and gives no input.
    if (scope == "0") {
        const WorkflowModelActor* actor = model_->firstActor();
        std::string signer = actor && actor->actorEmpName ? *actor->actorEmpName : std::string();
        signPeoLabel_->setText(signer + " [" + name + "]");
    } else if (scope == "3") {
        signPeoLabel_->setText("[" + name + "]");
        frame.origin.x = kLabelLeadingWithInput;
        chooseTxtField_ = makeField("請點擊選擇", name);
        offerCandidates();
    } else if (scope == "1" || scope == "2") {
        signPeoLabel_->setText("[" + name + "]");
        frame.origin.x = kLabelLeadingWithInput;
        txtField_ = makeField("請輸入工號", name);
        if (const WorkflowModelActor* actor = model_->firstActor(); actor && actor->hasName()) {
            txtField_->setText(*actor->actorEmpName);
            // Remembering the prefilled name lets the applicant enter and leave the field
            // unchanged without the name being sent off as an employee number.
            txtFieldText_ = *actor->actorEmpName;
        }
    }
    signPeoLabel_->setFrame(frame);

    // A reused row still has the target from its earlier step; without this, one tap would call
    // deleteBtnClick several times.
    deleteBtn_->removeAllTargets();
    deleteBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) {
                              if (auto d = delegate_.lock()) d->deleteBtnClick(*this);
                          }));
    // Only "N" takes the button away; with an empty or other value the step can be deleted.
    bool fixed = model_->text(model_->allowEmpty) == "N";
    deleteBtn_->setEnabled(!fixed);
    deleteBtn_->setHidden(fixed);
}

// ---- picking a candidate ----

bool WorkflowNoSignCell::textFieldShouldBeginEditing(hv::TextField& field) {
    // The candidates as they stand now: once one is picked, only that one.
    if (&field == chooseTxtField_.get()) offerCandidates();
    return true;
}

void WorkflowNoSignCell::pickerDone() { sheet_->confirm(); }

void WorkflowNoSignCell::pickerCancel() { sheet_->cancel(); }

// ---- the employee-number field ----

void WorkflowNoSignCell::textFieldDidBeginEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Left);
    if (&field == txtField_.get()) {
        txtField_->setRightImgName("");
        txtField_->hvTextAlertTextShow("請輸入工號！", contentView());
    }
    if (auto d = delegate_.lock(); d && d->answersKeyboardReports()) d->keyBoardShowWithTextField(field);
}

std::string WorkflowNoSignCell::normalisedEmpNo(const std::string& typed) {
    std::string text = hv::Text::trim(typed);
    // Only the first character is raised, so " f12b " becomes "F12b". The cast is needed because
    // toupper is undefined for negative char values, which bytes of non-ASCII text can have.
    if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

void WorkflowNoSignCell::textFieldDidEndEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Center);
    if (&field == txtField_.get() && model_) {
        std::string text = normalisedEmpNo(txtField_->text());
        if (text.empty()) {
            // The field no longer names anyone: the step has no signer until it does.
            txtField_->setText("");
            // Raising the counter makes an answer still under way count as outdated; otherwise it
            // would put a signer back into the emptied step.
            ++model_->signerLookup;
            model_->signActores = std::vector<WorkflowModelActor>{};
        } else if (!txtFieldText_.empty() && txtField_->text() == txtFieldText_) {
            // The text is still the name filled in earlier, not a number, so no look-up is sent
            // for it.
            txtField_->setRightImgName(kCheck);
            txtField_->hvTextAlertTextHidden();
        } else {
            txtField_->setText(text);
            lookUp(text);
        }
    }
    if (auto d = delegate_.lock(); d && d->answersKeyboardReports() && &field == txtField_.get()) d->keyBoardHidden();
}

bool WorkflowNoSignCell::textFieldShouldReturn(hv::TextField&) {
    endEditing(true);
    return true;
}

void WorkflowNoSignCell::lookUp(const std::string& empNo) {
    // The callbacks hold the step itself and not model_, which may be another step by the time the
    // answer comes.
    auto step = model_;
    // The counter lives in the step, not in the row, so it holds across reuse. If look-up 4 is
    // followed by 5 for the same step, the answer to 4 finds the counter at 5 and is dropped,
    // whichever arrives first.
    unsigned serial = ++step->signerLookup;
    // Until the answer names someone the step has no signer.
    step->signActores = std::vector<WorkflowModelActor>{};
    // The step settles even when this row has gone or shows another step by then; the
    // row shows the outcome only while it lives.
    auto show = hv::guarded(this, [this](const std::shared_ptr<WorkflowModel>& s, const Employee* e) { lookedUp(s, e); });
    auto answered = [step, serial, show](const hv::Json& answer) {
        if (serial != step->signerLookup) return;  // a later number was asked for since
        std::optional<Employee> employee;
        if (answer.is_object() && answer.contains("emp") && answer["emp"].is_object())
            employee = hv::recordFromJson<Employee>(answer["emp"]);
        // An employee record without a name counts as nobody found, since a step is settled only
        // by a signer who has a name.
        if (!employee || employee->empName.empty()) {
            show(step, nullptr);
            return;
        }
        WorkflowModelActor actor;
        actor.actorEmpName = employee->empName;
        actor.actorEmpEmail = employee->mailAddress;
        actor.actorEmpNo = employee->empNo;
        step->settleSigner(std::move(actor));
        show(step, &*employee);
    };
    auto failed = [step, serial, show] {
        // A failure of an outdated look-up must not mark the number that was typed after it.
        if (serial == step->signerLookup) show(step, nullptr);
    };
    auto request = ServerRequest::post(kLookupPath).params(hv::Json{{"empNo", empNo}});
    // The look-up belongs to the sign-off screen, which outlives a reused row.
    auto host = delegate_.lock();
    if (auto* screen = dynamic_cast<hv::ViewController*>(host.get())) {
        request.send(screen, answered).orElse([screen, failed](const hv::HttpError& error) {
            failed();
            ErrorMessage::showError(error, true, screen);
        });
    } else {
        // Without a view controller as delegate the row itself sends the request, and a failure
        // shows only as the wrong mark, with no error message.
        request.send(this, answered).orElse([failed](const hv::HttpError&) { failed(); });
    }
}

void WorkflowNoSignCell::lookedUp(const std::shared_ptr<WorkflowModel>& step, const Employee* employee) {
    // The row may show another step by now, or this step without a number field; writing the
    // outcome then would put it on the wrong row or use a null field.
    if (!showsStep(step)) return;
    if (employee) {
        txtField_->setText(employee->empName);
        txtFieldText_ = employee->empName;
        txtField_->setRightImgName(kCheck);
        txtField_->hvTextAlertTextHidden();
    } else {
        // The typed number stays in the field so that it can be corrected.
        txtField_->setRightImgName(kWrong);
    }
}

std::shared_ptr<hv::PickerView> WorkflowNoSignCell::pickerView() const { return sheet_ ? sheet_->wheel() : nullptr; }
