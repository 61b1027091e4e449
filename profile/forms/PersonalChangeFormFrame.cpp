/*
 * Runs a form on which an employee opens fields of the personal record, enters new values,
 * attaches papers, saves the application and then submits it. The fields a form declares become
 * row pairs in states_, and relayRows picks the rows shown. savedValues_ and curArray_ hold the
 * last saved state; entries are measured against it to decide whether saving or submitting is
 * possible, so the two are never offered together. A save must succeed before its state request is
 * sent, and that request's answer makes the form read-only once submitted. Edits that affect the
 * buttons must end in btnCheck.
 */
#include "profile/forms/PersonalChangeFormFrame.h"

#include <algorithm>

#include "core/CampusCalendar.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "forms/views/CaptionedRows.h"
#include "forms/views/FormFieldRule.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpError.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "profile/lists/PersonalEditTypeTableViewController.h"
#include "profile/model/PersonalApplyKind.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"
#include "ui/pickers/PickerSheet.h"
#include "ui/controls/PictureNames.h"

namespace {
constexpr double kHeaderLine = 30;
constexpr double kStateRowHeight = 40;
constexpr double kEditRowHeight = 40;
constexpr double kEntryRowHeight = 70;
constexpr double kButtonRowHeight = 60;
constexpr double kStripItemWidth = 71;
constexpr double kNavigationBar = 64;
const CaptionedRows kHeaderRows({.lineHeight = kHeaderLine, .fontSize = 13});

std::string trimmed(const std::string& text) { return hv::Text::trim(text); }

// The message is resolved when a picker is offered and copied into its callback, so the callback
// needs no reference to the field.
std::string sameMessage(const ChangeField& field) {
    return field.sameMessage.empty() ? PersonalChangeFormFrame::kSameValue : field.sameMessage;
}

// Fades the button along with disabling it, so that a button that takes no tap also looks that
// way.
void setUsable(hv::Button& button, bool usable) {
    button.setEnabled(usable);
    button.setAlpha(usable ? 1.0 : 0.4);
}
}  // namespace

PersonalChangeFormFrame::PersonalChangeFormFrame() : hv::TableViewController(hv::TableView::Style::Plain) {}

PersonalChangeFormFrame::~PersonalChangeFormFrame() {
    // The observers were added under tokens, and each token has to be handed back here or the
    // notification center would keep callbacks of a form that is gone.
    for (auto token : observers_) hv::NotificationCenter::defaultCenter().removeObserver(token);
}

// ---- set-up ----

