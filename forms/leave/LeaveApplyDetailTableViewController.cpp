#include "forms/leave/LeaveApplyDetailTableViewController.h"

#include <cmath>
#include <regex>

#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/CodeTables.h"
#include "core/records/User.h"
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
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/attachments/PhotoScrollView.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"

using namespace LeaveKinds;

namespace {
// Every date of the form is a campus wall-clock value held at GMT.
constexpr const char* kServerFormat = "yyyy-MM-dd'T'HH:mm:ss";
constexpr const char* kShownTime = "yyyy年MM月dd日 HH:mm";
constexpr const char* kShownDay = "yyyy年MM月dd日";
constexpr const char* kShiftFormat = "yyyy-MM-dd HH:mm";
constexpr const char* kDayFormat = "yyyy-MM-dd";
// A picker's value is taken on a device in the campus zone.
constexpr double kCampusOffset = 28800;
constexpr double kDay = 86400;
constexpr std::size_t kReasonMax = 200;
constexpr const char* kArrow = "arrowRight";
constexpr const char* kChoose = "請點擊進行選擇";
constexpr const char* kChooseTypeFirst = "請先選擇請假類型";
constexpr const char* kAgentHint = "由字母或數字組成,不能為自己的工號";
constexpr const char* kAnnual = "年休假";
constexpr const char* kLastYearAnnual = "上年度剩餘年假";

std::string leaveFormat(const char* pattern, hv::Date date) {
    return hv::DateFormatter(pattern, std::nullopt, hv::TimeZone::gmt()).format(date);
}
std::optional<hv::Date> leaveParse(const char* pattern, const std::string& text) {
    if (text.empty()) return std::nullopt;
    return hv::DateFormatter(pattern, std::nullopt, hv::TimeZone::gmt()).parse(text);
}
// A server date text as the form shows it; empty when it does not read.
std::string leaveReformat(const std::string& text, const char* shown) {
    auto date = leaveParse(kServerFormat, text);
    return date ? leaveFormat(shown, *date) : std::string();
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

LeaveApplyDetailTableViewController::LeaveApplyDetailTableViewController()
    : array_{"彈性調班", "病假", "事假"},
      halfDayArray_{"產檢假", kAnnual, kLastYearAnnual, "彈性調班", "病假", "事假"} {}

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

    double width = hv::Screen::mainSize().width;
    auto needDataBtn = std::make_shared<hv::Button>();
    needDataBtn->setFrame(hv::Rect(width - 150, 6, 140, 21));
    needDataBtn->setTitle("各假別附件要求說明");
    needDataBtn->setTitleColor(hv::Color::red(), hv::ControlState::Normal);
    needDataBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { needData(); }));
    photoBigView()->addSubview(needDataBtn);

    toolbar_ = std::make_shared<hv::View>(hv::Rect(0, 0, width, 44));
    auto cancel = std::make_shared<hv::Button>();
    cancel->setFrame(hv::Rect(10, 7, 60, 30));
    cancel->setTitle("取消");
    cancel->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { cancelBtnClick(); }));
    auto confirm = std::make_shared<hv::Button>();
    confirm->setFrame(hv::Rect(width - 70, 7, 60, 30));
    confirm->setTitle("確定");
    confirm->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { checkBtnClick(); }));
    toolbar_->addSubview(cancel);
    toolbar_->addSubview(confirm);
    myPickerView = std::make_shared<hv::PickerView>(hv::Rect(0, 50, width, 274));
    myPickerView->setDataSource(std::static_pointer_cast<hv::PickerViewDataSource>(self));
    myPickerView->setDelegate(std::static_pointer_cast<hv::PickerViewDelegate>(self));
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
    reasonCell_->contentView()->addSubview(reasonTxtView);
}

std::vector<std::shared_ptr<hv::TableViewCell>> LeaveApplyDetailTableViewController::fieldRows() {
    if (!balanceCell_) return {};
    // The balances while editing; the extra field while its class needs it; one schedule
    // date for half-day and hour leave.
    setRowHeight(*balanceCell_, !isEdit() ? 0 : babyBreakLeaveDays->text().empty() ? 153 : 183);
    prepareExtraField();
    setRowHeight(*classCell_, severalCellTxt->isHidden() ? 75 : 115);
    bool oneDate = hasOneScheduleDate(leaveTypeTxt->text());
    schedualEndTime->setHidden(oneDate);
    setRowHeight(*scheduleCell_, oneDate ? 40 : 80);
    setRowHeight(*timeCell_, 130);
    setRowHeight(*agentCell_, 70);
    setRowHeight(*reasonCell_, textCellHeight_ > 30 ? textCellHeight_ + 135 : 100);
    return {balanceCell_, classCell_, scheduleCell_, timeCell_, agentCell_, reasonCell_};
}

void LeaveApplyDetailTableViewController::prepareExtraField() {
    const std::string& leaveClass = leaveClassTxt->text();
    ExtraChoice choice = extraChoiceOf(leaveClass);
    bool shown = showSeveralCell && !choice.label.empty();
    severalCellTxt->setHidden(!shown);
    if (!shown) return;
    if (leaveClass.find("多胞胎生育") != std::string::npos) severalArray_ = {"2", "3", "4", "5", "6", "7", "8", "9"};
    else if (leaveClass == "喪假") severalArray_ = funeralArray_;
    else if (leaveClass == "小產假") severalArray_ = smallMaternityArray_;
    else severalArray_ = birthControlArray_;
    severalCellTxt->setPlaceholder(choice.placeholder);
    severalCellTxt->setLeftText(choice.label);
}

// ---- filling ----

