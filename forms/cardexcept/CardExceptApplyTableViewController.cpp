#include "forms/cardexcept/CardExceptApplyTableViewController.h"

#include <cstdlib>

#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "forms/input/ReasonLimit.h"
#include "forms/model/FormStatusCode.h"
#include "forms/model/FormType.h"
#include "forms/model/WorkClass.h"
#include "forms/views/FormHeaderView.h"
#include "forms/views/FormStateView.h"
#include "platform/core/Log.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpError.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/attachments/PhotoScrollView.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"

namespace {

constexpr int kCeWindowMinutes = 7 * 60;
constexpr int kCeDayMinutes = 24 * 60;
constexpr int kCeNightShiftFrom = 15 * 60;  // a shift starting later than 15:00 ends the next day
constexpr double kCeCampusOffset = 28800;    // the pickers' values are read at UTC+8
constexpr double kCeRowHeight = 44;
constexpr double kCeReasonRowHeight = 60;

// Server texts are read and written at UTC+0 so that they keep their wall-clock reading.
std::optional<hv::Date> ceParse(const std::string& text, const char* pattern) {
    return hv::DateFormatter(pattern, std::nullopt, hv::TimeZone::gmt()).parse(text);
}
std::string ceFormat(hv::Date date, const char* pattern) {
    return hv::DateFormatter(pattern, std::nullopt, hv::TimeZone::gmt()).format(date);
}
std::string ceRewrite(const std::string& text, const char* from, const char* to) {
    auto date = ceParse(text, from);
    return date ? ceFormat(*date, to) : std::string();
}
constexpr const char* kCeServer = "yyyy-MM-dd'T'HH:mm:ss";

// "HH:mm" as minutes after midnight.
std::optional<int> ceMinutes(const std::string& hhmm) {
    auto date = ceParse(hhmm.size() == 5 ? hhmm + ":00" : hhmm, "HH:mm:ss");
    if (!date) return std::nullopt;
    long long s = static_cast<long long>(date->timeIntervalSince1970());
    return static_cast<int>(((s % 86400) + 86400) % 86400 / 60);
}

std::shared_ptr<hv::TableViewCell> ceRow(const std::string& caption, const std::shared_ptr<hv::View>& content,
                                        double height = kCeRowHeight) {
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Value1);
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    cell->setFrame(hv::Rect(0, 0, hv::Screen::mainSize().width, height));
    if (!caption.empty()) cell->textLabel()->setText(caption);
    if (content) cell->contentView()->addSubview(content);
    return cell;
}

std::shared_ptr<hv::Label> ceValueLabel() {
    double w = hv::Screen::mainSize().width;
    auto label = std::make_shared<hv::Label>(hv::Rect(110, 0, w - 125, kCeRowHeight));
    label->setTextAlignment(hv::TextAlignment::Right);
    return label;
}

bool ceContainsView(const hv::TableViewCellPtr& cell, const hv::View* view) {
    return cell && view && view->superview() == cell->contentView().get();
}

}  // namespace

// ---- opening ----

void CardExceptApplyTableViewController::setExcptInfo(const CardExceptApplication& record) {
    excptInfo_ = record;
    // Answers still on their way belong to the record shown before, and so does its shift.
    ++generation_;
    startWorkTime_.reset();
    endWorkTime_.reset();
    applyCount_.reset();
    timePickerView_.reset();  // shown again at this record's own punch
}

bool CardExceptApplyTableViewController::hasRecord() const {
    return excptInfo_.cardExceptApplyNo && !excptInfo_.cardExceptApplyNo->empty();
}

ApplicationFormFrame::Options CardExceptApplyTableViewController::options() const {
    Options o;
    o.notice = "注:請上傳相關監控照片";
    o.maxPhotoNum = 5;
    return o;
}