void PersonalChangeFormFrame::viewDidLoad() {
    // Builds the rows, the widgets and the observers once; values come later from fillForm. The
    // fields must be declared and stored in states_ before anything that walks them runs, and the
    // panel and the sheet must exist before the form appears.
    hv::TableViewController::viewDidLoad();
    const double width = hv::Screen::mainSize().width;
    // The entries take a shared pointer as their delegate, so the form must already be owned by
    // one here. That is why this cannot move to the constructor.
    auto me = std::dynamic_pointer_cast<PersonalChangeFormFrame>(shared_from_this());

    // One back control: it asks before unsaved entries are lost.
    navigationItem().setLeftBarButtonItem(hv::BarButtonItem::withTitle(
        "返回", hv::BarButtonItem::Style::Plain,
        hv::guarded(this, [this](hv::BarButtonItem&) { alertViewShowWithSender(); })));
    navigationItem().setHidesBackButton(true);

    headerRow_ = kHeaderRows.stack({});
    formNo_ = kHeaderRows.line(*headerRow_, 0, "表單編號:");
    creater_ = kHeaderRows.line(*headerRow_, kHeaderLine, "申請人:");
    workNo_ = kHeaderRows.line(*headerRow_, 2 * kHeaderLine, "工號:");
    CaptionedRows::setHeight(*headerRow_, 3 * kHeaderLine);
    stateRow_ = CaptionedRows::row(kStateRowHeight);
    formState_ = kHeaderRows.line(*stateRow_, 5, "表單狀態:");
    formState_->setTextColor(hv::Color::gray());
    // Zero lines means no limit: the state text may carry a reject reason of some length.
    formState_->setNumberOfLines(0);

    for (auto& field : declareFields()) {
        FieldState state;
        state.field = std::move(field);
        // This refers to the local state, which is moved away at the end of the turn, so callbacks
        // that outlive the turn take copies of the code and the index instead.
        const ChangeField& f = state.field;
        state.editRow = CaptionedRows::row(kEditRowHeight);
        auto caption = std::make_shared<hv::Label>(hv::Rect(15, 0, 110, kEditRowHeight));
        caption->setText(f.label);
        state.editRow->contentView()->addSubview(caption);
        // On a 375 point wide screen the value runs from 125 to 325 and the arrow button from 330
        // to 360, so a long value stops 5 points short of the button.
        state.current = std::make_shared<hv::Label>(hv::Rect(125, 0, width - 175, kEditRowHeight));
        state.editRow->contentView()->addSubview(state.current);
        state.editBtn = std::make_shared<hv::Button>();
        state.editBtn->setFrame(hv::Rect(width - 45, 5, 30, 30));
        state.editBtn->setImage(hv::Image::named("arrow_down"));
        state.editBtn->setAccessibilityLabel(PictureNames::foldArrow(false));
        // The tag mirrors the open flag, 5555 for closed and 6666 for open; showOpenMark keeps it
        // in step from here on.
        state.editBtn->setTag(5555);
        state.editBtn->setAccessibilityIdentifier(f.code + "_edit");
        // The position this state will have after the push_back below. Callbacks keep the index
        // and not an address, because states_ may move its elements while it grows.
        const std::size_t index = states_.size();
        state.editBtn->addTarget(hv::ControlEvent::TouchUpInside,
                                 hv::guarded(this, [this, index](hv::Control&) { editBtnClick(index); }));
        state.editRow->contentView()->addSubview(state.editBtn);

        state.entryRow = CaptionedRows::row(kEntryRowHeight);
        state.entry = std::make_shared<FormTextField>(hv::Rect(15, 0, width - 30, 40));
        state.entry->setLeftText("修改為:");
        state.entry->setFont(hv::Font::systemFontOfSize(13));
        state.entry->setTextAlignment(hv::TextAlignment::Right);
        state.entry->setAccessibilityIdentifier(f.code);
        state.entry->setDelegate(me);
        state.entryRow->contentView()->addSubview(state.entry);
        // The notice sits under the 40 point entry and takes the remaining 30 points of the 70
        // point row.
        state.notice = std::make_shared<hv::Label>(hv::Rect(15, 40, width - 30, 30));
        state.notice->setText(f.notice);
        state.notice->setFont(hv::Font::systemFontOfSize(11));
        state.notice->setTextColor(hv::Color::gray());
        state.entryRow->contentView()->addSubview(state.notice);

        const std::string code = f.code;
        // Ties the entry to its column in ChangeValues: the first function reads the value to
        // show, the second stores the value to send, and the field's format translates between the
        // two. A column without a saved value reads as empty text.
        fields_
            .add(FieldWidget::of(std::static_pointer_cast<hv::TextField>(state.entry)),
                 [code](const ChangeValues& v) {
                     auto it = v.byCode.find(code);
                     return it == v.byCode.end() ? std::string() : it->second;
                 },
                 [code](ChangeValues& v, const std::string& server) { v.byCode[code] = server; }, f.format)
            .onlyWhen([this, index] { return states_[index].open; });
        states_.push_back(std::move(state));
    }

    panel_ = std::make_shared<AttachmentPanel>(hv::Rect(0, 0, width, 100));
    panelRow_ = CaptionedRows::row(100);
    panelRow_->contentView()->addSubview(panel_);

    saveBtn_ = std::make_shared<hv::Button>();
    submitBtn_ = std::make_shared<hv::Button>();
    saveBtn_->setTitle("保存");
    submitBtn_->setTitle("提交");
    // At a width of 375 both buttons are 157.5 wide: save covers 20 to 177.5 and submit 197.5 to
    // 355, which leaves equal margins and a gap of 20.
    saveBtn_->setFrame(hv::Rect(20, 10, width / 2 - 30, 40));
    submitBtn_->setFrame(hv::Rect(width / 2 + 10, 10, width / 2 - 30, 40));
    for (auto* b : {&saveBtn_, &submitBtn_}) {
        (*b)->setCornerRadius(5);
        (*b)->setClipsToBounds(true);
        (*b)->setBorderWidth(0);
    }
    saveBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { saveBtnClick(); }));
    submitBtn_->addTarget(hv::ControlEvent::TouchUpInside,
                          hv::guarded(this, [this](hv::Control&) { submitBtnClick(); }));
    buttonRow_ = CaptionedRows::row(kButtonRowHeight);
    buttonRow_->contentView()->addSubview(saveBtn_);
    buttonRow_->contentView()->addSubview(submitBtn_);

    sheet_ = PickerSheet::make("changePicker");

    auto& center = hv::NotificationCenter::defaultCenter();
    // Uploads and deletions finish outside this form's own calls, so their notifications are what
    // brings the buttons up to date with the stored papers.
    for (const char* name : {"uploadAffix", "deleteAffix"})
        observers_.push_back(
            center.addObserver(name, hv::guarded(this, [this](const hv::Notification&) { btnCheck(); })));
    observers_.push_back(center.addObserver(
        hv::Keyboard::WillShowNotification,
        hv::guarded(this, [this](const hv::Notification& note) { keyboardWillShow(note); })));
    observers_.push_back(center.addObserver(hv::Keyboard::WillHideNotification,
                                            hv::guarded(this, [this](const hv::Notification&) { keyboardWillHide(); })));
}

// The entry being typed in stays above the keyboard: the form scrolls up by what the
// keyboard would cover (and the bar's 64 points), and back when the keyboard goes.
void PersonalChangeFormFrame::keyboardWillShow(const hv::Notification& note) {
    const FieldState* editing = nullptr;
    for (const auto& state : states_)
        if (state.entry->isFirstResponder()) editing = &state;
    // The keyboard may have come up for something other than an entry of this form, and then
    // nothing scrolls.
    if (!editing) return;
    const double keyboard = hv::Keyboard::frameFromUserInfo(note.userInfo, hv::Keyboard::FrameEndKey).height();
    const double bottom = editing->entry->convertPointToView({0, editing->entry->frame().height()}, nullptr).y;
    // With the entry's bottom at 500, a keyboard of 260 and a screen of 667, the overflow is 500 +
    // 260 + 64 - 667 = 157, and the form scrolls up by that much. Zero or less means the entry is
    // already clear.
    const double overflow = bottom + keyboard + kNavigationBar - hv::Screen::mainSize().height;
    if (overflow <= 0) return;
    auto offset = tableView()->contentOffset();
    // Kept from the first scroll only: the notification can come again while the keyboard is up,
    // and overwriting the offset would bring the form back to an already shifted place.
    if (!offsetBeforeKeyboard_) offsetBeforeKeyboard_ = offset.y;
    offset.y += overflow;
    tableView()->setContentOffset(offset, true);
}

void PersonalChangeFormFrame::keyboardWillHide() {
    // No stored offset means the form was never scrolled for this keyboard, so its position is
    // left as the user has it.
    if (!offsetBeforeKeyboard_) return;
    auto offset = tableView()->contentOffset();
    offset.y = *offsetBeforeKeyboard_;
    offsetBeforeKeyboard_.reset();
    tableView()->setContentOffset(offset, true);
}