void LeaveApplyDetailTableViewController::clearAndLabel() {
    reasonTxtView->textView()->setText("");
    reasonTxtView->leftLabel()->setText("請假事由:");
    reasonTxtView->setPlaceholderText("請輸入2~200字");
    reasonTxtView->placehoderShow();
    delPeoName->setText("");
    leaveTimeLabel->setText("");
    realLeaveTimeLabel->setText("");
    for (auto& f : {delPeoIDTxt, leaveTypeTxt, leaveClassTxt, startTimeTxt, endTimeTxt, schedualStartTime,
                    schedualEndTime, severalCellTxt})
        f->setText("");
    startTDate.reset();
    endTDate.reset();
    showSeveralCell = false;
    leaveTypeTxt->setPlaceholder(kChoose);
    for (auto& f : {leaveClassTxt, startTimeTxt, endTimeTxt, schedualStartTime, schedualEndTime})
        f->setPlaceholder(kChooseTypeFirst);
    leaveTypeTxt->setLeftText("請假類型:");
    leaveClassTxt->setLeftText("假別:");
    startTimeTxt->setLeftText("開始時間:");
    endTimeTxt->setLeftText("結束時間:");
    delPeoIDTxt->setLeftText("代理人工號:");
    schedualEndTime->setLeftText("請假結束排班日期:");
    bool oneDate = oneLeave_ && hasOneScheduleDate(oneLeave_->applyTypeValueDesc);
    schedualStartTime->setLeftText(oneDate ? "請假排班日期：" : "請假開始排班日期:");
    for (auto& f : {leaveTypeTxt, leaveClassTxt, startTimeTxt, endTimeTxt, severalCellTxt, schedualStartTime,
                    schedualEndTime})
        f->setRightImgName(kArrow);
    delPeoIDTxt->setRightImgName("");
}

void LeaveApplyDetailTableViewController::showRecord(const LeaveApplication& leave) {
    reasonTxtView->textView()->setText(leave.leaveReason);
    if (leave.leaveReason.empty()) reasonTxtView->placehoderShow();
    else reasonTxtView->placehoderHidden();
    delPeoIDTxt->setText(leave.agentEmpNo);
    delPeoName->setText(leave.agentEmpName);
    leaveTypeTxt->setText(leave.applyTypeValueDesc);
    leaveClassTxt->setText(leave.leaveTypeValueDesc);
    startTimeTxt->setText(leaveReformat(leave.leaveStartTime, kShownTime));
    endTimeTxt->setText(leaveReformat(leave.leaveEndTime, kShownTime));
    // The instants keep the minutes the fields show.
    startTDate = leaveParse(kShownTime, startTimeTxt->text());
    endTDate = leaveParse(kShownTime, endTimeTxt->text());
    schedualStartTime->setText(leaveReformat(leave.scheduleStartDate, kShownDay));
    schedualEndTime->setText(leaveReformat(leave.scheduleEndDate, kShownDay));
    realLeaveTimeLabel->setText(leave.applyDays ? applyDaysText(*leave.applyDays) : std::string());
    char serial[32] = "";
    if (leave.serialDays) std::snprintf(serial, sizeof serial, "%lld天", *leave.serialDays);
    leaveTimeLabel->setText(serial);
}

