/*
 * Runs the form for a card-punch exception: it shows the record, lets the user pick the actual day
 * and time, looks up the door record for them, and gives the base frame the checks and the record
 * to save. Edits stay in the fields until recordToSend copies them into sending_; recordSaved then
 * makes the result the new excptInfo_. Look-ups answer later, so each remembers generation_ when
 * asking and drops its answer if setExcptInfo has run since. Type "U" uses the coming time, "V"
 * the going time.
 */
#include "forms/cardexcept/CardExceptApplyTableViewController.h"

#include <cstdlib>
#include <tuple>

#include "core/CampusCalendar.h"
#include "core/MixUtil.h"
#include "core/ServerDate.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "ui/fields/ReasonField.h"
#include "forms/model/FormStatusCode.h"
#include "forms/model/FormType.h"
#include "forms/model/WorkClass.h"
#include "forms/views/CaptionedRows.h"
#include "forms/views/FormHeaderView.h"
#include "forms/views/FormStateView.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpError.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/attachments/PhotoScrollView.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"
#include "ui/pickers/PickerSheet.h"

namespace {

// These are minutes: 420, 1440 and 900. Shift times count from midnight of the day the shift
// starts, so an end of 1440 or more lies on the next day.
constexpr int kCeWindowMinutes = 7 * 60;
constexpr int kCeDayMinutes = 24 * 60;
constexpr int kCeNightShiftFrom = 15 * 60;  // a shift starting later than 15:00 ends the next day
constexpr double kCeRowHeight = 44;
constexpr double kCeReasonRowHeight = 60;

// The pickers work on campus wall-clock values held at UTC+0.
std::optional<hv::Date> ceParse(const std::string& text, const char* pattern) {
    // Parsing and formatting in the same fixed zone keeps the clock values as written, and adding
    // 86400 seconds then moves exactly one calendar day, with no daylight-saving jump.
    return hv::DateFormatter(pattern, std::nullopt, hv::TimeZone::gmt()).parse(text);
}
std::string ceFormat(hv::Date date, const char* pattern) {
    return hv::DateFormatter(pattern, std::nullopt, hv::TimeZone::gmt()).format(date);
}
constexpr const char* kCeDay = "yyyy-MM-dd";
constexpr const char* kCeTime = "HH:mm";

// "HH:mm" as minutes after midnight.
std::optional<int> ceMinutes(const std::string& hhmm) {
    // A five-character text such as "07:30" gets its seconds added; any other length is parsed as
    // it stands. Text that does not parse gives nothing.
    auto date = ceParse(hhmm.size() == 5 ? hhmm + ":00" : hhmm, "HH:mm:ss");
    if (!date) return std::nullopt;
    long long s = static_cast<long long>(date->timeIntervalSince1970());
    // Keeps only the time of day, whatever date the parser filled in; adding 86400 before the
    // second remainder brings moments before 1970 into range too. For "07:30" this leaves 27000
    // seconds, which is 450 minutes.
    return static_cast<int>(((s % 86400) + 86400) % 86400 / 60);
}

// Captions at the left, values right-aligned beside them; the door record has two half lines.
constexpr CaptionedRows::Columns kCeColumns{.captionWidth = 95, .valueLeft = 110, .lineHeight = kCeRowHeight, .valueRight = true};
const CaptionedRows kCeRows(kCeColumns);
const CaptionedRows kCeDoorRows({.captionWidth = 95, .valueLeft = 110, .lineHeight = kCeRowHeight / 2, .valueRight = true});

// A row of one caption and its value label, which is returned.
std::shared_ptr<hv::Label> ceLine(std::shared_ptr<hv::TableViewCell>& row, const std::string& caption) {
    // The caller's row pointer is replaced by a new row, and the returned label already sits in
    // it, so callers keep both.
    row = CaptionedRows::row(kCeRowHeight);
    return kCeRows.line(*row, 0, caption);
}

// A row holding the form's own view.
std::shared_ptr<hv::TableViewCell> ceHolding(const std::shared_ptr<hv::View>& view, double height = kCeRowHeight) {
    auto row = CaptionedRows::row(height);
    row->contentView()->addSubview(view);
    return row;
}

bool ceContainsView(const hv::TableViewCellPtr& cell, const hv::View* view) {
    // Only a direct child of the content view counts; a null cell or view gives false.
    return cell && view && view->superview() == cell->contentView().get();
}

}  // namespace

