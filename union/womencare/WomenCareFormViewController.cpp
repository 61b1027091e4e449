/*
 * Runs the form for one pregnancy or nursing filing, from filling it in through checking it to
 * building the JSON that a save sends. The type field steers the rest: showSection reads it to
 * choose the visible section, the photo minimum and whether shifts are fetched. oneSpeWomenApply_
 * holds the stored filing that edits are compared with, and place_ holds the chosen building by
 * its numbers. Areas, personal data and shifts arrive separately, so each answer fills in what it
 * can and checks the buttons again. After a save the server's record replaces the stored filing
 * and the form is filled from it.
 */
#include "union/womencare/WomenCareFormViewController.h"

#include "core/MixUtil.h"
#include "core/ServerDate.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "forms/model/FormStatusCode.h"
#include "forms/model/FormType.h"
#include "forms/views/CaptionedRows.h"
#include "forms/views/FormStateView.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"
#include "ui/pickers/PickerSheet.h"
#include "union/womencare/NursingSection.h"
#include "union/womencare/PregnancySection.h"

namespace {

constexpr double kFilingLine = 44;
constexpr double kFilingInfoLine = 30;
constexpr const char* kFilingDay = "yyyy-MM-dd";

std::shared_ptr<FormTextField> filingField(const char* caption, const char* id) {
    auto f = std::make_shared<FormTextField>(hv::Rect(15, 0, hv::Screen::mainSize().width - 30, kFilingLine));
    f->setLeftText(caption);
    f->setLabelSize(100, 30);
    f->setTextAlignment(hv::TextAlignment::Right);
    f->setRightImgName("arrowRight");
    f->setAccessibilityIdentifier(id);
    return f;
}

// A day of a section ("yyyy-MM-dd") as the server keeps it; empty for a text that is no day.
std::string storedDay(const std::string& shown) {
    // A text that is no day ends as an empty string, which recordToSend then leaves out of the
    // JSON.
    if (!CampusDays::dayOf(shown)) return {};
    const ServerDate date = ServerDate::fromShown(shown, kFilingDay);
    return date.valid() ? date.text() : std::string();
}

std::string shownOrNoData(const std::string& value) {
    return value.empty() ? WomenCareFormViewController::kNoData : value;
}

}  // namespace

// ---- set-up ----

ApplicationFormFrame::Options WomenCareFormViewController::options() const {
    // The upper photo limit is the same for both types; the lower one is set in showSection, 5 for
    // a pregnancy and 3 for nursing.
    return {.notice = std::string(kPhotosNeeded) + "。", .maxPhotoNum = 8, .pickerWheel = "myPicker"};
}

ApplicationFormFrame::SaveRoad WomenCareFormViewController::saveRoad() const {
    return {.insertPath = "hr/specialWomanApply_insertWomanApply.action",
            .updatePath = "hr/specialWomanApply_updateWomanApply.action",
            .recordKey = "womanB",
            .insertedText = "新增信息成功",
            .updatedText = "修改信息成功",
            .statePath = "hr/specialWomanApply_updateWomanApplyHState.action",
            .reopenAfterSave = true};
}

void WomenCareFormViewController::setOneSpeWomenApply(const WomenCareFiling& filing) {
    // Kept as the form's own copy: isChanged compares the fields with it, and mayChange reads its
    // state and applicant.
    oneSpeWomenApply_ = filing;
    setHasTap(false);
}

