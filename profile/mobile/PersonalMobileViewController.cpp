/*
 * Lets a person choose whether the current number or a newly typed one goes on to the verification
 * screen. The upper table tv1 holds the choice and tv2, shown only for a new number, holds the
 * entry field. Each appearance asks for the employee record and the earlier applications; the
 * record feeds currentNumber, the applications feed the duplicate test in nextBtnClick. Leaving
 * the field runs isPhoneNo, whose two flags decide whether the button may go on. When a stored
 * application was handed in, the screen only displays it.
 */
#include "profile/mobile/PersonalMobileViewController.h"

#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Record.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "profile/mobile/ChangeMobileViewController.h"
#include "profile/mobile/MobileApplication.h"
#include "profile/mobile/MobileCell.h"
#include "profile/model/PersonChangeField.h"
#include "profile/model/PersonalApplyKind.h"
#include "ui/fields/FormTextField.h"

namespace {
constexpr const char* kChoiceCell = "MobileChoice";

// The number an application changes to: its first entry's new value.
std::string changedToOf(const PersonalInfoApply& apply) {
    // changes() skips items that are not objects, so this list can be empty even when changeFields
    // is not.
    auto changes = apply.changes();
    return changes.empty() ? std::string() : changes.front().currentValue;
}
}  // namespace

void PersonalMobileViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle("接收驗證碼手機號");
    const double width = hv::Screen::mainSize().width;
    auto root = view();
    root->setBackgroundColor(hv::Color::white());
    // shared_from_this needs the screen to be owned by a shared_ptr already, so this cannot move
    // to a constructor.
    auto self = std::static_pointer_cast<PersonalMobileViewController>(shared_from_this());

    // The heights fit two rows each: 2 x 40 = 80 here and 2 x 44 = 88 for tv2, matching
    // heightForRowAtIndexPath.
    tv1 = std::make_shared<hv::TableView>(hv::Rect(0, 10, width, 80));
    tv2 = std::make_shared<hv::TableView>(hv::Rect(0, 100, width, 88));
    for (const auto& table : {tv1, tv2}) {
        table->setScrollEnabled(false);
        table->setDataSource(std::static_pointer_cast<hv::TableViewDataSource>(self));
        table->setDelegate(std::static_pointer_cast<hv::TableViewDelegate>(self));
        root->addSubview(table);
    }
    // The choice is shown through editing mode with multiple selection; didSelectRowAtIndexPath is
    // what keeps it to one row.
    tv1->setAllowsSelectionDuringEditing(true);
    tv1->setAllowsMultipleSelectionDuringEditing(true);
    tv1->setEditing(true);
    tv2->setHidden(true);
    // Both rows are kept as members instead of being dequeued, so the typed text survives and
    // nextBtnClick can read it from numberCell.
    countryCell = MobileCell::mobileCell(MobileCell::kCountryTag, "國家和地區", self);
    numberCell = MobileCell::mobileCell(MobileCell::kNumberTag, "新手機號", self);

    nextBtn = hv::Button::buttonWithType(hv::Button::Type::System);
    nextBtn->setTitle(std::string("下一步"));
    nextBtn->setAccessibilityIdentifier("nextBtn");
    nextBtn->setFrame(hv::Rect(20, 210, width - 40, 40));
    MixUtil::setButtonType(*nextBtn);
    nextBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { nextBtnClick(); }));
    root->addSubview(nextBtn);
    // Fills the table before any answer is in; until recordArrived the current number shows as
    // empty.
    reloadChoice();
}

void PersonalMobileViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    // The two answers may come in either order, since each handler writes its own member. This
    // also runs on coming back from the next screen, and the record's arrival then resets the
    // choice.
    ServerRequest::post(kRecordPath).loginOnExpiry().send(this, &PersonalMobileViewController::recordArrived);
    ServerRequest::post(kApplicationsPath).loginOnExpiry().send(this, &PersonalMobileViewController::applicationsArrived);
}

void PersonalMobileViewController::recordArrived(const hv::Json& answer) {
    const hv::Json* emp = hv::jsonFind(answer, "emp");
    // An answer without an emp object gives an empty record, so currentNumber returns an empty
    // string.
    empInfo = emp && emp->is_object() ? hv::recordFromJson<Employee>(*emp) : Employee{};
    reloadChoice();
}

void PersonalMobileViewController::applicationsArrived(const hv::Json& answer) {
    // Cleared before the answer is checked, so a malformed one leaves no applications from an
    // earlier load.
    allMobileInfo.clear();
    const hv::Json* all = hv::jsonFind(answer, "personApplyBs");
    if (!all || !all->is_array()) return;
    for (const auto& item : *all) {
        auto apply = hv::recordFromJson<PersonalInfoApply>(item);
        // Other kinds of personal-data application come in the same answer; only "E", the
        // mobile-number kind, matters here.
        if (apply.applyType == "E") allMobileInfo.push_back(std::move(apply));
    }
}

// A handed-in application counts as stored only if it has at least one change entry; otherwise the
// screen behaves as for a new one.
bool PersonalMobileViewController::exists() const {
    return onePersonalInfo && onePersonalInfo->changeFields.is_array() && !onePersonalInfo->changeFields.empty();
}

std::string PersonalMobileViewController::currentNumber() const { return empInfo ? empInfo->mobilePhone : std::string(); }

// ---- the two tables -------------------------------------------------------------------------

