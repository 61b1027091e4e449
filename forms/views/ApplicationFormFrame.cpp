/*
 * Runs the shared life of an application form shown as a table: filling it, switching between
 * viewing and editing, saving, submitting and handing over to sign-off. viewDidLoad has to run
 * first, because it creates the cells, buttons and attachment panel that the other methods use;
 * viewWillAppear then fills the form. Hooks such as fillNew, fillFromRecord, recordToSend and
 * handOver supply what differs between forms. The vector rows_ feeds both the cells and their
 * heights, and btnCheck derives the two buttons from whether the form is changed, stored and
 * complete.
 */
#include "forms/views/ApplicationFormFrame.h"

#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "forms/model/FormHeader.h"
#include "forms/model/FormStatusCode.h"
#include "forms/model/FormType.h"
#include "forms/signoff/WorkflowTableViewController.h"
#include "forms/views/FormHeaderView.h"
#include "forms/views/FormStateView.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpError.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/attachments/PhotoScrollView.h"
#include "ui/bars/BackBarButton.h"
#include "ui/forms/DiscardQuestion.h"
#include "ui/forms/FieldSet.h"
#include "ui/pickers/PickerSheet.h"

namespace {
constexpr const char* kEdit = "編輯";
constexpr const char* kCancel = "取消";
// The buttons start at 10 and are 40 high, which leaves 10 points below them.
constexpr double kBtnRowHeight = 60;
constexpr double kStripItemWidth = 71;

// A null view gives an empty row, which viewDidLoad uses for the button row and fills with two
// views afterwards.
std::shared_ptr<hv::TableViewCell> rowHolding(const std::shared_ptr<hv::View>& view) {
    auto cell = std::make_shared<hv::TableViewCell>();
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    if (view) cell->contentView()->addSubview(view);
    return cell;
}

// A session that ended on the server (the login screen follows).
constexpr long kSessionEnded = 550;
}  // namespace

ApplicationFormFrame::ApplicationFormFrame() : hv::TableViewController(hv::TableView::Style::Plain) {}

// Returns each token collected in viewDidLoad, so the notification centre does not keep handlers
// registered for a form that is gone.
ApplicationFormFrame::~ApplicationFormFrame() {
    for (auto token : observers_) hv::NotificationCenter::defaultCenter().removeObserver(token);
}

// ---- set-up ----

