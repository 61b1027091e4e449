/*
 * Drives the leave application form from the first choice to hand-over. viewDidLoad() builds the
 * widgets and binds them to the record and the pickers; picking a type, class or extra option
 * clears the dates, and picking a schedule day asks lookUps_ for that day's shift, which comes
 * back later through shiftArrived() and fills in times and lengths. The shown texts double as
 * working state: times, days and lengths are read back from fields and labels when checked or
 * assembled. oneLeave_ tells a stored leave from a new one and is replaced by the stored record
 * that a save returns, which submitting needs.
 */
#include "forms/leave/LeaveApplyDetailTableViewController.h"

#include <cstdlib>

#include "core/CampusCalendar.h"
#include "core/MixUtil.h"
#include "core/ServerDate.h"
#include "ui/fields/ReasonField.h"
#include "forms/leave/LeaveAgentField.h"
#include "forms/leave/LeaveAttachmentNeedsTableViewController.h"
#include "forms/leave/LeaveBalances.h"
#include "forms/leave/LeaveDuration.h"
#include "forms/leave/LeaveKinds.h"
#include "forms/leave/LeaveLookUps.h"
#include "forms/model/FormStatusCode.h"
#include "forms/model/FormType.h"
#include "forms/model/ScheduledWorkClass.h"
#include "forms/views/CaptionedRows.h"
#include "forms/views/FormHeaderView.h"
#include "platform/core/Guarded.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/attachments/PhotoScrollView.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"
#include "ui/pickers/PickerSheet.h"

using namespace LeaveKinds;

namespace {
// The form reckons with campus wall-clock values held at GMT; a picker's value is taken
// on a device in the campus zone.
constexpr const char* kShownTime = "yyyy年MM月dd日 HH:mm";
constexpr const char* kShownDay = "yyyy年MM月dd日";
constexpr std::size_t kReasonMax = 200;
constexpr const char* kArrow = "arrowRight";
constexpr const char* kChoose = "請點擊進行選擇";
constexpr const char* kAnnual = "年休假";
constexpr const char* kLastYearAnnual = "上年度剩餘年假";

// Picked times live in the fields as text and are read back from there, so this format has to stay
// the same as the one shownTime() writes.
std::optional<hv::Date> instantOf(const std::shared_ptr<FormTextField>& field) {
    return LeaveDuration::read(field->text(), kShownTime);
}

ServerDate scheduleDay(const std::shared_ptr<FormTextField>& field) {
    return ServerDate::fromShown(field->text(), kShownDay);
}

std::string shownTime(std::optional<hv::Date> at) { return LeaveDuration::shown(at, kShownTime); }

// The caption starts at 10 and is 130 wide, so it ends at 140, exactly where the value begins;
// widening the one means moving the other.
const CaptionedRows kLeaveRows({.captionLeft = 10, .captionWidth = 130, .valueLeft = 140, .rightInset = 10,
                                .lineHeight = 21, .fontSize = 14});
}  // namespace

void LeaveApplyDetailTableViewController::setOneLeave(const LeaveApplication& leave) {
    // The form works on its own copy, so editing and saving here leave the caller's record
    // untouched.
    oneLeave_ = leave;
    // A form kept for several records refills for the new one.
    setHasTap(false);
}

ApplicationFormFrame::Options LeaveApplyDetailTableViewController::options() const {
    // An open form has no history to show: a plain row.
    return {.notice = "注:上傳細節請查看各假別附件要求說明",
            .plainStateRowHeight = 40,
            .panelLink = "各假別附件要求說明",
            .panelLinkBoard = kStoryboard,
            .panelLinkIdentifier = LeaveAttachmentNeedsTableViewController::kIdentifier,
            .pickerWheel = "myPickerView"};
}

ApplicationFormFrame::SaveRoad LeaveApplyDetailTableViewController::saveRoad() const {
    // Designated initializers must follow the order in which SaveRoad declares its members, so a
    // new entry belongs at its declared place, not simply at the end.
    return {.insertPath = "hr/LeaveApply_insertLeave.action",
            .updatePath = "hr/LeaveApply_updateLeave.action",
            .recordKey = "leaveApplyB",
            .departmentFirst = true,
            .statePath = "hr/LeaveApply_updateLeaveHState.action",
            .reopenAfterSave = true,
            .checkPath = "hr/LeaveApply_isChecked.action"};
}

// ---- set-up ----

void LeaveApplyDetailTableViewController::viewDidLoad() {
    ApplicationFormFrame::viewDidLoad();
    setTitle("請假申請");
    // The order of these steps matters. buildRows() creates the widgets that the delegate loop,
    // declareFields() and declarePickers() dereference, and lookUps_ must exist before
    // declareFields() takes its types() and classes().
    buildRows();
    auto self = hv::sharedFrom(this);
    for (const auto& f : textFields()) f->setDelegate(std::static_pointer_cast<hv::TextFieldDelegate>(self));

    lookUps_ = std::make_shared<LeaveLookUps>(*this, *this);
    declareFields();
    useFields(fields_);
    declarePickers();
}

