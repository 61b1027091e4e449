#include "forms/leave/LeaveApplyDetailTableViewController.h"

#include <cmath>
#include <regex>

#include "core/MixUtil.h"
#include "core/ServerDate.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "forms/input/ReasonLimit.h"
#include "forms/leave/LeaveKinds.h"
#include "forms/model/EmpHoliday.h"
#include "forms/model/FormStatusCode.h"
#include "forms/model/FormType.h"
#include "forms/model/ScheduledWorkClass.h"
#include "forms/views/FormHeaderView.h"
#include "forms/views/FormStateView.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/attachments/PhotoScrollView.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"
#include "ui/pickers/ChoiceSheet.h"

using namespace LeaveKinds;

namespace {
// The form reckons with campus wall-clock values held at GMT; a picker's value is taken
// on a device in the campus zone.
constexpr const char* kShownTime = "yyyy年MM月dd日 HH:mm";
constexpr const char* kShownDay = "yyyy年MM月dd日";
constexpr const char* kShiftFormat = "yyyy-MM-dd HH:mm";
constexpr double kCampusOffset = 28800;
constexpr double kDay = 86400;
constexpr std::size_t kReasonMax = 200;
constexpr const char* kArrow = "arrowRight";
constexpr const char* kChoose = "請點擊進行選擇";
constexpr const char* kChooseTypeFirst = "請先選擇請假類型";
constexpr const char* kAnnual = "年休假";
constexpr const char* kLastYearAnnual = "上年度剩餘年假";

std::string leaveFormat(const char* pattern, hv::Date date) {
    return hv::DateFormatter(pattern, std::nullopt, hv::TimeZone::gmt()).format(date);
}
std::optional<hv::Date> leaveParse(const char* pattern, const std::string& text) {
    if (text.empty()) return std::nullopt;
    return hv::DateFormatter(pattern, std::nullopt, hv::TimeZone::gmt()).parse(text);
}
std::optional<hv::Date> instantOf(const std::shared_ptr<FormTextField>& field) {
    return leaveParse(kShownTime, field->text());
}

User leaveUser() { return User::stored().value_or(User{}); }

std::shared_ptr<FormTextField> leaveField(double y, const char* label) {
    double width = hv::Screen::mainSize().width;
    auto field = std::make_shared<FormTextField>(hv::Rect(10, y, width - 20, 35));
    field->setLeftText(label);
    field->setLabelSize(120, 30);
    return field;
}

std::shared_ptr<hv::Label> leaveLabel(hv::Rect frame, const std::string& text = {}) {
    auto label = std::make_shared<hv::Label>();
    label->setFrame(frame);
    label->setFont(hv::Font::systemFontOfSize(14));
    label->setText(text);
    return label;
}

std::shared_ptr<hv::TableViewCell> leaveRow() {
    auto cell = std::make_shared<hv::TableViewCell>();
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    return cell;
}

void setRowHeight(hv::TableViewCell& cell, double height) {
    cell.setFrame(hv::Rect(0, 0, hv::Screen::mainSize().width, height));
    cell.contentView()->setHidden(height <= 0);
}
}  // namespace

void LeaveApplyDetailTableViewController::setOneLeave(const LeaveApplication& leave) {
    oneLeave_ = leave;
    leaveHID_ = leave.leaveApplyHId;
    preLeaveInfo_.reset();
    // A form kept for several records refills for the new one.
    setHasTap(false);
}

ApplicationFormFrame::Options LeaveApplyDetailTableViewController::options() const {
    Options o;
    o.notice = "注:上傳細節請查看各假別附件要求說明";
    return o;
}

// ---- set-up ----

void LeaveApplyDetailTableViewController::viewDidLoad() {
    ApplicationFormFrame::viewDidLoad();
    setTitle("請假申請");
    buildRows();
    auto self = hv::sharedFrom(this);
    for (auto* f : {&leaveTypeTxt, &leaveClassTxt, &severalCellTxt, &startTimeTxt, &endTimeTxt, &schedualStartTime,
                    &schedualEndTime, &delPeoIDTxt})
        (*f)->setDelegate(std::static_pointer_cast<hv::TextFieldDelegate>(self));
    reasonTxtView->setDelegate(std::static_pointer_cast<hv::TextViewDelegate>(self));

    auto needDataBtn = std::make_shared<hv::Button>();
    needDataBtn->setFrame(hv::Rect(hv::Screen::mainSize().width - 150, 6, 140, 21));
    needDataBtn->setTitle("各假別附件要求說明");
    needDataBtn->setTitleColor(hv::Color::red(), hv::ControlState::Normal);
    needDataBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { needData(); }));
    photoBigView()->addSubview(needDataBtn);
    sheet_ = ChoiceSheet::make("myPickerView");
    declareFields();
}