void PersonalChangeFormFrame::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Back from the album, the camera or the photo viewer the entries stay.
    if (!hasTap_) fillForm();
    if (auto strip = panel_->scrollV) {
        auto size = strip->contentSize();
        // The strip is made wide enough for the full number of photos allowed, not the number
        // present: with four allowed it is 4 * 71 + 14 = 298 points.
        size.width = panel_->maxPhotoNum() * kStripItemWidth + 14;
        strip->setContentSize(size);
        strip->setShowsHorizontalScrollIndicator(false);
    }
}

// Sets the whole form to the state of apply_, or to a blank application when there is none. The
// order matters: the open flags come before fields_.fill, whose fields are conditional on them,
// and readOnly_ comes before setUpPanel, which reads it. The record query goes last and its answer
// fills the current values later.
void PersonalChangeFormFrame::fillForm() {
    readOnly_ = false;
    curArray_ = apply_ ? apply_->changes() : std::vector<PersonChangeField>{};
    savedValues_ = {};
    for (const auto& saved : curArray_) savedValues_.byCode[saved.changedFieldNo] = saved.currentValue;
    for (auto& state : states_) {
        // A field opens because its column was saved, whatever the value: a saved empty text opens
        // it too.
        state.open = savedValues_.byCode.count(state.field.code) > 0;
        showOpenMark(state);
        state.valid = true;
        state.entry->setRightImgName("");
        state.entry->hvTextAlertTextHidden();
        state.entry->setEnabled(true);
        state.editBtn->setEnabled(true);
        state.entry->setPlaceholder(state.open ? "" : state.field.placeholder);
    }
    fields_.fill(savedValues_);
    // Without a stored user an empty one stands in, so the comparisons below still work and an
    // application made by someone is then read-only.
    auto user = User::stored().value_or(User{});
    if (apply_) {
        dept_ = apply_->applyDeptNo;
        applyHId_ = apply_->personalInfoApplyHId;
        showHeader(*apply_);
        formState_->setText(PersonalApplyStatus::text(apply_->personalInfoApplStatus, apply_->rejectReason));
        // Editing needs all three: a status that is still open, and both the number and the name
        // of the stored user matching those of the creator.
        readOnly_ = !PersonalApplyStatus::isOpen(apply_->personalInfoApplStatus) || apply_->creater != user.userNo ||
                    apply_->createrName != user.userName;
    } else {
        dept_ = user.deptNo;
        // A new application has no id until its first save is answered.
        applyHId_.reset();
        formNo_->setText(kNewFormNo);
        creater_->setText(user.userNo + "-" + user.userName);
        workNo_->setText(user.userNo);
        formState_->setText("開立");
    }
    setUpPanel();
    // A saved application shows its papers at once; a new one shows them after the first field is
    // opened.
    panelShown_ = apply_.has_value() || anyOpen();
    tableView()->setAllowsSelection(true);
    // Comes after setUpPanel because that may have made the panel editable, and this turns it off
    // again.
    if (readOnly_) makeReadOnly();
    relayRows();
    showCurrentValues();
    queryPersonalInfo();
    btnCheck();
}

void PersonalChangeFormFrame::showHeader(const PersonalInfoApply& apply) {
    formNo_->setText(apply.personalInfoFormNo);
    creater_->setText(apply.creater + "-" + apply.createrName);
    workNo_->setText(apply.empNo);
}

// Prepares the papers' panel for the form's attachment settings, or leaves it untouched when the
// form takes none.
void PersonalChangeFormFrame::setUpPanel() {
    auto a = attachments();
    if (!a) return;
    panel_->setMaxPhotoNum(a->maxPhotoNum);
    panel_->setMinPhotoNum(a->minPhotoNum);
    panel_->setName("附件上傳:");
    if (!a->notice.empty()) panel_->setNotice(a->notice);
    // Photos, group number and count are cleared first, so that papers of an earlier fill do not
    // count towards the required attachment of this one.
    panel_->setPhotoItem({});
    panel_->setPhotoViewType(4);
    panel_->setDelegate(shared_from_this());
    panel_->affixGroupNo.reset();
    panel_->myPhotoPoint = 0;
    // A new application accepts papers only once a field is open; editBtnClick applies the same
    // condition after each toggle.
    panel_->setIsEdit(!readOnly_ && (apply_.has_value() || anyOpen()));
    if (apply_ && !apply_->affixGroupNo.empty()) {
        // The group number must be in the panel before the query starts; an application saved
        // without papers has none and asks nothing.
        panel_->affixGroupNo = apply_->affixGroupNo;
        panel_->queryAffix();
    }
}

// Locks the form, either while it is filled or once a submit is confirmed. The rows are laid again
// because the button row is left out when readOnly_ is set.
void PersonalChangeFormFrame::makeReadOnly() {
    readOnly_ = true;
    view()->endEditing(true);
    const bool answersEdits = lockedEditAnswer().has_value();
    for (auto& state : states_) {
        // Where the form has an answer for a locked edit, the arrows stay enabled so that a tap
        // can show it; editBtnClick then changes nothing.
        state.editBtn->setEnabled(answersEdits);
        state.entry->setEnabled(false);
    }
    panel_->setIsEdit(false);
    tableView()->setAllowsSelection(false);
    relayRows();
}