// ---- opening ----

void CardExceptApplyTableViewController::setExcptInfo(const CardExceptApplication& record) {
    // Touches no widget, so it may run before the view is loaded, as it does in the registered
    // factory. The record reaches the screen through loadData.
    excptInfo_ = record;
    // Answers still on their way belong to the record shown before, and so does its shift.
    ++generation_;
    startWorkTime_.reset();
    endWorkTime_.reset();
    applyCount_.reset();
    timeShownLast_.reset();  // shown again at this record's own punch
}

bool CardExceptApplyTableViewController::hasRecord() const {
    // The application number marks a stored form. An absent number and an empty one both mean it
    // has not been saved yet.
    return excptInfo_.cardExceptApplyNo && !excptInfo_.cardExceptApplyNo->empty();
}

ApplicationFormFrame::Options CardExceptApplyTableViewController::options() const {
    return {.notice = "注:請上傳相關監控照片", .maxPhotoNum = 5, .plainStateRowHeight = 33};
}

ApplicationFormFrame::SaveRoad CardExceptApplyTableViewController::saveRoad() const {
    return {.insertPath = "hr/CardExceptApply_insertCardExcept.action",
            .updatePath = "hr/CardExceptApply_updateCardExcept.action",
            .recordKey = "cardExcept",
            .updateKey = "cardExceptApplyB",
            .plainClient = true,
            .insertedText = "已成功保存！",
            .updatedText = "已成功保存！"};
}

void CardExceptApplyTableViewController::viewDidLoad() {
    ApplicationFormFrame::viewDidLoad();
    setTitle("刷卡異常申請");
    // The delegates need a shared pointer to this controller, so it must already be owned by one,
    // as it is when the registered factory makes it.
    auto me = std::dynamic_pointer_cast<CardExceptApplyTableViewController>(shared_from_this());
    double w = hv::Screen::mainSize().width;

    workDateText_ = std::make_shared<FormTextField>(hv::Rect(15, 0, w - 30, kCeRowHeight));
    workDateText_->setTextAlignment(hv::TextAlignment::Right);
    workDateText_->setDelegate(me);
    workDateText_->setAccessibilityIdentifier("workDateText");
    workTimeText_ = std::make_shared<FormTextField>(hv::Rect(15, 0, w - 30, kCeRowHeight));
    // The time field gives up its caption space, since the caption set on the day field in
    // viewWillAppear covers both.
    workTimeText_->setLabelSize(0, 0);
    workTimeText_->setTextAlignment(hv::TextAlignment::Center);
    workTimeText_->setDelegate(me);
    workTimeText_->setAccessibilityIdentifier("workTimeText");

    reason_ = ReasonField::make(hv::Rect(15, 0, w - 30, kCeReasonRowHeight),
                                {"異常原因:", "不超過200字", "exceptReasonView", kReasonLimit});
    // The row takes its new height once the text is finished, and only then is the button state
    // worked out again.
    reason_->onEnded(hv::guarded(this, [this] {
        refitReason();
        btnCheck();
    }));
    exceptReasonView_ = reason_->view();

    auto enterBtn = std::make_shared<hv::Button>();
    enterBtn->setTitle("查看門禁記錄");
    // The two half lines of the door record take 22 points each, so the button starts at 44 and
    // ends at 74 in a row of 80.
    enterBtn->setFrame(hv::Rect(0, 44, w, 30));
    enterBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { enterBtnClick(); }));

    // Photos uploaded for an exception that is left without saving go with it.
    if (auto item = navigationItem().leftBarButtonItem())
        if (auto back = std::dynamic_pointer_cast<hv::Button>(item->customView()))
            back->addTarget(hv::ControlEvent::TouchUpInside,
                            hv::guarded(this, [this](hv::Control&) { removeUnsavedPhotos(); }));

    // Each ceLine call creates the row as well as its label, so all the cell members are set
    // before the reloadRows at the end.
    exceptDateLabel_ = ceLine(dateCell_, "異常日期:");
    exceptTypeLabel_ = ceLine(typeCell_, "異常類型:");
    workidDescLabel_ = ceLine(workCell_, "班別:");
    dayCell_ = ceHolding(workDateText_);
    timeCell_ = ceHolding(workTimeText_);
    doorCell_ = ceHolding(enterBtn, 80);
    // Both lines go into the row that already holds the button: the time at 0 and the place at 22,
    // the second without a caption.
    entranceTimeLabel_ = kCeDoorRows.line(*doorCell_, 0, "門禁記錄:");
    entrancePlaceLabel_ = kCeDoorRows.line(*doorCell_, kCeRowHeight / 2, "");
    applyTimesLabel_ = ceLine(countCell_, "本月已申請:");
    reasonCell_ = ceHolding(exceptReasonView_, kCeReasonRowHeight);
    // The field entries wrap the widgets made above, so those must exist first, and the frame is
    // given the map only once it is filled.
    declareFields();
    useFields(fields_);
    reloadRows();
}