void LeaveApplyDetailTableViewController::declareFields() {
    using R = LeaveApplication;
    types_ = FieldChoices::fixed({});
    classes_ = FieldChoices::fixed({});
    funerals_ = FieldChoices::codeTable("HR_LEAVE_APPLY_B", "SANG_JIA");
    miscarriages_ = FieldChoices::codeTable("HR_LEAVE_APPLY_B", "XIAOCHAN");
    birthControls_ = FieldChoices::codeTable("HR_LEAVE_APPLY_B", "JIE_JIA");
    for (const auto& f : {leaveTypeTxt, leaveClassTxt, startTimeTxt, endTimeTxt, severalCellTxt, schedualStartTime,
                          schedualEndTime})
        f->setRightImgName(kArrow);
    auto type = [this] { return leaveTypeTxt->text(); };
    const FieldRule given{[](const std::string& shown) { return !shown.empty(); }, ""};
    const FieldText time = FieldText::serverDate(kShownTime), day = FieldText::serverDate(kShownDay);

    // What the person may change follows from what is chosen so far: a type opens the
    // class and the schedule; the shift gives the times but the far end of an hour leave;
    // a fixed length gives the last day.
    fields_.add(FieldWidget::of(leaveTypeTxt), &R::applyTypeValueDesc, types_, given).codeInto(&R::applyType);
    fields_.add(FieldWidget::of(leaveClassTxt), &R::leaveTypeValueDesc, classes_, given)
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
                                                                 },
                                                                 ""});
}

void LeaveApplyDetailTableViewController::buildRows() {
    double width = hv::Screen::mainSize().width;
    balanceCell_ = leaveRow();
    struct Balance {
        const char* caption;
        std::shared_ptr<hv::Label>* label;
    };
    const Balance balances[] = {{"年休假:", &yearLeaveDays},        {"病假:", &illLeaveDays},
                                {"事假:", &casualLeaveDays},        {"上年度剩餘年假:", &lastYearLeaveDays},
                                {"彈性調班:", &restLeaveDays},      {"產檢假:", &babyBreakLeaveDays}};
    balanceCell_->contentView()->addSubview(leaveLabel(hv::Rect(10, 4, width - 20, 21), "剩餘假期"));
    double y = 30;
    for (const auto& b : balances) {
        *b.label = leaveLabel(hv::Rect(140, y, width - 150, 21));
        auto caption = leaveLabel(hv::Rect(10, y, 130, 21), b.caption);
        balanceCell_->contentView()->addSubview(caption);
        balanceCell_->contentView()->addSubview(*b.label);
        y += 25;
    }

    classCell_ = leaveRow();
    leaveTypeTxt = leaveField(2, "請假類型:");
    leaveClassTxt = leaveField(38, "假別:");
    severalCellTxt = leaveField(76, "");
    severalCellTxt->setLabelSize(80, 40);
    for (auto& f : {leaveTypeTxt, leaveClassTxt, severalCellTxt}) classCell_->contentView()->addSubview(f);

    scheduleCell_ = leaveRow();
    schedualStartTime = leaveField(2, "請假開始排班日期:");
    schedualEndTime = leaveField(42, "請假結束排班日期:");
    scheduleCell_->contentView()->addSubview(schedualStartTime);
    scheduleCell_->contentView()->addSubview(schedualEndTime);

    timeCell_ = leaveRow();
    startTimeTxt = leaveField(2, "開始時間:");
    endTimeTxt = leaveField(40, "結束時間:");
    startTimeTxt->setLabelSize(100, 30);
    endTimeTxt->setLabelSize(100, 30);
    timeCell_->contentView()->addSubview(startTimeTxt);
    timeCell_->contentView()->addSubview(endTimeTxt);
    leaveTimeLabel = leaveLabel(hv::Rect(140, 80, width - 150, 21));
    realLeaveTimeLabel = leaveLabel(hv::Rect(140, 104, width - 150, 21));
    timeCell_->contentView()->addSubview(leaveLabel(hv::Rect(10, 80, 130, 21), "請假天數:"));
    timeCell_->contentView()->addSubview(leaveTimeLabel);
    timeCell_->contentView()->addSubview(leaveLabel(hv::Rect(10, 104, 130, 21), "實際天數:"));
    timeCell_->contentView()->addSubview(realLeaveTimeLabel);

    agentCell_ = leaveRow();
    delPeoIDTxt = leaveField(2, "代理人工號:");
    delPeoName = leaveLabel(hv::Rect(140, 40, width - 150, 21));
    agentCell_->contentView()->addSubview(delPeoIDTxt);
    agentCell_->contentView()->addSubview(leaveLabel(hv::Rect(10, 40, 130, 21), "代理人姓名:"));
    agentCell_->contentView()->addSubview(delPeoName);

    reasonCell_ = leaveRow();
    reasonTxtView = std::make_shared<FormTextView>(hv::Rect(10, 2, width - 20, 60));
    reasonTxtView->textView()->setAccessibilityLabel("請假事由");
    reasonCell_->contentView()->addSubview(reasonTxtView);
}