// Rebuilds rows_, the list that the table callbacks read by position, so it must run after any
// change of open, readOnly_ or panelShown_. With two fields, the second open, papers shown and
// editing allowed, the order is header, state, first value, second value, second entry, papers,
// buttons: seven rows.
void PersonalChangeFormFrame::relayRows() {
    rows_ = {headerRow_, stateRow_};
    for (std::size_t i = 0; i < states_.size(); ++i) {
        auto& state = states_[i];
        // Hiding a field affects its rows alone. Its open flag and entry stay as they are and
        // still count in the checks, so a form that hides an open field has to close it as well.
        if (!showsField(i)) continue;
        rows_.push_back(state.editRow);
        if (state.open) rows_.push_back(state.entryRow);
    }
    if (panelShown_ && attachments()) rows_.push_back(panelRow_);
    if (!readOnly_) rows_.push_back(buttonRow_);
    if (isViewLoaded()) tableView()->reloadData();
}

hv::TableViewCellPtr PersonalChangeFormFrame::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    return rows_.at(path.row);
}

std::optional<double> PersonalChangeFormFrame::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    const auto& row = rows_.at(path.row);
    // The panel's height changes with its photos, so it is asked for on each layout, while the
    // other rows keep the height they were built with.
    if (row == panelRow_) return panel_->photoBigViewHeight();
    return row->frame().height();
}

// ---- current values ----

void PersonalChangeFormFrame::showCurrentValues() {
    // The labels written here are more than display: a picked day or row is compared with this
    // text to find out whether it equals HR's value. Changing how a value is shown therefore also
    // changes what is refused as the same.
    for (auto& state : states_) {
        const ChangeField& f = state.field;
        std::string value;
        if (empInfo_) {
            // The form's own wording wins over the previous value passed through the field's
            // format. If neither gives text, or the record is not in yet, the no-data text is
            // shown.
            if (f.shownNow) value = f.shownNow(*empInfo_);
            else if (f.previous) value = f.format.shown(f.previous(*empInfo_)).value_or("");
        }
        state.current->setText(value.empty() ? kNoData : value);
    }
}

void PersonalChangeFormFrame::queryPersonalInfo() {
    ServerRequest::post(kPersonalInfoPath)
        .send(this, &PersonalChangeFormFrame::personalInfoArrived)
        .orElse(&PersonalChangeFormFrame::reportFailure);
}

void PersonalChangeFormFrame::personalInfoArrived(const hv::Json& answer) {
    const hv::Json* emp = hv::jsonFind(answer, "emp");
    // An answer without the employee object leaves the earlier record and labels in place.
    if (!emp || !emp->is_object()) return;
    empInfo_ = hv::recordFromJson<Employee>(*emp);
    showCurrentValues();
    // showsField is asked again now that the employee's record is known.
    relayRows();
    // The code tables are asked for after the record. Until a table arrives its field shows what
    // the format makes of the bare code.
    for (auto& state : states_)
        if (state.field.choices)
            state.field.choices->ask(hv::guarded(this, [this] { choicesArrived(); }),
                                     hv::guarded(this, [this](const hv::HttpError& e) { reportFailure(e); }));
}

void PersonalChangeFormFrame::choicesArrived() {
    // Runs once for each table that arrives, so the steps here have to bear repetition.
    showCurrentValues();
    // A saved code reads as its text once its table is in.
    for (auto& state : states_) {
        auto& choices = state.field.choices;
        if (!choices || !state.open) continue;
        // Text the table does not know as a code is left alone, which keeps an entry that already
        // shows its text.
        if (auto text = choices->textOf(state.entry->text())) state.entry->setText(*text);
    }
    btnCheck();
}

// ---- opening and entering ----

void PersonalChangeFormFrame::showOpenMark(FieldState& state) {
    state.editBtn->setImage(hv::Image::named(state.open ? "arrow_up" : "arrow_down"));
    state.editBtn->setAccessibilityLabel(PictureNames::foldArrow(state.open));
    state.editBtn->setTag(state.open ? 6666 : 5555);
}

bool PersonalChangeFormFrame::anyOpen() const {
    return std::any_of(states_.begin(), states_.end(), [](const FieldState& s) { return s.open; });
}

// Switches one field without laying the rows again or checking the buttons; callers do both
// afterwards. Closing discards the entry's text, its mark and its hint.
void PersonalChangeFormFrame::setOpen(FieldState& state, bool open) {
    state.open = open;
    showOpenMark(state);
    if (!open) {
        state.entry->setText("");
        state.entry->setRightImgName("");
        state.entry->hvTextAlertTextHidden();
        // A closed field must not keep a failed check, or reopening it would start with a
        // rejection for an empty entry.
        state.valid = true;
    } else {
        state.entry->setPlaceholder(state.field.placeholder);
        // The arrow marks entries filled from a picker; typed ones get their mark from the rule
        // when editing ends.
        if (state.field.entry != ChangeField::Entry::Typed) state.entry->setRightImgName("arrowRight");
    }
}

void PersonalChangeFormFrame::editBtnClick(std::size_t field) {
    // The arrow can still be enabled on a locked form, so the lock is tested here and not left to
    // the button.
    if (readOnly_) {
        if (auto answer = lockedEditAnswer()) MixUtil::showError(*answer);
        return;
    }
    if (field >= states_.size()) return;
    // Ends the typing while the field is still open: endEntry skips closed fields, so after the
    // toggle another order would leave the text unchecked.
    view()->endEditing(true);
    // Stays set even if all fields are closed again, so the papers' row does not vanish once it
    // has been seen.
    panelShown_ = true;
    FieldState& state = states_[field];
    setOpen(state, !state.open);
    // A new application's papers are added once a field is open.
    if (attachments()) panel_->setIsEdit(apply_.has_value() || anyOpen());
    relayRows();
    btnCheck();
}

// Answers from the rows as last laid out, so a change made since the last relayRows is not
// reflected yet.
bool PersonalChangeFormFrame::showsRowOf(std::size_t field) const {
    return std::find(rows_.begin(), rows_.end(), states_.at(field).editRow) != rows_.end();
}