void LeaveApplyDetailTableViewController::fillFromRecord() {
    clearAndLabel();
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
    clearAndLabel();
    User user = leaveUser();
    LeaveApplication fresh;
    fresh.applyEmpName = fresh.empName = user.userName;
    fresh.applyEmpNo = fresh.empNo = user.userNo;
    formHeaderView()->viewWithFormHeader(fresh);
    delPeoIDTxt->setText(agentNo_);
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

// ---- modes, enabling and colours ----

void LeaveApplyDetailTableViewController::lock(FormTextField& field) {
    field.setEnabled(false);
    field.setRightImgName("");
}

void LeaveApplyDetailTableViewController::unlock(FormTextField& field) {
    field.setEnabled(true);
    field.setRightImgName(kArrow);
}

void LeaveApplyDetailTableViewController::canEdit() {
    reasonTxtView->textViewEdit();
    delPeoIDTxt->setEnabled(true);
    if (!oneLeave_) {
        unlock(*leaveTypeTxt);
        for (auto& f : {leaveClassTxt, severalCellTxt, startTimeTxt, endTimeTxt, schedualStartTime, schedualEndTime})
            lock(*f);
        return;
    }
    for (auto& f : {leaveTypeTxt, leaveClassTxt, severalCellTxt, schedualStartTime, schedualEndTime, startTimeTxt,
                    endTimeTxt})
        unlock(*f);
    const std::string& type = leaveTypeTxt->text();
    if (type == kMorningHours) lock(*startTimeTxt);
    else if (type == kAfternoonHours) lock(*endTimeTxt);
    else if (isHalfDay(type) || type == kFullDay) {
        lock(*startTimeTxt);
        lock(*endTimeTxt);
        if (type == kFullDay && isFixedLength(leaveClassTxt->text())) lock(*schedualEndTime);
    }
}

void LeaveApplyDetailTableViewController::canNotEdit() {
    for (auto& f : {leaveTypeTxt, leaveClassTxt, severalCellTxt, startTimeTxt, endTimeTxt, schedualStartTime,
                    schedualEndTime})
        lock(*f);
    reasonTxtView->textViewUnEdit();
    delPeoIDTxt->setEnabled(false);
}

void LeaveApplyDetailTableViewController::setFieldsEnabled(bool enabled) {
    if (!leaveTypeTxt) return;
    if (enabled) canEdit();
    else canNotEdit();
    reloadRows();
}

void LeaveApplyDetailTableViewController::applyFieldColor(hv::Color color) {
    if (!leaveTypeTxt) return;
    for (auto& f : {leaveClassTxt, leaveTypeTxt, startTimeTxt, endTimeTxt, delPeoIDTxt, severalCellTxt,
                    schedualStartTime, schedualEndTime})
        f->setTextColor(color);
    reasonTxtView->textView()->setTextColor(color);
    if (color == hv::Color::black()) fontBlackFields();
}

void LeaveApplyDetailTableViewController::fontBlackFields() {
    // Grey again exactly what a stored record's edit mode keeps locked.
    const std::string& type = leaveTypeTxt->text();
    auto grey = hv::Color::gray();
    if (type == kMorningHours) startTimeTxt->setTextColor(grey);
    else if (type == kAfternoonHours) endTimeTxt->setTextColor(grey);
    else if (isHalfDay(type) || type == kFullDay) {
        startTimeTxt->setTextColor(grey);
        endTimeTxt->setTextColor(grey);
        if (type == kFullDay && isFixedLength(leaveClassTxt->text())) schedualEndTime->setTextColor(grey);
    }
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

// ---- what counts as a change ----

bool LeaveApplyDetailTableViewController::differsFromRecord(const LeaveApplication& leave) const {
    return leaveTypeTxt->text() != leave.applyTypeValueDesc || leaveClassTxt->text() != leave.leaveTypeValueDesc ||
           delPeoIDTxt->text() != leave.agentEmpNo || reasonTxtView->textView()->text() != leave.leaveReason ||
           startTimeTxt->text() != leaveReformat(leave.leaveStartTime, kShownTime) ||
           endTimeTxt->text() != leaveReformat(leave.leaveEndTime, kShownTime) ||
           schedualStartTime->text() != leaveReformat(leave.scheduleStartDate, kShownDay) ||
           schedualEndTime->text() != leaveReformat(leave.scheduleEndDate, kShownDay);
}

bool LeaveApplyDetailTableViewController::somethingEntered() const {
    for (auto& f : {leaveTypeTxt, leaveClassTxt, startTimeTxt, endTimeTxt, schedualStartTime, schedualEndTime})
        if (!hv::Text::trim(f->text()).empty()) return true;
    if (!hv::Text::trim(reasonTxtView->textView()->text()).empty()) return true;
    if (hv::Text::trim(delPeoIDTxt->text()) != agentNo_) return true;
    return !photoBigView()->photoItem.empty();
}

bool LeaveApplyDetailTableViewController::isChanged() const {
    if (!leaveTypeTxt) return false;
    return oneLeave_ ? differsFromRecord(*oneLeave_) : somethingEntered();
}

std::vector<FormFieldRule> LeaveApplyDetailTableViewController::completenessRules() const {
    auto filled = [](const std::shared_ptr<FormTextField>& f) { return [f] { return !f->text().empty(); }; };
    std::vector<FormFieldRule> rules;
    for (auto& f : {leaveTypeTxt, leaveClassTxt, schedualStartTime, schedualEndTime, startTimeTxt, endTimeTxt,
                    delPeoIDTxt})
        rules.push_back({filled(f), {}});
    rules.push_back({[this] { return !delPeoName->text().empty(); }, {}});
    rules.push_back({[this] {
                         std::size_t n = hv::Text::utf16Length(reasonTxtView->textView()->text());
                         return n >= 2 && n <= kReasonMax;
                     },
                     {}});
    rules.push_back({[this] { return !(startTDate && endTDate && *endTDate < *startTDate); }, {}});
    rules.push_back({[this] {
                         return !isHourLeave(leaveTypeTxt->text()) || startTimeTxt->text() != endTimeTxt->text();
                     },
                     {}});
    // Only a positive number of actual days: "暫無信息" after a failed look-up is none.
    rules.push_back({[this] {
                         auto days = leadingNumber(realLeaveTimeLabel->text());
                         return days && *days > 0;
                     },
                     {}});
    rules.push_back({[this] {
                         if (!needsAttachment(leaveClassTxt->text())) return true;
                         const auto& panel = *photoBigView();
                         if (panel.photoItem.empty() || panel.myPhotoPoint == 0) return false;
                         bool recordHasGroup = oneLeave_ && !oneLeave_->affixGroupNo.empty();
                         return recordHasGroup || (panel.affixGroupNo && !panel.affixGroupNo->empty());
                     },
                     {}});
    return rules;
}

bool LeaveApplyDetailTableViewController::btnCheckInfo() const {
    return isChanged() && FormFieldRule::allPass(completenessRules());
}

// ---- pickers ----

std::vector<std::string> LeaveApplyDetailTableViewController::classOptions() const {
    const std::string& type = leaveTypeTxt->text();
    if (isHourLeave(type)) return array_;
    if (isHalfDay(type)) return halfDayArray_;
    return leaveClassDescArray_;
}

std::size_t LeaveApplyDetailTableViewController::numberOfRowsInComponent(hv::PickerView&, std::size_t) {
    switch (pickerTag_) {
        case kTypeTag: return leaveTypeDescArray_.size();
        case kClassTag: return classOptions().size();
        case kExtraTag: return severalArray_.size();
        default: return 1;
    }
}

std::string LeaveApplyDetailTableViewController::titleForRow(hv::PickerView&, std::size_t row, std::size_t) {
    const std::vector<std::string>* list = nullptr;
    std::vector<std::string> classes;
    if (pickerTag_ == kTypeTag) list = &leaveTypeDescArray_;
    else if (pickerTag_ == kExtraTag) list = &severalArray_;
    else if (pickerTag_ == kClassTag) list = &(classes = classOptions());
    return list && row < list->size() ? (*list)[row] : std::string();
}

std::shared_ptr<hv::DatePicker> LeaveApplyDetailTableViewController::newDatePicker(bool dateOnly) {
    auto picker = std::make_shared<hv::DatePicker>(hv::Rect(0, 50, hv::Screen::mainSize().width, 274));
    picker->setDatePickerMode(dateOnly ? hv::DatePicker::Mode::Date : hv::DatePicker::Mode::DateAndTime);
    myDatePIckerView = picker;
    return picker;
}

bool LeaveApplyDetailTableViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Left);
    if (&field == delPeoIDTxt.get()) {
        delPeoIDTxt->hvTextAlertTextShow(kAgentHint, agentCell_);
        return true;
    }
    if (&field == leaveTypeTxt.get() || &field == leaveClassTxt.get() || &field == severalCellTxt.get()) {
        pickerTag_ = &field == leaveTypeTxt.get() ? kTypeTag : &field == leaveClassTxt.get() ? kClassTag : kExtraTag;
        field.setInputView(myPickerView);
    } else if (&field == startTimeTxt.get() || &field == endTimeTxt.get()) {
        auto picker = newDatePicker(false);
        const std::string& type = leaveTypeTxt->text();
        // The other end of an hour leave lies 1 to 3 hours from the shift's.
        if (type == kMorningHours && startTDate) {
            picker->setMaximumDate(startTDate->dateByAddingTimeInterval(-18000));
            picker->setMinimumDate(startTDate->dateByAddingTimeInterval(-25200));
        } else if (type == kAfternoonHours && endTDate) {
            picker->setMaximumDate(endTDate->dateByAddingTimeInterval(-32400));
            picker->setMinimumDate(endTDate->dateByAddingTimeInterval(-39600));
        }
        pickerTag_ = &field == startTimeTxt.get() ? kStartTimeTag : kEndTimeTag;
        field.setInputView(picker);
    } else {
        pickerTag_ = &field == schedualStartTime.get() ? kScheduleStartTag : kScheduleEndTag;
        field.setInputView(newDatePicker(true));
    }
    field.setInputAccessoryView(toolbar_);
    myPickerView->reloadAllComponents();
    return true;
}