std::vector<std::shared_ptr<hv::TableViewCell>> LeaveApplyDetailTableViewController::fieldRows() {
    if (!balanceCell_) return {};
    // The balances while editing; the extra field while its class needs it; one schedule
    // date for half-day and hour leave.
    setRowHeight(*balanceCell_, !isEdit() ? 0 : babyBreakLeaveDays->text().empty() ? 153 : 183);
    ExtraChoice extra = extraChoiceOf(leaveClassTxt->text());
    severalCellTxt->setHidden(!showSeveralCell_ || extra.label.empty());
    severalCellTxt->setPlaceholder(extra.placeholder);
    if (!extra.label.empty()) severalCellTxt->setLeftText(extra.label);
    setRowHeight(*classCell_, severalCellTxt->isHidden() ? 75 : 115);
    bool oneDate = hasOneScheduleDate(leaveTypeTxt->text());
    schedualEndTime->setHidden(oneDate);
    setRowHeight(*scheduleCell_, oneDate ? 40 : 80);
    setRowHeight(*timeCell_, 130);
    setRowHeight(*agentCell_, 70);
    setRowHeight(*reasonCell_, textCellHeight_ > 30 ? textCellHeight_ + 135 : 100);
    return {balanceCell_, classCell_, scheduleCell_, timeCell_, agentCell_, reasonCell_};
}

std::vector<std::string> LeaveApplyDetailTableViewController::extraOptions() const {
    const std::string& leaveClass = leaveClassTxt->text();
    if (leaveClass.find("多胞胎生育") != std::string::npos) return {"2", "3", "4", "5", "6", "7", "8", "9"};
    if (leaveClass == "喪假") return funerals_->texts();
    if (leaveClass == "小產假") return miscarriages_->texts();
    return birthControls_->texts();
}

// ---- filling ----

void LeaveApplyDetailTableViewController::label() {
    reasonTxtView->leftLabel()->setText("請假事由:");
    reasonTxtView->setPlaceholderText("請輸入2~200字");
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
    if (leave.leaveReason.empty()) reasonTxtView->placehoderShow();
    else reasonTxtView->placehoderHidden();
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
    reasonTxtView->placehoderShow();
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
    for (auto& f : {leaveTypeTxt, leaveClassTxt, startTimeTxt, endTimeTxt, severalCellTxt, schedualStartTime,
                    schedualEndTime, delPeoIDTxt})
        f->setTextAlignment(hv::TextAlignment::Right);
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

bool LeaveApplyDetailTableViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Left);
    if (&field == delPeoIDTxt.get()) {
        delPeoIDTxt->hvTextAlertTextShow("由字母或數字組成,不能為自己的工號", agentCell_);
    } else if (&field == leaveTypeTxt.get()) {
        sheet_->offerRows(field, types_->texts(), [this](std::size_t, const std::string& t) { typeChosen(t); });
    } else if (&field == leaveClassTxt.get()) {
        sheet_->offerRows(field, classesFor(leaveTypeTxt->text()).value_or(classes_->texts()),
                          [this](std::size_t, const std::string& c) { classChosen(c); });
    } else if (&field == severalCellTxt.get()) {
        sheet_->offerRows(field, extraOptions(), [this](std::size_t, const std::string& e) { extraChosen(e); });
    } else if (&field == startTimeTxt.get() || &field == endTimeTxt.get()) {
        auto& which = static_cast<FormTextField&>(field);
        // The other end of an hour leave lies 1 to 3 hours from the shift's.
        const std::string& type = leaveTypeTxt->text();
        auto start = instantOf(startTimeTxt), end = instantOf(endTimeTxt);
        sheet_->offerDate(field, hv::DatePicker::Mode::DateAndTime,
                          [this, &which](hv::Date picked) { return timeChosen(which, picked); },
                          [&](hv::DatePicker& picker) {
                              if (type == kMorningHours && start) {
                                  picker.setMaximumDate(start->dateByAddingTimeInterval(3600 - kCampusOffset + 7200));
                                  picker.setMinimumDate(start->dateByAddingTimeInterval(3600 - kCampusOffset));
                              } else if (type == kAfternoonHours && end) {
                                  picker.setMaximumDate(end->dateByAddingTimeInterval(-3600 - kCampusOffset));
                                  picker.setMinimumDate(end->dateByAddingTimeInterval(-10800 - kCampusOffset));
                              }
                          });
    } else {
        const bool start = &field == schedualStartTime.get();
        sheet_->offerDate(field, hv::DatePicker::Mode::Date, [this, start](hv::Date picked) {
            scheduleChosen(start, picked);
            return true;
        });
    }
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