void WomenCareFormViewController::viewDidLoad() {
    ApplicationFormFrame::viewDidLoad();
    setTitle("三期女工備案");
    auto me = std::dynamic_pointer_cast<WomenCareFormViewController>(shared_from_this());
    const CaptionedRows rows({.lineHeight = kFilingInfoLine});
    infoCell_ = CaptionedRows::row(3 * kFilingInfoLine);
    workPosition = rows.line(*infoCell_, 0, "工作崗位:");
    workProperty = rows.line(*infoCell_, kFilingInfoLine, "工作性質:");
    birthday = rows.line(*infoCell_, 2 * kFilingInfoLine, "出生日期:");

    floor = filingField("所在樓棟:", "floor");
    speType = filingField("備案類別:", "speType");
    floor->setDelegate(me);
    speType->setDelegate(me);
    const CaptionedRows fieldRows({.lineHeight = kFilingLine});
    // The caption here is empty because the field already carries its own as left text.
    floorCell_ = fieldRows.stack({{"", floor}});
    typeCell_ = fieldRows.stack({{"", speType}});

    born_ = PregnancySection::make(pickerSheet());
    feed_ = NursingSection::make(pickerSheet());
    born_->delegate = std::static_pointer_cast<FilingSectionDelegate>(me);
    feed_->delegate = std::static_pointer_cast<FilingSectionDelegate>(me);
    // Both sections lie in this one cell, at the same place. It starts with height 0 and grows to
    // 168 once a type is shown.
    sectionCell_ = CaptionedRows::row(0);
    sectionCell_->contentView()->addSubview(born_);
    sectionCell_->contentView()->addSubview(feed_);

    // The field map points at the sections' fields, so it can be declared only after both sections
    // have been made.
    declareFields();
    useFields(fields_);
    fields_.clear();
    showSection(nullptr);
}

void WomenCareFormViewController::declareFields() {
    using R = WomenCareFiling;
    const FieldText day = FieldText::serverDate(kFilingDay);
    // The conditions are passed as functions, so they follow the type picked later instead of
    // being fixed now, while no type is chosen.
    auto pregnancy = [this] { return pregnancyShown(); };
    auto nursing = [this] { return nursingShown(); };
    // Any type but a pregnancy is a nursing filing.
    fields_.add(FieldWidget::of(speType),
                [](const R& r) { return std::string(r.applyType == R::kPregnancy ? kPregnancy : kNursing); },
                [](R& r, const std::string& text) { r.applyType = text == kPregnancy ? R::kPregnancy : R::kNursing; },
                FieldRule::required("備案類別不能為空"));
    fields_.add(FieldWidget::of(born_->birthTimesTxt), &R::birthTimes, FieldRule::required("孩次不能為空"))
        .onlyWhen(pregnancy);
    fields_.add(FieldWidget::of(born_->pregnancyDateTxt), &R::pregnancyDate, day, FieldRule::required("懷孕日期不能為空"))
        .onlyWhen(pregnancy);
    fields_.add(FieldWidget::of(feed_->childBithdayTxt), &R::childBirthday, day,
                FieldRule::required("小孩出生日期不能為空"))
        .onlyWhen(nursing);
    // The shift is stored by number and shown by the name the server's shifts give it.
    fields_.add(FieldWidget::of(feed_->workClassNoTxt), [this](const R& r) { return feed_->shiftName(r.workid); },
                [this](R& r, const std::string&) { r.workClassNo = r.workid = feed_->workClassNo; },
                FieldRule::required("哺乳期班別不能為空"))
        .onlyWhen(nursing);
}

std::vector<std::shared_ptr<hv::TableViewCell>> WomenCareFormViewController::fieldRows() {
    return {infoCell_, floorCell_, typeCell_, sectionCell_};
}

bool WomenCareFormViewController::pregnancyShown() const { return speType->text() == kPregnancy; }
// This is not the opposite of pregnancyShown: without a type both are false, and showSection then
// hides both sections.
bool WomenCareFormViewController::nursingShown() const { return speType->text() == kNursing; }

std::string WomenCareFormViewController::typeCode() const {
    // An empty type field yields the nursing code too. Both ready checks therefore run isNoEmpty,
    // which requires a type, before isApply asks for the code.
    return pregnancyShown() ? WomenCareFiling::kPregnancy : WomenCareFiling::kNursing;
}

// The section of the type shown, filled from `filing` or empty.
void WomenCareFormViewController::showSection(const WomenCareFiling* filing) {
    const bool pregnancy = pregnancyShown(), nursing = nursingShown();
    born_->setHidden(!pregnancy);
    feed_->setHidden(!nursing);
    CaptionedRows::setHeight(*sectionCell_, pregnancy || nursing ? FilingSectionView::kHeight : 0);
    if (pregnancy) {
        born_->show(filing);
        photoBigView()->setMinPhotoNum(5);
    } else if (nursing) {
        // Her personal data may not be here yet; personalInfoArrived hands the birth day over
        // again when it comes.
        feed_->setMotherBirthday(empInfo_ ? CampusDays::dayOf(empInfo_->datBir) : std::nullopt);
        feed_->show(filing);
        photoBigView()->setMinPhotoNum(3);
        // Shifts are fetched the first time they are needed. An empty list counts as loaded and is
        // not asked for again, but without an answer the next showing of the nursing section asks
        // once more.
        if (!feed_->hasShifts()) queryShifts();
    }
    reloadRows();
}

