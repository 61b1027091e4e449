#include "forms/leave/LeaveApplyDetailTableViewController.h"

#include "core/MixUtil.h"
#include "core/ServerDate.h"
#include "core/Navigator.h"
#include "core/records/User.h"
#include "forms/input/ReasonField.h"
#include "forms/leave/LeaveAgentField.h"
#include "forms/leave/LeaveBalances.h"
#include "forms/leave/LeaveDuration.h"
#include "forms/leave/LeaveKinds.h"
#include "forms/leave/LeaveLookUps.h"
#include "forms/model/FormStatusCode.h"
#include "forms/model/FormType.h"
#include "forms/model/ScheduledWorkClass.h"
#include "forms/views/CaptionedRows.h"
#include "forms/views/FormHeaderView.h"
#include "forms/views/FormStateView.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Button.h"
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
constexpr const char* kChooseTypeFirst = "請先選擇請假類型";
constexpr const char* kAnnual = "年休假";
constexpr const char* kLastYearAnnual = "上年度剩餘年假";

std::optional<hv::Date> instantOf(const std::shared_ptr<FormTextField>& field) {
    return LeaveDuration::read(field->text(), kShownTime);
}

User leaveUser() { return User::stored().value_or(User{}); }

std::shared_ptr<FormTextField> leaveField(double y, const char* label) {
    double width = hv::Screen::mainSize().width;
    auto field = std::make_shared<FormTextField>(hv::Rect(10, y, width - 20, 35));
    field->setLeftText(label);
    field->setLabelSize(120, 30);
    return field;
}

std::string shownTime(std::optional<hv::Date> at) { return LeaveDuration::shown(at, kShownTime); }

const CaptionedRows kLeaveRows({.captionLeft = 10, .captionWidth = 130, .valueLeft = 140, .rightInset = 10,
                                .lineHeight = 21, .fontSize = 14});
}  // namespace

void LeaveApplyDetailTableViewController::setOneLeave(const LeaveApplication& leave) {
    oneLeave_ = leave;
    leaveHID_ = leave.leaveApplyHId;
    // A form kept for several records refills for the new one.
    setHasTap(false);
}

ApplicationFormFrame::Options LeaveApplyDetailTableViewController::options() const {
    return {.notice = "注:上傳細節請查看各假別附件要求說明"};
}

ApplicationFormFrame::SaveRoad LeaveApplyDetailTableViewController::saveRoad() const {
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
    buildRows();
    auto self = hv::sharedFrom(this);
    for (const auto& f : textFields()) f->setDelegate(std::static_pointer_cast<hv::TextFieldDelegate>(self));

    auto needDataBtn = std::make_shared<hv::Button>();
    needDataBtn->setFrame(hv::Rect(hv::Screen::mainSize().width - 150, 6, 140, 21));
    needDataBtn->setTitle("各假別附件要求說明");
    needDataBtn->setTitleColor(hv::Color::red(), hv::ControlState::Normal);
    needDataBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { needData(); }));
    photoBigView()->addSubview(needDataBtn);
    sheet_ = PickerSheet::make("myPickerView");
    lookUps_ = std::make_shared<LeaveLookUps>(
        *this, LeaveLookUps::Answers{
                   .contact = [this](const std::string& phone, const std::string& weChat) {
                       mobilePhone_ = phone;
                       weChatNo_ = weChat;
                       showContactData();
                   },
                   .balances = [this](const std::optional<LeaveBalances>& balances) { balancesArrived(balances); },
                   .shift = [this](const ScheduledWorkClass& shift, bool start) {
                       shiftArrived(shift, start);
                       refresh();
                   },
                   .workDays = [this](const std::string& days) {
                       realLeaveTimeLabel->setText(days);
                       btnCheck();
                   },
                   .failed = [this](const hv::HttpError& error) { reportFailure(error); }});
    declareFields();
    declarePickers();
}

