#include "forms/signoff/WorkflowNoSignCell.h"

#include <cctype>

#include "core/ErrorMessage.h"
#include "core/ServerRequest.h"
#include "core/records/Employee.h"
#include "forms/signoff/WorkflowModel.h"
#include "forms/signoff/WorkflowNoSignCellDelegate.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/fields/FormTextField.h"

namespace {
constexpr double kLabelX = 10;
constexpr double kLabelLeadingWithInput = 144;
constexpr const char* kCheck = "check16";
constexpr const char* kWrong = "wrong16";
}  // namespace

WorkflowNoSignCell::WorkflowNoSignCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    double width = hv::Screen::mainSize().width;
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

void WorkflowNoSignCell::makePicker() {
    auto self = std::static_pointer_cast<WorkflowNoSignCell>(shared_from_this());
    double width = hv::Screen::mainSize().width;
    pickerView_ = std::make_shared<hv::PickerView>();
    pickerView_->setFrame(hv::Rect(0, 0, width, 250));
    pickerView_->setDataSource(self);
    pickerView_->setDelegate(self);
    toolbar_ = std::make_shared<hv::View>(hv::Rect(0, 0, width, 44));
    std::weak_ptr<WorkflowNoSignCell> weak = self;
    auto barButton = [&](const char* title, double x, void (WorkflowNoSignCell::*action)()) {
        auto b = std::make_shared<hv::Button>();
        b->setFrame(hv::Rect(x, 7, 60, 30));
        b->setTitle(title);
        b->addTarget(hv::ControlEvent::TouchUpInside, [weak, action](hv::Control&) {
            if (auto cell = weak.lock()) ((*cell).*action)();
        });
        toolbar_->addSubview(b);
    };
    barButton("取消", 10, &WorkflowNoSignCell::pickerCancel);
    barButton("確定", width - 70, &WorkflowNoSignCell::pickerDone);
    if (chooseTxtField_) {
        chooseTxtField_->setInputView(pickerView_);
        chooseTxtField_->setInputAccessoryView(toolbar_);
    }
}

std::shared_ptr<FormTextField> WorkflowNoSignCell::makeField(const char* placeholder) {
    auto field = std::make_shared<FormTextField>(hv::Rect(91, 0, 80, 40));
    field->setLabelSize(0, 0);
    field->setBorderStyle(hv::TextField::BorderStyle::None);
    field->setTextAlignment(hv::TextAlignment::Center);
    field->setPlaceholder(placeholder);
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
    txtFieldText_.clear();
    auto frame = signPeoLabel_->frame();
    frame.origin.x = kLabelX;
    if (!model_) return;

    const std::string& scope = model_->text(model_->signerScope);
    const std::string& name = model_->text(model_->modelName);
    if (scope == "0") {
        const WorkflowModelActor* actor = model_->firstActor();
        std::string signer = actor && actor->actorEmpName ? *actor->actorEmpName : std::string();
        signPeoLabel_->setText(signer + " [" + name + "]");
    } else if (scope == "3") {
        signPeoLabel_->setText("[" + name + "]");
        frame.origin.x = kLabelLeadingWithInput;
        chooseTxtField_ = makeField("請點擊選擇");
        chooseTxtField_->setInputView(pickerView_);
        chooseTxtField_->setInputAccessoryView(toolbar_);
    } else if (scope == "1" || scope == "2") {
        signPeoLabel_->setText("[" + name + "]");
        frame.origin.x = kLabelLeadingWithInput;
        txtField_ = makeField("請輸入工號");
        if (const WorkflowModelActor* actor = model_->firstActor(); actor && actor->hasName()) {
            txtField_->setText(*actor->actorEmpName);
            txtFieldText_ = *actor->actorEmpName;
        }
    }
    signPeoLabel_->setFrame(frame);

    deleteBtn_->removeAllTargets();
    std::weak_ptr<WorkflowNoSignCell> weak = std::static_pointer_cast<WorkflowNoSignCell>(shared_from_this());
    deleteBtn_->addTarget(hv::ControlEvent::TouchUpInside, [weak](hv::Control&) {
        auto cell = weak.lock();
        if (!cell) return;
        if (auto d = cell->delegate_.lock()) d->deleteBtnClick(*cell);
    });
    bool fixed = model_->text(model_->allowEmpty) == "N";
    deleteBtn_->setEnabled(!fixed);
    deleteBtn_->setHidden(fixed);
}