void CardExceptApplyTableViewController::viewDidLoad() {
    ApplicationFormFrame::viewDidLoad();
    setTitle("刷卡異常申請");
    std::weak_ptr<hv::ViewController> weak = weak_from_this();
    auto self = [weak] { return std::dynamic_pointer_cast<CardExceptApplyTableViewController>(weak.lock()); };
    auto me = std::dynamic_pointer_cast<CardExceptApplyTableViewController>(shared_from_this());
    double w = hv::Screen::mainSize().width;

    exceptDateLabel_ = ceValueLabel();
    exceptTypeLabel_ = ceValueLabel();
    workidDescLabel_ = ceValueLabel();
    applyTimesLabel_ = ceValueLabel();
    entranceTimeLabel_ = std::make_shared<hv::Label>(hv::Rect(110, 0, w - 125, 22));
    entrancePlaceLabel_ = std::make_shared<hv::Label>(hv::Rect(110, 22, w - 125, 22));
    entranceTimeLabel_->setTextAlignment(hv::TextAlignment::Right);
    entrancePlaceLabel_->setTextAlignment(hv::TextAlignment::Right);

    workDateText_ = std::make_shared<FormTextField>(hv::Rect(15, 0, w - 30, kCeRowHeight));
    workDateText_->setTag(kDayTag);
    workDateText_->setTextAlignment(hv::TextAlignment::Right);
    workDateText_->setDelegate(me);
    workDateText_->setAccessibilityIdentifier("workDateText");
    workTimeText_ = std::make_shared<FormTextField>(hv::Rect(15, 0, w - 30, kCeRowHeight));
    workTimeText_->setLabelSize(0, 0);
    workTimeText_->setTag(kTimeTag);
    workTimeText_->setTextAlignment(hv::TextAlignment::Center);
    workTimeText_->setDelegate(me);
    workTimeText_->setAccessibilityIdentifier("workTimeText");

    exceptReasonView_ = std::make_shared<FormTextView>(hv::Rect(15, 0, w - 30, kCeReasonRowHeight));
    exceptReasonView_->setPlaceholderText("不超過200字");
    exceptReasonView_->leftLabel()->setText("異常原因:");
    exceptReasonView_->setDelegate(me);
    exceptReasonView_->textView()->setAccessibilityIdentifier("exceptReasonView");

    auto enterBtn = std::make_shared<hv::Button>();
    enterBtn->setTitle("查看門禁記錄");
    enterBtn->setFrame(hv::Rect(0, 44, w, 30));
    enterBtn->addTarget(hv::ControlEvent::TouchUpInside, [self](hv::Control&) {
        if (auto form = self()) form->enterBtnClick();
    });

    // Photos uploaded for an exception that is left without saving go with it.
    if (auto item = navigationItem().leftBarButtonItem())
        if (auto back = std::dynamic_pointer_cast<hv::Button>(item->customView()))
            back->addTarget(hv::ControlEvent::TouchUpInside, [self](hv::Control&) {
                if (auto form = self()) form->removeUnsavedPhotos();
            });

    dateCell_ = ceRow("異常日期:", exceptDateLabel_);
    typeCell_ = ceRow("異常類型:", exceptTypeLabel_);
    workCell_ = ceRow("班別:", workidDescLabel_);
    dayCell_ = ceRow("", workDateText_);
    timeCell_ = ceRow("", workTimeText_);
    doorCell_ = ceRow("門禁記錄:", entranceTimeLabel_, 80);
    doorCell_->contentView()->addSubview(entrancePlaceLabel_);
    doorCell_->contentView()->addSubview(enterBtn);
    countCell_ = ceRow("本月已申請:", applyTimesLabel_);
    reasonCell_ = ceRow("", exceptReasonView_, kCeReasonRowHeight);
    reloadRows();
}

std::vector<std::shared_ptr<hv::TableViewCell>> CardExceptApplyTableViewController::fieldRows() {
    return {dateCell_, typeCell_, workCell_, dayCell_, timeCell_, doorCell_, countCell_, reasonCell_};
}