void LeaveApplyDetailTableViewController::declareFields() {
    using R = LeaveApplication;
    for (const auto& f : textFields())
        if (f != delPeoIDTxt) f->setRightImgName(kArrow);  // every one but the agent's is picked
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
    fields_.add(FieldWidget::of(severalCellTxt), [](const R&) { return std::string(); }, [](R&, const std::string&) {});
    fields_.add(FieldWidget::of(schedualStartTime), &R::scheduleStartDate, day, given).editableWhen([this, type] {
        return !type().empty() && !(showSeveralCell_ && needsExtraChoice(leaveClassTxt->text()) &&
                                    severalCellTxt->text().empty());
    });
    fields_.add(FieldWidget::of(schedualEndTime), &R::scheduleEndDate, day, given).editableWhen([this, type] {
        return type() == kFullDay && !isFixedLength(leaveClassTxt->text()) && !startTimeTxt->text().empty();
    });
    fields_.add(FieldWidget::of(startTimeTxt), &R::leaveStartTime, time, given).editableWhen([this, type] {
        return type() == kAfternoonHours && !endTimeTxt->text().empty();
    });
    fields_.add(FieldWidget::of(endTimeTxt), &R::leaveEndTime, time, given).editableWhen([this, type] {
        return type() == kMorningHours && !startTimeTxt->text().empty();
    });
    agentField_ = &fields_.add(FieldWidget::of(delPeoIDTxt), &R::agentEmpNo, given);
    fields_.add(FieldWidget::of(reasonTxtView), &R::leaveReason, FieldRule{[](const std::string& shown) {
                    std::size_t n = hv::Text::utf16Length(shown);
                    return n >= 2 && n <= kReasonMax;
                }, ""});
}

void LeaveApplyDetailTableViewController::buildRows() {
    double width = hv::Screen::mainSize().width;
    auto fields = [](hv::TableViewCell& row, std::initializer_list<std::shared_ptr<FormTextField>> list) {
        for (const auto& f : list) row.contentView()->addSubview(f);
    };
    balanceCell_ = CaptionedRows::row(0);
    auto title = kLeaveRows.valueLabel();
    title->setText("剩餘假期");
    kLeaveRows.line(*balanceCell_, 4, "", title);
    const auto balances = LeaveBalances().lines();
    auto labels = balanceLabels();
    for (std::size_t i = 0; i < labels.size(); ++i)
        *labels[i] = kLeaveRows.line(*balanceCell_, 30 + 25.0 * double(i), balances[i].caption);

    classCell_ = CaptionedRows::row(0);
    leaveTypeTxt = leaveField(2, "請假類型:");
    leaveClassTxt = leaveField(38, "假別:");
    severalCellTxt = leaveField(76, "");
    severalCellTxt->setLabelSize(80, 40);
    fields(*classCell_, {leaveTypeTxt, leaveClassTxt, severalCellTxt});

    scheduleCell_ = CaptionedRows::row(0);
    schedualStartTime = leaveField(2, "請假開始排班日期:");
    schedualEndTime = leaveField(42, "請假結束排班日期:");
    fields(*scheduleCell_, {schedualStartTime, schedualEndTime});

    timeCell_ = CaptionedRows::row(0);
    startTimeTxt = leaveField(2, "開始時間:");
    endTimeTxt = leaveField(40, "結束時間:");
    for (const auto& f : {startTimeTxt, endTimeTxt}) f->setLabelSize(100, 30);
    fields(*timeCell_, {startTimeTxt, endTimeTxt});
    leaveTimeLabel = kLeaveRows.line(*timeCell_, 80, "請假天數:");
    realLeaveTimeLabel = kLeaveRows.line(*timeCell_, 104, "實際天數:");

    agentCell_ = CaptionedRows::row(0);
    delPeoIDTxt = leaveField(2, "代理人工號:");
    fields(*agentCell_, {delPeoIDTxt});
    delPeoName = kLeaveRows.line(*agentCell_, 40, "代理人姓名:");
    agent_ = std::make_shared<LeaveAgentField>(*this, delPeoIDTxt, delPeoName, [this] { btnCheck(); },
                                               [this](const hv::HttpError& error) { reportFailure(error); });

    reasonCell_ = CaptionedRows::row(0);
    reason_ = ReasonField::make(hv::Rect(10, 2, width - 20, 60), {"請假事由:", "請輸入2~200字", "", kReasonMax});
    reason_->onEnded(hv::guarded(this, [this] { reasonEnded(); }));
    reasonTxtView = reason_->view();
    reasonCell_->contentView()->addSubview(reasonTxtView);
}

