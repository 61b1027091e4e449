/*
 * Runs the application for a lounge bed on top of the shared form frame, supplying its rows, field
 * bindings, pickers and request body. The choices cascade: picking an area asks for its rooms,
 * picking a room asks for its beds, and each answer replaces the array the next picker reads.
 * Whether oneLoungeApply_ is set separates a stored application from a new one in filling, rights,
 * change detection and saving. chosenBed_ holds only a bed picked since the form was last filled
 * or saved, and is dropped when the area or room changes.
 */
#include "union/lounge/LoungeFormViewController.h"

#include "core/CodeTables.h"
#include "core/CampusCalendar.h"
#include "core/ServerDate.h"
#include "core/ServerRequest.h"
#include "core/records/Employee.h"
#include "core/records/User.h"
#include "forms/model/FormHeader.h"
#include "forms/model/FormType.h"
#include "forms/views/CaptionedRows.h"
#include "forms/views/FormStateView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"
#include "ui/forms/FieldRule.h"
#include "ui/forms/FieldText.h"
#include "ui/forms/FieldWidget.h"
#include "ui/pickers/PickerSheet.h"

namespace {

constexpr double kLoungeLine = 44;
// Days are written into the fields and read back from them with this one pattern, so both
// directions change together.
constexpr const char* kLoungeDay = "yyyy年MM月dd日";
constexpr const char* kAreaTable = "PU_SPECIAL_WOMAN_ROOM";
constexpr const char* kAreaColumn = "AREA_TYPE";

std::shared_ptr<FormTextField> loungeField(const char* caption, const char* id, double labelWidth) {
    // Leaves 15 free on each side: 345 wide on a screen 375 wide.
    auto f = std::make_shared<FormTextField>(hv::Rect(15, 0, hv::Screen::mainSize().width - 30, kLoungeLine));
    f->setLeftText(caption);
    f->setLabelSize(labelWidth, 30);
    f->setFont(hv::Font::systemFontOfSize(13));
    f->setPlaceholder("請點擊進行選擇");
    f->setRightImgName("arrowRight");
    f->setAccessibilityIdentifier(id);
    if (f->lineView()) f->lineView()->setHidden(true);
    return f;
}

std::optional<hv::Date> dayOfField(const FormTextField& field) {
    return ServerDate::fromShown(field.text(), kLoungeDay).date();
}

std::string yearOf(const ServerDate& date) { return date.shown("yyyy"); }

}  // namespace

// ---- set-up ----

ApplicationFormFrame::Options LoungeFormViewController::options() const {
    return {.notice = kNotice,
            .checkHeadSignDept = false,
            .rejectedStateAsRejected = false,
            .maxPhotoNum = 5,
            .pickerWheel = "myPickerView"};
}

ApplicationFormFrame::SaveRoad LoungeFormViewController::saveRoad() const {
    // Inserting and updating share one address; recordToSend adds the stored id and form number to
    // the body only for a stored application.
    return {.insertPath = kSavePath,
            .updatePath = kSavePath,
            .recordKey = "apply",
            .insertedText = kSaved,
            .updatedText = kSaved,
            .savingText = ""};
}

void LoungeFormViewController::viewDidLoad() {
    ApplicationFormFrame::viewDidLoad();
    setTitle("三期女工休息室申請");
    // Taken once, so the limits of the day picker do not move while the form stays open.
    loadedAt_ = hv::Date::now();
    // shared_from_this works only once a shared_ptr owns the controller, which is not yet so in
    // its constructor.
    auto me = std::dynamic_pointer_cast<LoungeFormViewController>(shared_from_this());
    const CaptionedRows info({.lineHeight = 30});
    costCell_ = CaptionedRows::row(30);
    feeLabel = info.line(*costCell_, 0, "費用代碼:");
    areaTypeTF = loungeField("區域類型:", "areaTypeTF", 100);
    roomTF = loungeField("活動室:", "roomTF", 100);
    positionTF = loungeField("位置代碼:", "positionTF", 100);
    startTimeTF = loungeField("孕期/哺乳期開始時間:", "startTimeTF", 150);
    endTimeTF = loungeField("孕期/哺乳期結束時間:", "endTimeTF", 150);
    for (const auto& f : {areaTypeTF, roomTF, positionTF, startTimeTF, endTimeTF}) f->setDelegate(me);
    const CaptionedRows fields({.lineHeight = kLoungeLine});
    choiceCell_ = fields.stack({{"", areaTypeTF}, {"", roomTF}, {"", positionTF}, {"", startTimeTF}, {"", endTimeTF}});
    // Binds the widgets made above, so it has to follow their creation, and useFields has to
    // follow it to pass on a filled set.
    declareFields();
    useFields(fields_);
}