void CardExceptApplyTableViewController::viewWillAppear(bool animated) {
    // The shift comes first: the time check of this appearance reads it.
    queryWorkClass();
    hasSave_ = false;
    bool refill = !hasTap();
    ApplicationFormFrame::viewWillAppear(animated);
    if (refill && hasRecord() && !mayChange()) rightBarItem()->setTitle("");  // locked: the button does nothing
    queryUserInfo();
    workDateText_->setLeftText(excptInfo_.exceptionTypeNo.find('U') != std::string::npos ? "實際上班時間:"
                                                                                         : "實際下班時間:");
}

// ---- filling ----

void CardExceptApplyTableViewController::loadData() {
    const CardExceptApplication& f = excptInfo_;
    queryExceptCount();
    exceptDateLabel_->setText(ceRewrite(f.exceptionDate, kCeServer, "yyyy年MM月dd日"));
    workDateText_->setText(ceRewrite(f.exceptionDate, kCeServer, "yyyy-MM-dd"));

    stateText_ = FormStatusCode::text(FormStatusCode::Place::CardExceptStateBar, f.cardExceptApplyStatus, f.rejectReason);
    formStateView()->viewWithFormState(f.cardExceptApplyStatus, stateText_, true);
    exceptTypeLabel_->setText(f.exceptionTypeDesc);
    workidDescLabel_->setText(f.workidDesc);
    formHeaderView()->viewWithFormHeader(f);
    std::string no = f.applyEmpNo, name = f.applyEmpName;
    if (no.empty() || name.empty()) {
        auto user = User::stored();
        no = user ? user->userNo : "";
        name = user ? user->userName : "";
    }
    formHeaderView()->createrLabel->setText(no + "-" + name);

    if (hasRecord()) {
        std::string actual = storedActualTime();
        workTimeText_->setText(ceRewrite(actual, kCeServer, "HH:mm"));
        if (!actual.empty()) workDateText_->setText(ceRewrite(actual, kCeServer, "yyyy-MM-dd"));
        exceptReasonView_->textView()->setText(f.exceptionReason);
        if (f.exceptionReason.empty()) exceptReasonView_->placehoderShow();
        else exceptReasonView_->placehoderHidden();
        showPhotoBigView_ = f.entranceGuardTime.empty() || f.entranceGuardPos.empty();
        infoArray_ = std::array<std::string, 5>{workDateText_->text(), workTimeText_->text(), f.exceptionReason,
                                                f.actualComeTime, f.actualGoTime};
    } else {
        workTimeText_->setText("");
        exceptReasonView_->textView()->setText("");
        exceptReasonView_->placehoderShow();
        showPhotoBigView_ = false;
        infoArray_.reset();
    }
    showDoorRecord();
    refitReason();
}

void CardExceptApplyTableViewController::showDoorRecord() {
    const CardExceptApplication& f = excptInfo_;
    std::string time = ceRewrite(f.entranceGuardTime, kCeServer, "yyyy-MM-dd HH:mm:ss");
    entranceTimeLabel_->setText(time.empty() ? kNoData : time);
    entrancePlaceLabel_->setText(f.entranceGuardPos.empty() ? kNoData : f.entranceGuardPos);
}

void CardExceptApplyTableViewController::refitReason() {
    exceptReasonView_->setTextViewSize();
    textCellHeight_ = exceptReasonView_->textViewHeight();
    double h = textCellHeight_ > 30 ? textCellHeight_ + 30 : kCeReasonRowHeight;
    reasonCell_->setFrame(hv::Rect(0, 0, hv::Screen::mainSize().width, h));
    reloadRows();
}

std::optional<double> CardExceptApplyTableViewController::heightForRowAtIndexPath(hv::TableView& table,
                                                                               hv::IndexPath path) {
    auto cell = cellForRowAtIndexPath(table, path);
    if (ceContainsView(cell, photoBigView().get())) {
        photoBigView()->setHidden(!showPhotoBigView_);
        return showPhotoBigView_ ? photoBigView()->photoBigViewHeight() : 0;
    }
    if (ceContainsView(cell, formStateView().get())) {
        if (stateText_ == "開立" || stateText_ == "未處理" || stateText_.empty()) return 33;
    }
    return ApplicationFormFrame::heightForRowAtIndexPath(table, path);
}