void PersonalChangeFormFrame::setFieldOpen(std::size_t field, bool open) {
    // Setting the state a field already has does nothing, so a repeated close or open has no side
    // effects. Rows and buttons are not refreshed here; several fields can be switched and
    // refreshRows called once at the end.
    if (field < states_.size() && states_[field].open != open) setOpen(states_[field], open);
}

void PersonalChangeFormFrame::refreshRows() {
    relayRows();
    btnCheck();
}

// A value's row opens its change; any other row only ends the typing, so it takes a tap
// only while something is typed.
bool PersonalChangeFormFrame::shouldHighlightRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // Guards the unchecked index below against a path beyond the current rows.
    if (path.row >= rows_.size()) return false;
    for (const auto& state : states_)
        if (state.editRow == rows_[path.row]) return true;
    return hv::Responder::currentFirstResponder() != nullptr;
}

void PersonalChangeFormFrame::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, false);
    const auto& row = rows_.at(path.row);
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].editRow == row) return editBtnClick(i);
    view()->endEditing(true);
}

// Finds the field by the identity of its entry. The result points into states_, which lets callers
// work out the index by subtracting states_.data(); it holds as long as states_ does not grow.
PersonalChangeFormFrame::FieldState* PersonalChangeFormFrame::stateOf(const hv::View* view) {
    for (auto& state : states_)
        if (state.entry.get() == view) return &state;
    return nullptr;
}

bool PersonalChangeFormFrame::textFieldShouldBeginEditing(hv::TextField& field) {
    FieldState* state = stateOf(&field);
    // Refuses the entry when the form is locked, when the field is closed, or when the form's
    // mayEnter objects to this field.
    if (!state || readOnly_ || !state->open || !mayEnter(std::size_t(state - states_.data()))) return false;
    const ChangeField& f = state->field;
    const std::size_t index = std::size_t(state - states_.data());
    // The picker keeps these callbacks, so they hold the views weakly: a callback does not keep a
    // view alive, and does nothing to one that is gone.
    std::weak_ptr<FormTextField> entry = state->entry;
    std::weak_ptr<hv::Label> current = state->current;
    if (f.entry == ChangeField::Entry::Date) {
        sheet_->offerDate(
            field, hv::DatePicker::Mode::Date,
            [entry, current, same = sameMessage(f)](hv::Date date) {
                // The campus day the picker showed.
                std::string day = CampusCalendar::text(date, "yyyy-MM-dd");
                auto label = current.lock();
                // The comparison is between texts, so it takes effect where the current value is
                // shown in the same form: with 2030-05-01 on the label, picking that day is
                // refused, the message appears and the entry keeps what it had.
                if (label && day == label->text()) {
                    MixUtil::showError(same);
                    return false;
                }
                if (auto e = entry.lock()) e->setText(day);
                return true;
            },
            f.dateRange ? f.dateRange : [](hv::DatePicker& picker) {
                const hv::Calendar calendar = CampusCalendar::calendar();
                const hv::Date today = hv::Date::now();
                // The range used when the field states none: on 2030-05-01 it offers days from
                // 2030-04-01 up to 2080-05-01.
                picker.setMinimumDate(calendar.addingMonths(today, -1));
                picker.setMaximumDate(calendar.addingYears(today, 50));
            });
    } else if (f.entry == ChangeField::Entry::Code && f.choices) {
        sheet_->offerRows(field, f.choices->texts(),
                          hv::guarded(this, [this, entry, index](std::size_t, const std::string& text) {
                              if (auto e = entry.lock()) e->setText(text);
                              // Called after the text is set, so a form that reacts to the change
                              // already reads the picked value.
                              entryChanged(index);
                          }));
        // Decides whether a picked row is taken. The same-value test comes first and the field's
        // own refusal second, so one message at most is shown; a choice without texts passes both.
        sheet_->accepts = [current, same = sameMessage(f), refuse = f.refusePick](const PickerSheet::Choice& choice) {
            auto label = current.lock();
            if (label && !choice.texts.empty() && choice.texts.front() == label->text()) {
                MixUtil::showError(same);
                return false;
            }
            if (refuse && !choice.texts.empty())
                if (std::string why = refuse(choice.texts.front()); !why.empty()) {
                    MixUtil::showError(why);
                    return false;
                }
            return true;
        };
    } else if (f.entry == ChangeField::Entry::Code) {
        // A coded field without a table has nothing to pick from, and free typing could send a
        // value that is no code, so editing does not start.
        return false;
    } else {
        // Removes a picker left as the input view, so that the ordinary keyboard comes up for
        // typing.
        field.setInputView(nullptr);
        if (!f.hint.empty()) state->entry->hvTextAlertTextShow(f.hint, state->entryRow);
    }
    return true;
}

void PersonalChangeFormFrame::textFieldDidBeginEditing(hv::TextField& field) {
    // Left aligned while typing, and right aligned again once editing ends.
    field.setTextAlignment(hv::TextAlignment::Left);
}

void PersonalChangeFormFrame::textFieldDidEndEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Right);
    if (FieldState* state = stateOf(&field)) {
        // endEntry goes first, so entryChanged sees the trimmed text and the result of the rule,
        // and btnCheck last, so it sees whatever entryChanged did. Picked rows report their change
        // from the picker and are left out here.
        endEntry(*state);
        if (state->field.entry == ChangeField::Entry::Typed && state->open) entryChanged(std::size_t(state - states_.data()));
    }
    btnCheck();
}