void LoungeFormViewController::declareFields() {
    using R = LoungeApplication;
    // Converts between the server's date text in the record and the day shown in the field. The
    // other three fields are bound to names, not ids, which is why the bed's id is tracked apart
    // in chosenBed_.
    const FieldText day = FieldText::serverDate(kLoungeDay);
    fields_.add(FieldWidget::of(areaTypeTF), &R::areaTypeDesc, FieldRule::required("區域類型不能為空"));
    fields_.add(FieldWidget::of(roomTF), &R::roomName, FieldRule::required("活動室不能為空"));
    fields_.add(FieldWidget::of(positionTF), &R::bedNo, FieldRule::required("位置代碼不能為空"));
    fields_.add(FieldWidget::of(startTimeTF), &R::specialBeginDate, day, FieldRule::required("開始時間不能為空"));
    fields_.add(FieldWidget::of(endTimeTF), &R::specialEndDate, day, FieldRule::required("結束時間不能為空"));
}

std::vector<std::shared_ptr<hv::TableViewCell>> LoungeFormViewController::fieldRows() { return {costCell_, choiceCell_}; }

std::optional<std::string> LoungeFormViewController::affixGroupNo() const {
    // An empty group number counts as having no group, the same as having no stored application.
    if (!oneLoungeApply_ || oneLoungeApply_->applyFile.empty()) return std::nullopt;
    return oneLoungeApply_->applyFile;
}

// The state row shows only once there is a state past open to follow.
double LoungeFormViewController::stateRowHeight() const {
    if (!oneLoungeApply_ || oneLoungeApply_->state == "0") return 0;
    return formStateView()->selfHeight();
}

std::string LoungeFormViewController::abandonTitle(Sender sender) const {
    return sender == Sender::BackButton ? "是否放棄編輯" : "是否放棄編輯內容";
}

// ---- filling ----

void LoungeFormViewController::fillNew() {
    // With no stored user an empty one stands in, so the phone and the cost code come out blank.
    const User user = User::stored().value_or(User{});
    FormHeader head = ownHead();
    head.mobilePhoneNo = user.mobilePhone;
    showHead(head);
    feeLabel->setText(user.deptNo);
    fields_.clear();
    chosenBed_.reset();
    // The beds of an earlier choice belong to no room once the fields are cleared.
    positionArr_ = hv::Json::array();
    showState("0", LoungeApplication::stateText("0"), true);
}

void LoungeFormViewController::fillFromRecord() {
    // Needs oneLoungeApply_ to be set. The record knows a single applicant, so that number and
    // name fill both employee pairs of the head.
    const LoungeApplication& a = *oneLoungeApply_;
    FormHeader head;
    head.formNo = a.formNo;
    head.applyEmpNo = head.empNo = a.applyNo;
    head.applyEmpName = head.empName = a.applyName;
    head.mobilePhoneNo = a.mobilePhone;
    showHead(head);
    feeLabel->setText(a.costNo);
    fields_.fill(a);
    // From here the record's own bed counts again, until another is picked.
    chosenBed_.reset();
    showState(a.state, LoungeApplication::stateText(a.state), true);
}

void LoungeFormViewController::viewWillAppear(bool animated) {
    ApplicationFormFrame::viewWillAppear(animated);
    // Every showing: the rooms of a stored application's area (then its bed list), or the
    // new applicant's birth date for her age.
    if (oneLoungeApply_) queryRooms(oneLoungeApply_->areaType, true);
    else queryPersonalInfo();
}

void LoungeFormViewController::startLookUps() {
    CodeTables::shared().get(kAreaTable, kAreaColumn, this, &LoungeFormViewController::areaTypesArrived,
                             &LoungeFormViewController::areaTypesFailed);
}

// Until this has run the area picker has no rows to offer.
void LoungeFormViewController::areaTypesArrived(const std::vector<TableColumnDesc>& entries) { areaTypeArr_ = entries; }

void LoungeFormViewController::areaTypesFailed(const hv::HttpError& error) { reportFailure(error); }

// ---- rights and changes ----

bool LoungeFormViewController::mayChange() const {
    if (!oneLoungeApply_) return true;
    const std::string& s = oneLoungeApply_->state;
    // Confirmed, approved and in sign-off lock the form. Open, rejected and any code not listed
    // here leave it changeable.
    return s != "1" && s != "2" && s != "S";
}