void LeaveApplyDetailTableViewController::cancelBtnClick() {
    tableView()->endEditing(true);
    textRight();
}

void LeaveApplyDetailTableViewController::closePicker() {
    tableView()->endEditing(true);
    textRight();
    btnCheck();
    pickerTag_ = kNoPicker;
}

void LeaveApplyDetailTableViewController::checkBtnClick() {
    int row = std::max(0, myPickerView->selectedRowInComponent(0));
    auto picked = [this] { return myDatePIckerView->date().dateByAddingTimeInterval(kCampusOffset); };
    switch (pickerTag_) {
        case kTypeTag: {
            if (static_cast<std::size_t>(row) >= leaveTypeDescArray_.size()) break;
            std::string chosen = leaveTypeDescArray_[row];
            if (chosen != leaveTypeTxt->text()) setBothLengths(kNoInfo);
            leaveTypeTxt->setText(chosen);
            lock(*startTimeTxt);
            lock(*endTimeTxt);
            unlock(*leaveClassTxt);
            unlock(*schedualStartTime);
            lock(*schedualEndTime);
            for (auto& f : {leaveClassTxt, startTimeTxt, endTimeTxt, schedualStartTime, schedualEndTime}) f->setText("");
            startTDate.reset();
            endTDate.reset();
            leaveClassTxt->setPlaceholder(kChoose);
            startTimeTxt->setPlaceholder("請選擇排班日期");
            endTimeTxt->setPlaceholder("請選擇排班日期");
            schedualStartTime->setPlaceholder(kChoose);
            schedualEndTime->setPlaceholder(kChoose);
            severalCellTxt->setText("");
            if (chosen == kFullDay) {
                schedualStartTime->setLeftText("請假開始排班日期：");
                schedualEndTime->setLeftText("請假結束排班日期：");
                schedualEndTime->setPlaceholder("請選擇請假開始排班日期");
            } else {
                schedualStartTime->setLeftText("請假排班日期：");
            }
            reloadRows();
            break;
        }
        case kClassTag: {
            auto options = classOptions();
            if (static_cast<std::size_t>(row) >= options.size()) break;
            std::string chosen = options[row];
            if (leaveTypeTxt->text() == kFullDay) {
                showSeveralCell = false;
                severalCellTxt->setText("");
                if (needsExtraChoice(chosen)) {
                    showSeveralCell = true;
                    for (auto& f : {startTimeTxt, endTimeTxt, schedualStartTime, schedualEndTime}) f->setText("");
                    startTDate.reset();
                    endTDate.reset();
                    setBothLengths(kNoInfo);
                }
                if (isFixedLength(chosen)) {
                    lock(*schedualEndTime);
                    if (needsExtraChoice(chosen)) lock(*schedualStartTime);
                    else unlock(*schedualStartTime);
                } else {
                    unlock(*schedualStartTime);
                }
                unlock(*severalCellTxt);
            }
            if (chosen == kAnnual && lastYearLeaveDaysNum_ > 0) {
                MixUtil::showError("上年度剩餘年假還有剩餘，將為您先請上年度剩餘年假");
                chosen = kLastYearAnnual;
            }
            if (chosen != leaveClassTxt->text()) {
                setBothLengths(kNoInfo);
                startTDate.reset();
                endTDate.reset();
            }
            leaveClassTxt->setText(chosen);
            lock(*startTimeTxt);
            lock(*endTimeTxt);
            for (auto& f : {schedualStartTime, schedualEndTime, startTimeTxt, endTimeTxt}) f->setText("");
            reloadRows();
            break;
        }
        case kExtraTag: {
            if (static_cast<std::size_t>(row) >= severalArray_.size()) break;
            severalCellTxt->setText(severalArray_[row]);
            for (auto& f : {startTimeTxt, endTimeTxt, schedualStartTime, schedualEndTime}) f->setText("");
            startTDate.reset();
            endTDate.reset();
            unlock(*schedualStartTime);
            lock(*schedualEndTime);
            setBothLengths(kNoInfo);
            break;
        }
        case kStartTimeTag:
        case kEndTimeTag: {
            if (!myDatePIckerView) break;
            auto& field = pickerTag_ == kStartTimeTag ? startTimeTxt : endTimeTxt;
            field->setText(leaveFormat(kShownTime, picked()));
            (pickerTag_ == kStartTimeTag ? startTDate : endTDate) = leaveParse(kShownTime, field->text());
            hourRule(pickerTag_);
            if (field->text().empty()) return;  // refused: the picker stays open for another time
            break;
        }
        case kScheduleStartTag: {
            if (!myDatePIckerView) break;
            schedualStartTime->setText(leaveFormat(kShownDay, picked()));
            if (auto day = leaveParse(kShownDay, schedualStartTime->text())) queryEmpClsInfo(*day, true);
            const std::string& type = leaveTypeTxt->text();
            if (type == kFullDay) schedualEndTime->setPlaceholder(kChoose);
            else if (type == kMorningHours) endTimeTxt->setPlaceholder(kChoose);
            else if (type == kAfternoonHours) startTimeTxt->setPlaceholder(kChoose);
            schedualEndTime->setTextColor(isFixedLength(leaveClassTxt->text()) ? hv::Color::gray() : hv::Color::black());
            break;
        }
        case kScheduleEndTag: {
            if (!myDatePIckerView) break;
            schedualEndTime->setText(leaveFormat(kShownDay, picked()));
            if (auto day = leaveParse(kShownDay, schedualEndTime->text())) queryEmpClsInfo(*day, false);
            break;
        }
        default: break;
    }
    closePicker();
}