std::array<std::shared_ptr<FormTextField>, 8> LeaveApplyDetailTableViewController::textFields() const {
    return {leaveTypeTxt, leaveClassTxt, severalCellTxt, startTimeTxt, endTimeTxt, schedualStartTime, schedualEndTime,
            delPeoIDTxt};
}

std::array<std::shared_ptr<hv::Label>*, 6> LeaveApplyDetailTableViewController::balanceLabels() {
    return {&yearLeaveDays, &illLeaveDays, &casualLeaveDays, &lastYearLeaveDays, &restLeaveDays, &babyBreakLeaveDays};
}

std::vector<std::shared_ptr<hv::TableViewCell>> LeaveApplyDetailTableViewController::fieldRows() {
    if (!balanceCell_) return {};
    // The balances while editing; the extra field while its class needs it; one schedule
    // date for half-day and hour leave.
    CaptionedRows::setHeight(*balanceCell_, !isEdit() ? 0 : babyBreakLeaveDays->text().empty() ? 153 : 183);
    ExtraChoice extra = extraChoiceOf(leaveClassTxt->text());
    severalCellTxt->setHidden(!showSeveralCell_ || extra.label.empty());
    severalCellTxt->setPlaceholder(extra.placeholder);
    if (!extra.label.empty()) severalCellTxt->setLeftText(extra.label);
    CaptionedRows::setHeight(*classCell_, severalCellTxt->isHidden() ? 75 : 115);
    bool oneDate = hasOneScheduleDate(leaveTypeTxt->text());
    schedualEndTime->setHidden(oneDate);
    CaptionedRows::setHeight(*scheduleCell_, oneDate ? 40 : 80);
    CaptionedRows::setHeight(*timeCell_, 130);
    CaptionedRows::setHeight(*agentCell_, 70);
    CaptionedRows::setHeight(*reasonCell_, textCellHeight_ > 30 ? textCellHeight_ + 135 : 100);
    return {balanceCell_, classCell_, scheduleCell_, timeCell_, agentCell_, reasonCell_};
}

// ---- filling ----

void LeaveApplyDetailTableViewController::label() {
    showSeveralCell_ = false;
    leaveTypeTxt->setPlaceholder(kChoose);
    for (auto& f : {leaveClassTxt, startTimeTxt, endTimeTxt, schedualStartTime, schedualEndTime})
        f->setPlaceholder(kChooseTypeFirst);
    schedualEndTime->setLeftText("請假結束排班日期:");
    bool oneDate = oneLeave_ && hasOneScheduleDate(oneLeave_->applyTypeValueDesc);
    schedualStartTime->setLeftText(oneDate ? "請假排班日期：" : "請假開始排班日期:");
}

void LeaveApplyDetailTableViewController::showRecord(const LeaveApplication& leave) {
    fields_.fill(leave);
    reason_->showHintIfBlank();
    delPeoName->setText(leave.agentEmpName);
    realLeaveTimeLabel->setText(leave.applyDays ? applyDaysText(*leave.applyDays) : std::string());
    leaveTimeLabel->setText(leave.serialDays ? std::to_string(*leave.serialDays) + "天" : std::string());
}

void LeaveApplyDetailTableViewController::fillFromRecord() {
    label();
    const LeaveApplication& leave = *oneLeave_;
    leaveHID_ = leave.leaveApplyHId;
    showRecord(leave);
    formHeaderView()->viewWithFormHeader(leave);
    setStateBar(leave.leaveApplyStatus,
                FormStatusCode::text(FormStatusCode::Place::LeaveStateBar, leave.leaveApplyStatus, leave.rejectReason));
    showContactData();
    reloadRows();
}