std::optional<std::string> WomenCareFormViewController::affixGroupNo() const {
    // An empty group number is reported as none, so a caller has one case of absence to handle.
    if (!oneSpeWomenApply_ || oneSpeWomenApply_->affixGroupNo.empty()) return std::nullopt;
    return oneSpeWomenApply_->affixGroupNo;
}

double WomenCareFormViewController::stateRowHeight() const {
    const std::string text = stateText();
    // An open state, or one without text, needs just a fixed row of 33. Other texts, such as a
    // rejection with its reason, take the height the state view works out, less 5.
    if (text.empty() || text == "開立") return 33;
    return formStateView()->selfHeight() - 5;
}

// ---- filling ----

void WomenCareFormViewController::fillNew() {
    // Without this id stateBody returns null, so no state change can be built for a new filing.
    applyHId_.reset();
    place_ = {};
    floor->setText("");
    floor->setPlaceholder("");
    // The fields are emptied before showSection, which reads the type field to decide what is
    // visible.
    fields_.clear();
    showSection(nullptr);
    showHead(ownHead());
    showState(FormStatusCode::kOpen, "開立", true);
}

void WomenCareFormViewController::fillFromRecord() {
    const WomenCareFiling& r = *oneSpeWomenApply_;
    applyHId_ = r.specialWomanApplyHId;
    // The place must be set before floorShow, which looks up its name by these three numbers.
    place_ = {r.areaNo, r.loftNo, r.floorNo};
    floor->setText("");
    floor->setPlaceholder("");
    // A place may be an area alone (one without buildings).
    floorShow();
    // This writes the type field that showSection reads, so it has to come first. The nursing
    // section then clears the shift and matches it again by its stored number.
    fields_.fill(r);
    showSection(&r);
    showHead(r);
    showState(r.specialWomanApplyStatus, WomenCareFiling::stateBarText(r.specialWomanApplyStatus, r.rejectReason), true);
}

// ---- rights and changes ----

bool WomenCareFormViewController::mayChange() const {
    // A filing that was never stored has no state or applicant to check, so it may be edited.
    if (!oneSpeWomenApply_) return true;
    // The state's code decides, never its text: in sign-off or approved, nobody edits.
    return FormStatusCode::isChangeable(oneSpeWomenApply_->specialWomanApplyStatus) &&
           isApplicant(oneSpeWomenApply_->applyEmpNo, oneSpeWomenApply_->applyEmpName);
}

bool WomenCareFormViewController::isChanged() const {
    if (oneSpeWomenApply_) {
        const WomenCareFiling& r = *oneSpeWomenApply_;
        // The place has no entry in the field map, so its key is compared separately from the
        // mapped fields.
        return place_.key() != WorkplacePlace{r.areaNo, r.loftNo, r.floorNo}.key() || fields_.differs(r);
    }
    // A new form counts as changed once it has a building, a type or a photo. The section fields
    // need no check, since they appear only after a type is picked.
    return !hv::Text::trim(floor->text()).empty() || !hv::Text::trim(speType->text()).empty() ||
           !photoBigView()->photoItem.empty();
}

void WomenCareFormViewController::setFieldsEnabled(bool enabled) {
    ApplicationFormFrame::setFieldsEnabled(enabled);
    // The building field is not in the map given to useFields, so it is switched here by hand, as
    // applyFieldColor does for its colour.
    floor->setEnabled(enabled);
    floor->setRightImgName(enabled ? "arrowRight" : "");
}

void WomenCareFormViewController::applyFieldColor(hv::Color color) {
    ApplicationFormFrame::applyFieldColor(color);
    floor->setTextColor(color);
}

std::vector<FormFieldRule> WomenCareFormViewController::completenessRules() const {
    // The test reads the text and not place_: a stored place that the tree cannot name shows just
    // a placeholder and leaves the form incomplete.
    return {{[this] { return !floor->text().empty(); }, ""}, {[this] { return attachmentsStored(); }, ""}};
}