void LeaveApplyDetailTableViewController::declareFields() {
    using R = LeaveApplication;
    for (const auto& f : textFields())
        if (f != delPeoIDTxt) f->setRightImgName(kArrow);  // every one but the agent's is picked
    // Reads the type at the time of the call, not of the declaration, so the editableWhen
    // conditions below follow later choices.
    auto type = [this] { return leaveTypeTxt->text(); };
    const FieldRule given{[](const std::string& shown) { return !shown.empty(); }, ""};
    const FieldText time = FieldText::serverDate(kShownTime), day = FieldText::serverDate(kShownDay);

    // What the person may change follows from what is chosen so far: a type opens the
    // class and the schedule; the shift gives the times but the far end of an hour leave;
    // a fixed length gives the last day.
    fields_.add(FieldWidget::of(leaveTypeTxt), &R::applyTypeValueDesc, lookUps_->types(), given).codeInto(&R::applyType);
    fields_.add(FieldWidget::of(leaveClassTxt), &R::leaveTypeValueDesc, lookUps_->classes(), given)
        .codeInto(&R::leaveType)
        .editableWhen([type] { return !type().empty(); });
    // The record has no member for the extra choice: it is filled as empty and writing it back
    // does nothing. A stored leave therefore comes back without it, which is why label() and
    // recordSaved() set showSeveralCell_ to false; otherwise the condition below would lock the
    // start day of such a leave.
    fields_.add(FieldWidget::of(severalCellTxt), [](const R&) { return std::string(); }, [](R&, const std::string&) {});
    fields_.add(FieldWidget::of(schedualStartTime), &R::scheduleStartDate, day, given).editableWhen([this, type] {
        return !type().empty() && !(showSeveralCell_ && needsExtraChoice(leaveClassTxt->text()) &&
                                    severalCellTxt->text().empty());
    });
    // The last day opens once the first day's shift has filled the start time, because the full
    // length is counted from that time. A fixed-length class keeps it closed, since fullDayStart()
    // works the day out.
    fields_.add(FieldWidget::of(schedualEndTime), &R::scheduleEndDate, day, given).editableWhen([this, type] {
        return type() == kFullDay && !isFixedLength(leaveClassTxt->text()) && !startTimeTxt->text().empty();
    });
    // For afternoon hours the shift supplies both times and the person may move the start; for
    // morning hours, below, it is the end that moves. Requiring the opposite time to be filled
    // keeps the field closed until the shift has arrived.
    fields_.add(FieldWidget::of(startTimeTxt), &R::leaveStartTime, time, given).editableWhen([this, type] {
        return type() == kAfternoonHours && !endTimeTxt->text().empty();
    });
    fields_.add(FieldWidget::of(endTimeTxt), &R::leaveEndTime, time, given).editableWhen([this, type] {
        return type() == kMorningHours && !startTimeTxt->text().empty();
    });
    agentField_ = &fields_.add(FieldWidget::of(delPeoIDTxt), &R::agentEmpNo, given);
    fields_.add(FieldWidget::of(reasonTxtView), &R::leaveReason, FieldRule::lengthWithin(2, kReasonMax, ""));
}