void LeaveApplyDetailTableViewController::fillNew() {
    label();
    agentField_->blank(agentNo_);  // the agent of the last leave is no entry of the person's
    fields_.clear();
    reason_->showHintIfBlank();
    User user = leaveUser();
    LeaveApplication fresh;
    fresh.applyEmpName = fresh.empName = user.userName;
    fresh.applyEmpNo = fresh.empNo = user.userNo;
    formHeaderView()->viewWithFormHeader(fresh);
    delPeoName->setText(agentName_);
    setBothLengths(kNoInfo);
    setStateBar(FormStatusCode::kOpen, "開立");
    showContactData();
    reloadRows();
}

void LeaveApplyDetailTableViewController::setStateBar(const std::string& code, const std::string& text) {
    formStateView()->viewWithFormState(code, text, true);
}

std::string LeaveApplyDetailTableViewController::stateText() const {
    return formStateView() && formStateView()->formStateLabel() ? formStateView()->formStateLabel()->text()
                                                                : std::string();
}

void LeaveApplyDetailTableViewController::showContactData() {
    // The header shows the viewer's own contact data only on the viewer's own
    // applications; another applicant's record keeps what it carries.
    if (oneLeave_ && oneLeave_->applyEmpNo != leaveUser().userNo) return;
    if (mobilePhone_.empty() && weChatNo_.empty()) return;  // not looked up yet
    formHeaderView()->telLabel->setText(mobilePhone_);
    formHeaderView()->weChatLabel->setText(weChatNo_);
}

void LeaveApplyDetailTableViewController::setBothLengths(const std::string& text) {
    leaveTimeLabel->setText(text);
    realLeaveTimeLabel->setText(text);
}

void LeaveApplyDetailTableViewController::clearTimes(bool withSchedule) {
    for (auto& f : {startTimeTxt, endTimeTxt}) f->setText("");
    if (withSchedule)
        for (auto& f : {schedualStartTime, schedualEndTime}) f->setText("");
}

// ---- modes, enabling and colours ----

void LeaveApplyDetailTableViewController::setFieldsEnabled(bool enabled) {
    if (!leaveTypeTxt) return;
    editable_ = enabled;
    fields_.setEditable(enabled);
    reloadRows();
}

void LeaveApplyDetailTableViewController::applyFieldColor(hv::Color color) {
    if (!leaveTypeTxt) return;
    // While editing, what the form keeps locked is grey.
    if (color == hv::Color::black()) fields_.setColor(color, hv::Color::gray());
    else fields_.setColor(color);
}

void LeaveApplyDetailTableViewController::refresh() {
    fields_.setEditable(editable_);
    if (editable_) applyFieldColor(hv::Color::black());
    textRight();
    btnCheck();
}

void LeaveApplyDetailTableViewController::viewTap() {
    ApplicationFormFrame::viewTap();
    textRight();
    if (photoBigView()->scrollV) photoBigView()->scrollV->shakeStop();
}

void LeaveApplyDetailTableViewController::textRight() {
    for (const auto& f : textFields()) f->setTextAlignment(hv::TextAlignment::Right);
}

bool LeaveApplyDetailTableViewController::mayChange() const {
    if (!oneLeave_) return true;
    return isApplicant(oneLeave_->applyEmpNo, oneLeave_->applyEmpName) && stateTextAllowsChange(stateText());
}

std::optional<std::string> LeaveApplyDetailTableViewController::affixGroupNo() const {
    if (!oneLeave_) return std::nullopt;
    return oneLeave_->affixGroupNo;
}

double LeaveApplyDetailTableViewController::stateRowHeight() const {
    // An open form has no history to show: a plain row.
    std::string text = stateText();
    return text.empty() || text == "開立" ? 40 : ApplicationFormFrame::stateRowHeight();
}