void LeaveApplyDetailTableViewController::hourRule(int tag) {
    if (startTDate && endTDate) {
        float hours = static_cast<float>(endTDate->timeIntervalSinceDate(*startTDate) / 3600);
        const char* real = hours == 1.0f ? "0.125天" : hours == 2.0f ? "0.25天" : hours == 3.0f ? "0.375天" : nullptr;
        if (real) {
            leaveTimeLabel->setText("1天");
            realLeaveTimeLabel->setText(real);
            return;
        }
    }
    MixUtil::showError("小時假必須請1、2、3小時");
    if (tag == kStartTimeTag) {
        startTimeTxt->setText("");
        startTDate.reset();
    } else {
        endTimeTxt->setText("");
        endTDate.reset();
    }
    setBothLengths(kNoInfo);
}

// ---- the shift of a picked day ----

void LeaveApplyDetailTableViewController::queryEmpClsInfo(hv::Date day, bool start) {
    ServerRequest::post("hr/LeaveApply_queryEmpClsInfo.action")
        .params(hv::Json{{"eclsDate", leaveFormat(kServerFormat, day)}})
        .send(
            *this,
            [this, start](const hv::Json& answer) {
                const hv::Json* shift = answer.is_object() ? hv::jsonFind(answer, "empWorkClass") : nullptr;
                shiftArrived(shift && shift->is_object() ? hv::recordFromJson<ScheduledWorkClass>(*shift)
                                                         : ScheduledWorkClass{},
                             start);
            },
            [this](const hv::HttpError& error) { reportFailure(error); });
}

void LeaveApplyDetailTableViewController::shiftArrived(const ScheduledWorkClass& shift, bool start) {
    const std::string& type = leaveTypeTxt->text();
    const std::string& leaveClass = leaveClassTxt->text();
    if (!isFixedLength(leaveClass) && shift.isRestDay()) {
        MixUtil::showError("休息天不能請假！");
        endTimeTxt->setText("");
        schedualEndTime->setText("");
        endTDate.reset();
        if (start) {
            startTimeTxt->setText("");
            schedualStartTime->setText("");
            startTDate.reset();
        }
        setBothLengths(kNoInfo);
        btnCheck();  // the cleared dates leave nothing to save
        return;
    }
    auto amStart = leaveParse(kShiftFormat, shift.workStartTimeAm);
    auto amEnd = leaveParse(kShiftFormat, shift.workEndTimeAm);
    auto pmStart = leaveParse(kShiftFormat, shift.workStartTimePm);
    auto pmEnd = leaveParse(kShiftFormat, shift.workEndTimePm);
    auto shown = [](const std::optional<hv::Date>& d) { return d ? leaveFormat(kShownTime, *d) : std::string(); };
    auto grey = hv::Color::gray();

    if (start) {
        if (type == kFullDay) {
            startTimeTxt->setText(shown(amStart));
            startTimeTxt->setTextColor(grey);
            endTimeTxt->setText("");
            lock(*endTimeTxt);
            endTimeTxt->setTextColor(grey);
            startTDate = amStart;
            schedualEndTime->setText("");
            fullDayStart();
            return;
        }
        if (isHalfDay(type)) {
            bool morning = type == kMorning;
            startTimeTxt->setText(shown(morning ? amStart : pmStart));
            endTimeTxt->setText(shown(morning ? amEnd : pmEnd));
            startTimeTxt->setTextColor(grey);
            endTimeTxt->setTextColor(grey);
            startTDate = morning ? amStart : pmStart;
            endTDate = morning ? amEnd : pmEnd;
            leaveTimeLabel->setText("1天");
            realLeaveTimeLabel->setText("0.5天");
            schedualEndTime->setText(schedualStartTime->text());
        } else if (type == kMorningHours) {
            startTimeTxt->setText(shown(amStart));
            startTimeTxt->setTextColor(grey);
            endTimeTxt->setText("");
            unlock(*endTimeTxt);
            endTimeTxt->setTextColor(hv::Color::black());
            startTDate = amStart;
            endTDate.reset();
            schedualEndTime->setText(schedualStartTime->text());
        } else if (type == kAfternoonHours) {
            startTimeTxt->setText("");
            unlock(*startTimeTxt);
            startTimeTxt->setTextColor(hv::Color::black());
            endTimeTxt->setText(shown(pmEnd));
            endTimeTxt->setTextColor(grey);
            endTDate = pmEnd;
            startTDate.reset();
            schedualEndTime->setText(schedualStartTime->text());
        }
        btnCheck();
        return;
    }

    if (type != kFullDay) {
        btnCheck();
        return;
    }
    endTimeTxt->setText(shown(pmEnd));
    endTimeTxt->setTextColor(grey);
    endTDate = pmEnd;
    if (!isFixedLength(leaveClass)) {
        if (!startTDate || !endTDate) {
            setBothLengths(kNoInfo);
        } else {
            auto year = [](hv::Date d) { return leaveFormat("yyyy", d); };
            if (year(*startTDate) != year(*endTDate)) {
                MixUtil::showError("此假別不能跨年申請，請分兩筆請假！");
                endTimeTxt->setText("");
                endTDate.reset();
                return;
            }
            double seconds = endTDate->timeIntervalSinceDate(*startTDate);
            if (seconds < 0) {
                setBothLengths(kNoInfo);
            } else {
                leaveTimeLabel->setText(std::to_string(static_cast<long>(std::floor(seconds / kDay + 1))) + "天");
                auto first = leaveParse(kShownDay, schedualStartTime->text());
                auto last = leaveParse(kShownDay, schedualEndTime->text());
                if (first && last) queryRealDay(leaveFormat(kDayFormat, *first), leaveFormat(kDayFormat, *last));
            }
        }
    }
    btnCheck();
}