// Ties each editable widget to the record: the reader gives the text to show, the writer puts it
// back, and the rules say when it is acceptable. Filling, change test, assembling and failure
// messages all work from these entries, so a new editable field has to be added here.
void CardExceptApplyTableViewController::declareFields() {
    using R = CardExceptApplication;
    // The actual punch is one server date spread over the two fields; which member holds
    // it follows the exception's type. Before any application the form starts on the day.
    auto actual = [](R& r) -> std::string* {
        if (r.exceptionTypeNo == "U") return &r.actualComeTime;
        if (r.exceptionTypeNo == "V") return &r.actualGoTime;
        // For any other type there is no member to hold the time, and the writers below leave the
        // record alone.
        return nullptr;
    };
    auto stored = [](const R& r) {
        // An application not yet saved counts as having no time, even if its record carries one.
        if (!r.cardExceptApplyNo || r.cardExceptApplyNo->empty()) return std::string();
        return r.exceptionTypeNo == "U" ? r.actualComeTime : r.exceptionTypeNo == "V" ? r.actualGoTime : std::string();
    };
    auto dayOf = [this, stored](const R& r) {
        std::string time = stored(r);
        // Without a stored time the day field still starts filled, with the day punchDay expects,
        // while the time is left for the user to pick.
        return time.empty() ? punchDay(r) : ServerDate::reformat(time, kCeDay);
    };
    auto writeDay = [actual](R& r, const std::string& day) {
        // The value is written in two steps: this one replaces the member with the day and "T",
        // and writeTime appends, for instance, "08:10" and ":00". The day must therefore be
        // written before the time, which is why its field is added first below.
        if (auto* member = actual(r)) *member = day + "T";
    };
    auto timeOf = [stored](const R& r) { return ServerDate::reformat(stored(r), kCeTime); };
    auto writeTime = [actual](R& r, const std::string& time) {
        if (auto* member = actual(r)) *member += time + ":00";
    };
    // The empty-time message names the punch of the form's type.
    auto given = [this](bool start, const char* message) {
        // Both rules are placed on both fields, and each passes outright when the form is of the
        // other kind, so at most one of the two messages can apply. The kind is read when the rule
        // runs, not when it is declared.
        return FieldRule{[this, start](const std::string& shown) { return isStart() != start || !shown.empty(); },
                         message};
    };
    for (auto [widget, read, write] : {std::tuple{FieldWidget::of(workDateText_), FieldMap<R>::Reader(dayOf),
                                                  FieldMap<R>::Writer(writeDay)},
                                       std::tuple{FieldWidget::of(workTimeText_), FieldMap<R>::Reader(timeOf),
                                                  FieldMap<R>::Writer(writeTime)}})
        fields_.add(widget, read, write, given(true, "實際上班時間不能為空！"), given(false, "實際下班時間不能為空！"));
    fields_.add(FieldWidget::of(exceptReasonView_),
                [](const R& r) { return r.cardExceptApplyNo && !r.cardExceptApplyNo->empty() ? r.exceptionReason : std::string(); },
                [](R& r, const std::string& reason) { r.exceptionReason = reason; },
                FieldRule{[](const std::string& shown) { return !shown.empty(); }, "異常原因不能為空！"},
                FieldRule::atMost(kReasonLimit, "異常原因不能超過200字"));
}

std::vector<std::shared_ptr<hv::TableViewCell>> CardExceptApplyTableViewController::fieldRows() {
    return {dateCell_, typeCell_, workCell_, dayCell_, timeCell_, doorCell_, countCell_, reasonCell_};
}