std::string LeaveApplyDetailTableViewController::abandonMessage() const {
    // The panel uploads and deletes at once; the client cannot take that back.
    return oneLeave_ ? "已上傳或刪除的附件已保存在服務器上，放棄編輯不會恢復。" : std::string();
}

// ---- what counts as a change, and what is complete ----

bool LeaveApplyDetailTableViewController::isChanged() const {
    if (!leaveTypeTxt) return false;
    return oneLeave_ ? fields_.differs(*oneLeave_) : fields_.anyEntered() || !photoBigView()->photoItem.empty();
}

std::vector<FormFieldRule> LeaveApplyDetailTableViewController::completenessRules() const {
    return {
        {[this] { return fields_.complete() && !delPeoName->text().empty(); }, {}},
        {[this] {
             auto start = instantOf(startTimeTxt), end = instantOf(endTimeTxt);
             return !(start && end && *end < *start);
         },
         {}},
        {[this] { return !isHourLeave(leaveTypeTxt->text()) || startTimeTxt->text() != endTimeTxt->text(); }, {}},
        // Only a positive number of actual days: "暫無信息" after a failed look-up is none.
        {[this] {
             auto days = leadingNumber(realLeaveTimeLabel->text());
             return days && *days > 0;
         },
         {}},
        {[this] {
             if (!needsAttachment(leaveClassTxt->text())) return true;
             const auto& panel = *photoBigView();
             if (panel.photoItem.empty() || panel.myPhotoPoint == 0) return false;
             bool recordHasGroup = oneLeave_ && !oneLeave_->affixGroupNo.empty();
             return recordHasGroup || (panel.affixGroupNo && !panel.affixGroupNo->empty());
         },
         {}},
    };
}

// ---- pickers ----

std::shared_ptr<hv::DatePicker> LeaveApplyDetailTableViewController::myDatePicker() const {
    return sheet_ ? sheet_->datePicker() : nullptr;
}

void LeaveApplyDetailTableViewController::declarePickers() {
    using Self = LeaveApplyDetailTableViewController;
    auto rows = [this](const std::shared_ptr<FormTextField>& field, std::function<std::vector<std::string>()> offered,
                       void (Self::*chosen)(const std::string&)) {
        pickers_.emplace_back(field.get(), [this, offered, chosen](hv::TextField& f) {
            sheet_->offerRows(f, offered(), [this, chosen](std::size_t, const std::string& row) { (this->*chosen)(row); });
        });
    };
    rows(leaveTypeTxt, [this] { return lookUps_->types()->texts(); }, &Self::typeChosen);
    rows(leaveClassTxt, [this] { return classesFor(leaveTypeTxt->text()).value_or(lookUps_->classes()->texts()); },
         &Self::classChosen);
    rows(severalCellTxt, [this] { return lookUps_->extraOptions(leaveClassTxt->text()); }, &Self::extraChosen);
    for (const auto& field : {startTimeTxt, endTimeTxt})
        pickers_.emplace_back(field.get(), [this, which = field.get()](hv::TextField& f) {
            auto range = duration().hourRange(instantOf(startTimeTxt), instantOf(endTimeTxt));
            sheet_->offerDate(f, hv::DatePicker::Mode::DateAndTime,
                              [this, which](hv::Date picked) { return timeChosen(*which, picked); },
                              [range](hv::DatePicker& picker) {
                                  if (!range) return;
                                  picker.setMinimumDate(LeaveDuration::toPicker(range->first));
                                  picker.setMaximumDate(LeaveDuration::toPicker(range->second));
                              });
        });
    for (bool start : {true, false})
        pickers_.emplace_back((start ? schedualStartTime : schedualEndTime).get(), [this, start](hv::TextField& f) {
            sheet_->offerDate(f, hv::DatePicker::Mode::Date, [this, start](hv::Date picked) {
                scheduleChosen(start, picked);
                return true;
            });
        });
}

bool LeaveApplyDetailTableViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Left);
    for (const auto& [picking, offer] : pickers_)
        if (picking == &field) offer(field);
    if (&field == delPeoIDTxt.get()) agent_->began(agentCell_);
    return true;
}

void LeaveApplyDetailTableViewController::checkBtnClick() { sheet_->confirm(); }

void LeaveApplyDetailTableViewController::cancelBtnClick() { sheet_->cancel(); }

void LeaveApplyDetailTableViewController::typeChosen(const std::string& type) {
    if (type != leaveTypeTxt->text()) setBothLengths(kNoInfo);
    leaveTypeTxt->setText(type);
    for (auto& f : {leaveClassTxt, severalCellTxt}) f->setText("");
    clearTimes(true);
    leaveClassTxt->setPlaceholder(kChoose);
    startTimeTxt->setPlaceholder("請選擇排班日期");
    endTimeTxt->setPlaceholder("請選擇排班日期");
    schedualStartTime->setPlaceholder(kChoose);
    schedualEndTime->setPlaceholder(kChoose);
    if (type == kFullDay) {
        schedualStartTime->setLeftText("請假開始排班日期：");
        schedualEndTime->setLeftText("請假結束排班日期：");
        schedualEndTime->setPlaceholder("請選擇請假開始排班日期");
    } else {
        schedualStartTime->setLeftText("請假排班日期：");
    }
    reloadRows();
    refresh();
}

void LeaveApplyDetailTableViewController::classChosen(const std::string& chosen) {
    std::string leaveClass = chosen;
    if (leaveTypeTxt->text() == kFullDay) {
        severalCellTxt->setText("");
        showSeveralCell_ = needsExtraChoice(leaveClass);
    }
    if (leaveClass == kAnnual && balances_.hasLastYearAnnual()) {
        MixUtil::showError("上年度剩餘年假還有剩餘，將為您先請上年度剩餘年假");
        leaveClass = kLastYearAnnual;
    }
    if (leaveClass != leaveClassTxt->text() || showSeveralCell_) setBothLengths(kNoInfo);
    leaveClassTxt->setText(leaveClass);
    clearTimes(true);
    reloadRows();
    refresh();
}

void LeaveApplyDetailTableViewController::extraChosen(const std::string& extra) {
    severalCellTxt->setText(extra);
    clearTimes(true);
    setBothLengths(kNoInfo);
    refresh();
}

bool LeaveApplyDetailTableViewController::timeChosen(FormTextField& field, hv::Date picked) {
    field.setText(LeaveDuration::shown(LeaveDuration::fromPicker(picked), kShownTime));
    auto length = LeaveDuration::hours(instantOf(startTimeTxt), instantOf(endTimeTxt));
    showLength(length);
    if (!length.refusal.empty()) {
        // Refused: the picker stays open for another time.
        field.setText("");
        return false;
    }
    refresh();
    return true;
}

void LeaveApplyDetailTableViewController::scheduleChosen(bool start, hv::Date picked) {
    auto& field = start ? schedualStartTime : schedualEndTime;
    field->setText(LeaveDuration::shown(LeaveDuration::fromPicker(picked), kShownDay));
    askShift(field->text(), start);
    if (start) {
        const std::string& type = leaveTypeTxt->text();
        if (type == kFullDay) schedualEndTime->setPlaceholder(kChoose);
        else if (type == kMorningHours) endTimeTxt->setPlaceholder(kChoose);
        else if (type == kAfternoonHours) startTimeTxt->setPlaceholder(kChoose);
    }
    refresh();
}

// ---- the shift of a picked day ----

void LeaveApplyDetailTableViewController::askShift(const std::string& shownDay, bool start) {
    lookUps_->shift(ServerDate::fromShown(shownDay, kShownDay).text(), start);
}

LeaveDuration LeaveApplyDetailTableViewController::duration() const {
    return LeaveDuration(leaveTypeTxt->text(), leaveClassTxt->text());
}