void LeaveApplyDetailTableViewController::fullDayStart() {
    const std::string& leaveClass = leaveClassTxt->text();
    if (needsExtraChoice(leaveClass) && severalCellTxt->text().empty()) {
        showSeveralCell = true;
        reloadRows();
        MixUtil::showError(extraChoiceOf(leaveClass).missingMessage);
        tableView()->endEditing(true);
        return;
    }
    if (auto days = fixedDays(leaveClass, severalCellTxt->text(), severalArray_); days && startTDate) {
        hv::Date last = startTDate->dateByAddingTimeInterval(double(*days - 1) * kDay);
        schedualEndTime->setText(leaveFormat(kShownDay, last));
        queryEmpClsInfo(last, false);
        setBothLengths(std::to_string(*days) + "天");
    } else {
        endTimeTxt->setText("");
        lock(*endTimeTxt);
        endTimeTxt->setTextColor(hv::Color::black());
        endTDate.reset();
        unlock(*schedualEndTime);
        setBothLengths(kNoInfo);
    }
    btnCheck();
}

// ---- the agent ----

void LeaveApplyDetailTableViewController::textFieldDidEndEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Left);
    if (&field == delPeoIDTxt.get()) agentEnded();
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
    if (text.empty()) {
        delPeoIDTxt->setRightImgName("wrong16");
        return;
    }
    if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    delPeoIDTxt->setText(text);
    isworkId(text);
}

bool LeaveApplyDetailTableViewController::isworkId(const std::string& text) {
    static const std::regex pattern("^[A-Z0-9][0-9]{5,7}$", std::regex::icase);
    if (std::regex_match(text, pattern) && text != leaveUser().userNo) {
        delPeoIDTxt->setBackgroundColor(hv::Color::white());
        queryEmpName();
        return true;
    }
    delPeoIDTxt->setRightImgName("wrong16");
    delPeoName->setText("");
    return false;
}

void LeaveApplyDetailTableViewController::queryEmpName() {
    std::string empNo = hv::Text::trim(delPeoIDTxt->text());
    if (!empNo.empty() && empNo[0] >= 'a' && empNo[0] <= 'z') empNo[0] = static_cast<char>(empNo[0] - 'a' + 'A');
    ServerRequest::post("hr/LeaveApply_queryEmpName.action")
        .params(hv::Json{{"empNo", empNo}})
        .send(
            *this,
            [this, empNo](const hv::Json& answer) {
                // A late answer for a number since replaced names nobody.
                if (hv::Text::trim(delPeoIDTxt->text()) != empNo) return;
                std::string name = answer.is_object() ? hv::jsonText(answer, "empName") : std::string();
                delPeoName->setText(name);
                if (name.empty()) {
                    delPeoIDTxt->setRightImgName("wrong16");
                    return;
                }
                delPeoIDTxt->setRightImgName("check16");
                delPeoIDTxt->hvTextAlertTextHidden();
                btnCheck();
            },
            [this](const hv::HttpError& error) { reportFailure(error); });
}

// ---- the reason ----

bool LeaveApplyDetailTableViewController::textViewShouldBeginEditing(hv::TextView& view) {
    view.setTextAlignment(hv::TextAlignment::Left);
    return true;
}

bool LeaveApplyDetailTableViewController::shouldChangeTextInRange(hv::TextView& view, hv::Range range,
                                                                   const std::string& replacement) {
    const std::string& text = view.text();
    std::size_t length = hv::Text::utf16Length(text);
    std::size_t kept = length - std::min(range.length, length);
    std::size_t added = hv::Text::utf16Length(replacement);
    if (kept + added <= kReasonMax) {
        if (replacement.empty() && range.location == 0 && range.length == 1) reasonTxtView->placehoderShow();
        else if (!replacement.empty()) reasonTxtView->placehoderHidden();
        return true;
    }
    std::size_t room = kReasonMax > kept ? kReasonMax - kept : 0;
    if (room == 0) return false;
    // As much of the replacement as fits, never half a character.
    std::string part;
    for (const auto& ch : hv::Text::composedCharacters(replacement)) {
        if (hv::Text::utf16Length(part) + hv::Text::utf16Length(ch) > room) break;
        part += ch;
    }
    if (!part.empty()) {
        view.setText(hv::Text::replaceUtf16(text, range.location, range.length, part));
        reasonTxtView->placehoderHidden();
    }
    return false;
}

void LeaveApplyDetailTableViewController::textViewDidChange(hv::TextView& view) {
    if (hv::Text::utf16Length(view.text()) > kReasonMax) view.setText(hv::Text::truncateUtf16(view.text(), kReasonMax));
    if (hv::Text::trim(view.text()).empty()) reasonTxtView->placehoderShow();
    else reasonTxtView->placehoderHidden();
}