void CardExceptApplyTableViewController::viewWillAppear(bool animated) {
    // The shift comes first: the time check of this appearance reads it.
    queryWorkClass();
    hasSave_ = false;
    // The flag is read before the base class handles the appearance. It is set when the
    // door-record screen is opened, so coming back from there does not count as a refill.
    bool refill = !hasTap();
    ApplicationFormFrame::viewWillAppear(animated);
    if (refill && hasRecord() && !mayChange()) rightBarItem()->setTitle("");  // locked: the button does nothing
    queryUserInfo();
    const bool clockingIn = excptInfo_.exceptionTypeNo.find('U') != std::string::npos;
    workDateText_->setLeftText(clockingIn ? "實際上班時間:" : "實際下班時間:");
    // The time beside the day has no caption of its own.
    workTimeText_->setAccessibilityLabel(clockingIn ? "上班時刻" : "下班時刻");
}

// ---- filling ----

void CardExceptApplyTableViewController::loadData() {
    const CardExceptApplication& f = excptInfo_;
    // loadData also runs after a successful save, so the month's count is asked for again then.
    queryExceptCount();
    exceptDateLabel_->setText(ServerDate::reformat(f.exceptionDate, "yyyy年MM月dd日"));
    showState(f.cardExceptApplyStatus,
              FormStatusCode::text(FormStatusCode::Place::CardExceptStateBar, f.cardExceptApplyStatus, f.rejectReason),
              true);
    exceptTypeLabel_->setText(f.exceptionTypeDesc);
    workidDescLabel_->setText(f.workidDesc);
    showHead(f);
    std::string no = f.applyEmpNo, name = f.applyEmpName;
    // Number and name are replaced together when either is missing, so the head never pairs one
    // person's number with another's name.
    if (no.empty() || name.empty()) {
        auto user = User::stored();
        no = user ? user->userNo : "";
        name = user ? user->userName : "";
    }
    formHeaderView()->createrLabel->setText(no + "-" + name);

    fields_.fill(f);
    reason_->showHintIfBlank();
    // A stored form shows the photo panel when its door record lacks the time or the place. An
    // unsaved form keeps it hidden until queryMenJin has answered.
    showAttachmentPanel_ = hasRecord() && (f.entranceGuardTime.empty() || f.entranceGuardPos.empty());
    showDoorRecord();
    // This comes after the fill because it measures the reason text just shown, and it reloads the
    // rows with the panel's new visibility.
    refitReason();
}

void CardExceptApplyTableViewController::showDoorRecord() {
    const CardExceptApplication& f = excptInfo_;
    // Time and place fall back to the no-data text separately, so a half-filled door record still
    // shows the half it has.
    std::string time = ServerDate(f.entranceGuardTime).dayAndTime();
    entranceTimeLabel_->setText(time.empty() ? kNoData : time);
    entrancePlaceLabel_->setText(f.entranceGuardPos.empty() ? kNoData : f.entranceGuardPos);
}

void CardExceptApplyTableViewController::refitReason() {
    textCellHeight_ = reason_->fitHeight();
    // A text height of 30 or less keeps the standard row of 60; above that the row is the text
    // plus 30, so 50 gives 80. The two cases meet at 30 without a jump.
    double h = textCellHeight_ > 30 ? textCellHeight_ + 30 : kCeReasonRowHeight;
    reasonCell_->setFrame(hv::Rect(0, 0, hv::Screen::mainSize().width, h));
    reloadRows();
}