std::optional<std::string> CardExceptApplyTableViewController::affixGroupNo() const {
    if (excptInfo_.affixGroupNo.empty()) return std::nullopt;
    return excptInfo_.affixGroupNo;
}

void CardExceptApplyTableViewController::removeUnsavedPhotos() {
    // A change asks first; "放棄" then takes a new form's photos.
    if (isChanged() && isEdit()) return;
    const auto& panel = photoBigView();
    bool panelHas = (panel->affixGroupNo && !panel->affixGroupNo->empty()) || !panel->photoItem.empty();
    if (!hasSave_ && excptInfo_.affixGroupNo.empty() && panelHas) panel->removeAllFile();
}

// ---- look-ups ----

void CardExceptApplyTableViewController::queryUserInfo() {
    unsigned asked = generation_;
    ServerRequest::post("hr/personalApply_queryPersonalInfo.action")
        .plain()
        .withToken(true)
        .send(*this,
              [this, asked](const hv::Json& answer) {
                  if (asked != generation_) return;
                  const hv::Json* emp = hv::jsonFind(answer, "emp");
                  if (!emp || !emp->is_object()) return;
                  User user = hv::recordFromJson<User>(*emp);
                  excptInfo_.applyDeptNo = user.deptNo;
                  excptInfo_.ownerDept = user.deptNo;
              },
              [this](const hv::HttpError& error) { reportFailure(error); });
}

void CardExceptApplyTableViewController::queryWorkClass() {
    unsigned asked = generation_;
    ServerRequest::post("hr/LeaveApply_queryWorkClass.action")
        .params(hv::Json{{"leaveStartTime", ceRewrite(excptInfo_.exceptionDate, kCeServer, "yyyy-MM-dd")}})
        .send(*this,
              [this, asked](const hv::Json& answer) {
                  if (asked != generation_) return;
                  const hv::Json* list = hv::jsonFind(answer, "workClass");
                  if (!list || !list->is_array() || list->empty()) return;
                  WorkClass first = hv::recordFromJson<WorkClass>(list->front());
                  auto start = ceMinutes(first.workStartTimeAm);
                  auto end = ceMinutes(first.workEndTimePm);
                  if (!start || !end) return;
                  startWorkTime_ = *start;
                  endWorkTime_ = *start > kCeNightShiftFrom ? *end + kCeDayMinutes : *end;
              },
              [this](const hv::HttpError& error) { reportFailure(error); });
}

void CardExceptApplyTableViewController::queryExceptCount() {
    unsigned asked = generation_;
    ServerRequest::get("hr/CardExceptApply_queryCardExceptCount.action")
        .query("exceptDate", excptInfo_.exceptionDate)
        .plain()
        .withToken(true)
        .send(*this,
              [this, asked](const hv::Json& answer) {
                  if (asked != generation_) return;
                  const hv::Json* counts = hv::jsonFind(answer, "exceptCount");
                  const hv::Json* mine = counts ? hv::jsonFind(*counts, excptInfo_.exceptionTypeNo) : nullptr;
                  long long n = 0;
                  if (mine && mine->is_number_integer()) n = mine->get<long long>();
                  else if (mine && mine->is_string()) n = std::atoll(mine->get<std::string>().c_str());
                  applyCount_ = n;
                  applyTimesLabel_->setText(std::to_string(n) + "次");
              },
              [this](const hv::HttpError& error) { reportFailure(error); });
}