void LeaveApplyDetailTableViewController::showLength(const LeaveDuration::Length& length) {
    if (!length.refusal.empty()) MixUtil::showError(length.refusal);
    if (!length.days.empty()) leaveTimeLabel->setText(length.days);
    if (!length.workDays.empty()) realLeaveTimeLabel->setText(length.workDays);
}

void LeaveApplyDetailTableViewController::shiftArrived(const ScheduledWorkClass& shift, bool start) {
    const LeaveDuration leave = duration();
    const bool fullDay = leaveTypeTxt->text() == kFullDay;
    if (auto refusal = leave.restDayRefusal(shift)) {
        MixUtil::showError(*refusal);
        for (auto& f : {endTimeTxt, schedualEndTime}) f->setText("");
        if (start) clearTimes(true);
        setBothLengths(kNoInfo);
    } else if (start) {
        auto times = leave.firstDay(shift);
        startTimeTxt->setText(shownTime(times.start));
        endTimeTxt->setText(shownTime(times.end));
        if (auto half = leave.halfDay()) showLength(*half);
        schedualEndTime->setText(fullDay ? std::string() : schedualStartTime->text());
        if (fullDay) fullDayStart();
    } else if (fullDay) {
        endTimeTxt->setText(shownTime(LeaveDuration::lastDayEnd(shift)));
        if (isFixedLength(leaveClassTxt->text())) return;
        auto length = LeaveDuration::fullDays(instantOf(startTimeTxt), instantOf(endTimeTxt));
        showLength(length);
        if (!length.refusal.empty()) endTimeTxt->setText("");
        else if (length.workDays.empty())
            lookUps_->workDays(ServerDate::fromShown(schedualStartTime->text(), kShownDay).day(),
                               ServerDate::fromShown(schedualEndTime->text(), kShownDay).day());
    }
}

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
    setBothLengths(days && first ? std::to_string(*days) + "天" : std::string(kNoInfo));
    if (!days || !first) return;
    schedualEndTime->setText(LeaveDuration::shown(LeaveDuration::lastFixedDay(*first, *days), kShownDay));
    askShift(schedualEndTime->text(), false);
}

// ---- the agent ----

void LeaveApplyDetailTableViewController::textFieldDidEndEditing(hv::TextField& field) {
    if (&field == delPeoIDTxt.get()) agent_->ended(leaveUser().userNo);
    textRight();
    btnCheck();
}

bool LeaveApplyDetailTableViewController::textFieldShouldReturn(hv::TextField&) {
    view()->endEditing(true);
    textRight();
    return true;
}

void LeaveApplyDetailTableViewController::reasonEnded() {
    if (hv::Text::utf16Length(hv::Text::trim(reason_->text())) < 2) {
        MixUtil::showError("請假事由不能少於2個字");
        return;
    }
    reasonTxtView->textView()->setBackgroundColor(hv::Color::rgb(250, 250, 250));
    textCellHeight_ = reason_->fitHeight();
    textRight();
    btnCheck();
    reloadRows();
}

// ---- look-ups ----

void LeaveApplyDetailTableViewController::startLookUps() { lookUps_->start(); }

void LeaveApplyDetailTableViewController::balancesArrived(const std::optional<LeaveBalances>& balances) {
    if (balances) {
        balances_ = *balances;
        auto labels = balanceLabels();
        for (std::size_t i = 0; i < labels.size(); ++i) (*labels[i])->setText(balances_.lines()[i].shown);
    }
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
    fields_.assemble(leave);
    if (auto serial = leadingNumber(leaveTimeLabel->text())) leave.serialDays = static_cast<long long>(*serial);
    if (auto real = leadingNumber(realLeaveTimeLabel->text())) leave.applyDays = *real;
    leave.agentEmpName = delPeoName->text();
    leave.affixGroupNo = photoBigView()->affixGroupNo.value_or("");
    return leave;
}