void ApplicationFormFrame::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    // The back button goes through the abandon question instead of popping directly, so that
    // changes made while editing are not lost without asking.
    auto back = BackBarButton::install(*this, hv::guarded(this, [this] { alertViewShowWithSender(Sender::BackButton); }));
    back->setImageEdgeInsets({-2, -15, -2, 80});
    back->setTitleEdgeInsets({2, -70, 2, 0});

    rightBarItem_ = hv::BarButtonItem::withTitle(kEdit, hv::BarButtonItem::Style::Plain,
                                                 hv::guarded(this, [this](hv::BarButtonItem&) { rightBarItemClick(); }));
    navigationItem().setRightBarButtonItem(rightBarItem_);

    auto tap = std::make_shared<hv::TapGestureRecognizer>(
        hv::guarded(this, [this](hv::GestureRecognizer&) { viewTap(); }));
    // Touches still reach the buttons and fields under the tap; without this the recogniser could
    // swallow them.
    tap->setCancelsTouchesInView(false);
    tableView()->addGestureRecognizer(tap);
    // The rows show the record and hold its fields: a tap on one only ends the typing,
    // which the tap above does.
    tableView()->setAllowsSelection(false);

    formHeaderView_ = FormHeaderView::formHeaderView();
    formStateView_ = FormStateView::formStateView();
    // The delegate pointer comes from the form's shared owner, which does not exist yet during
    // construction, so this cannot move into the constructor.
    formStateView_->setDelegate(std::static_pointer_cast<FormStateViewDelegate>(hv::sharedFrom(this)));
    headerCell_ = rowHolding(formHeaderView_);
    stateCell_ = rowHolding(formStateView_);

    double width = hv::Screen::mainSize().width;
    saveBtn_ = std::make_shared<hv::Button>();
    submitBtn_ = std::make_shared<hv::Button>();
    saveBtn_->setTitle("保存");
    submitBtn_->setTitle("提交");
    // On a screen 320 wide, save spans 20 to 150 and submit 170 to 300: equal widths, with margins
    // and a gap of 20.
    saveBtn_->setFrame(hv::Rect(20, 10, width / 2 - 30, 40));
    submitBtn_->setFrame(hv::Rect(width / 2 + 10, 10, width / 2 - 30, 40));
    for (auto* b : {&saveBtn_, &submitBtn_}) {
        (*b)->setCornerRadius(5);  // rounded, clipped, no border
        (*b)->setClipsToBounds(true);
        (*b)->setBorderWidth(0);
    }
    saveBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { saveBtnClick(); }));
    submitBtn_->addTarget(hv::ControlEvent::TouchUpInside,
                          hv::guarded(this, [this](hv::Control&) { submitBtnClick(); }));
    btnCell_ = rowHolding(nullptr);
    btnCell_->contentView()->addSubview(saveBtn_);
    btnCell_->contentView()->addSubview(submitBtn_);

    sheet_ = PickerSheet::make(options().pickerWheel);
    photoBigView_ = std::make_shared<AttachmentPanel>(hv::Rect(0, 0, width, 100));
    photoCell_ = rowHolding(photoBigView_);
    if (const Options o = options(); !o.panelLink.empty()) {
        auto link = std::make_shared<hv::Button>();
        // Ends 10 points from the right edge: at a width of 320 it runs from 170 to 310.
        link->setFrame(hv::Rect(width - 150, 6, 140, 21));
        link->setTitle(o.panelLink);
        link->setTitleColor(hv::Color::red(), hv::ControlState::Normal);
        link->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { openPanelLink(); }));
        photoBigView_->addSubview(link);
    }

    auto& center = hv::NotificationCenter::defaultCenter();
    for (const char* name : {"uploadAffix", "deleteAffix"})
        observers_.push_back(
            center.addObserver(name, hv::guarded(this, [this](const hv::Notification&) { changeBtnState(); })));
    observers_.push_back(center.addObserver(
        hv::Keyboard::WillShowNotification, hv::guarded(this, [this](const hv::Notification& n) { keyboardWillShow(n); })));
    observers_.push_back(center.addObserver(hv::Keyboard::WillHideNotification,
                                            hv::guarded(this, [this](const hv::Notification&) { keyboardWillHide(); })));
}

void ApplicationFormFrame::keyboardWillShow(const hv::Notification& note) {
    // Only for a field of this form's table, while the form is on top.
    auto* field = dynamic_cast<hv::View*>(hv::Responder::currentFirstResponder());
    // Without a loaded view the table is null here; the walk below then runs to the end of the
    // parents and the method returns.
    const hv::View* table = isViewLoaded() ? tableView().get() : nullptr;
    // Climbs the parents until it meets this table or runs out. A field belonging to another
    // screen ends at null and moves nothing.
    const hv::View* up = field;
    while (up && up != table) up = up->superview();
    if (!field || !up) return;
    // Its bottom 64 points (the bars) above the keyboard's edge, in the screen's height.
    const double keyboard = hv::Keyboard::frameFromUserInfo(note.userInfo, hv::Keyboard::FrameEndKey).height();
    const double offset = tableView()->contentOffset().y;
    // The conversion gives a position within the table's content; taking off the scroll offset
    // turns it into one within the visible part.
    const double bottom = field->convertPointToView({0, field->frame().height()}, table).y - offset;
    // With a screen height of 667, a keyboard of 258 and a field ending at 400, this is 258 + 400
    // + 64 - 667 = 55, so the table scrolls 55 points further. Zero or less means the field is
    // already clear.
    const double over = keyboard + bottom + 64 - hv::Screen::mainSize().height;
    if (over <= 0) return;
    // Only the first offset is kept. Moving from field to field with the keyboard up would
    // otherwise replace the place to return to with one that is already shifted.
    if (!offsetBeforeKeyboard_) offsetBeforeKeyboard_ = offset;
    hv::View::animate(hv::Seconds(0.4), [&] { tableView()->setContentOffset({tableView()->contentOffset().x, offset + over}); });
}