std::optional<double> CardExceptApplyTableViewController::heightForRowAtIndexPath(hv::TableView& table,
                                                                               hv::IndexPath path) {
    auto cell = cellForRowAtIndexPath(table, path);
    // The panel's row stays in the table and folds to height 0 when hidden, so showing it takes
    // only the flag and a reload.
    if (ceContainsView(cell, photoBigView().get())) {
        photoBigView()->setHidden(!showAttachmentPanel_);
        return showAttachmentPanel_ ? photoBigView()->photoBigViewHeight() : 0;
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
    // Photos go only if nothing was saved during this appearance, the record names no attachment
    // group, and the panel holds a group or photos. Those of a record that already has a group are
    // left in place.
    if (!hasSave_ && excptInfo_.affixGroupNo.empty() && panelHas) panel->removeAllFile();
}

// ---- look-ups ----

void CardExceptApplyTableViewController::queryUserInfo() {
    unsigned asked = generation_;
    ServerRequest::post("hr/personalApply_queryPersonalInfo.action")
        .plain()
        .withToken(true)
        .send(this,
              [this, asked](const hv::Json& answer) {
                  if (asked != generation_) return;
                  const hv::Json* emp = hv::jsonFind(answer, "emp");
                  if (!emp || !emp->is_object()) return;
                  User user = hv::recordFromJson<User>(*emp);
                  // The department goes straight into the record, since no field shows it.
                  // department() reads it from there and gives nothing while it is empty.
                  excptInfo_.applyDeptNo = user.deptNo;
                  excptInfo_.ownerDept = user.deptNo;
              })
        .orElse(&CardExceptApplyTableViewController::reportFailure);
}

void CardExceptApplyTableViewController::queryWorkClass() {
    unsigned asked = generation_;
    ServerRequest::post("hr/LeaveApply_queryWorkClass.action")
        .params(hv::Json{{"leaveStartTime", ServerDate::reformat(excptInfo_.exceptionDate, kCeDay)}})
        .send(this,
              [this, asked](const hv::Json& answer) {
                  if (asked != generation_) return;
                  const hv::Json* list = hv::jsonFind(answer, "workClass");
                  if (!list || !list->is_array() || list->empty()) return;
                  // Only the first shift in the list counts. If either of its times does not read,
                  // neither is stored, so start and end are set together.
                  WorkClass first = hv::recordFromJson<WorkClass>(list->front());
                  auto start = ceMinutes(first.workStartTimeAm);
                  auto end = ceMinutes(first.workEndTimePm);
                  if (!start || !end) return;
                  // This must be taken before the shift is stored: punchDay depends on
                  // endWorkTime_, and the same call further down may give the next day.
                  const std::string before = punchDay(excptInfo_);
                  startWorkTime_ = *start;
                  // A shift from 20:00 to 08:00 starts at 1200, which is over 900, so its end
                  // becomes 480 + 1440 = 1920. A start at exactly 15:00 keeps its end on the same
                  // day.
                  endWorkTime_ = *start > kCeNightShiftFrom ? *end + kCeDayMinutes : *end;
                  // Still on the day it started on: the day of the punch as the shift has it.
                  if (storedActualTime().empty() && workDateText_->text() == before)
                      workDateText_->setText(punchDay(excptInfo_));
              })
        .orElse(&CardExceptApplyTableViewController::reportFailure);
}

void CardExceptApplyTableViewController::queryExceptCount() {
    unsigned asked = generation_;
    ServerRequest::get("hr/CardExceptApply_queryCardExceptCount.action")
        .query("exceptDate", excptInfo_.exceptionDate)
        .plain()
        .withToken(true)
        .send(this,
              [this, asked](const hv::Json& answer) {
                  if (asked != generation_) return;
                  const hv::Json* counts = hv::jsonFind(answer, "exceptCount");
                  // The counts are keyed by exception type and may come as numbers or as text. A
                  // type without an entry counts as 0, and so does text that does not begin with a
                  // number.
                  const hv::Json* mine = counts ? hv::jsonFind(*counts, excptInfo_.exceptionTypeNo) : nullptr;
                  long long n = 0;
                  if (mine && mine->is_number_integer()) n = mine->get<long long>();
                  else if (mine && mine->is_string()) n = std::atoll(mine->get<std::string>().c_str());
                  applyCount_ = n;
                  applyTimesLabel_->setText(std::to_string(n) + "次");
              })
        .orElse(&CardExceptApplyTableViewController::reportFailure);
}

// Asks for the door record nearest to what the user entered, by sending the picked day and time
// with ":00" for the seconds. It needs both fields filled, which textFieldDidEndEditing makes sure
// of.
void CardExceptApplyTableViewController::queryMenJin() {
    unsigned asked = generation_;
    ServerRequest::post("hr/CardExceptApply_queryMenJin.action")
        .plain()
        .withToken(true)
        .params(hv::Json{{"strDate", workDateText_->text() + " " + workTimeText_->text() + ":00"},
                         {"type", excptInfo_.exceptionTypeNo}})
        .send(this,
              [this, asked](const hv::Json& answer) {
                  if (asked != generation_) return;
                  const hv::Json* date = hv::jsonFind(answer, "cardDate");
                  const hv::Json* place = hv::jsonFind(answer, "cardPlace");
                  std::string cardDate = date && date->is_string() ? date->get<std::string>() : "";
                  std::string cardPlace = place && place->is_string() ? place->get<std::string>() : "";
                  // The answer writes its date with slashes, so it is converted to the server's
                  // date text, the form showDoorRecord reads and the record is saved with.
                  excptInfo_.entranceGuardTime = ServerDate::fromShown(cardDate, "yyyy/MM/dd HH:mm:ss").text();
                  excptInfo_.entranceGuardPos = cardPlace;
                  showDoorRecord();
                  // If the time or the place is missing, readyToSave will ask for uploaded photos
                  // instead, so the panel is opened for them.
                  showAttachmentPanel_ = cardDate.empty() || cardPlace.empty();
                  photoBigView()->setIsEdit(true);
                  reloadRows();
                  btnCheck();
              })
        .orElse(&CardExceptApplyTableViewController::reportFailure);
}

void CardExceptApplyTableViewController::enterBtnClick() {
    Navigator::push(*this, kStoryboard, kEntranceIdentifier,
                    hv::Json{{"exceptDate", ServerDate::reformat(excptInfo_.exceptionDate, kCeDay)}},
                    [this](hv::ViewController&) { setHasTap(true); });
}

// ---- modes and rights ----

bool CardExceptApplyTableViewController::mayChange() const {
    // An empty status does not lock the form. Past this test, a new form is open to its user and a
    // stored one only to its applicant.
    if (!FormStatusCode::isChangeable(excptInfo_.cardExceptApplyStatus) && !excptInfo_.cardExceptApplyStatus.empty())
        return false;
    return !hasRecord() || isApplicant(excptInfo_.applyEmpNo, excptInfo_.applyEmpName);
}

// ---- change test and button rule ----

bool CardExceptApplyTableViewController::isChanged() const { return fields_.differs(excptInfo_); }

bool CardExceptApplyTableViewController::hasDoorRecord() const {
    return !excptInfo_.entranceGuardPos.empty() && !excptInfo_.entranceGuardTime.empty();
}

bool CardExceptApplyTableViewController::hasUploadedPhoto() const {
    const auto& panel = photoBigView();
    // Photos alone are not enough: the group number is what recordToSend puts into the record, so
    // without it nothing would link them to the application.
    return !panel->photoItem.empty() && panel->affixGroupNo && !panel->affixGroupNo->empty();
}

bool CardExceptApplyTableViewController::photosPresent() const { return hasDoorRecord() || attachmentsStored(); }

std::vector<FormFieldRule> CardExceptApplyTableViewController::completenessRules() const {
    return {{[this] { return photosPresent(); }, ""}};
}

// ---- pickers ----

std::shared_ptr<hv::DatePicker> CardExceptApplyTableViewController::timePickerView() const {
    // Both fields share one picker sheet, so its picker is handed out only for the field being
    // edited, and the other accessor gives null.
    return workTimeText_ && workTimeText_->isFirstResponder() ? pickerSheet()->datePicker() : nullptr;
}

std::shared_ptr<hv::DatePicker> CardExceptApplyTableViewController::datePickerView() const {
    return workDateText_ && workDateText_->isFirstResponder() ? pickerSheet()->datePicker() : nullptr;
}

bool CardExceptApplyTableViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    // The time means nothing without its day, because both the door look-up and the saved value
    // join the two.
    if (&field == workTimeText_.get() && workDateText_->text().empty()) {
        MixUtil::showError("請先選擇日期!");
        return false;
    }
    field.setTextAlignment(hv::TextAlignment::Left);
    if (&field == workDateText_.get()) {
        // The exception's day, or one day either side of it; first at the day shown.
        auto day = ceParse(ServerDate::reformat(excptInfo_.exceptionDate, kCeDay), kCeDay);
        auto current = ceParse(workDateText_->text(), kCeDay);
        pickerSheet()->offerDate(field, hv::DatePicker::Mode::Date, [this](hv::Date d) { return dayChosen(d); },
                          [day, current](hv::DatePicker& picker) {
                              // If the exception's day does not parse, no limits and no starting
                              // day are set here.
                              if (!day) return;
                              // Days parsed at UTC+0 pass through CampusCalendar::instant before
                              // reaching the picker, and dayChosen turns the picked instant back
                              // with CampusCalendar::text. Skipping either step would mix the two
                              // scales.
                              hv::Date shown = CampusCalendar::instant(*day);
                              picker.setMinimumDate(shown.dateByAddingTimeInterval(-86400));
                              picker.setMaximumDate(shown.dateByAddingTimeInterval(86400));
                              picker.setDate(current ? CampusCalendar::instant(*current) : shown);
                          });
    } else if (&field == workTimeText_.get()) {
        // First shown at the punch the exception is about.
        auto at = isStart() ? startWorkTime_ : endWorkTime_;
        // The remainder drops the extra day of a night shift: an end of 1920 becomes 480 minutes,
        // or 28800 seconds, and the picker opens at 08:00. With no shift known it opens at
        // midnight.
        hv::Date first = timeShownLast_.value_or(CampusCalendar::instant(
            hv::Date::fromTimeIntervalSince1970(at ? (*at % kCeDayMinutes) * 60.0 : 0)));
        pickerSheet()->offerDate(field, hv::DatePicker::Mode::Time, [this](hv::Date t) { return timeChosen(t); },
                          [first](hv::DatePicker& picker) { picker.setDate(first); });
    }
    return true;
}