bool LoungeFormViewController::isChanged() const {
    if (oneLoungeApply_) return fields_.differs(*oneLoungeApply_);
    // A new application's uploads are entries too: leaving asks, and giving up deletes them.
    return fields_.anyEntered() || !photoBigView()->photoItem.empty();
}

void LoungeFormViewController::setFieldsEnabled(bool enabled) {
    ApplicationFormFrame::setFieldsEnabled(enabled);
    // The arrow marks a field as one that can be picked from, so it comes and goes with the right
    // to edit.
    for (const auto& f : {areaTypeTF, roomTF, positionTF, startTimeTF, endTimeTF})
        f->setRightImgName(enabled ? "arrowRight" : "");
}

std::vector<FormFieldRule> LoungeFormViewController::completenessRules() const {
    // At least one photo must be there, on top of the required fields that declareFields sets.
    return {{[this] { return !photoBigView()->photoItem.empty(); }, ""}};
}

// ---- choices ----

void LoungeFormViewController::showOneButtonAlert(const std::string& text) {
    auto alert = std::make_shared<hv::AlertView>(text, "", "確定", std::vector<std::string>{}, [](hv::AlertView&, int) {});
    alert->show();
}

std::vector<std::string> LoungeFormViewController::textsOf(const hv::Json& list, const char* key) {
    // Gives one text for each entry, in the list's order, because the picked row number is used
    // directly as an index into the same array. Leaving out an entry here would make the pickers
    // choose the wrong room or bed.
    std::vector<std::string> texts;
    for (const auto& entry : list) texts.push_back(hv::jsonText(entry, key));
    return texts;
}

// Decides what a tapped field opens; a return of false follows an alert and keeps the field from
// being edited. The fields are told apart by address, and whatever is not the area, room or bed
// field is taken as a day, with anything but the start field treated as the end. A further field
// using this delegate needs its own branch ahead of the days.
bool LoungeFormViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    auto& sheet = *pickerSheet();
    if (&field == areaTypeTF.get()) {
        std::vector<std::string> names;
        for (const auto& e : areaTypeArr_) names.push_back(e.valueDesc);
        // Without area types there is no row to take: "確定" changes nothing.
        sheet.offerRows(field, names, [this](std::size_t row, const std::string&) { areaPicked(row); });
        return true;
    }
    if (&field == roomTF.get()) {
        if (areaTypeTF->text().empty()) {
            showOneButtonAlert(kAreaFirst);
            return false;
        }
        if (roomArr_.empty()) {
            showOneButtonAlert(kAreaFull);
            view()->endEditing(true);
            return false;
        }
        sheet.offerRows(field, textsOf(roomArr_, "roomName"), [this](std::size_t row, const std::string&) { roomPicked(row); });
        return true;
    }
    if (&field == positionTF.get()) {
        // The first unmet step decides the message, from the area down to the beds: with an area
        // but no room chosen, the applicant is asked for the room even if the bed list is empty
        // too. Null means nothing stands in the way.
        const char* refusal = areaTypeTF->text().empty() ? kAreaFirst
                              : roomTF->text().empty()   ? kRoomFirst
                              : positionArr_.empty()     ? kRoomFull
                                                         : nullptr;
        if (refusal) {
            showOneButtonAlert(refusal);
            return false;
        }
        sheet.offerRows(field, textsOf(positionArr_, "bedNo"), [this](std::size_t row, const std::string&) { bedPicked(row); });
        return true;
    }
    const bool start = &field == startTimeTF.get();
    // No day before the one the form was opened on, none past the last a pregnancy or
    // nursing period reaches from it (a year less a day: the server refuses later ones).
    sheet.offerDate(
        field, hv::DatePicker::Mode::Date, [this, start](hv::Date date) { return dayPicked(date, start); },
        [this](hv::DatePicker& picker) {
            // Both days get the same limits, counted from the day the form was opened: opened on
            // 10 March, it offers days up to 9 March of the next year.
            const hv::Calendar calendar = CampusCalendar::calendar();
            picker.setMinimumDate(loadedAt_);
            picker.setMaximumDate(calendar.addingDays(calendar.addingYears(loadedAt_, 1), -1));
        });
    return true;
}