void CardExceptApplyTableViewController::queryMenJin() {
    unsigned asked = generation_;
    ServerRequest::post("hr/CardExceptApply_queryMenJin.action")
        .plain()
        .withToken(true)
        .params(hv::Json{{"strDate", workDateText_->text() + " " + workTimeText_->text() + ":00"},
                         {"type", excptInfo_.exceptionTypeNo}})
        .send(*this,
              [this, asked](const hv::Json& answer) {
                  if (asked != generation_) return;
                  const hv::Json* date = hv::jsonFind(answer, "cardDate");
                  const hv::Json* place = hv::jsonFind(answer, "cardPlace");
                  std::string cardDate = date && date->is_string() ? date->get<std::string>() : "";
                  std::string cardPlace = place && place->is_string() ? place->get<std::string>() : "";
                  excptInfo_.entranceGuardTime = ceRewrite(cardDate, "yyyy/MM/dd HH:mm:ss", kCeServer);
                  excptInfo_.entranceGuardPos = cardPlace;
                  showDoorRecord();
                  showPhotoBigView_ = cardDate.empty() || cardPlace.empty();
                  photoBigView()->setIsEdit(true);
                  reloadRows();
                  btnCheck();
              },
              [this](const hv::HttpError& error) { reportFailure(error); });
}

void CardExceptApplyTableViewController::enterBtnClick() {
    auto board = hv::Storyboard::storyboardWithName(kStoryboard);
    auto screen = board->instantiateViewControllerWithIdentifier(
        kEntranceIdentifier, hv::Json{{"exceptDate", ceRewrite(excptInfo_.exceptionDate, kCeServer, "yyyy-MM-dd")}});
    if (!screen) {
        HV_LOG("CardExceptApplyTableViewController: the door-record screen is not built");
        return;
    }
    setHasTap(true);
    if (auto* nav = navigationController()) nav->pushViewController(screen, true);
}

// ---- modes and rights ----

bool CardExceptApplyTableViewController::mayChange() const {
    if (!FormStatusCode::isChangeable(excptInfo_.cardExceptApplyStatus) && !excptInfo_.cardExceptApplyStatus.empty())
        return false;
    return !hasRecord() || isApplicant(excptInfo_.applyEmpNo, excptInfo_.applyEmpName);
}

void CardExceptApplyTableViewController::setFieldsEnabled(bool enabled) {
    workDateText_->setEnabled(enabled);
    workTimeText_->setEnabled(enabled);
    exceptReasonView_->textView()->setEditable(enabled);
    if (!enabled) view()->endEditing(true);
}

void CardExceptApplyTableViewController::applyFieldColor(hv::Color color) {
    workDateText_->setTextColor(color);
    workTimeText_->setTextColor(color);
    exceptReasonView_->textView()->setTextColor(color);
}

// ---- change test and button rule ----

bool CardExceptApplyTableViewController::isChanged() const {
    std::array<std::string, 3> expected;
    if (infoArray_) expected = {(*infoArray_)[0], (*infoArray_)[1], (*infoArray_)[2]};
    else expected = {ceRewrite(excptInfo_.exceptionDate, kCeServer, "yyyy-MM-dd"), "", ""};
    return workDateText_->text() != expected[0] || workTimeText_->text() != expected[1] ||
           exceptReasonView_->textView()->text() != expected[2];
}

bool CardExceptApplyTableViewController::hasDoorRecord() const {
    return !excptInfo_.entranceGuardPos.empty() && !excptInfo_.entranceGuardTime.empty();
}

bool CardExceptApplyTableViewController::hasUploadedPhoto() const {
    const auto& panel = photoBigView();
    return !panel->photoItem.empty() && panel->affixGroupNo && !panel->affixGroupNo->empty();
}

bool CardExceptApplyTableViewController::photosPresent() const {
    if (hasDoorRecord()) return true;
    const auto& panel = photoBigView();
    bool panelGroup = panel->affixGroupNo && !panel->affixGroupNo->empty();
    return panel->myPhotoPoint != 0 && (!excptInfo_.affixGroupNo.empty() || panelGroup);
}