void LeaveApplyDetailTableViewController::buildRows() {
    double width = hv::Screen::mainSize().width;
    for (auto* row : {&balanceCell_, &classCell_, &scheduleCell_, &timeCell_, &agentCell_, &reasonCell_})
        *row = CaptionedRows::row(0);
    auto title = kLeaveRows.valueLabel();
    title->setText("剩餘假期");
    kLeaveRows.line(*balanceCell_, 4, "", title);
    const auto balances = LeaveBalances().lines();
    auto labels = balanceLabels();
    // Labels and balance lines are paired by index, so lines() must give at least as many entries
    // as balanceLabels(). The tops run 30, 55, 80, 105, 130 and 155.
    for (std::size_t i = 0; i < labels.size(); ++i)
        *labels[i] = kLeaveRows.line(*balanceCell_, 30 + 25.0 * double(i), balances[i].caption);

    // Each text field in its row: its top, its caption and the caption's size.
    leaveTypeTxt = kLeaveRows.field(*classCell_, 2, "請假類型:", 120);
    leaveClassTxt = kLeaveRows.field(*classCell_, 38, "假別:", 120);
    severalCellTxt = kLeaveRows.field(*classCell_, 76, "", 80, 40);
    schedualStartTime = kLeaveRows.field(*scheduleCell_, 2, "請假開始排班日期:", 120);
    schedualEndTime = kLeaveRows.field(*scheduleCell_, 42, "請假結束排班日期:", 120);
    startTimeTxt = kLeaveRows.field(*timeCell_, 2, "開始時間:", 100);
    endTimeTxt = kLeaveRows.field(*timeCell_, 40, "結束時間:", 100);
    delPeoIDTxt = kLeaveRows.field(*agentCell_, 2, "代理人工號:", 120);
    leaveTimeLabel = kLeaveRows.line(*timeCell_, 80, "請假天數:");
    realLeaveTimeLabel = kLeaveRows.line(*timeCell_, 104, "實際天數:");
    delPeoName = kLeaveRows.line(*agentCell_, 40, "代理人姓名:");
    // Both callbacks lead back to the form: a finished look-up has the buttons judged again, and a
    // failed one is reported like the form's other failures.
    agent_ = std::make_shared<LeaveAgentField>(*this, delPeoIDTxt, delPeoName, [this] { btnCheck(); },
                                               [this](const hv::HttpError& error) { reportFailure(error); });

    reason_ = ReasonField::make(hv::Rect(10, 2, width - 20, 60),
                                {"請假事由:", "請輸入2~200字", "", kReasonMax, 2, "請假事由不能少於2個字"});
    reason_->onEnded(hv::guarded(this, [this] { reasonEnded(); }));
    reason_->onRefused(hv::guarded(this, [this] { btnCheck(); }));  // a refusal leaves no stale button
    reasonTxtView = reason_->view();
    reasonTxtView->textView()->setAccessibilityLabel("請假事由");
    reasonCell_->contentView()->addSubview(reasonTxtView);
}

std::array<std::shared_ptr<FormTextField>, 8> LeaveApplyDetailTableViewController::textFields() const {
    return {leaveTypeTxt, leaveClassTxt, severalCellTxt, startTimeTxt, endTimeTxt, schedualStartTime, schedualEndTime,
            delPeoIDTxt};
}

// Hands out the addresses of the members, not copies of the pointers, because buildRows() assigns
// the labels through them. The order must match LeaveBalances::lines(), or the balances would
// appear under the wrong captions.
std::array<std::shared_ptr<hv::Label>*, 6> LeaveApplyDetailTableViewController::balanceLabels() {
    return {&yearLeaveDays, &illLeaveDays, &casualLeaveDays, &lastYearLeaveDays, &restLeaveDays, &babyBreakLeaveDays};
}

std::vector<std::shared_ptr<hv::TableViewCell>> LeaveApplyDetailTableViewController::fieldRows() {
    // Before buildRows() has run, the cells and the fields read below are still null.
    if (!balanceCell_) return {};
    // The balances while editing; the extra field while its class needs it; one schedule
    // date for half-day and hour leave.
    ExtraChoice extra = extraChoiceOf(leaveClassTxt->text());
    severalCellTxt->setHidden(!showSeveralCell_ || extra.label.empty());
    severalCellTxt->setPlaceholder(extra.placeholder);
    if (!extra.label.empty()) severalCellTxt->setLeftText(extra.label);
    bool oneDate = hasOneScheduleDate(leaveTypeTxt->text());
    schedualEndTime->setHidden(oneDate);
    // The heights stand in the order of the rows below. The sixth balance line starts at 155,
    // beyond 153, so the first row grows to 183 once that label has text. With one date the
    // schedule row is 40 high, which ends before the second field at 42. The reason row follows
    // the fitted text: a height of 60 gives 195, while 30 or less gives 100.
    const double heights[] = {!isEdit() ? 0.0 : babyBreakLeaveDays->text().empty() ? 153.0 : 183.0,
                              severalCellTxt->isHidden() ? 75.0 : 115.0, oneDate ? 40.0 : 80.0, 130, 70,
                              textCellHeight_ > 30 ? textCellHeight_ + 135 : 100};
    std::vector<std::shared_ptr<hv::TableViewCell>> rows{balanceCell_, classCell_, scheduleCell_,
                                                         timeCell_,    agentCell_, reasonCell_};
    for (std::size_t i = 0; i < rows.size(); ++i) CaptionedRows::setHeight(*rows[i], heights[i]);
    return rows;
}

// ---- filling ----

void LeaveApplyDetailTableViewController::label() {
    showSeveralCell_ = false;
    // A stored record's type and schedule days are chosen already.
    const std::string type = oneLeave_ ? oneLeave_->applyTypeValueDesc : std::string();
    showPrompts(type, !type.empty());
    showCaptions(hasOneScheduleDate(type), ":");
}

void LeaveApplyDetailTableViewController::showPrompts(const std::string& type, bool firstDayPicked) {
    leaveTypeTxt->setPlaceholder(kChoose);
    const auto prompts = fieldPrompts(type, firstDayPicked);
    // fieldPrompts() answers by position, so this order is part of the agreement with it; note
    // that the last schedule day comes after the two times.
    const std::array fields{leaveClassTxt, schedualStartTime, startTimeTxt, endTimeTxt, schedualEndTime};
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i]->setPlaceholder(prompts[i]);
}