// ---- look-ups ----

void WomenCareFormViewController::startLookUps() {
    queryAreas();
    queryPersonalInfo();
}

void WomenCareFormViewController::queryAreas() {
    ServerRequest::post("hr/specialWomanApply_queryAreas.action")
        .send(this, &WomenCareFormViewController::areasArrived)
        .orElse(&WomenCareFormViewController::reportFailure);
}

void WomenCareFormViewController::areasArrived(const hv::Json& answer) {
    tree_.replace(hv::recordsAt<WorkplaceArea>(answer, "areas"));
    // A stored filing may have been filled in before the tree arrived, so its place is named now.
    floorShow();
}

// Names the chosen place in the building field; a place the tree does not know shows the
// placeholder.
void WomenCareFormViewController::floorShow() {
    // Without an area number no place is chosen, and the field stays as it is. If the tree has no
    // name yet, the placeholder stands until areasArrived calls this again.
    if (!place_.areaNo.empty()) {
        if (auto name = tree_.nameOf(place_)) {
            floor->setText(*name);
            floor->setPlaceholder("");
        } else {
            floor->setPlaceholder(kNoData);
        }
    }
    btnCheck();
}

void WomenCareFormViewController::queryPersonalInfo() {
    ServerRequest::post("hr/personalApply_queryPersonalInfo.action")
        .send(this, &WomenCareFormViewController::personalInfoArrived)
        .orElse(&WomenCareFormViewController::reportFailure);
}

void WomenCareFormViewController::personalInfoArrived(const hv::Json& answer) {
    const hv::Json* emp = hv::jsonFind(answer, "emp");
    // An answer without an employee object changes nothing: empInfo_ stays as it was and the
    // labels are not touched.
    if (!emp || !emp->is_object()) return;
    empInfo_ = hv::recordFromJson<Employee>(*emp);
    const Employee& hr = *empInfo_;
    // The placeholders are shown, never kept as her data.
    showContacts(shownOrNoData(hr.mobilePhone), shownOrNoData(hr.weChatNo));
    workPosition->setText(shownOrNoData(hr.workPosition));
    workProperty->setText(shownOrNoData(hr.workProperty));
    const auto born = CampusDays::dayOf(hr.datBir);
    birthday->setText(born ? CampusDays::dayText(*born) : kNoData);
    feed_->setMotherBirthday(born);
    btnCheck();
}

void WomenCareFormViewController::queryShifts() {
    ServerRequest::post("hr/specialWomanApply_queryWomenWorkClass.action")
        .send(this, &WomenCareFormViewController::shiftsArrived)
        .orElse(&WomenCareFormViewController::reportFailure);
}

void WomenCareFormViewController::shiftsArrived(const hv::Json& answer) {
    feed_->setShifts(hv::recordsAt<WorkClass>(answer, "feedWorkClasses"));
    // setShifts may just have filled in the shift of a stored filing, so the buttons are checked
    // after it.
    btnCheck();
}

// ---- fields and pickers ----

bool WomenCareFormViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Left);
    auto& sheet = *pickerSheet();
    if (&field == speType.get()) {
        std::weak_ptr<FormTextField> type = speType;
        sheet.offerRows(field, {kPregnancy, kNursing}, [this, type](std::size_t, const std::string& text) {
            // The text is set before typePicked runs, because showSection reads the new type back
            // from the field.
            if (auto f = type.lock()) f->setText(text);
            typePicked();
        });
        // The type already shown is refused and the wheel stays open. The sheet is the
        // form's own and goes with it.
        sheet.accepts = [this](const PickerSheet::Choice& choice) {
            // Taking the same type again would run typePicked and empty the section, so refusing
            // it keeps what she has entered.
            if (choice.texts.empty() || choice.texts.front() != speType->text()) return true;
            MixUtil::showError(kSameChoice);
            return false;
        };
    } else if (&field == floor.get()) {
        // Three wheels pick the place, and the rows of a wheel depend on the rows chosen in the
        // wheels to its left.
        sheet.setCascade(
            3, [this](std::size_t wheel, const std::vector<std::size_t>& left) { return tree_.rows(wheel, left); },
            [this](const PickerSheet::Choice& choice) {
                // A combination of rows that stands for no place leaves the earlier choice
                // untouched.
                if (auto place = tree_.placeAt(choice.rows)) placePicked(*place);
            });
        sheet.attach(field);
    }
    return true;
}