void PersonalChangeFormFrame::endEntry(FieldState& state) {
    if (state.field.entry != ChangeField::Entry::Typed || !state.open) return;
    // Must precede the check and the comparisons, so that spaces around a value are neither sent
    // nor taken for a change. A field sent as typed keeps them.
    if (!state.field.sentAsTyped) state.entry->setText(trimmed(state.entry->text()));
    if (!state.field.rule) return;
    // A rejected value keeps its text and its mark: it stops save and submit until changed.
    state.valid = state.field.rule->passes(trimmed(state.entry->text()));
    state.entry->setRightImgName(state.valid ? "check16" : "wrong16");
    // On a rejected value the hint stays visible, since it is still needed to correct the text.
    if (state.valid) state.entry->hvTextAlertTextHidden();
}

bool PersonalChangeFormFrame::textFieldShouldReturn(hv::TextField&) {
    // Return closes the keyboard, and the end of editing then triggers the trimming and the check.
    view()->endEditing(true);
    return true;
}

// ---- the button rule ----

bool PersonalChangeFormFrame::hasStoredAttachment() const {
    // A photo on the panel is not enough: the count must be above zero and a group number must be
    // known, or there is nothing a saved record could refer to.
    return panel_->myPhotoPoint > 0 && panel_->affixGroupNo && !panel_->affixGroupNo->empty();
}

bool PersonalChangeFormFrame::addCheck() const {
    // Each open entry must be filled and valid. With no field open this passes, so callers test
    // anyOpen themselves.
    for (const auto& state : states_)
        if (state.open && (trimmed(state.entry->text()).empty() || !state.valid)) return false;
    if (anyOpen() && attachments() && attachments()->required && panel_->photoItem.empty()) return false;
    return true;
}

bool PersonalChangeFormFrame::changedFromSaved() const {
    // A saved field closed since is a change; so is an open field showing another value.
    for (const auto& state : states_)
        if (!state.open && savedValues_.byCode.count(state.field.code)) return true;
    return fields_.differs(savedValues_);
}

// The measure for a new application, where there is no saved state to compare with. An open but
// empty entry is no loss when leaving; text or a photo is.
bool PersonalChangeFormFrame::hasChange() const {
    for (const auto& state : states_)
        if (state.open && !trimmed(state.entry->text()).empty()) return true;
    return !panel_->photoItem.empty();
}

// Sets both buttons from the current state, and must run after anything that can alter it. A new
// application can be saved once it is complete, but not submitted. A saved one offers save while
// it differs from what was saved, and submit while it does not.
void PersonalChangeFormFrame::btnCheck() {
    if (readOnly_) return;
    const bool changed = apply_ ? changedFromSaved() : addCheck();
    bool save = changed, submit = !changed && apply_.has_value();
    const bool anyText = std::any_of(states_.begin(), states_.end(), [](const FieldState& s) {
        return s.open && !trimmed(s.entry->text()).empty();
    });
    const bool invalid =
        std::any_of(states_.begin(), states_.end(), [](const FieldState& s) { return s.open && !s.valid; });
    // These conditions hold for both buttons, so a saved application whose open entry was emptied
    // offers neither, although it counts as changed.
    if (!anyOpen() || !anyText || invalid || !addCheck()) save = submit = false;
    // addCheck is content with a photo on the panel; here the papers must also be stored.
    if (attachments() && attachments()->required && !hasStoredAttachment()) save = submit = false;
    // One save at a time: a second tap while it is under way files nothing more.
    if (saving_) save = submit = false;
    setUsable(*saveBtn_, save);
    setUsable(*submitBtn_, submit);
}

// ---- the checks ----

bool PersonalChangeFormFrame::isNoEmpty() const {
    // Stops at the first open entry without text and names it, so one message appears per attempt.
    for (const auto& state : states_) {
        if (!state.open || !trimmed(state.entry->text()).empty()) continue;
        // An empty value its rule rejected is told by the rule's own message.
        if (state.field.rule && !state.valid) continue;
        const auto& f = state.field;
        MixUtil::showError((f.emptyName.empty() ? f.name : f.emptyName) + "處於編輯狀態不能為空");
        return false;
    }
    return true;
}

// Builds the list that is sent and also compared with the saved one. Values come from fields_ in
// their sent form, for example 2030-05-01T00:00:00 for a shown 2030-05-01, while the test for
// emptiness looks at the entry itself.
hv::Json PersonalChangeFormFrame::changeList() const {
    ChangeValues values;
    fields_.assemble(values);
    // A form may fix the order of the columns. If it does, a column missing from its list is not
    // sent; an empty order means the order of declaration.
    std::vector<std::string> order = collectOrder();
    if (order.empty())
        for (const auto& state : states_) order.push_back(state.field.code);
    hv::Json list = hv::Json::array();
    for (const auto& code : order)
        for (const auto& state : states_) {
            if (state.field.code != code || !state.open || trimmed(state.entry->text()).empty()) continue;
            // Without the employee's record the previous value goes out as empty text, and the
            // change is still sent.
            std::string previous = empInfo_ && state.field.previous ? state.field.previous(*empInfo_) : "";
            list.push_back(hv::Json{{"changedFieldNo", code},
                                    {"changedFieldName", state.field.name},
                                    {"currentValue", values.byCode[code]},
                                    {"previousValue", previous}});
        }
    return list;
}

bool PersonalChangeFormFrame::equalsSaved(const hv::Json& changes) const {
    // With equal sizes it is enough to find each saved change among the new ones, in any order:
    // saved A=1, B=2 equals B=2, A=1. A different size is a change at once.
    if (changes.size() != curArray_.size()) return false;
    return std::all_of(curArray_.begin(), curArray_.end(), [&](const PersonChangeField& saved) {
        return std::any_of(changes.begin(), changes.end(), [&](const hv::Json& c) {
            return hv::jsonText(c, "changedFieldName") == saved.changedFieldName &&
                   hv::jsonText(c, "currentValue") == saved.currentValue;
        });
    });
}