void ApplicationFormFrame::keyboardWillHide() {
    // No stored offset means the keyboard did not move the table, so there is nothing to put back.
    if (!offsetBeforeKeyboard_ || !isViewLoaded()) return;
    const double y = *offsetBeforeKeyboard_;
    // Cleared so that the next keyboard stores a fresh starting point.
    offsetBeforeKeyboard_.reset();
    hv::View::animate(hv::Seconds(0.4), [&] { tableView()->setContentOffset({tableView()->contentOffset().x, y}); });
}

// Null until viewDidLoad has made the sheet, as is the date picker below.
std::shared_ptr<hv::PickerView> ApplicationFormFrame::myPicker() const { return sheet_ ? sheet_->wheel() : nullptr; }

std::shared_ptr<hv::DatePicker> ApplicationFormFrame::myDatePicker() const {
    return sheet_ ? sheet_->datePicker() : nullptr;
}

// Needs the sheet from viewDidLoad; unlike the two getters above, it does not test for it.
void ApplicationFormFrame::checkBtnClick() { sheet_->confirm(); }

void ApplicationFormFrame::cancelBtnClick() { sheet_->cancel(); }

void ApplicationFormFrame::setUpAttachmentPanel() {
    Options o = options();
    photoBigView_->setMaxPhotoNum(o.maxPhotoNum);
    photoBigView_->setName("附件上傳:");
    photoBigView_->setPhotoItem({});
    photoBigView_->setNotice(o.notice);
    photoBigView_->setPhotoViewType(4);
    photoBigView_->setDelegate(shared_from_this());
    // Copies the current mode into the panel, which is why fillForm sets isEdit_ before it calls
    // this method.
    photoBigView_->setIsEdit(isEdit_);
    // Without a group number there are no stored attachments to ask for, so no query is sent.
    if (auto group = affixGroupNo(); group && !group->empty()) {
        photoBigView_->affixGroupNo = *group;
        photoBigView_->queryAffix();
    }
}

// ---- appearance and modes ----

void ApplicationFormFrame::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Back from a sign-off that started: the form closes at once, nothing to fill.
    auto signOff = workflowVC_.lock();
    // The sign-off screen is held weakly, so it may be gone by now; that counts as not closing.
    const bool closing = signOff && signOff->processStarted();
    // Refilling would overwrite what the user typed. It is skipped once the form has opened the
    // history, a large photo or the panel link (hasTap_), and on the return from a login that
    // followed an ended session.
    if (!hasTap_ && !keepEntriesAfterLogin_ && !closing) fillForm();
    // The login exception holds for one appearance only.
    keepEntriesAfterLogin_ = false;
    if (auto strip = photoBigView_->scrollV) {
        auto size = strip->contentSize();
        // Room for the full number of photos, not just those present: a maximum of 4 gives 4 * 71
        // + 14 = 298.
        size.width = photoBigView_->maxPhotoNum() * kStripItemWidth + 14;
        strip->setContentSize(size);
        strip->setShowsHorizontalScrollIndicator(false);
    }
}

// Fills the form from its record in view mode, or as a new application in edit mode. The fields
// are filled before the panel is set up and the mode is entered.
void ApplicationFormFrame::fillForm() {
    if (hasRecord()) {
        isEdit_ = false;
        fillFromRecord();
        setUpAttachmentPanel();
        enterViewMode();
        showBtnCell(mayChange());
    } else {
        isEdit_ = true;
        fillNew();
        setUpAttachmentPanel();
        enterEditMode();
    }
    // Has to follow the mode switch, because enterEditMode shows the button row and this hides it
    // again for a form that may not be changed.
    if (!mayChange()) {
        rightBarItem_->setEnabled(false);
        showBtnCell(false);
    } else {
        rightBarItem_->setEnabled(true);
    }
    startLookUps();
    // Needed for the view branch above all: enterViewMode does not work out the buttons itself.
    btnCheck();
}