void LeaveApplyDetailTableViewController::showCaptions(bool oneDate, const std::string& colon) {
    schedualStartTime->setLeftText(oneDate ? "請假排班日期：" : "請假開始排班日期" + colon);
    schedualEndTime->setLeftText("請假結束排班日期" + colon);
}

void LeaveApplyDetailTableViewController::showRecord(const LeaveApplication& leave) {
    fields_.fill(leave);
    reason_->showHintIfBlank();
    delPeoName->setText(leave.agentEmpName);
    realLeaveTimeLabel->setText(leave.applyDays ? applyDaysText(*leave.applyDays) : std::string());
    // Three days are shown as "3天", and assembled() later takes the 3 back out of the label with
    // leadingNumber(). The number must therefore stay in front of the unit.
    leaveTimeLabel->setText(leave.serialDays ? std::to_string(*leave.serialDays) + "天" : std::string());
}

void LeaveApplyDetailTableViewController::fillFromRecord() {
    label();
    const LeaveApplication& leave = *oneLeave_;
    // The fields must be filled before followStartYear() runs, since it takes the year from the
    // first schedule day's text.
    showRecord(leave);
    balancesYear_.reset();  // every filling asks afresh
    followStartYear();
    showHead(leave);
    showState(leave.leaveApplyStatus,
              FormStatusCode::text(FormStatusCode::Place::LeaveStateBar, leave.leaveApplyStatus, leave.rejectReason), true);
    reloadRows();
}

void LeaveApplyDetailTableViewController::fillNew() {
    label();
    agentField_->blank(agentNo_);  // the agent of the last leave is no entry of the person's
    fields_.clear();
    reason_->showHintIfBlank();
    showHead(ownHead());
    delPeoName->setText(agentName_);
    setBothLengths(kNoInfo);
    // With the year forgotten and no schedule day entered, followStartYear() falls back to the
    // current year and asks for its balances. Without the reset it would keep the year shown last,
    // find it unchanged and return without asking.
    balancesYear_.reset();
    followStartYear();
    showState(FormStatusCode::kOpen, "開立", true);
    reloadRows();
}

void LeaveApplyDetailTableViewController::setBothLengths(const std::string& text) {
    leaveTimeLabel->setText(text);
    realLeaveTimeLabel->setText(text);
}

void LeaveApplyDetailTableViewController::clearTimes() {
    for (auto& f : {startTimeTxt, endTimeTxt, schedualStartTime, schedualEndTime}) f->setText("");
}

void LeaveApplyDetailTableViewController::choiceMade(bool lengthsStale) {
    // A new type, class or extra choice voids the days and times picked for the old one.
    if (lengthsStale) setBothLengths(kNoInfo);
    // Besides removing outdated values this also bars saving for now, because the four fields
    // carry the `given` rule and must be filled again.
    clearTimes();
    reloadRows();
    refresh();
}

// ---- modes and alignment ----

void LeaveApplyDetailTableViewController::refresh() {
    refreshFields();
    textRight();
}

void LeaveApplyDetailTableViewController::viewTap() {
    ApplicationFormFrame::viewTap();
    textRight();
    if (photoBigView()->scrollV) photoBigView()->scrollV->shakeStop();
}

// Undoes the left alignment that textFieldShouldBeginEditing() gives a field while it is edited.
// Setting the whole group saves remembering which field that was.
void LeaveApplyDetailTableViewController::textRight() {
    for (const auto& f : textFields()) f->setTextAlignment(hv::TextAlignment::Right);
}

bool LeaveApplyDetailTableViewController::mayChange() const { return !oneLeave_ || applicantMayChange(*oneLeave_); }

std::optional<std::string> LeaveApplyDetailTableViewController::affixGroupNo() const {
    if (!oneLeave_) return std::nullopt;
    return oneLeave_->affixGroupNo;
}

std::string LeaveApplyDetailTableViewController::abandonMessage() const {
    // The panel uploads and deletes at once; the client cannot take that back.
    return oneLeave_ ? "已上傳或刪除的附件已保存在服務器上，放棄編輯不會恢復。" : std::string();
}

// ---- what counts as a change, and what is complete ----

bool LeaveApplyDetailTableViewController::isChanged() const {
    // The fields do not exist until buildRows() has run, and a form without them holds no entries
    // to lose.
    if (!leaveTypeTxt) return false;
    // Photos count as a change on a new form alone: with a stored leave the panel has already
    // uploaded or deleted them on the server, so just the fields are compared.
    return oneLeave_ ? fields_.differs(*oneLeave_) : fields_.anyEntered() || !photoBigView()->photoItem.empty();
}