std::vector<FormFieldRule> PersonalChangeFormFrame::entryRules() const {
    // The list begins with the most basic demand, then goes through the fields as declared, and
    // ends with the papers.
    std::vector<FormFieldRule> rules{{[this] { return anyOpen(); }, "請至少修改一處"}};
    for (const auto& state : states_)
        if (state.field.rule)
            rules.push_back({[&state] { return !state.open || state.valid; }, state.field.rule->message});
    if (attachments() && attachments()->required)
        rules.push_back({[this] {
                             // Read when the rule runs, not when it is built. A group number alone
                             // does not do, since its photos may have been removed; one must still
                             // be on the panel.
                             const auto& group = panel_->affixGroupNo;
                             return group && !group->empty() && !panel_->photoItem.empty();
                         },
                         attachmentMessage()});
    return rules;
}

// Decides what a tap on save or submit may do, and fills changes along the way; the list is of use
// only if the result is not Stop. The same comparison serves both: a difference from the saved
// list permits a save, and equality permits a submit.
PersonalChangeFormFrame::Check PersonalChangeFormFrame::checkInfo(bool save, hv::Json& changes) const {
    auto stop = [](const char* message) {
        MixUtil::showError(message);
        return Check::Stop;
    };
    if (!FormFieldRule::check(entryRules())) return Check::Stop;
    changes = changeList();
    if (changes.empty()) return stop(save ? "請修改後再保存" : "請修改後保存，然後提交");
    // For an application never saved curArray_ is empty, so a list with changes cannot equal it
    // and a submit ends with the message to save first.
    if (equalsSaved(changes)) return save ? stop("請修改後再保存") : Check::Submit;
    return save ? Check::Save : stop("請保存後再提交");
}

// ---- save and submit ----

std::string PersonalChangeFormFrame::department() const { return dept_; }

void PersonalChangeFormFrame::saveBtnClick() {
    // Ending the typing first makes the last entry go through its trimming and its rule, so the
    // checks below read its final value.
    view()->endEditing(true);
    if (saving_ || !isNoEmpty()) return;
    hv::Json changes;
    if (checkInfo(true, changes) == Check::Save) canSave(std::move(changes));
}

void PersonalChangeFormFrame::canSave(hv::Json changes) {
    PersonalInfoApply record;
    if (apply_) {
        // Starting from the stored record sends back the id and the other values it came with, so
        // the save concerns that application and not a new one.
        record = *apply_;
    } else {
        auto user = User::stored().value_or(User{});
        record.creater = user.userNo;
        record.createrName = user.userName;
        record.empNo = workNo_->text();
    }
    // A copy, because the same list is needed again when the answer arrives.
    record.changeFields = changes;
    // A save sets the status to open whatever the record held before; submitting is a separate
    // request.
    record.personalInfoApplStatus = PersonalApplyStatus::kOpen;
    record.applyType = kindCode();
    if (attachments()) record.affixGroupNo = panel_->affixGroupNo.value_or("");
    hv::Json body{{"personApplyB", hv::recordToJson(record)}};
    // The department travels beside the record, and is left out when unknown rather than sent
    // empty.
    if (std::string dept = department(); !dept.empty()) body["deptNo"] = dept;
    // Set before btnCheck, which then disables both buttons for as long as the request runs.
    saving_ = true;
    btnCheck();
    ServerRequest::post(kSavePath)
        .params(std::move(body))
        .busy("保存中，請稍候。。。")
        .send(this,
              [this, changes](const hv::Json& answer) {
                  // Cleared before saved runs, because that ends in btnCheck and the buttons would
                  // otherwise stay disabled.
                  saving_ = false;
                  saved(changes, answer);
              })
        .orElse([this](const hv::HttpError& error) {
            // The entries are untouched by a failure, so once the flag is cleared the same save
            // can be tried again.
            saving_ = false;
            btnCheck();
            reportFailure(error);
        });
}

void PersonalChangeFormFrame::saved(const hv::Json& sent, const hv::Json& answer) {
    const hv::Json* stored = hv::jsonFind(answer, "personApplyB");
    // Without a record in the answer the earlier saved state stands, and the entries still count
    // as unsaved.
    if (!stored || !stored->is_object()) return btnCheck();
    auto record = hv::recordFromJson<PersonalInfoApply>(*stored);
    // Shown again later, the form opens the entries it saved even when the answer left them out.
    if (!record.changeFields.is_array() || record.changeFields.empty()) record.changeFields = sent;
    if (record.affixGroupNo.empty() && attachments()) record.affixGroupNo = panel_->affixGroupNo.value_or("");
    showHeader(record);
    // Needed before the state request below, which sends this id.
    applyHId_ = record.personalInfoApplyHId;
    curArray_.clear();
    savedValues_ = {};
    // The new saved state is what was sent, not what came back, so the form compares equal right
    // after a save and submit becomes available.
    for (const auto& entry : sent) {
        curArray_.push_back(hv::recordFromJson<PersonChangeField>(entry));
        savedValues_.byCode[curArray_.back().changedFieldNo] = curArray_.back().currentValue;
    }
    // Must be tested before apply_ is set, since afterwards a first save can no longer be told
    // from a later one. backToListPage uses it to skip the type menu.
    if (!apply_) hasSavePer_ = record;
    apply_ = record;
    for (auto& state : states_)
        if (state.field.entry == ChangeField::Entry::Typed) state.entry->setRightImgName("");
    // The save is completed by this second request; the success message appears when its answer is
    // in, not here.
    updateInfoEditApplyState(PersonalApplyStatus::kOpen);
    btnCheck();
}