void ApplicationFormFrame::enterEditMode() {
    isEdit_ = true;
    rightBarItem_->setTitle(kCancel);
    showBtnCell(true);
    setFieldsEnabled(true);
    fontBlack();
    photoBigView_->setIsEdit(true);
    reloadRows();  // rows may show only while editing
    btnCheck();
}

// Leaves the button row alone, so each caller decides. fillForm shows it when the record may be
// changed, while cancelling an edit hides it.
void ApplicationFormFrame::enterViewMode() {
    isEdit_ = false;
    rightBarItem_->setTitle(kEdit);
    setFieldsEnabled(false);
    fontGray();
    photoBigView_->setIsEdit(false);
    if (photoBigView_->scrollV) photoBigView_->scrollV->shakeStop();
    reloadRows();
}

void ApplicationFormFrame::setFieldsEnabled(bool enabled) {
    // Remembered so that refreshFields can apply the same state again later.
    fieldsEditable_ = enabled;
    if (fieldSet_) fieldSet_->setEditable(enabled);
    // Closes a keyboard or wheel that would otherwise stay open over a locked field.
    if (!enabled && isViewLoaded()) view()->endEditing(true);
}

void ApplicationFormFrame::applyFieldColor(hv::Color color) {
    if (!fieldSet_) return;
    if (color == hv::Color::black()) fieldSet_->setColor(color, hv::Color::gray());
    else fieldSet_->setColor(color);
}

// Reapplies the current mode to the field set without switching modes, then works the buttons out
// again.
void ApplicationFormFrame::refreshFields() {
    if (fieldSet_) fieldSet_->setEditable(fieldsEditable_);
    if (fieldsEditable_) fontBlack();
    btnCheck();
}

void ApplicationFormFrame::showBtnCell(bool shown) {
    // An unchanged state costs no table work.
    if (btnCellShown_ == shown) return;
    btnCellShown_ = shown;
    reloadRows();
}

// Rebuilds the row list from scratch, in screen order, then picks the mildest table update that
// fits. Before the view is loaded it only prepares the list.
void ApplicationFormFrame::reloadRows() {
    const auto before = std::move(rows_);
    // A moved-from vector is valid but has no promised content, so it is cleared before it is
    // filled again.
    rows_.clear();
    rows_.push_back(headerCell_);
    rows_.push_back(stateCell_);
    // Asked anew on each call, since a form can offer different rows from one moment to the next.
    for (auto& row : fieldRows()) rows_.push_back(row);
    rows_.push_back(photoCell_);
    if (btnCellShown_) rows_.push_back(btnCell_);
    if (!isViewLoaded()) return;
    // The same rows are measured again in place: a field being edited in one of them keeps
    // its wheel or keyboard, which a reload (taking the rows off and back) would end.
    if (rowsShown_ && rows_ == before) {
        tableView()->beginUpdates();
        tableView()->endUpdates();
        return;
    }
    tableView()->reloadData();
    rowsShown_ = true;
}

hv::TableViewCellPtr ApplicationFormFrame::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // Throws for a row outside the list, so the row count must come from the same vector.
    return rows_.at(path.row);
}

// Rows are told apart by cell identity, not by position. A form's own row is as high as its frame,
// so that frame must be set before the table measures it.
std::optional<double> ApplicationFormFrame::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    const auto& row = rows_.at(path.row);
    if (row == headerCell_) return FormHeaderView::kHeight;
    if (row == stateCell_) return stateRowHeight();
    if (row == photoCell_) return photoBigView_->photoBigViewHeight();
    if (row == btnCell_) return kBtnRowHeight;
    return row->frame().height();
}

// A plain height above 0 applies while the state is empty, 開立 or 未處理. With 44, for example, 開立
// gives 44 but 簽核中 takes the height of the state view; 0 turns the rule off.
double ApplicationFormFrame::stateRowHeight() const {
    const double plain = options().plainStateRowHeight;
    const std::string text = stateText();
    if (plain > 0 && (text.empty() || text == "開立" || text == "未處理")) return plain;
    return formStateView_->selfHeight();
}

// ---- header block and state bar ----

void ApplicationFormFrame::showHead(const FormHeader& head) {
    formHeaderView_->viewWithFormHeader(head);
    // Stored before the contacts are shown, because showOwnContacts compares it with the logged-in
    // user.
    headApplicant_ = head.applyEmpNo;
    showOwnContacts();
}