void LoungeFormViewController::areaPicked(std::size_t row) {
    if (row >= areaTypeArr_.size()) return;
    const TableColumnDesc area = areaTypeArr_[row];
    // Picking the area already shown keeps the room and the bed. A different one clears both,
    // since they belong to the old area, and with the room text empty the bed field refuses before
    // it looks at the old bed list.
    if (area.valueDesc != areaTypeTF->text()) {
        areaTypeTF->setText(area.valueDesc);
        roomTF->setText("");
        positionTF->setText("");
        chosenBed_.reset();
    }
    // The rooms are asked for again even when the area stays the same. False, because the beds now
    // wait for a room to be picked.
    queryRooms(area.columnValue, false);
    btnCheck();
}

void LoungeFormViewController::roomPicked(std::size_t row) {
    if (row >= roomArr_.size()) return;
    const hv::Json room = roomArr_[row];
    const std::string name = hv::jsonText(room, "roomName");
    // As with the area, picking the same room keeps the bed, while the room's beds are asked for
    // again.
    if (name != roomTF->text()) {
        roomTF->setText(name);
        positionTF->setText("");
        chosenBed_.reset();
    }
    if (const hv::Json* id = hv::jsonFind(room, "specialWomanRoomId")) queryBeds(*id);
    btnCheck();
}

void LoungeFormViewController::bedPicked(std::size_t row) {
    if (row >= positionArr_.size()) return;
    // The whole entry is kept, not just its number, because recordToSend takes the bed's id from
    // it.
    chosenBed_ = positionArr_[row];
    positionTF->setText(hv::jsonText(*chosenBed_, "bedNo"));
    btnCheck();
}

bool LoungeFormViewController::dayPicked(hv::Date date, bool start) {
    auto& field = start ? *startTimeTF : *endTimeTF;
    // The new day goes into its field first, so that reading both fields back compares it with the
    // other one whichever was picked.
    field.setText(CampusCalendar::text(date, kLoungeDay));
    const auto begin = dayOfField(*startTimeTF), end = dayOfField(*endTimeTF);
    // Equal days pass. With a start of 5 May, picking 3 May as the end brings the alert and
    // empties the end field; the day it held before is not put back. While either day is missing
    // there is nothing to compare.
    if (begin && end && *end < *begin) {
        showOneButtonAlert(start ? kStartAfterEnd : kEndBeforeStart);
        field.setText("");
        return false;
    }
    btnCheck();
    return true;
}

// ---- look-ups ----

void LoungeFormViewController::queryRooms(const std::string& areaType, bool findStoredRoom) {
    // findStoredRoom travels with the request to its answer. It is true when a stored application
    // is shown, whose room nobody has picked by hand, and false after a pick of the area.
    ServerRequest::post(kRoomsPath)
        .params(hv::Json{{"areaType", areaType}})
        .needsNetwork()
        .loginOnExpiry()
        .send(this, [this, findStoredRoom](const hv::Json& answer) { roomsArrived(answer, findStoredRoom); });
}

void LoungeFormViewController::roomsArrived(const hv::Json& answer, bool findStoredRoom) {
    const hv::Json* list = hv::jsonFind(answer, "specialWomanRoomList");
    // A missing list or one that is no array counts as empty, so the rooms of the area before
    // never stay behind.
    roomArr_ = list && list->is_array() ? *list : hv::Json::array();
    // A stored application's beds are asked once its room is known among the rooms, so the
    // bed field never reports a full room before they could arrive.
    if (!findStoredRoom || !oneLoungeApply_ || roomTF->text() != oneLoungeApply_->roomName) return;
    // The test above also ends the search when the applicant has moved to another room while the
    // answer was on its way. The first room with the stored name is taken, and nothing is asked if
    // it has no id.
    for (const auto& room : roomArr_)
        if (hv::jsonText(room, "roomName") == oneLoungeApply_->roomName) {
            if (const hv::Json* id = hv::jsonFind(room, "specialWomanRoomId")) queryBeds(*id);
            return;
        }
}

void LoungeFormViewController::queryBeds(const hv::Json& roomId) {
    ServerRequest::post(kBedsPath)
        .params(hv::Json{{"roomId", roomId}})
        .needsNetwork()
        .loginOnExpiry()
        .send(this, &LoungeFormViewController::bedsArrived);
}

void LoungeFormViewController::bedsArrived(const hv::Json& answer) {
    const hv::Json* list = hv::jsonFind(answer, "specialWomanBedList");
    // Only the choices are replaced; the bed field and chosenBed_ stay, so a bed already shown
    // survives the arrival of its room's list.
    positionArr_ = list && list->is_array() ? *list : hv::Json::array();
}