std::vector<FormFieldRule> LeaveApplyDetailTableViewController::completenessRules() const {
    return {{[this] {
                 auto start = instantOf(startTimeTxt), end = instantOf(endTimeTxt);
                 // A filled name is the proof that the agent's number was accepted, since
                 // LeaveAgentField clears it for a refused or unknown one. Of the times, an end
                 // before the start fails here; equal times pass this line and are refused for
                 // hour leave by the next.
                 if (delPeoName->text().empty() || (start && end && *end < *start)) return false;
                 if (isHourLeave(leaveTypeTxt->text()) && startTimeTxt->text() == endTimeTxt->text()) return false;
                 if (!hasActualDays()) return false;
                 if (!needsAttachment(leaveClassTxt->text())) return true;
                 // A photo that is merely listed is not enough; attachmentsStored() must agree as
                 // well before the form counts as complete.
                 return !photoBigView()->photoItem.empty() && attachmentsStored();
             },
             {}}};
}

// ---- pickers ----

void LeaveApplyDetailTableViewController::declarePickers() {
    using Self = LeaveApplyDetailTableViewController;
    // Adapts a method taking the chosen text to the picker's callback, which also passes the row's
    // index; the index is dropped.
    auto then = [this](void (Self::*chosen)(const std::string&)) {
        return [this, chosen](std::size_t, const std::string& row) { (this->*chosen)(row); };
    };
    pickerSheet()->rowsFor(*leaveTypeTxt, [this] { return lookUps_->types()->texts(); }, then(&Self::typeChosen));
    // classesFor() narrows the classes to those of the chosen type; when it returns no list, the
    // whole looked-up list is offered. As the rows come from a lambda, a type chosen later is
    // taken into account.
    pickerSheet()->rowsFor(*leaveClassTxt, [this] { return classesFor(leaveTypeTxt->text()).value_or(lookUps_->classes()->texts()); },
                    then(&Self::classChosen));
    pickerSheet()->rowsFor(*severalCellTxt, [this] { return lookUps_->extraOptions(leaveClassTxt->text()); },
                    then(&Self::extraChosen));
    // The times pick within the hour leave's range; the schedule days any day.
    using Chosen = bool (Self::*)(FormTextField&, hv::Date);
    for (const auto& picking : std::initializer_list<std::pair<std::shared_ptr<FormTextField>, Chosen>>{
             {startTimeTxt, &Self::timeChosen}, {endTimeTxt, &Self::timeChosen},
             {schedualStartTime, &Self::scheduleChosen}, {schedualEndTime, &Self::scheduleChosen}}) {
        // The method that handles the choice also settles the picker's mode, so the table above
        // needs no third column: timeChosen picks date and time, scheduleChosen a date.
        const bool time = picking.second == &Self::timeChosen;
        pickerSheet()->dateFor(
            *picking.first, time ? hv::DatePicker::Mode::DateAndTime : hv::DatePicker::Mode::Date,
            [this, which = picking.first.get(), chosen = picking.second](hv::Date picked) {
                // A picked instant becomes a campus wall-clock value here, and the range limits
                // below are turned back into instants for the picker. Leaving out either
                // conversion would shift the values by the zone's offset from GMT.
                return (this->*chosen)(*which, CampusCalendar::wallClock(picked));
            },
            [this, time](hv::DatePicker& picker) {
                auto range = time ? duration().hourRange(instantOf(startTimeTxt), instantOf(endTimeTxt)) : std::nullopt;
                if (!range) return;
                picker.setMinimumDate(CampusCalendar::instant(range->first));
                picker.setMaximumDate(CampusCalendar::instant(range->second));
            });
    }
}

bool LeaveApplyDetailTableViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Left);
    pickerSheet()->offerFor(field);
    if (&field == delPeoIDTxt.get()) agent_->began(agentCell_);
    return true;
}

void LeaveApplyDetailTableViewController::typeChosen(const std::string& type) {
    // Must be compared before setText() replaces the old type, or the two would be equal and the
    // old lengths would stay on show.
    const bool stale = type != leaveTypeTxt->text();
    leaveTypeTxt->setText(type);
    // The class and the extra option depend on the type, so neither may outlive a change of it.
    for (auto& f : {leaveClassTxt, severalCellTxt}) f->setText("");
    showPrompts(type, false);
    showCaptions(type != kFullDay, "：");
    choiceMade(stale);
}