void WomenCareFormViewController::typePicked() {
    // A new type starts with an empty section.
    for (const auto& f : {born_->birthTimesTxt, born_->pregnancyDateTxt, feed_->childBithdayTxt})
        f->setText("");
    // The shift is missing from the loop above because NursingSection::show clears it, name and
    // number, each time nursing is picked.
    showSection(nullptr);
    refreshFields();
}

void WomenCareFormViewController::placePicked(const WorkplacePlace& place) {
    // The numbers are what gets compared and saved; the field holds just the name for display.
    place_ = place;
    floor->setText(tree_.nameOf(place).value_or(""));
}

bool WomenCareFormViewController::textFieldShouldReturn(hv::TextField&) {
    view()->endEditing(true);
    return true;
}

void WomenCareFormViewController::textFieldDidEndEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Right);
    btnCheck();
}

// ---- checks ----

bool WomenCareFormViewController::isRightInfo() {
    if (!pregnancyShown()) return true;
    // The order must be a single character once trimmed: " 3 " passes, while "10" has two and is
    // refused. An empty field has none, so a pregnancy without an order gets this message before
    // isNoEmpty is reached.
    if (hv::Text::composedCharacters(hv::Text::trim(born_->birthTimesTxt->text())).size() == 1) return true;
    MixUtil::showError("請輸入正確的孩次");
    return false;
}

bool WomenCareFormViewController::isNoEmpty() {
    std::optional<std::string> failure;
    // One message is shown at a time, looking first at the building, then at the mapped fields and
    // last at the photos.
    if (floor->text().empty()) failure = "所在樓棟不能為空";
    else failure = fields_.firstFailure();
    const auto& panel = photoBigView();
    // Photos count as present only with both a group number and at least one item in the panel.
    if (!failure && (!panel->affixGroupNo || panel->affixGroupNo->empty() || panel->photoItem.empty()))
        failure = kPhotosNeeded;
    if (!failure) return true;
    MixUtil::showError(*failure);
    return false;
}

// True means the step may go on. A save needs a new filing or a changed one; a submit needs a
// stored filing without changes, so that what is on screen matches what was saved.
bool WomenCareFormViewController::isNoChange(bool isSave) {
    if (isSave) {
        if (!oneSpeWomenApply_ || isChanged()) return true;
        MixUtil::showError("請修改後再保存");
        return false;
    }
    if (oneSpeWomenApply_ && !isChanged()) return true;
    MixUtil::showError("請先保存");
    return false;
}

bool WomenCareFormViewController::isApply() {
    // Without a list of types there is nothing to compare with. With {"1"} a pregnancy is refused
    // and a nursing filing passes.
    if (!applySpeTypeArray_) return true;
    const std::string code = typeCode();
    for (const auto& inProgress : *applySpeTypeArray_)
        if (inProgress == code) {
            MixUtil::showError(code == WomenCareFiling::kPregnancy ? "已有懷孕備案記錄在申請中！" : "已有哺乳備案記錄在申請中！");
            return false;
        }
    return true;
}

// ---- saving and submitting ----

bool WomenCareFormViewController::readyToSave() {
    // The chain stops at the first check that fails, so she gets one error and the later checks do
    // not run.
    return isRightInfo() && isNoEmpty() && isNoChange(true) && isApply();
}

bool WomenCareFormViewController::readyToSubmit() {
    return isRightInfo() && isNoEmpty() && isNoChange(false) && isApply();
}