void LeaveApplyDetailTableViewController::textViewDidEndEditing(hv::TextView& view) {
    view.setTextAlignment(hv::TextAlignment::Right);
    reasonEnded();
}

void LeaveApplyDetailTableViewController::reasonEnded() {
    std::size_t n = hv::Text::utf16Length(hv::Text::trim(reasonTxtView->textView()->text()));
    if (n > 250) {
        MixUtil::showError("請假事由不能超過250個字");
        return;
    }
    if (n < 2) {
        MixUtil::showError("請假事由不能少於2個字");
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
    queryApplyType();
    queryLeaveType();
    holidayGet();
    for (const char* column : {"JIE_JIA", "XIAOCHAN", "SANG_JIA"}) qureyWithTableName("HR_LEAVE_APPLY_B", column);
}

void LeaveApplyDetailTableViewController::queryPersonalInfo() {
    ServerRequest::post("hr/personalApply_queryPersonalInfo.action")
        .send(
            *this,
            [this](const hv::Json& answer) {
                const hv::Json* emp = answer.is_object() ? hv::jsonFind(answer, "emp") : nullptr;
                auto value = [emp](const char* key) {
                    std::string text = emp && emp->is_object() ? hv::jsonText(*emp, key) : std::string();
                    return text.empty() ? std::string(kNoInfo) : text;
                };
                mobilePhone_ = value("mobilePhone");
                weChatNo_ = value("weChatNo");
                showContactData();
            },
            [this](const hv::HttpError& error) { reportFailure(error); });
}

void LeaveApplyDetailTableViewController::queryApplyType() {
    ServerRequest::post("hr/LeaveApply_queryApplyType.action")
        .send(
            *this,
            [this](const hv::Json& answer) {
                leaveTypeDescArray_.clear();
                leaveTypeArray_.clear();
                const hv::Json* list = answer.is_object() ? hv::jsonFind(answer, "leaveApplyBList") : nullptr;
                for (const auto& row : list ? hv::recordsFromJson<LeaveApplication>(*list) : std::vector<LeaveApplication>{}) {
                    leaveTypeDescArray_.push_back(row.applyTypeValueDesc);
                    leaveTypeArray_.emplace_back(row.applyType, row.applyTypeValueDesc);
                }
            },
            [this](const hv::HttpError& error) { reportFailure(error); });
}

void LeaveApplyDetailTableViewController::queryLeaveType() {
    ServerRequest::post("hr/LeaveApply_queryLeaveType.action")
        .send(
            *this,
            [this](const hv::Json& answer) {
                leaveClassDescArray_.clear();
                leaveClassArray_.clear();
                const hv::Json* list = answer.is_object() ? hv::jsonFind(answer, "leaveApplyBList") : nullptr;
                for (const auto& row : list ? hv::recordsFromJson<LeaveApplication>(*list) : std::vector<LeaveApplication>{}) {
                    leaveClassDescArray_.push_back(row.leaveTypeValueDesc);
                    leaveClassArray_.emplace_back(row.leaveType, row.leaveTypeValueDesc);
                }
            },
            [this](const hv::HttpError& error) { reportFailure(error); });
}

void LeaveApplyDetailTableViewController::holidayGet() {
    ServerRequest::post("au/employeeSearch_queryEmployeeHoliday.action")
        .send(
            *this,
            [this](const hv::Json& answer) {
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
            },
            [this](const hv::HttpError& error) { reportFailure(error); });
}

void LeaveApplyDetailTableViewController::qureyWithTableName(const std::string& table, const std::string& column) {
    std::weak_ptr<hv::ViewController> weak = weak_from_this();
    CodeTables::shared().get(
        table, column, weak,
        [this, column](const CodeTables::Entries& entries) {
            std::vector<std::string> texts;
            for (const auto& entry : entries) texts.push_back(entry.valueDesc);
            if (column == "JIE_JIA") birthControlArray_ = std::move(texts);
            else if (column == "XIAOCHAN") smallMaternityArray_ = std::move(texts);
            else if (column == "SANG_JIA") funeralArray_ = std::move(texts);
        },
        [this](const hv::HttpError& error) { reportFailure(error); });
}

void LeaveApplyDetailTableViewController::queryRealDay(const std::string& start, const std::string& end) {
    ServerRequest::post("hr/LeaveApply_queryRealDay.action")
        .params(hv::Json{{"leaveStartTime", start}, {"leaveEndTime", end}})
        .send(
            *this,
            [this](const hv::Json& answer) {
                const hv::Json* days = answer.is_object() ? hv::jsonFind(answer, "realDay") : nullptr;
                std::string text = days ? hv::jsonAsText(*days) : std::string();
                realLeaveTimeLabel->setText(text.empty() ? std::string(kNoInfo) : text + "天");
                btnCheck();
            },
            [this](const hv::HttpError& error) {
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
    for (const auto& [code, text] : leaveTypeArray_)
        if (text == leaveTypeTxt->text()) {
            leave.applyType = code;
            leave.applyTypeValueDesc = text;
            break;
        }
    for (const auto& [code, text] : leaveClassArray_)
        if (text == leaveClassTxt->text()) {
            leave.leaveType = code;
            leave.leaveTypeValueDesc = text;
            break;
        }
    if (startTDate) leave.leaveStartTime = leaveFormat(kServerFormat, *startTDate);
    if (endTDate) leave.leaveEndTime = leaveFormat(kServerFormat, *endTDate);
    auto day = [](const std::string& shown) {
        auto d = leaveParse(kShownDay, shown);
        return d ? leaveFormat(kServerFormat, *d) : std::string();
    };
    leave.scheduleStartDate = day(schedualStartTime->text());
    leave.scheduleEndDate = day(schedualEndTime->text());
    if (auto serial = leadingNumber(leaveTimeLabel->text())) leave.serialDays = static_cast<long long>(*serial);
    if (auto real = leadingNumber(realLeaveTimeLabel->text())) leave.applyDays = *real;
    leave.leaveReason = reasonTxtView->textView()->text();
    leave.agentEmpNo = delPeoIDTxt->text();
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
    if (oneLeave_) {
        preLeaveInfo_ = *oneLeave_;
        oneLeave_ = assembled(*oneLeave_);
        insertLeaveOrUpdate(*oneLeave_, true);
        return;
    }
    User user = leaveUser();
    LeaveApplication fresh = assembled(LeaveApplication{});
    fresh.creater = fresh.applyEmpName = fresh.empName = user.userName;
    fresh.applyEmpNo = fresh.empNo = user.userNo;
    fresh.leaveApplyStatus = FormStatusCode::kOpen;
    insertLeaveOrUpdate(fresh, false);
}

void LeaveApplyDetailTableViewController::insertLeaveOrUpdate(const LeaveApplication& leave, bool isUpdate) {
    saveBtn()->setEnabled(false);
    saveBtn()->setAlpha(0.4);
    MixUtil::showMessage("保存中，請稍候。。。");
    hv::Json body{{"leaveApplyB", hv::recordToJson(leave)}};
    if (!isUpdate) body["deptNo"] = leaveUser().deptNo;
    ServerRequest::post(isUpdate ? "hr/LeaveApply_updateLeave.action" : "hr/LeaveApply_insertLeave.action")
        .params(std::move(body))
        .send(
            *this, [this, isUpdate](const hv::Json& answer) { saved(answer, isUpdate); },
            [this, isUpdate](const hv::HttpError& error) { saveFailed(error, isUpdate); });
}

void LeaveApplyDetailTableViewController::saved(const hv::Json& answer, bool isUpdate) {
    saveBtn()->setEnabled(true);
    saveBtn()->setAlpha(1.0);
    MixUtil::hideHud();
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
    auto pair = [](const std::string& a, const std::string& b) { return a + "-" + b; };
    formHeaderView()->formNoLabel->setText(leave.leaveFormNo);
    formHeaderView()->createrLabel->setText(pair(leave.applyEmpNo, leave.applyEmpName));
    formHeaderView()->userLabel->setText(pair(user.userNo, user.userName));
    showRecord(leave);
    MixUtil::showSuccess(isUpdate ? "修改成功" : "新增信息成功");
    showSeveralCell = false;
    delPeoIDTxt->setRightImgName("");
    if (leaveHID_) updateLeaveHState(*leaveHID_, FormStatusCode::kOpen);
    // Still editing, now the stored record's way.
    setFieldsEnabled(true);
    fontBlack();
    btnCheck();
}

void LeaveApplyDetailTableViewController::saveFailed(const hv::HttpError& error, bool isUpdate) {
    saveBtn()->setEnabled(true);
    saveBtn()->setAlpha(1.0);
    MixUtil::hideHud();
    if (isUpdate && preLeaveInfo_ && oneLeave_) {
        // The stored record as it was before the save; the entries stay on the form.
        const LeaveApplication& before = *preLeaveInfo_;
        LeaveApplication& leave = *oneLeave_;
        leave.applyType = before.applyType;
        leave.applyTypeValueDesc = before.applyTypeValueDesc;
        leave.leaveType = before.leaveType;
        leave.leaveTypeValueDesc = before.leaveTypeValueDesc;
        leave.leaveStartTime = before.leaveStartTime;
        leave.leaveEndTime = before.leaveEndTime;
        leave.serialDays = before.serialDays;
        leave.applyDays = before.applyDays;
        leave.leaveReason = before.leaveReason;
        leave.agentEmpNo = before.agentEmpNo;
        leave.agentEmpName = before.agentEmpName;
        leave.scheduleStartDate = before.scheduleStartDate;
        leave.scheduleEndDate = before.scheduleEndDate;
        leave.affixGroupNo = before.affixGroupNo;
    }
    btnCheck();
    reportFailure(error);
}

void LeaveApplyDetailTableViewController::updateLeaveHState(long long id, const std::string& state) {
    ServerRequest::post("hr/LeaveApply_updateLeaveHState.action")
        .params(hv::Json{{"leaveApplyHId", id}, {"state", state}})
        .send(
            *this,
            [this](const hv::Json&) {
                setStateBar(FormStatusCode::kOpen, "開立");
                if (oneLeave_) {
                    oneLeave_->leaveApplyStatusDesc = "開立";
                    oneLeave_->leaveApplyStatus = FormStatusCode::kOpen;
                }
                reloadRows();
            },
            [this](const hv::HttpError& error) { reportFailure(error); });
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
    MixUtil::showMessage("提交中，請稍候。。。");
    auto reenable = [this] {
        submitBtn()->setEnabled(true);
        submitBtn()->setAlpha(1.0);
        MixUtil::hideHud();
    };
    ServerRequest::post("hr/LeaveApply_isChecked.action")
        .params(hv::Json{{"leaveApplyB", hv::recordToJson(*oneLeave_)}})
        .send(
            *this,
            [this, reenable](const hv::Json& answer) {
                reenable();
                const hv::Json* more = answer.is_object() ? hv::jsonFind(answer, "moreOrEqual14") : nullptr;
                moreOrEqual14_ = more && !more->is_null() ? hv::jsonAsText(*more) : std::string();
                handOverToSignOff();
            },
            [this, reenable](const hv::HttpError& error) {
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
    auto page = hv::Storyboard::storyboardWithName(kStoryboard)->instantiateViewControllerWithIdentifier("needDataTVC");
    if (!page) return;
    if (auto* nav = navigationController()) nav->pushViewController(page, true);
}

void LeaveApplyDetailTableViewController::backAndSkip(LoginViewController&) {
    // As when the form comes into view again.
    viewWillAppear(false);
}