std::vector<FormFieldRule> CardExceptApplyTableViewController::completenessRules() const {
    return {
        {[this] { return !workDateText_->text().empty() && !workTimeText_->text().empty(); }, ""},
        {[this] { return photosPresent(); }, ""},
        {[this] {
             const std::string& reason = exceptReasonView_->textView()->text();
             return !reason.empty() && hv::Text::utf16Length(reason) <= kReasonLimit;
         },
         ""},
    };
}

// ---- pickers ----

void CardExceptApplyTableViewController::creatPicker() {
    if (pickerView_) return;
    auto size = hv::Screen::mainSize();
    pickerView_ = std::make_shared<hv::View>(hv::Rect(0, size.height - 300, size.width, 300));
    pickerView_->setBackgroundColor(hv::Color::white());
    auto bar = std::make_shared<hv::View>(hv::Rect(0, 0, size.width, 50));
    std::weak_ptr<hv::ViewController> weak = weak_from_this();
    auto self = [weak] { return std::dynamic_pointer_cast<CardExceptApplyTableViewController>(weak.lock()); };
    auto cancel = std::make_shared<hv::Button>();
    cancel->setFrame(hv::Rect(20, 8, 50, 30));
    cancel->setTitle("取消");
    cancel->addTarget(hv::ControlEvent::TouchUpInside, [self](hv::Control&) {
        if (auto form = self()) form->cancelBtnClick();
    });
    auto check = std::make_shared<hv::Button>();
    check->setFrame(hv::Rect(size.width - 70, 8, 50, 30));
    check->setTitle("確定");
    check->addTarget(hv::ControlEvent::TouchUpInside, [self](hv::Control&) {
        if (auto form = self()) form->checkBtnClick();
    });
    bar->addSubview(cancel);
    bar->addSubview(check);
    pickerView_->addSubview(bar);
}

bool CardExceptApplyTableViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    if (field.tag() != kDayTag && field.tag() != kTimeTag) return true;
    if (field.tag() == kTimeTag && workDateText_->text().empty()) {
        MixUtil::showError("請先選擇日期!");
        return false;
    }
    field.setTextAlignment(hv::TextAlignment::Left);
    objUI_ = field.tag();
    creatPicker();
    for (const auto& sub : std::vector<hv::ViewPtr>(pickerView_->subviews()))
        if (sub->tag() == kTimePickerTag || sub->tag() == kDatePickerTag) sub->removeFromSuperview();
    double w = hv::Screen::mainSize().width;
    if (field.tag() == kDayTag) {
        datePickerView_ = std::make_shared<hv::DatePicker>(hv::Rect(0, 50, w, 250));
        datePickerView_->setDatePickerMode(hv::DatePicker::Mode::Date);
        datePickerView_->setTag(kDatePickerTag);
        if (auto day = ceParse(excptInfo_.exceptionDate, kCeServer)) {
            hv::Date shown = day->dateByAddingTimeInterval(-kCeCampusOffset);
            datePickerView_->setMinimumDate(shown.dateByAddingTimeInterval(-86400));
            datePickerView_->setMaximumDate(shown.dateByAddingTimeInterval(86400));
            datePickerView_->setDate(shown);
        }
        pickerView_->addSubview(datePickerView_);
    } else {
        if (!timePickerView_) {
            timePickerView_ = std::make_shared<hv::DatePicker>(hv::Rect(0, 50, w, 250));
            timePickerView_->setDatePickerMode(hv::DatePicker::Mode::Time);
            timePickerView_->setTag(kTimePickerTag);
            // First shown at the punch the exception is about.
            auto at = isStart() ? startWorkTime_ : endWorkTime_;
            double seconds = at ? (*at % kCeDayMinutes) * 60.0 : 0;
            timePickerView_->setDate(hv::Date::fromTimeIntervalSince1970(seconds - kCeCampusOffset));
        }
        pickerView_->addSubview(timePickerView_);
    }
    field.setInputView(pickerView_);
    return true;
}