hv::Json WomenCareFormViewController::recordToSend() {
    // Starting from the stored filing keeps its ids and the fields that this form never edits.
    WomenCareFiling r = oneSpeWomenApply_.value_or(WomenCareFiling{});
    if (!oneSpeWomenApply_) {
        // Assigns just the header part of the record; the filing's own members keep their defaults
        // until they are set below.
        static_cast<FormHeader&>(r) = ownHead();
        // Her own numbers, never the placeholders shown for missing ones.
        r.mobilePhoneNo = empInfo_ ? empInfo_->mobilePhone : std::string();
        r.weChatNo = empInfo_ ? empInfo_->weChatNo : std::string();
    }
    // If her personal data has not arrived, a stored filing keeps the position and work property
    // it had.
    if (empInfo_) {
        r.workPosition = empInfo_->workPosition;
        r.workProperty = empInfo_->workProperty;
    }
    r.areaNo = place_.areaNo;
    r.loftNo = place_.loftNo;
    r.floorNo = place_.floorNo;
    r.affixGroupNo = photoBigView()->affixGroupNo.value_or("");
    // The open state is sent with every save, whatever state the stored filing was in.
    r.specialWomanApplyStatus = FormStatusCode::kOpen;
    r.applyType = typeCode();
    if (pregnancyShown()) {
        r.birthTimes = hv::Text::trim(born_->birthTimesTxt->text());
        r.pregnancyDate = storedDay(born_->pregnancyDateTxt->text());
        // Worked out from the pregnancy day, so a stored filing always has one.
        auto expected = born_->expectedDay();
        r.expectedDateOfChildbirth = expected ? storedDay(CampusDays::dayText(*expected)) : std::string();
    } else {
        r.childBirthday = storedDay(feed_->childBithdayTxt->text());
        auto last = feed_->lastDay();
        r.lastBreastfeedingDate = last ? storedDay(CampusDays::dayText(*last)) : std::string();
        // Unknown without the mother's birth date: left out rather than saved as "N".
        r.isLateChildbirth = feed_->lateAnswer();
        // Both names carry the same number: the form reads the shift back from workid, so the two
        // must be written together.
        r.workClassNo = r.workid = feed_->workClassNo;
    }
    hv::Json sent = hv::recordToJson(r);
    // Empty fields are left out.
    for (auto it = sent.begin(); it != sent.end();) {
        // erase returns the element after the removed one, so the iterator is advanced only in the
        // other branch. Numbers are kept, 0 included.
        if (it->is_null() || (it->is_string() && it->get<std::string>().empty())) it = sent.erase(it);
        else ++it;
    }
    return sent;
}

bool WomenCareFormViewController::recordSaved(const SavedRecord& saved) {
    // Without a stored record in the result the form keeps its fields and its old comparison copy.
    if (!saved.stored) return false;
    WomenCareFiling stored = hv::recordFromJson<WomenCareFiling>(*saved.stored);
    const User user = User::stored().value_or(User{});
    // The applicant's name is taken from the JSON that was sent and the employee from the stored
    // user, replacing whatever the answer holds. mayChange reads that name to decide who may edit.
    stored.applyEmpName = hv::jsonText(saved.sent, "applyEmpName");
    stored.empNo = user.userNo;
    stored.empName = user.userName;
    // This has to precede fillFromRecord, which dereferences the stored filing without a check.
    // From here on, changes are measured against the record the server returned.
    oneSpeWomenApply_ = stored;
    fillFromRecord();
    // A save leaves the form in edit mode.
    enterEditMode();
    return true;
}

hv::Json WomenCareFormViewController::stateBody(const std::string& code) const {
    if (!applyHId_) return nullptr;
    return hv::Json{{"sepecialWomanApplyHId", *applyHId_}, {"state", code}};
}

void WomenCareFormViewController::stateChanged(const std::string& code, const hv::Json&) {
    if (code != FormStatusCode::kOpen) return;
    showState(FormStatusCode::kOpen, "開立", true);
    if (oneSpeWomenApply_) {
        // mayChange reads the code from this copy, so updating the state bar alone would leave the
        // old editing rights in force.
        oneSpeWomenApply_->specialWomanApplyStatus = FormStatusCode::kOpen;
        oneSpeWomenApply_->specialWomenApplyStatusDesc = "開立";
    }
    reloadRows();
    btnCheck();
}

ApplicationFormFrame::HandOver WomenCareFormViewController::handOver() const {
    HandOver h;
    // Pregnancy and nursing filings are both handed over under this one form type.
    h.type = &FormType::nursingFiling();
    h.formNo = oneSpeWomenApply_ ? oneSpeWomenApply_->formNo : "";
    h.applyHId = applyHId_;
    h.applyEmpNo = User::stored().value_or(User{}).userNo;
    return h;
}