bool CardExceptApplyTableViewController::timeInWindow(int minutes) const {
    auto anchor = isStart() ? startWorkTime_ : endWorkTime_;
    if (!anchor) return true;  // no shift known: the server judges
    // Distance is measured around the clock, so midnight does not split the window. With a shift
    // time of 23:00 (1380) and a pick of 02:00 (120), d is 1260 and the shorter way is 180
    // minutes, which is accepted. Exactly 420 still passes.
    int d = std::abs(minutes - *anchor % kCeDayMinutes) % kCeDayMinutes;
    return std::min(d, kCeDayMinutes - d) <= kCeWindowMinutes;
}

bool CardExceptApplyTableViewController::dayChosen(hv::Date day) {
    workDateText_->setText(CampusCalendar::text(day, kCeDay));
    return true;
}

bool CardExceptApplyTableViewController::timeChosen(hv::Date time) {
    // Remembered before the check, so even a refused time is where the picker opens next, until
    // setExcptInfo clears it.
    timeShownLast_ = time;
    std::string picked = CampusCalendar::text(time, kCeTime);
    auto minutes = ceMinutes(picked);
    if (!minutes || !timeInWindow(*minutes)) {
        // Refused: the picker stays open for another time.
        MixUtil::showError(isStart() ? "所選時間不在上班前後7小時內" : "所選時間不在下班前後7小時內");
        return false;
    }
    workTimeText_->setText(picked);
    return true;
}