void CardExceptApplyTableViewController::cancelBtnClick() { view()->endEditing(true); }

bool CardExceptApplyTableViewController::timeInWindow(int minutes) const {
    auto anchor = isStart() ? startWorkTime_ : endWorkTime_;
    if (!anchor) return true;  // no shift known: the server judges
    int d = std::abs(minutes - *anchor % kCeDayMinutes) % kCeDayMinutes;
    return std::min(d, kCeDayMinutes - d) <= kCeWindowMinutes;
}

void CardExceptApplyTableViewController::checkBtnClick() {
    if (objUI_ == kDayTag && datePickerView_) {
        workDateText_->setText(
            ceFormat(datePickerView_->date().dateByAddingTimeInterval(kCeCampusOffset), "yyyy-MM-dd"));
    } else if (objUI_ == kTimeTag && timePickerView_) {
        std::string picked = ceFormat(timePickerView_->date().dateByAddingTimeInterval(kCeCampusOffset), "HH:mm");
        auto minutes = ceMinutes(picked);
        if (!minutes || !timeInWindow(*minutes)) {
            MixUtil::showError(isStart() ? "所選時間不在上班前後7小時內" : "所選時間不在下班前後7小時內");
            return;
        }
        workTimeText_->setText(picked);
    }
    view()->endEditing(true);
}

void CardExceptApplyTableViewController::textFieldDidEndEditing(hv::TextField& field) {
    field.setTextAlignment(field.tag() == kTimeTag ? hv::TextAlignment::Center : hv::TextAlignment::Right);
    if (field.tag() != kDayTag && field.tag() != kTimeTag) return;
    if (!workDateText_->text().empty() && !workTimeText_->text().empty()) queryMenJin();
}

// ---- the reason ----

void CardExceptApplyTableViewController::textViewDidBeginEditing(hv::TextView& view) {
    view.setTextAlignment(hv::TextAlignment::Left);
    view.setScrollEnabled(true);
    objUI_ = kReasonTag;
}

bool CardExceptApplyTableViewController::shouldChangeTextInRange(hv::TextView& view, hv::Range range,
                                                                 const std::string& replacement) {
    bool allowed = ReasonLimit::shouldChange(view, range, replacement, kReasonLimit);
    if (allowed && !replacement.empty()) exceptReasonView_->placehoderHidden();
    return allowed;
}

void CardExceptApplyTableViewController::textViewDidChange(hv::TextView& view) {
    ReasonLimit::cut(view, kReasonLimit);
    if (hv::Text::trim(view.text()).empty()) exceptReasonView_->placehoderShow();
    else exceptReasonView_->placehoderHidden();
}

void CardExceptApplyTableViewController::textViewDidEndEditing(hv::TextView& view) {
    view.setTextAlignment(hv::TextAlignment::Right);
    view.setScrollEnabled(false);
    refitReason();
    btnCheck();
}

// ---- saving and submitting ----

std::string CardExceptApplyTableViewController::storedActualTime() const {
    if (excptInfo_.exceptionTypeNo == "U") return excptInfo_.actualComeTime;
    if (excptInfo_.exceptionTypeNo == "V") return excptInfo_.actualGoTime;
    return {};
}

std::string CardExceptApplyTableViewController::actualTimeText() const {
    return workDateText_->text() + "T" + workTimeText_->text() + ":00";
}

const char* CardExceptApplyTableViewController::emptyTimeMessage() const {
    return isStart() ? "實際上班時間不能為空！" : "實際下班時間不能為空！";
}

std::optional<std::string> CardExceptApplyTableViewController::monthLimitMessage() const {
    long long n = applyCount_.value_or(0);
    if (isStart() && n >= 2) return "上班異常每月只可以申請2次";
    if (!isStart() && n >= 3) return "下班異常每月只可以申請3次";
    return std::nullopt;
}