void ApplicationFormFrame::showState(const std::string& code, const std::string& text, bool history) {
    formStateView_->viewWithFormState(code, text, history);
}

// The state is read back from the label, so the rights and the hand-over follow what the bar
// shows. The answer is empty while there is no state view or label.
std::string ApplicationFormFrame::stateText() const {
    return formStateView_ && formStateView_->formStateLabel() ? formStateView_->formStateLabel()->text() : std::string();
}

void ApplicationFormFrame::showContacts(const std::string& mobilePhone, const std::string& weChatNo) {
    // Kept because the contacts may arrive before the header; showHead then tries again with them.
    contacts_ = {mobilePhone, weChatNo};
    showOwnContacts();
}

void ApplicationFormFrame::showOwnContacts() {
    // Another applicant's record keeps what it carries.
    if (!contacts_ || headApplicant_ != User::stored().value_or(User{}).userNo) return;
    formHeaderView_->telLabel->setText(contacts_->first);
    formHeaderView_->weChatLabel->setText(contacts_->second);
}

// With no stored user the head is made of empty texts instead of failing.
FormHeader ApplicationFormFrame::ownHead() {
    FormHeader head;
    const User user = User::stored().value_or(User{});
    head.applyEmpNo = head.empNo = user.userNo;
    head.applyEmpName = head.empName = user.userName;
    return head;
}

void ApplicationFormFrame::rightBarItemClick() {
    // The button's title is what tells the modes apart here, so changing its text elsewhere would
    // change what a tap does.
    if (rightBarItem_->title() == kEdit) {
        enterEditMode();
        return;
    }
    // Ends the typing before the form is asked whether it has changed.
    view()->endEditing(true);
    alertViewShowWithSender(Sender::BarButton);
}

void ApplicationFormFrame::viewTap() { view()->endEditing(true); }

void ApplicationFormFrame::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    // Matters only where selection is switched on again, as viewDidLoad turns it off. The row then
    // loses its highlight and the tap ends typing as elsewhere.
    table.deselectRowAtIndexPath(path, false);
    viewTap();
}

// ---- the abandon question ----

void ApplicationFormFrame::alertViewShowWithSender(Sender sender) {
    // The back button in view mode has nothing to lose.
    if (isChanged() && (isEdit_ || sender == Sender::BarButton)) {
        alertView(sender);
        return;
    }
    // Nothing to ask about: cancel returns to view mode, while back leaves the form.
    if (sender == Sender::BarButton) leaveEditModeUnchanged();
    else close();
}

void ApplicationFormFrame::leaveEditModeUnchanged() {
    enterViewMode();
    // The row stays away until 編輯 is tapped, since enterEditMode shows it again.
    showBtnCell(false);
}

void ApplicationFormFrame::alertView(Sender sender) {
    // The sender is captured by value, because the answer comes after this method has returned and
    // discard still has to know which button asked.
    abandonAlert_ =
        DiscardQuestion::ask(abandonTitle(sender), hv::guarded(this, [this, sender] { discard(sender); }), abandonMessage());
}

std::string ApplicationFormFrame::abandonTitle(Sender) const { return DiscardQuestion::kTitle; }

// The frame's own question answers through its closure; forms pass their other alerts on here.
void ApplicationFormFrame::clickedButtonAtIndex(hv::AlertView&, int) {}

void ApplicationFormFrame::discard(Sender sender) {
    bool newApplication = !hasRecord();
    // Limited to new applications: uploads already made for one have no saved record to belong to,
    // whereas the files of a stored record stay.
    if (newApplication && options().removeAttachmentsOnDiscard &&
        (photoBigView_->affixGroupNo || !photoBigView_->photoItem.empty()))
        photoBigView_->removeAllFile();
    // Leaving needs no restoring of the fields, so the back button ends here.
    if (sender == Sender::BackButton) {
        close();
        return;
    }
    // Puts the starting values back before view mode is entered, so the locked fields do not show
    // abandoned entries.
    if (newApplication) fillNew();
    else fillFromRecord();
    enterViewMode();
    showBtnCell(false);
    btnCheck();
}