void CardExceptApplyTableViewController::textFieldDidEndEditing(hv::TextField& field) {
    const bool time = &field == workTimeText_.get();
    field.setTextAlignment(time ? hv::TextAlignment::Center : hv::TextAlignment::Right);
    if (!time && &field != workDateText_.get()) return;
    // Either field may be finished last; the look-up runs as soon as both hold text, and again
    // after each later edit.
    if (!workDateText_->text().empty() && !workTimeText_->text().empty()) queryMenJin();
}

// ---- saving and submitting ----

std::string CardExceptApplyTableViewController::punchDay(const CardExceptApplication& r) const {
    // A night shift ends the next morning, and so does its off-duty punch.
    std::string day = ServerDate::reformat(r.exceptionDate, kCeDay);
    auto date = ceParse(day, kCeDay);
    // Only type "V" with a shift end of 1440 or more moves on a day: with an end of 1920, an
    // exception on the 31st gives the 1st. While the shift is unknown the exception's own day
    // stands, which is why queryWorkClass calls this again after its answer.
    if (r.exceptionTypeNo != "V" || !endWorkTime_ || *endWorkTime_ < kCeDayMinutes || !date) return day;
    return ceFormat(date->dateByAddingTimeInterval(86400), kCeDay);
}

std::string CardExceptApplyTableViewController::storedActualTime() const {
    if (excptInfo_.exceptionTypeNo == "U") return excptInfo_.actualComeTime;
    if (excptInfo_.exceptionTypeNo == "V") return excptInfo_.actualGoTime;
    return {};
}

std::string CardExceptApplyTableViewController::actualTimeText() const {
    // Builds the same text as the two field writers, so that readyToSubmit can compare it directly
    // with the stored value.
    return workDateText_->text() + "T" + workTimeText_->text() + ":00";
}

std::optional<std::string> CardExceptApplyTableViewController::timeFailure() const {
    // The day is tested first, so its failure is the one reported when both fields fail.
    if (auto failure = fields_.failureOf(workDateText_.get())) return failure;
    return fields_.failureOf(workTimeText_.get());
}