void LeaveApplyDetailTableViewController::classChosen(const std::string& chosen) {
    std::string leaveClass = chosen;
    if (leaveTypeTxt->text() == kFullDay) {
        severalCellTxt->setText("");
        showSeveralCell_ = needsExtraChoice(leaveClass);
    }
    // This swap comes before the comparison below, so staleness is judged by the class that will
    // really stand in the field. Picking 年休假 while days of last year remain puts 上年度剩餘年假 there
    // instead.
    if (leaveClass == kAnnual && balances_.hasLastYearAnnual()) {
        MixUtil::showError("上年度剩餘年假還有剩餘，將為您先請上年度剩餘年假");
        leaveClass = kLastYearAnnual;
    }
    // A class that needs an extra option counts as stale even when it is picked again, because the
    // option was just emptied and the length depends on it.
    const bool stale = leaveClass != leaveClassTxt->text() || showSeveralCell_;
    leaveClassTxt->setText(leaveClass);
    choiceMade(stale);
}

void LeaveApplyDetailTableViewController::extraChosen(const std::string& extra) {
    severalCellTxt->setText(extra);
    // The option goes into fixedDays(), so a length worked out for the previous one can no longer
    // be relied on.
    choiceMade(true);
}

bool LeaveApplyDetailTableViewController::timeChosen(FormTextField& field, hv::Date at) {
    // Written first because the length below is computed from the two fields, not from the
    // argument.
    field.setText(shownTime(at));
    auto length = LeaveDuration::hours(instantOf(startTimeTxt), instantOf(endTimeTxt));
    showLength(length);
    if (!length.refusal.empty()) {
        // Refused: the picker stays open for another time, and Save is off meanwhile.
        field.setText("");
        btnCheck();
        return false;
    }
    refresh();
    return true;
}

bool LeaveApplyDetailTableViewController::scheduleChosen(FormTextField& field, hv::Date day) {
    const bool start = &field == schedualStartTime.get();
    field.setText(LeaveDuration::shown(day, kShownDay));
    // askShift() reads the day back from the field, so the text must be set before this call.
    askShift(start);
    if (start) {
        showPrompts(leaveTypeTxt->text(), true);
        followStartYear();
    }
    refresh();
    return true;
}

// ---- the shift of a picked day ----

void LeaveApplyDetailTableViewController::askShift(bool start) {
    // The flag travels with the request and returns in shiftArrived(), where it tells the first
    // day's shift from the last day's.
    lookUps_->shift(scheduleDay(start ? schedualStartTime : schedualEndTime).text(), start);
}

LeaveDuration LeaveApplyDetailTableViewController::duration() const {
    // Built anew for each call from the fields, so it cannot lag behind the chosen type and class.
    return LeaveDuration(leaveTypeTxt->text(), leaveClassTxt->text());
}

// Empty parts leave their labels as they are: a refusal without lengths just shows its message,
// and empty work days leave the actual length to whoever looks it up.
void LeaveApplyDetailTableViewController::showLength(const LeaveDuration::Length& length) {
    if (!length.refusal.empty()) MixUtil::showError(length.refusal);
    if (!length.days.empty()) leaveTimeLabel->setText(length.days);
    if (!length.workDays.empty()) realLeaveTimeLabel->setText(length.workDays);
}

void LeaveApplyDetailTableViewController::shiftArrived(const ScheduledWorkClass& shift, bool start) {
    takeShift(shift, start);
    refresh();
}

void LeaveApplyDetailTableViewController::workDaysArrived(const std::string& shownDays) {
    realLeaveTimeLabel->setText(shownDays);
    // The actual days are part of the completeness rule, so their late arrival can change whether
    // the form may be saved.
    btnCheck();
}

// Turns an arrived shift into times and lengths. A rest-day refusal clears the end, and for a
// first day the start too. A first day sets both times, plus the length of a half day. A last day
// matters for full-day leave alone, where it sets the end time and has the days counted.
void LeaveApplyDetailTableViewController::takeShift(const ScheduledWorkClass& shift, bool start) {
    const LeaveDuration leave = duration();
    const bool fullDay = leaveTypeTxt->text() == kFullDay;
    if (auto refusal = leave.restDayRefusal(shift)) {
        MixUtil::showError(*refusal);
        for (auto& f : {endTimeTxt, schedualEndTime}) f->setText("");
        if (start) clearTimes();
        setBothLengths(kNoInfo);
    } else if (start) {
        auto times = leave.firstDay(shift);
        startTimeTxt->setText(shownTime(times.start));
        endTimeTxt->setText(shownTime(times.end));
        if (auto half = leave.halfDay()) showLength(*half);
        // Leave within one day ends on the day it starts, so the hidden end field is filled with
        // the same date. Full-day leave starts with a blank one, which fullDayStart() fills for a
        // fixed length and the person otherwise.
        schedualEndTime->setText(fullDay ? std::string() : schedualStartTime->text());
        if (fullDay) fullDayStart();
    } else if (fullDay) {
        endTimeTxt->setText(shownTime(LeaveDuration::lastDayEnd(shift)));
        // The lengths of a fixed-length leave were already set by fullDayStart(). For three fixed
        // days both labels read "3天", and this shift adds nothing but the end time.
        if (isFixedLength(leaveClassTxt->text())) return;
        auto length = LeaveDuration::fullDays(instantOf(startTimeTxt), instantOf(endTimeTxt),
                                              LeaveDuration::read(schedualEndTime->text(), kShownDay));
        showLength(length);
        if (!length.refusal.empty()) {
            // The refused last day is picked again: nothing of it, nor the length before it, stays.
            for (auto& f : {endTimeTxt, schedualEndTime}) f->setText("");
            setBothLengths(kNoInfo);
        } else if (length.workDays.empty())
            lookUps_->workDays(scheduleDay(schedualStartTime).day(), scheduleDay(schedualEndTime).day());
    }
}