void PersonalChangeFormFrame::submitBtnClick() {
    view()->endEditing(true);
    if (!isNoEmpty()) return;
    hv::Json changes;
    // Only an unchanged, already saved application gets past this line.
    if (checkInfo(false, changes) != Check::Submit) return;
    const PersonalApplyKind* kind = PersonalApplyKind::find(kindCode());
    // The code to submit with depends on the kind of application; for an unknown kind no request
    // is made.
    if (kind) updateInfoEditApplyState(kind->submitCode);
}

// Serves both the end of a save and the submit; the status tells them apart. Without an id a null
// is sent in its place.
void PersonalChangeFormFrame::updateInfoEditApplyState(const std::string& status) {
    ServerRequest::post(kStatePath)
        .params(hv::Json{{"personalInfoApplyHId", applyHId_ ? hv::Json(*applyHId_) : hv::Json(nullptr)},
                         {"status", status}})
        .send(this, &PersonalChangeFormFrame::stateChanged)
        .orElse(&PersonalChangeFormFrame::reportFailure);
}

void PersonalChangeFormFrame::stateChanged(const hv::Json& answer) {
    // Goes by the status the server reports and not by the one requested. One that is neither open
    // nor this kind's submit code changes nothing on the form.
    const std::string code = hv::jsonText(answer, "status");
    const PersonalApplyKind* kind = PersonalApplyKind::find(kindCode());
    if (code == PersonalApplyStatus::kOpen) {
        formState_->setText(PersonalApplyStatus::text(code));
        if (apply_) apply_->personalInfoApplStatus = code;
        MixUtil::showSuccess("保存成功");
    } else if (kind && code == kind->submitCode) {
        formState_->setText(PersonalApplyStatus::text(code));
        // The record in hand follows the label, so a later fillForm would come to the same state.
        if (apply_) apply_->personalInfoApplStatus = code;
        makeReadOnly();
        showSubmitted(answer);
    }
}

void PersonalChangeFormFrame::showSubmitted(const hv::Json& answer) {
    // Kept in a member because clickedButtonAtIndex recognises the alert by its address.
    submittedAlert_ = std::make_shared<hv::AlertView>(submittedTitle(answer), "",
                                                      std::dynamic_pointer_cast<hv::AlertViewDelegate>(shared_from_this()),
                                                      "確定", std::vector<std::string>{});
    submittedAlert_->show();
}

std::string PersonalChangeFormFrame::submittedTitle(const hv::Json& answer) const {
    return hv::jsonText(answer, "msg");
}

// ---- leaving ----

void PersonalChangeFormFrame::alertViewShowWithSender() {
    view()->endEditing(true);
    // A locked form has nothing to lose. A saved application is measured against its saved state,
    // a new one by whether it holds text or a photo.
    const bool unsaved = !readOnly_ && (apply_ ? changedFromSaved() : hasChange());
    if (!unsaved) return backToListPage();
    leaveAlert_ = std::make_shared<hv::AlertView>(kLeaveQuestion, "",
                                                  std::dynamic_pointer_cast<hv::AlertViewDelegate>(shared_from_this()),
                                                  "繼續編輯", std::vector<std::string>{"放棄"});
    leaveAlert_->show();
}

void PersonalChangeFormFrame::clickedButtonAtIndex(hv::AlertView& alert, int buttonIndex) {
    // This alert has a single button, so whichever index arrives, the form is left.
    if (&alert == submittedAlert_.get()) return backToListPage();
    // Cancel means to go on editing, so the form stays with its entries as they are.
    if (&alert != leaveAlert_.get() || buttonIndex == alert.cancelButtonIndex()) return;
    // A never-saved application leaves no papers behind on the server.
    if (!apply_ && panel_->affixGroupNo && !panel_->affixGroupNo->empty()) panel_->removeAllFile();
    backToListPage();
}

void PersonalChangeFormFrame::backToListPage() {
    auto* nav = navigationController();
    if (!nav) return;
    const auto& stack = nav->viewControllers();
    auto self = std::find_if(stack.begin(), stack.end(), [this](const auto& vc) { return vc.get() == this; });
    // An application made here goes back past the type menu to the list.
    if (hasSavePer_ && self != stack.end() && self - stack.begin() >= 2 &&
        std::dynamic_pointer_cast<PersonalEditTypeTableViewController>(*(self - 1))) {
        nav->popToViewController((self - 2)->get(), true);
        return;
    }
    nav->popViewControllerAnimated(true);
}

void PersonalChangeFormFrame::reportFailure(const hv::HttpError& error) { ErrorMessage::showError(error, true, this); }

// ---- attachments ----

void PersonalChangeFormFrame::pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) {
    if (auto* nav = navigationController()) nav->pushViewController(browser, true);
}

void PersonalChangeFormFrame::imgViewItemLargeImgAtIndex(ThumbnailView& item, int index) {
    // Set before the viewer opens, because viewWillAppear runs on the way back and would otherwise
    // fill the form anew.
    hasTap_ = true;
    AttachmentPanelHost::imgViewItemLargeImgAtIndex(item, index);
}

void PersonalChangeFormFrame::assetPickerControllerDidFinishPickingAssets(hv::AssetsPickerController& picker,
                                                                          const std::vector<hv::Asset>& assets) {
    // Picked photos are added to an editable panel, so this precedes the shared handling, and the
    // buttons are checked once the photos are in.
    panel_->setIsEdit(true);
    AttachmentPanelHost::assetPickerControllerDidFinishPickingAssets(picker, assets);
    btnCheck();
}

void PersonalChangeFormFrame::imagePickerControllerDidFinishPickingMediaWithInfo(hv::ImagePickerController& picker,
                                                                                 const hv::ImagePickerMediaInfo& info) {
    AttachmentPanelHost::imagePickerControllerDidFinishPickingMediaWithInfo(picker, info);
    // A photo taken with the camera counts towards the required papers just as a picked one does,
    // so the buttons are checked here too.
    btnCheck();
}