std::optional<double> PersonalMobileViewController::heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath) {
    // Tables are told apart by address, as this object is data source and delegate for both.
    return &table == tv1.get() ? 40 : 44;
}

hv::TableViewCellPtr PersonalMobileViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (&table == tv2.get())
        return path.row == 0 ? std::static_pointer_cast<hv::TableViewCell>(countryCell)
                             : std::static_pointer_cast<hv::TableViewCell>(numberCell);
    auto cell = table.dequeueReusableCellWithIdentifier(kChoiceCell);
    if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, kChoiceCell);
    if (exists()) {
        // For a stored application row 0 is the requested number and row 1 the present one; in the
        // choice below, row 0 is the present one.
        cell->textLabel()->setText(path.row == 0 ? hv::format("手機號修改為:%@", changedToOf(*onePersonalInfo))
                                                 : hv::format("原手機號:%@", currentNumber()));
        return cell;
    }
    cell->textLabel()->setText(path.row == 0 ? hv::format("原手機號:%@", currentNumber()) : "新手機號");
    return cell;
}

void PersonalMobileViewController::reloadChoice() {
    tv1->reloadData();
    tv2->setHidden(true);
    if (exists()) {
        // A stored application is only shown.
        tv1->setEditing(false);
        nextBtn->setHidden(true);
        return;
    }
    // Each rebuild returns the choice to the current number.
    tv1->deselectRowAtIndexPath({0, 1}, false);
    // Row 0 is selected here and tv2 hidden above, so the visible entry table and the selection
    // agree again.
    tv1->selectRowAtIndexPath({0, 0}, true, hv::TableViewScrollPosition::Top);
}

void PersonalMobileViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (&table != tv1.get() || exists()) return;
    // Acts as a radio pair: choosing row 1 clears row 0 and the other way round, so nextBtnClick
    // can rely on the first selected row.
    tv1->deselectRowAtIndexPath({0, path.row == 0 ? 1u : 0u}, false);
    tv2->setHidden(path.row == 0);
}

// ---- the new number -------------------------------------------------------------------------

bool PersonalMobileViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    // The country row shares this delegate, and refusing here is what keeps its text fixed.
    if (field.tag() != MobileCell::kNumberTag) return false;
    field.setTextAlignment(hv::TextAlignment::Left);
    return true;
}

void PersonalMobileViewController::textFieldDidEndEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Right);
    // The number is checked when the field is left, not at each keystroke.
    if (field.tag() == MobileCell::kNumberTag) isPhoneNo(field);
}

bool PersonalMobileViewController::textFieldShouldReturn(hv::TextField&) {
    view()->endEditing(true);
    return true;
}

void PersonalMobileViewController::isPhoneNo(hv::TextField& field) {
    // The cast holds because the fields given this delegate are the FormTextField of a MobileCell;
    // another kind of field must not be passed in.
    auto& entry = static_cast<FormTextField&>(field);
    const std::string number = hv::Text::trim(field.text());
    // Reset first, so both early returns leave the number refused even if an earlier one had
    // passed.
    isTrue_ = false;
    if (!MobileApplication::isMobileNumber(number)) {
        entry.setRightImgName("wrong16");
        return;
    }
    if (number == currentNumber()) {
        entry.setRightImgName("wrong16");
        MixUtil::showError("新手機號與原手機號相同");
        return;
    }
    entry.setRightImgName("check16");
    // Stays set once a number has passed, so a later bad entry is stopped by the isTrue_ test in
    // nextBtnClick and gets that message.
    numberTyped_ = true;
    isTrue_ = true;
}

void PersonalMobileViewController::nextBtnClick() {
    // Ends editing first so that a field still in use is checked and the flags below describe the
    // text now in it.
    view()->endEditing(true);
    // Collects the number each earlier application asks for, leaving out those without change
    // entries.
    std::vector<std::string> applied;
    for (const auto& apply : allMobileInfo)
        if (apply.changeFields.is_array() && !apply.changeFields.empty()) applied.push_back(changedToOf(apply));

    auto chosen = tv1->indexPathsForSelectedRows();
    // Row 1 means a new number; no selection at all counts as the current one.
    const bool newNumber = !chosen.empty() && chosen.front().row == 1;
    std::string number = currentNumber();
    if (newNumber) {
        // Trimmed as in isPhoneNo, so the number handed on is the one that was checked.
        number = hv::Text::trim(numberCell->desc->text());
        if (!numberTyped_) {
            MixUtil::showError("請輸入手機號碼");
            return;
        }
        if (!isTrue_) {
            MixUtil::showError("請輸入正確的手機號");
            numberCell->desc->setBackgroundColor(hv::Color::rgb(255, 165, 0));
            return;
        }
        // Only a new number is compared with the earlier applications here; for the current number
        // the list goes to the next screen instead.
        if (std::find(applied.begin(), applied.end(), number) != applied.end()) {
            MixUtil::showError("已申請過相同內容！");
            return;
        }
    }
    // The setup lambda captures locals by reference, so it must not be kept beyond this call.
    changeMobiledVC = Navigator::push<ChangeMobileViewController>(
        *this, PersonalApplyKind::kStoryboard, ChangeMobileViewController::kIdentifier,
        [&](ChangeMobileViewController& verify) {
            verify.mobileNo = number;
            verify.isNew = newNumber;
            if (!newNumber) verify.mobileList = applied;
        });
}