void CardExceptApplyTableViewController::saveBtnClick() {
    view()->endEditing(true);
    auto user = User::stored();
    bool timeGiven = !workDateText_->text().empty() && !workTimeText_->text().empty();
    const std::string& reason = exceptReasonView_->textView()->text();
    if (!FormFieldRule::check({
            {[&] { return timeGiven; }, emptyTimeMessage()},
            {[this] { return !monthLimitMessage(); }, monthLimitMessage().value_or("")},
            {[&] { return !reason.empty(); }, "異常原因不能為空！"},
            {[this] { return hasDoorRecord() || hasUploadedPhoto(); }, "請上傳相關監控照片"},
        }))
        return;

    CardExceptApplication form = excptInfo_;
    if (form.exceptionTypeNo == "U") form.actualComeTime = actualTimeText();
    else if (form.exceptionTypeNo == "V") form.actualGoTime = actualTimeText();
    form.exceptionReason = reason;
    form.affixGroupNo = photoBigView()->affixGroupNo.value_or("");
    bool stored = hasRecord();
    ServerRequest request = ServerRequest::post(stored ? "hr/CardExceptApply_updateCardExcept.action"
                                                       : "hr/CardExceptApply_insertCardExcept.action");
    if (stored) {
        form.modifyUser = user ? user->userNo : "";
        request.params(hv::Json{{"cardExceptApplyB", hv::recordToJson(form)}});
    } else {
        hv::Json body{{"cardExcept", hv::recordToJson(form)}};
        if (!form.applyDeptNo.empty()) body["deptNo"] = form.applyDeptNo;
        request.params(body);
    }
    // What the screen keeps is the record as last stored; a failed save leaves it so.
    excptInfo_.affixGroupNo = form.affixGroupNo;
    excptInfo_.modifyUser = form.modifyUser;
    MixUtil::showMessage("保存中，請稍候。。。");
    unsigned asked = generation_;
    request.plain().withToken(true).send(
        *this,
        [this, asked, form, stored](const hv::Json& answer) {
            MixUtil::hideHud();
            if (asked != generation_) return;
            hasSave_ = true;
            MixUtil::showSuccess("已成功保存！");
            if (stored) {
                excptInfo_ = form;
            } else if (const hv::Json* saved = hv::jsonFind(answer, "cardExcept"); saved && saved->is_object()) {
                excptInfo_ = hv::recordFromJson<CardExceptApplication>(*saved);
            }
            loadData();
            if (isEdit()) {
                // The refill of a new form leaves the panel read-only until edit mode is entered again.
                photoBigView()->setIsEdit(stored);
            }
            btnCheck();
        },
        [this](const hv::HttpError& error) {
            MixUtil::hideHud();
            reportFailure(error);
        });
}

void CardExceptApplyTableViewController::submitBtnClick() {
    view()->endEditing(true);
    bool timeGiven = !workDateText_->text().empty() && !workTimeText_->text().empty();
    if (!FormFieldRule::check({
            {[&] { return timeGiven; }, emptyTimeMessage()},
            {[this] { return hasDoorRecord() || hasUploadedPhoto(); }, "請上傳相關監控照片"},
            {[this] { return excptInfo_.cardExceptApplyNo.has_value(); }, "請先保存再提交！"},
            {[this] {
                 const std::string& t = excptInfo_.exceptionTypeNo;
                 return (t != "U" && t != "V") || actualTimeText() == storedActualTime();
             },
             "請先保存再提交！"},
            {[this] { return !monthLimitMessage(); }, monthLimitMessage().value_or("")},
        }))
        return;
    handOverToSignOff();
}

ApplicationFormFrame::HandOver CardExceptApplyTableViewController::handOver() const {
    HandOver h;
    h.type = &FormType::cardExcept();
    h.formNo = excptInfo_.cardExceptApplyNo.value_or("");
    h.applyHId = excptInfo_.cardExceptApplyHId;
    h.applyEmpNo = excptInfo_.empNo;
    h.formState = stateText_;
    h.cardExceptType = excptInfo_.exceptionTypeNo;
    return h;
}