// Continues a full-day leave after takeShift() has filled the start time, which the last day is
// reckoned from. While a required extra option is missing, it reveals that field and stops.
void LeaveApplyDetailTableViewController::fullDayStart() {
    const std::string& leaveClass = leaveClassTxt->text();
    if (needsExtraChoice(leaveClass) && severalCellTxt->text().empty()) {
        showSeveralCell_ = true;
        reloadRows();
        MixUtil::showError(extraChoiceOf(leaveClass).missingMessage);
        tableView()->endEditing(true);
        return;
    }
    auto first = instantOf(startTimeTxt);
    auto days = fixedDays(leaveClass, severalCellTxt->text(), lookUps_->extraOptions(leaveClass));
    // For a class without a fixed length the labels show kNoInfo until a last day has been picked;
    // hasActualDays() refuses that text, so the form cannot be saved in between.
    setBothLengths(days && first ? std::to_string(*days) + "天" : std::string(kNoInfo));
    if (!days || !first) return;
    schedualEndTime->setText(LeaveDuration::shown(LeaveDuration::lastFixedDay(*first, *days), kShownDay));
    // The computed last day goes the same way as a picked one: its shift returns through
    // takeShift() with start false and supplies the end time.
    askShift(false);
}

// ---- the agent ----

void LeaveApplyDetailTableViewController::textFieldDidEndEditing(hv::TextField& field) {
    if (&field == delPeoIDTxt.get()) agent_->ended(ownHead().applyEmpNo);
    textRight();
    btnCheck();
}

bool LeaveApplyDetailTableViewController::textFieldShouldReturn(hv::TextField&) {
    view()->endEditing(true);
    textRight();
    return true;
}

void LeaveApplyDetailTableViewController::reasonEnded() {
    reasonTxtView->textView()->setBackgroundColor(hv::Color::rgb(250, 250, 250));
    // fieldRows() sizes the reason row from this value, so it has to be measured before the rows
    // are reloaded.
    textCellHeight_ = reason_->fitHeight();
    textRight();
    btnCheck();
    reloadRows();
}

// ---- look-ups ----

void LeaveApplyDetailTableViewController::startLookUps() { lookUps_->start(); }

// A leave draws on the balances of the year it starts in: the form shows and checks those
// of the first schedule day's year (before one is picked, the last year shown or this one).
void LeaveApplyDetailTableViewController::followStartYear() {
    const ServerDate first = scheduleDay(schedualStartTime);
    const int year = first.valid() ? std::atoi(first.shown("yyyy").c_str())
                     : balancesYear_ ? *balancesYear_
                                     : CampusCalendar::today().year;
    // An empty balancesYear_ equals no year, so a reset forces a new request, while moving the
    // start within one year sends none.
    if (balancesYear_ == year) return;
    // Must be set before the request goes out, because balancesArrived() drops an answer whose
    // year differs from it.
    balancesYear_ = year;
    showBalances(LeaveBalances());  // another year's days are no measure while this year's are asked
    lookUps_->balances(year);
}

void LeaveApplyDetailTableViewController::showBalances(const LeaveBalances& balances) {
    balances_ = balances;
    auto labels = balanceLabels();
    for (std::size_t i = 0; i < labels.size(); ++i) (*labels[i])->setText(balances_.lines()[i].shown);
}

void LeaveApplyDetailTableViewController::balancesArrived(int year, const std::optional<LeaveBalances>& balances) {
    if (year != balancesYear_) return;  // the start day moved to another year meanwhile
    // With no balances in the answer, the blank set that followStartYear() put up stays, and
    // balances_ stays blank with it.
    if (balances) showBalances(*balances);
    textCellHeight_ = reason_->fitHeight();
    reloadRows();
}

// ---- balance check and saving ----

bool LeaveApplyDetailTableViewController::isOverHoilday() const {
    auto refusal = balances_.refusal(leaveClassTxt->text(), leadingNumber(realLeaveTimeLabel->text()).value_or(0));
    if (refusal) MixUtil::showError(*refusal);
    return !refusal;
}