void ApplicationFormFrame::close() {
    // Does nothing when the form is not inside a navigation controller.
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// ---- the button rule ----

void ApplicationFormFrame::setButtonUsable(hv::Button& button, bool usable) {
    button.setEnabled(usable);
    button.setAlpha(usable ? 1.0 : 0.4);
}

// Save needs a change and submit needs a stored record without one, so the two are not usable
// together. Editing a stored record gives save; once it is saved and unchanged, submit takes over.
// An untouched new form has neither.
void ApplicationFormFrame::btnCheck() {
    bool changed = isChanged();
    bool save = changed;
    bool submit = !changed && hasRecord();
    // A missing required field or a failed rule blocks both, whatever the change state says.
    if ((fieldSet_ && !fieldSet_->complete()) || !FormFieldRule::allPass(completenessRules())) save = submit = false;
    setButtonUsable(*saveBtn_, save);
    setButtonUsable(*submitBtn_, submit);
}

// ---- rights ----

bool ApplicationFormFrame::isApplicant(const std::string& applyEmpNo, const std::string& applyEmpName) {
    auto user = User::stored();
    // Number and name must both match, and an empty user number does not count, so a blank record
    // is not taken for one's own.
    return user && !user->userNo.empty() && user->userNo == applyEmpNo && user->userName == applyEmpName;
}

bool ApplicationFormFrame::stateTextAllowsChange(const std::string& stateText) {
    // Tested first so that it outranks the rejection: a text holding both 結案 and 駁回 is closed to
    // changes.
    if (stateText.find("結案") != std::string::npos) return false;
    // 開立 must match the whole text, while 駁回 may stand anywhere in it.
    return stateText == "開立" || stateText.find("駁回") != std::string::npos;
}

bool ApplicationFormFrame::applicantMayChange(const FormHeader& record) const {
    // Reads the state bar, so showState has to run before this for the record in question.
    return isApplicant(record.applyEmpNo, record.applyEmpName) && stateTextAllowsChange(stateText());
}

// ---- sign-off ----

std::shared_ptr<WorkflowTableViewController> ApplicationFormFrame::makeWorkflowScreen() const {
    return Navigator::make<WorkflowTableViewController>(WorkflowTableViewController::kStoryboard, WorkflowTableViewController::kIdentifier);
}

void ApplicationFormFrame::handOverToSignOff() {
    Options o = options();
    if (o.checkHeadSignDept) {
        // Stops before any screen is made when the user has no head sign department, and tells
        // them so.
        auto user = User::stored();
        if (!user || user->headSignDeptNo.empty()) {
            MixUtil::showError(kNoHeadSignDept);
            return;
        }
    }
    HandOver h = handOver();
    // The start state wins over the form's own state, and the text of the bar fills in when both
    // are empty.
    if (!h.startState.empty()) h.formState = h.startState;
    if (h.formState.empty()) h.formState = stateText();
    // Falls back to the answer of the check that submitBtnClick ran before handing over.
    if (h.isMoreOrEqual14.empty()) h.isMoreOrEqual14 = moreOrEqual14_;
    auto screen = makeWorkflowScreen();
    if (!screen || !h.type) return;
    screen->setDelegate(std::dynamic_pointer_cast<WorkflowTableViewControllerDelegate>(shared_from_this()));
    screen->setSignState(WorkflowTableViewController::kStartMode);
    screen->setSignNo(h.type->signNo);
    screen->setWhichPage(h.type->whichPage);
    screen->setFormNo(h.formNo);
    screen->setApplyHId(h.applyHId);
    screen->setApplyEmpNo(h.applyEmpNo);
    // Shortens a longer text such as 主管駁回 to plain 駁回, but only for forms that ask for it; the
    // history below does so for each form.
    bool rejected = o.rejectedStateAsRejected && h.formState.find("駁回") != std::string::npos;
    screen->setFormState(rejected ? "駁回" : h.formState);
    screen->setCardExceptType(h.cardExceptType);
    screen->setIsMoreOrEqual14(h.isMoreOrEqual14);
    screen->setWfModelActor(h.wfModelActor);
    // Lets viewWillAppear find out on return whether the process was started.
    workflowVC_ = screen;
    // Pushed last, once the inputs are in place.
    if (auto* nav = navigationController()) nav->pushViewController(screen, true);
}

void ApplicationFormFrame::signStateBtnClick() {
    // Marks that the form itself opened a screen, so coming back does not refill it.
    hasTap_ = true;
    HandOver h = handOver();
    if (h.formState.empty()) h.formState = stateText();
    auto screen = makeWorkflowScreen();
    if (!screen || !h.type) return;
    // View mode passes neither a delegate nor the workflowVC_ reference, since no start has to be
    // reported back.
    screen->setSignState(WorkflowTableViewController::kViewMode);
    screen->setSignNo(h.type->signNo);
    screen->setWhichPage(h.type->whichPage);
    screen->setFormNo(h.formNo);
    screen->setApplyHId(h.applyHId);
    screen->setApplyEmpNo(h.applyEmpNo);
    screen->setFormState(h.formState.find("駁回") != std::string::npos ? "駁回" : h.formState);
    screen->setCardExceptType(h.cardExceptType);
    if (auto* nav = navigationController()) nav->pushViewController(screen, true);
}

// The code itself is not used, because the form closes instead of showing a new state.
void ApplicationFormFrame::updateApplyStatus(const std::string&) {
    // The list shows the new state when it reads again; the form closes at once.
    MixUtil::showSuccess(kStarted);
    close();
}

// ---- the save road ----

std::optional<std::string> ApplicationFormFrame::department() const {
    auto user = User::stored();
    // With no stored user this is an empty text, not an empty optional, so a new record is still
    // sent with a deptNo key.
    return user ? user->deptNo : std::string();
}

void ApplicationFormFrame::saveBtnClick() {
    // Ends the typing before the form is checked and the record is gathered.
    view()->endEditing(true);
    if (!readyToSave()) return;
    const SaveRoad road = saveRoad();
    // Taken once before sending. It decides the path, the key, the department and the message, so
    // the answer is handled as what was sent even if the form has changed since.
    const bool update = hasRecord();
    hv::Json record = recordToSend();
    // The department goes along with a new record only.
    auto dept = update ? std::nullopt : department();
    hv::Json body = hv::Json::object();
    if (dept && road.departmentFirst) body["deptNo"] = *dept;
    // The update key applies to updates that have one: an insert, or an update with an empty key,
    // uses recordKey.
    body[update && !road.updateKey.empty() ? road.updateKey : road.recordKey] = record;
    if (dept && !road.departmentFirst) body["deptNo"] = *dept;
    ServerRequest request = ServerRequest::post(update ? road.updatePath : road.insertPath);
    request.params(std::move(body));
    if (!road.savingText.empty()) request.busy(road.savingText);
    if (road.plainClient) request.plain().withToken(true);
    // Blocks a second tap while the request is out. Each way the answer can end calls btnCheck,
    // which sets the button again.
    setButtonUsable(*saveBtn_, false);
    request
        .send(this,
              [this, road, record, update, asked = filling()](const hv::Json& answer) {
                  // The form was filled anew since the request went out, so this answer belongs to
                  // earlier content and must not be stored over the present one.
                  if (asked != filling()) return btnCheck();
                  // The answer is searched under recordKey, even when an update was sent under
                  // another key.
                  const hv::Json* stored = answer.is_object() ? hv::jsonFind(answer, road.recordKey) : nullptr;
                  // Anything but a filled object counts as no returned record, so recordSaved sees
                  // either null or usable content.
                  if (stored && (!stored->is_object() || stored->empty())) stored = nullptr;
                  if (!recordSaved({record, stored, update})) {
                      MixUtil::showError(kSaveFailed);
                      return btnCheck();
                  }
                  const std::string& told = update ? road.updatedText : road.insertedText;
                  if (!told.empty()) MixUtil::showSuccess(told);
                  // A second request of its own: if it fails, the save before it still stands.
                  if (road.reopenAfterSave) updateState(FormStatusCode::kOpen);
                  btnCheck();
              })
        .orElse([this](const hv::HttpError& error) {
            btnCheck();
            reportFailure(error);
        });
}

void ApplicationFormFrame::updateState(const std::string& code) {
    hv::Json body = stateBody(code);
    // A null body means there is no state to send, and the call ends without a request.
    if (body.is_null()) return;
    ServerRequest::post(saveRoad().statePath)
        .params(std::move(body))
        .send(this, [this, code](const hv::Json& answer) { stateChanged(code, answer); })
        .orElse(&ApplicationFormFrame::reportFailure);
}

void ApplicationFormFrame::submitBtnClick() {
    view()->endEditing(true);
    if (!readyToSubmit()) return;
    // A form that names a submitted state skips the sign-off screen and has its state changed
    // directly.
    if (auto state = submittedState()) return updateState(*state);
    const SaveRoad road = saveRoad();
    // Without a server check the hand-over comes at once; it tests the head sign department
    // itself.
    if (road.checkPath.empty()) return handOverToSignOff();
    // Tested here as well, so that no check request is sent for a user the hand-over would turn
    // away.
    if (options().checkHeadSignDept && User::stored().value_or(User{}).headSignDeptNo.empty()) {
        MixUtil::showError(kNoHeadSignDept);
        return;
    }
    // Blocks a second submit during the check; both the answer and the failure handler enable the
    // button again.
    setButtonUsable(*submitBtn_, false);
    ServerRequest::post(road.checkPath)
        .params(hv::Json{{road.recordKey, recordToCheck()}})
        .busy(kSubmitting)
        .send(this,
              [this](const hv::Json& answer) {
                  setButtonUsable(*submitBtn_, true);
                  // The check tells the sign-off whether the leave is of 14 days or more.
                  const hv::Json* more = answer.is_object() ? hv::jsonFind(answer, "moreOrEqual14") : nullptr;
                  // Overwritten by each answer, and emptied when the key is missing or null, so an
                  // earlier check does not carry over into this hand-over.
                  moreOrEqual14_ = more && !more->is_null() ? hv::jsonAsText(*more) : std::string();
                  handOverToSignOff();
              })
        .orElse([this](const hv::HttpError& error) {
            setButtonUsable(*submitBtn_, true);
            reportFailure(error);
        });
}

// ---- failures and logins ----

void ApplicationFormFrame::reportFailure(const hv::HttpError& error) {
    // After the login that follows an ended session the form comes back with its entries.
    if (error.status() == kSessionEnded) keepEntriesAfterLogin_ = true;
    ErrorMessage::showError(error, true, this);
}

void ApplicationFormFrame::backAndSkip(LoginViewController& login) {
    LoginViewControllerDelegate::backAndSkip(login);
}

// ---- attachments ----

void ApplicationFormFrame::openPanelLink() {
    // Set before the push, so that the return does not refill the form.
    hasTap_ = true;
    const Options o = options();
    Navigator::push(*this, o.panelLinkBoard, o.panelLinkIdentifier);
}

// Needs both photos and a group number, which may come from the form or from the panel. Two photos
// without a number in either place are not yet stored.
bool ApplicationFormFrame::attachmentsStored() const {
    auto group = affixGroupNo();
    const bool grouped = (group && !group->empty()) || (photoBigView_->affixGroupNo && !photoBigView_->affixGroupNo->empty());
    return photoBigView_->myPhotoPoint != 0 && grouped;
}

void ApplicationFormFrame::pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) {
    if (auto* nav = navigationController()) nav->pushViewController(browser, true);
}

void ApplicationFormFrame::imgViewItemLargeImgAtIndex(ThumbnailView& item, int index) {
    // Coming back from the large picture must keep the entries, as with the history.
    hasTap_ = true;
    AttachmentPanelHost::imgViewItemLargeImgAtIndex(item, index);
}

void ApplicationFormFrame::assetPickerControllerDidFinishPickingAssets(hv::AssetsPickerController& picker,
                                                                       const std::vector<hv::Asset>& assets) {
    // Puts the panel into edit mode before the shared handling receives the chosen photos.
    photoBigView_->setIsEdit(true);
    AttachmentPanelHost::assetPickerControllerDidFinishPickingAssets(picker, assets);
}