// A new on-duty form is refused at a count of 2, while a stored one weighs 2 - 1 = 1 and passes.
// Until the count has arrived it is taken as 0, which refuses nothing.
std::optional<std::string> CardExceptApplyTableViewController::monthLimitMessage() const {
    // The month's count holds every application of the type, a stored form's own too:
    // what the limit weighs is how many others there are.
    long long n = applyCount_.value_or(0) - (hasRecord() ? 1 : 0);
    if (isStart() && n >= 2) return "上班異常每月只可以申請2次";
    if (!isStart() && n >= 3) return "下班異常每月只可以申請3次";
    return std::nullopt;
}

bool CardExceptApplyTableViewController::readyToSave() {
    // The messages are worked out while this list is built, and value_or("") fills in for rules
    // that hold. A door record or uploaded photos satisfy the last rule, so photos are needed only
    // without the former.
    return FormFieldRule::check({
        {[this] { return !timeFailure(); }, timeFailure().value_or("")},
        {[this] { return !monthLimitMessage(); }, monthLimitMessage().value_or("")},
        {[this] { return !fields_.failureOf(exceptReasonView_->textView().get()); },
         fields_.failureOf(exceptReasonView_->textView().get()).value_or("")},
        {[this] { return hasDoorRecord() || hasUploadedPhoto(); }, "請上傳相關監控照片"},
    });
}

hv::Json CardExceptApplyTableViewController::recordToSend() {
    // Edits are assembled into a separate copy, which recordSaved adopts once an update has
    // succeeded; until then excptInfo_ stays the basis of the change test.
    sending_ = excptInfo_;
    fields_.assemble(sending_);
    sending_.affixGroupNo = photoBigView()->affixGroupNo.value_or("");
    // Only a change to a stored form names who made it; with no stored user the name is sent
    // empty.
    if (hasRecord()) {
        auto user = User::stored();
        sending_.modifyUser = user ? user->userNo : "";
    }
    // What the screen keeps is the record as last stored; a failed save leaves it so.
    excptInfo_.affixGroupNo = sending_.affixGroupNo;
    excptInfo_.modifyUser = sending_.modifyUser;
    return hv::recordToJson(sending_);
}

std::optional<std::string> CardExceptApplyTableViewController::department() const {
    if (excptInfo_.applyDeptNo.empty()) return std::nullopt;
    return excptInfo_.applyDeptNo;
}

// Returns false when an insert brings back no record, and then leaves excptInfo_, hasSave_ and the
// screen as they were.
bool CardExceptApplyTableViewController::recordSaved(const SavedRecord& saved) {
    // An update is answered without the record: what was sent is what is stored.
    if (saved.update) excptInfo_ = sending_;
    else if (saved.stored) excptInfo_ = hv::recordFromJson<CardExceptApplication>(*saved.stored);
    else return false;
    // From here until the next appearance, leaving the form no longer removes the photos.
    hasSave_ = true;
    loadData();
    // The refill of a new form leaves the panel read-only until edit mode is entered again.
    if (isEdit()) photoBigView()->setIsEdit(saved.update);
    return true;
}

bool CardExceptApplyTableViewController::readyToSubmit() {
    return FormFieldRule::check({
        {[this] { return !timeFailure(); }, timeFailure().value_or("")},
        {[this] { return hasDoorRecord() || hasUploadedPhoto(); }, "請上傳相關監控照片"},
        {[this] { return excptInfo_.cardExceptApplyNo.has_value(); }, "請先保存再提交！"},
        {[this] {
             // For "U" and "V" the day and time on screen must match the stored text exactly, so a
             // newly picked time has to be saved before it can be submitted. Other types have no
             // stored time to compare.
             const std::string& t = excptInfo_.exceptionTypeNo;
             return (t != "U" && t != "V") || actualTimeText() == storedActualTime();
         },
         "請先保存再提交！"},
        {[this] { return !monthLimitMessage(); }, monthLimitMessage().value_or("")},
    });
}

ApplicationFormFrame::HandOver CardExceptApplyTableViewController::handOver() const {
    // Everything comes from excptInfo_, not from the fields, so the sign-off gets the application
    // as last stored.
    HandOver h;
    h.type = &FormType::cardExcept();
    h.formNo = excptInfo_.cardExceptApplyNo.value_or("");
    h.applyHId = excptInfo_.cardExceptApplyHId;
    h.applyEmpNo = excptInfo_.empNo;
    h.cardExceptType = excptInfo_.exceptionTypeNo;
    return h;
}