LeaveApplication LeaveApplyDetailTableViewController::assembled(LeaveApplication leave) const {
    // Works on a copy of the record passed in. A length label without a number leaves the record's
    // earlier value in place instead of writing a zero.
    fields_.assemble(leave);
    if (auto serial = leadingNumber(leaveTimeLabel->text())) leave.serialDays = static_cast<long long>(*serial);
    if (auto real = leadingNumber(realLeaveTimeLabel->text())) leave.applyDays = *real;
    leave.agentEmpName = delPeoName->text();
    leave.affixGroupNo = photoBigView()->affixGroupNo.value_or("");
    return leave;
}

bool LeaveApplyDetailTableViewController::readyToSave() {
    // The balance is checked first and ends the attempt, so the person sees one message at a time.
    if (!isOverHoilday()) return false;
    // Never a leave of no days, nor one whose days are not known.
    const bool hasDays = hasActualDays();
    if (!hasDays) MixUtil::showError("請假實際天數為0，不能申請");
    return hasDays;
}

bool LeaveApplyDetailTableViewController::hasActualDays() const {
    // Only a positive number: "暫無信息" after a failed look-up is none.
    auto days = leadingNumber(realLeaveTimeLabel->text());
    return days && *days > 0;
}

hv::Json LeaveApplyDetailTableViewController::recordToSend() {
    // Starting from the stored leave keeps the members that no field shows, such as its id and
    // status; a blank record would lose them.
    if (oneLeave_) return hv::recordToJson(assembled(*oneLeave_));
    LeaveApplication leave;
    // Assigning through the base reference copies the header part and leaves the leave's own
    // members at their defaults, for assembled() to fill.
    static_cast<FormHeader&>(leave) = ownHead();  // applicant and employee both
    leave = assembled(leave);
    leave.creater = leave.applyEmpName;
    leave.leaveApplyStatus = FormStatusCode::kOpen;
    return hv::recordToJson(leave);
}

bool LeaveApplyDetailTableViewController::recordSaved(const SavedRecord& saved) {
    if (!saved.stored) return false;  // nothing stored, nothing to submit: the entries stay
    // From here on the form holds a stored leave: the next recordToSend() builds on it, and
    // stateBody() finds its id here.
    oneLeave_ = hv::recordFromJson<LeaveApplication>(*saved.stored);
    const LeaveApplication& leave = *oneLeave_;
    showHead(leave);
    showRecord(leave);
    followStartYear();
    showSeveralCell_ = false;
    delPeoIDTxt->setRightImgName("");
    refreshFields();  // still editing, now the stored record's way
    reloadRows();
    return true;
}

hv::Json LeaveApplyDetailTableViewController::stateBody(const std::string& code) const {
    // Without a stored id there is no leave whose state could be changed, so the body is JSON
    // null.
    if (!oneLeave_ || !oneLeave_->leaveApplyHId) return nullptr;
    return hv::Json{{"leaveApplyHId", *oneLeave_->leaveApplyHId}, {"state", code}};
}

void LeaveApplyDetailTableViewController::stateChanged(const std::string&, const hv::Json&) {
    showState(FormStatusCode::kOpen, "開立", true);
    // The held record takes the state as well as the display, because mayChange() and the next
    // recordToSend() go by the record and not by what is shown.
    if (oneLeave_) {
        oneLeave_->leaveApplyStatusDesc = "開立";
        oneLeave_->leaveApplyStatus = FormStatusCode::kOpen;
    }
    reloadRows();
}

// ---- submitting ----

bool LeaveApplyDetailTableViewController::readyToSubmit() {
    // Submitting needs a stored leave, and recordToCheck() dereferences oneLeave_ without a test
    // of its own.
    if (!oneLeave_) return false;
    bool attached = !needsAttachment(leaveClassTxt->text()) || !photoBigView()->photoItem.empty();
    if (!attached) MixUtil::showError("請先上傳所需圖片!");
    return attached;
}

hv::Json LeaveApplyDetailTableViewController::recordToCheck() const { return hv::recordToJson(*oneLeave_); }

ApplicationFormFrame::HandOver LeaveApplyDetailTableViewController::handOver() const {
    HandOver h;
    h.type = &FormType::leave();
    h.formNo = formHeaderView()->formNoLabel ? formHeaderView()->formNoLabel->text() : std::string();
    // A leave not yet stored has no id to pass on, and its applicant then comes from ownHead()
    // instead of the record.
    h.applyHId = oneLeave_ ? oneLeave_->leaveApplyHId : std::nullopt;
    h.applyEmpNo = oneLeave_ ? oneLeave_->applyEmpNo : ownHead().applyEmpNo;
    return h;
}

void LeaveApplyDetailTableViewController::backAndSkip(LoginViewController&) {
    // As when the form comes into view again.
    viewWillAppear(false);
}