void LoungeFormViewController::queryPersonalInfo() {
    ServerRequest::post("hr/personalApply_queryPersonalInfo.action")
        .loginOnExpiry()
        .send(this, &LoungeFormViewController::personalInfoArrived);
}

void LoungeFormViewController::personalInfoArrived(const hv::Json& answer) {
    const hv::Json* emp = hv::jsonFind(answer, "emp");
    // An answer without an emp object leaves the birth date as it was.
    if (emp && emp->is_object()) birthDate_ = hv::recordFromJson<Employee>(*emp).datBir;
}

// The age is a difference of calendar years: someone born in December 1990 counts as 30 from
// January 2020, months before that birthday. Without a valid birth date there is no result, and
// the body then carries no age.
std::optional<long long> LoungeFormViewController::newApplicantAge() const {
    const ServerDate born(birthDate_);
    if (!born.valid()) return std::nullopt;
    // Years only, as the server counts them.
    return std::stoll(yearOf(ServerDate::now())) - std::stoll(yearOf(born));
}

// ---- saving ----

hv::Json LoungeFormViewController::recordToSend() {
    const User user = User::stored().value_or(User{});
    // Null for a new application, so each use below tests it first.
    const LoungeApplication* a = oneLoungeApply_ ? &*oneLoungeApply_ : nullptr;
    hv::Json body = hv::Json::object();
    // Empty values are left out of the body rather than sent as blanks.
    auto put = [&body](const char* key, const std::string& value) {
        if (!value.empty()) body[key] = value;
    };
    // The stored bed while the bed shown is still its own; else the bed chosen.
    if (a && a->bedNo == positionTF->text() && a->specialWomanBedId) body["specialWomanBedId"] = *a->specialWomanBedId;
    else if (chosenBed_ && chosenBed_->contains("specialWomanBedId")) body["specialWomanBedId"] = (*chosenBed_)["specialWomanBedId"];
    // A stored application keeps the age it was filed with, or 0 if it has none; the age is worked
    // out only for a new one.
    if (a) body["age"] = a->age.value_or(0);
    else if (auto age = newApplicantAge()) body["age"] = *age;
    put("applyNo", user.userNo);
    put("applyType", "1");
    put("costNo", feeLabel->text());
    put("mobilePhone", a ? a->mobilePhone : user.mobilePhone);
    put("applyDate", ServerDate::now().text());
    put("empNo", user.userNo);
    // The days are kept only as shown text, so they are read back with the field's pattern and
    // sent in the server's form.
    put("specialBeginDate", ServerDate::fromShown(startTimeTF->text(), kLoungeDay).text());
    put("specialEndDate", ServerDate::fromShown(endTimeTF->text(), kLoungeDay).text());
    // Sent as open whatever the state was, so saving a rejected application again submits it as an
    // open one.
    put("state", "0");
    // The panel's own group comes first, then the stored record's; with neither the entry is left
    // out.
    put("applyFile", photoBigView()->affixGroupNo.value_or(a ? a->applyFile : std::string()));
    if (a && a->specialWroomApplyHId) body["specialWroomApplyHId"] = *a->specialWroomApplyHId;
    if (a) put("formNo", a->formNo);
    return body;
}

bool LoungeFormViewController::recordSaved(const SavedRecord& saved) {
    // Without a returned record the form stays as it is, and the caller learns this from the
    // false.
    if (!saved.stored) return false;
    // The form keeps its mode and what it shows; the record now is the server's.
    oneLoungeApply_ = hv::recordFromJson<LoungeApplication>(*saved.stored);
    // The bed just saved is now the record's own, so the next save takes its id from the record
    // and not from an old pick.
    chosenBed_.reset();
    showState(oneLoungeApply_->state, LoungeApplication::stateText(oneLoungeApply_->state), true);
    reloadRows();
    return true;
}

ApplicationFormFrame::HandOver LoungeFormViewController::handOver() const {
    HandOver h;
    h.type = &FormType::womenLounge();
    // Before the first save there is no record, so the number goes over empty and the id unset.
    h.formNo = oneLoungeApply_ ? oneLoungeApply_->formNo : "";
    h.applyHId = oneLoungeApply_ ? oneLoungeApply_->specialWroomApplyHId : std::nullopt;
    h.applyEmpNo = User::stored().value_or(User{}).userNo;
    // A rejected application starts its sign-off as an open one does.
    h.startState = "開立";
    return h;
}