void LeaveApplyDetailTableViewController::classChosen(std::string leaveClass) {
    if (leaveTypeTxt->text() == kFullDay) {
        severalCellTxt->setText("");
        showSeveralCell_ = needsExtraChoice(leaveClass);
    }
    if (leaveClass == kAnnual && lastYearLeaveDaysNum_ > 0) {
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
    field.setText(leaveFormat(kShownTime, picked.dateByAddingTimeInterval(kCampusOffset)));
    auto start = instantOf(startTimeTxt), end = instantOf(endTimeTxt);
    double hours = start && end ? end->timeIntervalSinceDate(*start) / 3600 : 0;
    const char* real = hours == 1 ? "0.125天" : hours == 2 ? "0.25天" : hours == 3 ? "0.375天" : nullptr;
    if (!real) {
        // Refused: the picker stays open for another time.
        MixUtil::showError("小時假必須請1、2、3小時");
        field.setText("");
        setBothLengths(kNoInfo);
        return false;
    }
    leaveTimeLabel->setText("1天");
    realLeaveTimeLabel->setText(real);
    refresh();
    return true;
}

void LeaveApplyDetailTableViewController::scheduleChosen(bool start, hv::Date picked) {
    auto& field = start ? schedualStartTime : schedualEndTime;
    field->setText(leaveFormat(kShownDay, picked.dateByAddingTimeInterval(kCampusOffset)));
    queryEmpClsInfo(field->text(), start);
    if (start) {
        const std::string& type = leaveTypeTxt->text();
        if (type == kFullDay) schedualEndTime->setPlaceholder(kChoose);
        else if (type == kMorningHours) endTimeTxt->setPlaceholder(kChoose);
        else if (type == kAfternoonHours) startTimeTxt->setPlaceholder(kChoose);
    }
    refresh();
}

// ---- the shift of a picked day ----

void LeaveApplyDetailTableViewController::queryEmpClsInfo(const std::string& shownDay, bool start) {
    ServerRequest::post("hr/LeaveApply_queryEmpClsInfo.action")
        .params(hv::Json{{"eclsDate", ServerDate::fromShown(shownDay, kShownDay).text()}})
        .send(this,
              [this, start](const hv::Json& answer) {
                  const hv::Json* shift = answer.is_object() ? hv::jsonFind(answer, "empWorkClass") : nullptr;
                  shiftArrived(shift && shift->is_object() ? hv::recordFromJson<ScheduledWorkClass>(*shift)
                                                           : ScheduledWorkClass{},
                               start);
                  refresh();
              })
        .orElse(&LeaveApplyDetailTableViewController::reportFailure);
}

void LeaveApplyDetailTableViewController::shiftArrived(const ScheduledWorkClass& shift, bool start) {
    const std::string& type = leaveTypeTxt->text();
    const std::string& leaveClass = leaveClassTxt->text();
    if (!isFixedLength(leaveClass) && shift.isRestDay()) {
        MixUtil::showError("休息天不能請假！");
        endTimeTxt->setText("");
        schedualEndTime->setText("");
        if (start) clearTimes(true);
        setBothLengths(kNoInfo);
        return;
    }
    auto shown = [](const std::string& time) {
        auto at = leaveParse(kShiftFormat, time);
        return at ? leaveFormat(kShownTime, *at) : std::string();
    };
    if (start) {
        if (type == kFullDay) {
            startTimeTxt->setText(shown(shift.workStartTimeAm));
            endTimeTxt->setText("");
            schedualEndTime->setText("");
            fullDayStart();
            return;
        }
        bool morning = type == kMorning || type == kMorningHours;
        bool afternoonHours = type == kAfternoonHours;
        startTimeTxt->setText(afternoonHours ? "" : shown(morning ? shift.workStartTimeAm : shift.workStartTimePm));
        endTimeTxt->setText(type == kMorningHours ? "" : shown(morning ? shift.workEndTimeAm : shift.workEndTimePm));
        if (isHalfDay(type)) {
            leaveTimeLabel->setText("1天");
            realLeaveTimeLabel->setText("0.5天");
        }
        schedualEndTime->setText(schedualStartTime->text());
        return;
    }
    if (type != kFullDay) return;
    endTimeTxt->setText(shown(shift.workEndTimePm));
    if (isFixedLength(leaveClass)) return;
    auto first = instantOf(startTimeTxt), last = instantOf(endTimeTxt);
    if (!first || !last || *last < *first) {
        setBothLengths(kNoInfo);
    } else if (leaveFormat("yyyy", *first) != leaveFormat("yyyy", *last)) {
        MixUtil::showError("此假別不能跨年申請，請分兩筆請假！");
        endTimeTxt->setText("");
    } else {
        double days = std::floor(last->timeIntervalSinceDate(*first) / kDay + 1);
        leaveTimeLabel->setText(std::to_string(static_cast<long>(days)) + "天");
        queryRealDay(ServerDate::fromShown(schedualStartTime->text(), kShownDay).day(),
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
    if (auto days = fixedDays(leaveClass, severalCellTxt->text(), extraOptions()); days && first) {
        schedualEndTime->setText(leaveFormat(kShownDay, first->dateByAddingTimeInterval(double(*days - 1) * kDay)));
        queryEmpClsInfo(schedualEndTime->text(), false);
        setBothLengths(std::to_string(*days) + "天");
    } else {
        setBothLengths(kNoInfo);
    }
}

// ---- the agent ----

void LeaveApplyDetailTableViewController::textFieldDidEndEditing(hv::TextField& field) {
    if (&field == delPeoIDTxt.get()) agentEnded();
    textRight();
    btnCheck();
}

bool LeaveApplyDetailTableViewController::textFieldShouldReturn(hv::TextField&) {
    view()->endEditing(true);
    textRight();
    return true;
}

void LeaveApplyDetailTableViewController::agentEnded() {
    if (delPeoIDTxt->text().empty()) {
        delPeoIDTxt->setPlaceholder("請輸入工號,如：A1234567");
        delPeoIDTxt->setRightImgName("");
        return;
    }
    std::string text = hv::Text::trim(delPeoIDTxt->text());
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    if (!text.empty()) delPeoIDTxt->setText(text);
    static const std::regex pattern("^[A-Z0-9][0-9]{5,7}$", std::regex::icase);
    if (!std::regex_match(text, pattern) || text == leaveUser().userNo) {
        delPeoIDTxt->setRightImgName("wrong16");
        if (!text.empty()) delPeoName->setText("");
        return;
    }
    delPeoIDTxt->setBackgroundColor(hv::Color::white());
    queryEmpName(text);
}

void LeaveApplyDetailTableViewController::queryEmpName(const std::string& empNo) {
    ServerRequest::post("hr/LeaveApply_queryEmpName.action")
        .params(hv::Json{{"empNo", empNo}})
        .send(this,
              [this, empNo](const hv::Json& answer) {
                  // A late answer for a number since replaced names nobody.
                  if (hv::Text::trim(delPeoIDTxt->text()) != empNo) return;
                  std::string name = answer.is_object() ? hv::jsonText(answer, "empName") : std::string();
                  delPeoName->setText(name);
                  delPeoIDTxt->setRightImgName(name.empty() ? "wrong16" : "check16");
                  if (name.empty()) return;
                  delPeoIDTxt->hvTextAlertTextHidden();
                  btnCheck();
              })
        .orElse(&LeaveApplyDetailTableViewController::reportFailure);
}

// ---- the reason ----

bool LeaveApplyDetailTableViewController::textViewShouldBeginEditing(hv::TextView& view) {
    view.setTextAlignment(hv::TextAlignment::Left);
    return true;
}

bool LeaveApplyDetailTableViewController::shouldChangeTextInRange(hv::TextView& view, hv::Range range,
                                                                   const std::string& replacement) {
    bool allowed = ReasonLimit::shouldChange(view, range, replacement, kReasonMax);
    if (allowed && replacement.empty() && range.location == 0 && range.length == 1) reasonTxtView->placehoderShow();
    else if (!replacement.empty()) reasonTxtView->placehoderHidden();
    return allowed;
}

void LeaveApplyDetailTableViewController::textViewDidChange(hv::TextView& view) {
    ReasonLimit::cut(view, kReasonMax);
    if (hv::Text::trim(view.text()).empty()) reasonTxtView->placehoderShow();
    else reasonTxtView->placehoderHidden();
}

void LeaveApplyDetailTableViewController::textViewDidEndEditing(hv::TextView& view) {
    view.setTextAlignment(hv::TextAlignment::Right);
    std::size_t n = hv::Text::utf16Length(hv::Text::trim(reasonTxtView->textView()->text()));
    if (n > 250 || n < 2) {
        MixUtil::showError(n > 250 ? "請假事由不能超過250個字" : "請假事由不能少於2個字");
        return;
    }
    reasonTxtView->textView()->setBackgroundColor(hv::Color::rgb(250, 250, 250));
    reasonTxtView->setTextViewSize();
    textCellHeight_ = reasonTxtView->textViewHeight();
    textRight();
    btnCheck();
    reloadRows();
}

// ---- look-ups ----

void LeaveApplyDetailTableViewController::startLookUps() {
    queryPersonalInfo();
    queryCodes("hr/LeaveApply_queryApplyType.action", true);
    queryCodes("hr/LeaveApply_queryLeaveType.action", false);
    ServerRequest::post("au/employeeSearch_queryEmployeeHoliday.action")
        .send(this, &LeaveApplyDetailTableViewController::holidayArrived)
        .orElse(&LeaveApplyDetailTableViewController::reportFailure);
    for (const auto& rows : {birthControls_, miscarriages_, funerals_})
        rows->ask({}, [this](const hv::HttpError& error) { reportFailure(error); });
}

void LeaveApplyDetailTableViewController::queryPersonalInfo() {
    ServerRequest::post("hr/personalApply_queryPersonalInfo.action")
        .send(this, &LeaveApplyDetailTableViewController::personalInfoArrived)
        .orElse(&LeaveApplyDetailTableViewController::reportFailure);
}

void LeaveApplyDetailTableViewController::personalInfoArrived(const hv::Json& answer) {
    const hv::Json* emp = answer.is_object() ? hv::jsonFind(answer, "emp") : nullptr;
    auto value = [emp](const char* key) {
        std::string text = emp && emp->is_object() ? hv::jsonText(*emp, key) : std::string();
        return text.empty() ? std::string(kNoInfo) : text;
    };
    mobilePhone_ = value("mobilePhone");
    weChatNo_ = value("weChatNo");
    showContactData();
}

void LeaveApplyDetailTableViewController::queryCodes(const char* path, bool types) {
    // Both lists come as leave records of which only a code and its text are filled.
    ServerRequest::post(path)
        .send(this,
              [this, types](const hv::Json& answer) {
                  const hv::Json* list = answer.is_object() ? hv::jsonFind(answer, "leaveApplyBList") : nullptr;
                  std::vector<FieldChoices::Row> rows;
                  for (const auto& row : list ? hv::recordsFromJson<LeaveApplication>(*list) : std::vector<LeaveApplication>{})
                      rows.push_back(types ? FieldChoices::Row{row.applyType, row.applyTypeValueDesc}
                                           : FieldChoices::Row{row.leaveType, row.leaveTypeValueDesc});
                  (types ? types_ : classes_)->setRows(std::move(rows));
              })
        .orElse(&LeaveApplyDetailTableViewController::reportFailure);
}

void LeaveApplyDetailTableViewController::holidayArrived(const hv::Json& answer) {
    const hv::Json* found = answer.is_object() ? hv::jsonFind(answer, "employeeHoliday") : nullptr;
    if (found && found->is_object() && !found->empty()) {
        auto holiday = hv::recordFromJson<EmpHoliday>(*found);
        yearLeaveDays->setText(EmpHoliday::balanceText(holiday.annualLeaveDaysSurplus));
        illLeaveDays->setText(EmpHoliday::balanceText(holiday.sickLeaveDaysSurplus));
        casualLeaveDays->setText(EmpHoliday::balanceText(holiday.absenceLeaveSurplus));
        lastYearLeaveDays->setText(EmpHoliday::balanceText(holiday.annualLeaveDaysPastSurplus));
        restLeaveDays->setText(EmpHoliday::balanceText(holiday.restLeaveDaysSurplus));
        babyBreakLeaveDays->setText(holiday.gestationCheckBalanceText());
        lastYearLeaveDaysNum_ = static_cast<float>(EmpHoliday::days(holiday.annualLeaveDaysPastSurplus));
    }
    reasonTxtView->setTextViewSize();
    textCellHeight_ = reasonTxtView->textViewHeight();
    reloadRows();
}

void LeaveApplyDetailTableViewController::queryRealDay(const std::string& start, const std::string& end) {
    ServerRequest::post("hr/LeaveApply_queryRealDay.action")
        .params(hv::Json{{"leaveStartTime", start}, {"leaveEndTime", end}})
        .send(this,
              [this](const hv::Json& answer) {
                  const hv::Json* days = answer.is_object() ? hv::jsonFind(answer, "realDay") : nullptr;
                  std::string text = days ? hv::jsonAsText(*days) : std::string();
                  realLeaveTimeLabel->setText(text.empty() ? std::string(kNoInfo) : text + "天");
                  btnCheck();
              })
        .orElse([this](const hv::HttpError& error) {
            realLeaveTimeLabel->setText(kNoInfo);
            btnCheck();
            reportFailure(error);
        });
}

// ---- balance check and saving ----

bool LeaveApplyDetailTableViewController::isOverHoilday() const {
    double requested = leadingNumber(realLeaveTimeLabel->text()).value_or(0);
    const std::string& leaveClass = leaveClassTxt->text();
    auto balanceOf = [](const std::shared_ptr<hv::Label>& label) {
        return static_cast<float>(leadingNumber(label->text()).value_or(0));
    };
    struct Limit {
        const char* leaveClass;
        float balance;
        const char* message;
    };
    const Limit limits[] = {
        {kAnnual, balanceOf(yearLeaveDays), "所請天數超出所剩年休假天數"},
        {kLastYearAnnual, lastYearLeaveDaysNum_, "所請天數超出上年度剩餘年假"},
        {"病假", balanceOf(illLeaveDays), "所請天數超出所剩病假天數"},
        {"事假", balanceOf(casualLeaveDays), "所請天數超出所剩事假天數"},
        {"彈性調班", balanceOf(restLeaveDays), "所請天數超出所剩彈性調班天數"},
        {"產檢假", balanceOf(babyBreakLeaveDays), "所請天數超出所剩產檢假天數"},
    };
    for (const auto& limit : limits)
        if (leaveClass == limit.leaveClass && requested > limit.balance) {
            MixUtil::showError(limit.message);
            return false;
        }
    return true;
}

LeaveApplication LeaveApplyDetailTableViewController::assembled(LeaveApplication leave) const {
    fields_.assemble(leave);
    if (auto serial = leadingNumber(leaveTimeLabel->text())) leave.serialDays = static_cast<long long>(*serial);
    if (auto real = leadingNumber(realLeaveTimeLabel->text())) leave.applyDays = *real;
    leave.agentEmpName = delPeoName->text();
    leave.affixGroupNo = photoBigView()->affixGroupNo.value_or("");
    return leave;
}

void LeaveApplyDetailTableViewController::saveBtnClick() {
    if (!isOverHoilday()) return;
    // Never a leave of no days, nor one whose days are not known.
    auto days = leadingNumber(realLeaveTimeLabel->text());
    if (!days || *days <= 0) {
        MixUtil::showError("請假實際天數為0，不能申請");
        return;
    }
    LeaveApplication leave;
    hv::Json body;
    if (oneLeave_) {
        preLeaveInfo_ = *oneLeave_;
        leave = *(oneLeave_ = assembled(*oneLeave_));
    } else {
        User user = leaveUser();
        leave = assembled(LeaveApplication{});
        leave.creater = leave.applyEmpName = leave.empName = user.userName;
        leave.applyEmpNo = leave.empNo = user.userNo;
        leave.leaveApplyStatus = FormStatusCode::kOpen;
        body["deptNo"] = user.deptNo;
    }
    body["leaveApplyB"] = hv::recordToJson(leave);
    const bool isUpdate = oneLeave_.has_value();
    saveBtn()->setEnabled(false);
    saveBtn()->setAlpha(0.4);
    ServerRequest::post(isUpdate ? "hr/LeaveApply_updateLeave.action" : "hr/LeaveApply_insertLeave.action")
        .params(std::move(body))
        .busy("保存中，請稍候。。。")
        .send(this, [this, isUpdate](const hv::Json& answer) { saved(answer, isUpdate); })
        .orElse([this, isUpdate](const hv::HttpError& error) { saveFailed(error, isUpdate); });
}

void LeaveApplyDetailTableViewController::saved(const hv::Json& answer, bool isUpdate) {
    saveBtn()->setEnabled(true);
    saveBtn()->setAlpha(1.0);
    const hv::Json* stored = answer.is_object() ? hv::jsonFind(answer, "leaveApplyB") : nullptr;
    if (!stored || !stored->is_object()) {
        // Without the stored record there is nothing to submit: keep the entries.
        if (isUpdate && preLeaveInfo_) oneLeave_ = preLeaveInfo_;
        MixUtil::showError("保存失敗，請稍後再試！");
        return;
    }
    oneLeave_ = hv::recordFromJson<LeaveApplication>(*stored);
    const LeaveApplication& leave = *oneLeave_;
    leaveHID_ = leave.leaveApplyHId;
    User user = leaveUser();
    formHeaderView()->formNoLabel->setText(leave.leaveFormNo);
    formHeaderView()->createrLabel->setText(leave.applyEmpNo + "-" + leave.applyEmpName);
    formHeaderView()->userLabel->setText(user.userNo + "-" + user.userName);
    showRecord(leave);
    MixUtil::showSuccess(isUpdate ? "修改成功" : "新增信息成功");
    showSeveralCell_ = false;
    delPeoIDTxt->setRightImgName("");
    if (leaveHID_) updateLeaveHState(*leaveHID_);
    // Still editing, now the stored record's way.
    setFieldsEnabled(true);
    fontBlack();
    btnCheck();
}

void LeaveApplyDetailTableViewController::saveFailed(const hv::HttpError& error, bool isUpdate) {
    saveBtn()->setEnabled(true);
    saveBtn()->setAlpha(1.0);
    // The stored record as it was before the save; the entries stay on the form.
    if (isUpdate && preLeaveInfo_) oneLeave_ = preLeaveInfo_;
    btnCheck();
    reportFailure(error);
}

void LeaveApplyDetailTableViewController::updateLeaveHState(long long id) {
    ServerRequest::post("hr/LeaveApply_updateLeaveHState.action")
        .params(hv::Json{{"leaveApplyHId", id}, {"state", FormStatusCode::kOpen}})
        .send(this,
              [this](const hv::Json&) {
                  setStateBar(FormStatusCode::kOpen, "開立");
                  if (oneLeave_) {
                      oneLeave_->leaveApplyStatusDesc = "開立";
                      oneLeave_->leaveApplyStatus = FormStatusCode::kOpen;
                  }
                  reloadRows();
              })
        .orElse(&LeaveApplyDetailTableViewController::reportFailure);
}

// ---- submitting ----

void LeaveApplyDetailTableViewController::submitBtnClick() {
    if (!oneLeave_) return;
    if (needsAttachment(leaveClassTxt->text()) && photoBigView()->photoItem.empty()) {
        MixUtil::showError("請先上傳所需圖片!");
        return;
    }
    if (leaveUser().headSignDeptNo.empty()) {
        MixUtil::showError(kNoHeadSignDept);
        return;
    }
    submitBtn()->setEnabled(false);
    submitBtn()->setAlpha(0.4);
    auto reenable = [this] {
        submitBtn()->setEnabled(true);
        submitBtn()->setAlpha(1.0);
    };
    ServerRequest::post("hr/LeaveApply_isChecked.action")
        .params(hv::Json{{"leaveApplyB", hv::recordToJson(*oneLeave_)}})
        .busy("提交中，請稍候。。。")
        .send(this,
              [this, reenable](const hv::Json& answer) {
                  reenable();
                  const hv::Json* more = answer.is_object() ? hv::jsonFind(answer, "moreOrEqual14") : nullptr;
                  moreOrEqual14_ = more && !more->is_null() ? hv::jsonAsText(*more) : std::string();
                  handOverToSignOff();
              })
        .orElse([this, reenable](const hv::HttpError& error) {
            reenable();
            reportFailure(error);
        });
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