// ---- picking a candidate ----

std::size_t WorkflowNoSignCell::numberOfRowsInComponent(hv::PickerView&, std::size_t) {
    return model_ ? model_->actorCount() : 0;
}

std::string WorkflowNoSignCell::titleForRow(hv::PickerView&, std::size_t row, std::size_t) {
    if (!model_ || row >= model_->actorCount()) return {};
    const auto& actor = (*model_->signActores)[row];
    return actor.actorEmpName ? *actor.actorEmpName : std::string();
}

void WorkflowNoSignCell::pickerDone() {
    if (model_ && chooseTxtField_ && model_->actorCount() > 0) {
        int row = std::max(0, pickerView_->selectedRowInComponent(0));
        if (std::size_t(row) >= model_->actorCount()) row = 0;
        WorkflowModelActor chosen = (*model_->signActores)[std::size_t(row)];
        chooseTxtField_->setText(chosen.actorEmpName ? *chosen.actorEmpName : std::string());
        model_->settleSigner(std::move(chosen));
        pickerView_->reloadAllComponents();
    }
    endEditing(true);
}

void WorkflowNoSignCell::pickerCancel() { endEditing(true); }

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
            ++model_->signerLookup;
            model_->signActores = std::vector<WorkflowModelActor>{};
        } else if (!txtFieldText_.empty() && txtField_->text() == txtFieldText_) {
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
    auto step = model_;
    unsigned serial = ++step->signerLookup;
    // Until the answer names someone the step has no signer.
    step->signActores = std::vector<WorkflowModelActor>{};
    std::weak_ptr<WorkflowNoSignCell> weak = std::static_pointer_cast<WorkflowNoSignCell>(shared_from_this());
    std::weak_ptr<WorkflowNoSignCellDelegate> host = delegate_;
    ServerRequest::post(kLookupPath)
        .params(hv::Json{{"empNo", empNo}})
        .send(
            [weak, step, serial](const hv::Json& answer) {
                std::optional<Employee> employee;
                if (answer.is_object() && answer.contains("emp") && answer["emp"].is_object())
                    employee = hv::recordFromJson<Employee>(answer["emp"]);
                if (auto cell = weak.lock()) cell->lookedUp(step, serial, employee ? &*employee : nullptr, false);
                else if (serial == step->signerLookup && employee && !employee->empName.empty()) {
                    WorkflowModelActor actor;
                    actor.actorEmpName = employee->empName;
                    actor.actorEmpEmail = employee->mailAddress;
                    actor.actorEmpNo = employee->empNo;
                    step->settleSigner(std::move(actor));
                }
            },
            [weak, step, serial, host](const hv::HttpError& error) {
                if (auto cell = weak.lock()) cell->lookedUp(step, serial, nullptr, true);
                if (auto d = host.lock()) ErrorMessage::showError(error, true, dynamic_cast<hv::ViewController*>(d.get()));
            });
}

void WorkflowNoSignCell::lookedUp(const std::shared_ptr<WorkflowModel>& step, unsigned serial, const Employee* employee,
                                  bool failed) {
    if (serial != step->signerLookup) return;  // a later number was asked for since
    bool named = !failed && employee && !employee->empName.empty();
    if (named) {
        WorkflowModelActor actor;
        actor.actorEmpName = employee->empName;
        actor.actorEmpEmail = employee->mailAddress;
        actor.actorEmpNo = employee->empNo;
        step->settleSigner(std::move(actor));
    }
    if (!showsStep(step)) return;
    if (named) {
        txtField_->setText(employee->empName);
        txtFieldText_ = employee->empName;
        txtField_->setRightImgName(kCheck);
        txtField_->hvTextAlertTextHidden();
    } else {
        txtField_->setRightImgName(kWrong);
    }
}