bool LeaveApplyDetailTableViewController::readyToSave() {
    if (!isOverHoilday()) return false;
    // Never a leave of no days, nor one whose days are not known.
    auto days = leadingNumber(realLeaveTimeLabel->text());
    if (!days || *days <= 0) MixUtil::showError("請假實際天數為0，不能申請");
    return days && *days > 0;
}

hv::Json LeaveApplyDetailTableViewController::recordToSend() {
    if (oneLeave_) return hv::recordToJson(assembled(*oneLeave_));
    User user = leaveUser();
    LeaveApplication leave = assembled(LeaveApplication{});
    leave.creater = leave.applyEmpName = leave.empName = user.userName;
    leave.applyEmpNo = leave.empNo = user.userNo;
    leave.leaveApplyStatus = FormStatusCode::kOpen;
    return hv::recordToJson(leave);
}

bool LeaveApplyDetailTableViewController::recordSaved(const SavedRecord& saved) {
    if (!saved.stored) return false;  // nothing stored, nothing to submit: the entries stay
    oneLeave_ = hv::recordFromJson<LeaveApplication>(*saved.stored);
    const LeaveApplication& leave = *oneLeave_;
    leaveHID_ = leave.leaveApplyHId;
    User user = leaveUser();
    formHeaderView()->formNoLabel->setText(leave.leaveFormNo);
    formHeaderView()->createrLabel->setText(leave.applyEmpNo + "-" + leave.applyEmpName);
    formHeaderView()->userLabel->setText(user.userNo + "-" + user.userName);
    showRecord(leave);
    showSeveralCell_ = false;
    delPeoIDTxt->setRightImgName("");
    // Still editing, now the stored record's way.
    setFieldsEnabled(true);
    fontBlack();
    return true;
}

hv::Json LeaveApplyDetailTableViewController::stateBody(const std::string& code) const {
    return leaveHID_ ? hv::Json{{"leaveApplyHId", *leaveHID_}, {"state", code}} : hv::Json(nullptr);
}

void LeaveApplyDetailTableViewController::stateChanged(const std::string&, const hv::Json&) {
    setStateBar(FormStatusCode::kOpen, "開立");
    if (oneLeave_) {
        oneLeave_->leaveApplyStatusDesc = "開立";
        oneLeave_->leaveApplyStatus = FormStatusCode::kOpen;
    }
    reloadRows();
}

// ---- submitting ----

bool LeaveApplyDetailTableViewController::readyToSubmit() {
    if (!oneLeave_) return false;
    bool attached = !needsAttachment(leaveClassTxt->text()) || !photoBigView()->photoItem.empty();
    if (!attached) MixUtil::showError("請先上傳所需圖片!");
    return attached;
}

hv::Json LeaveApplyDetailTableViewController::recordToCheck() const { return hv::recordToJson(*oneLeave_); }

void LeaveApplyDetailTableViewController::checkAnswered(const hv::Json& answer) {
    const hv::Json* more = answer.is_object() ? hv::jsonFind(answer, "moreOrEqual14") : nullptr;
    moreOrEqual14_ = more && !more->is_null() ? hv::jsonAsText(*more) : std::string();
}

ApplicationFormFrame::HandOver LeaveApplyDetailTableViewController::handOver() const {
    HandOver h;
    h.type = &FormType::leave();
    h.formNo = formHeaderView()->formNoLabel ? formHeaderView()->formNoLabel->text() : std::string();
    if (oneLeave_ && oneLeave_->leaveApplyHId) h.applyHId = oneLeave_->leaveApplyHId;
    else h.applyHId = leaveHID_;
    h.applyEmpNo = oneLeave_ ? oneLeave_->applyEmpNo : leaveUser().userNo;
    h.formState = stateText();
    h.isMoreOrEqual14 = moreOrEqual14_;
    return h;
}

void LeaveApplyDetailTableViewController::needData() {
    setHasTap(true);
    Navigator::push(*this, kStoryboard, "needDataTVC");
}

void LeaveApplyDetailTableViewController::backAndSkip(LoginViewController&) {
    // As when the form comes into view again.
    viewWillAppear(false);
}
