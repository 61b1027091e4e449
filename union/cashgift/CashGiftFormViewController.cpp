/*
 * Runs the form on which a member applies for a marriage or birth gift, from the look-ups to
 * saving and submitting. viewDidLoad builds the widgets and binds them to CashGiftApplication
 * through fields_; fillNew or fillFromRecord then puts in the values. Server answers arrive later:
 * the HR record lands in empInfo_, from which age and seniority are counted. The texts on screen
 * are the working state, so methods ask the widgets which type, answer and day apply. The spouse
 * flags and the birth section's own feed completenessRules, and a save replaces oneCashgiftApply_
 * with the record the server returned.
 */
#include "union/cashgift/CashGiftFormViewController.h"

#include <cmath>
#include <cstdlib>

#include "core/CampusCalendar.h"
#include "core/MixUtil.h"
#include "core/ServerDate.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/CheckedNumber.h"
#include "platform/foundation/Text.h"
#include "forms/model/FormStatusCode.h"
#include "forms/model/FormType.h"
#include "forms/views/CaptionedRows.h"
#include "forms/views/FormHeaderView.h"
#include "forms/views/FormStateView.h"
#include "platform/foundation/Calendar.h"
#include "platform/net/HttpError.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"
#include "ui/pickers/PickerSheet.h"
#include "union/cashgift/BirthGiftSection.h"

namespace {

// Height of one line that is edited; layoutRows counts in it, so the spouse's name and ID together
// take 88.
constexpr double kGiftLine = 44;
// Height of one read-only line; the six of them make the information row 180 high.
constexpr double kGiftInfoLine = 30;
constexpr const char* kGiftDay = "yyyy-MM-dd";
constexpr const char* kWorkNoHint = "由字母或數字組成,不能為自己的工號,與自己性別相反";
constexpr const char* kNameHint = "由至少2位漢字組成";
constexpr const char* kIdHint = "由18位純數字或最後一位為x|X組成";

// Leaves 15 on each side: a screen 390 wide gives a field of 360. `picked` adds the arrow and
// nothing more; which picker opens is decided in textFieldShouldBeginEditing.
std::shared_ptr<FormTextField> giftField(const char* caption, const char* id, bool picked) {
    auto f = std::make_shared<FormTextField>(hv::Rect(15, 0, hv::Screen::mainSize().width - 30, kGiftLine));
    f->setLeftText(caption);
    f->setLabelSize(130, 30);
    f->setTextAlignment(hv::TextAlignment::Right);
    f->setAccessibilityIdentifier(id);
    if (picked) f->setRightImgName("arrowRight");
    return f;
}

std::string giftServerDay(const std::string& server) { return ServerDate::reformat(server, kGiftDay); }

}  // namespace

// ---- set-up ----

ApplicationFormFrame::Options CashGiftFormViewController::options() const {
    return {.notice = "注:結婚禮金申請需上傳結婚証;生育禮金申請需上傳結婚証 、出生證、准生證。",
            .maxPhotoNum = 8,
            .plainStateRowHeight = 35,
            .panelLink = "禮金申請的條件及核給金額",
            .panelLinkBoard = kStoryboard,
            .panelLinkIdentifier = kConditionsIdentifier,
            .pickerWheel = "myPicker"};
}

ApplicationFormFrame::SaveRoad CashGiftFormViewController::saveRoad() const {
    return {.insertPath = "hr/cashgiftApply_insertCashgiftApply.action",
            .updatePath = "hr/cashgiftApply_updateCashgift.action",
            .recordKey = "cashgiftB",
            .insertedText = "新增信息成功",
            .updatedText = "保存信息成功",
            .statePath = "hr/cashgiftApply_updateCashgiftApplyHState.action",
            .reopenAfterSave = true};
}

void CashGiftFormViewController::viewDidLoad() {
    ApplicationFormFrame::viewDidLoad();
    setTitle("禮金申請");
    // shared_from_this gives a pointer to a base class, so it is cast back to this class before it
    // serves as the fields' delegate.
    auto me = std::dynamic_pointer_cast<CashGiftFormViewController>(shared_from_this());
    const CaptionedRows rows({.lineHeight = kGiftInfoLine});
    infoCell_ = CaptionedRows::row(6 * kGiftInfoLine);
    joinGroupDate = rows.line(*infoCell_, 0, "入集團日期:");
    birthdate = rows.line(*infoCell_, kGiftInfoLine, "出生日期:");
    age = rows.line(*infoCell_, 2 * kGiftInfoLine, "年齡:");
    seniority = rows.line(*infoCell_, 3 * kGiftInfoLine, "年資:");
    // No caption here, because showGrade writes caption and grade together as one text.
    capitalPosition = rows.line(*infoCell_, 4 * kGiftInfoLine, "");
    giftMoney = rows.line(*infoCell_, 5 * kGiftInfoLine, "禮金金額:");
    giftMoney->setText(kAmountUnknown);

    giftType = giftField("禮金類型:", "giftType", true);
    spoIsGroupTxt = giftField("配偶是否集團員工:", "spoIsGroupTxt", true);
    spoWorkNoTxt = giftField("配偶工號:", "spoWorkNoTxt", false);
    spoNameTxt = giftField("配偶姓名:", "spoNameTxt", false);
    spoIdenTxt = giftField("配偶身份證號:", "spoIdenTxt", false);
    marrayDateTxt = giftField("領證日期:", "marrayDateTxt", true);
    birth_ = std::make_shared<BirthGiftSection>();
    // Runs after the birth section has written the new date, so the age and seniority are counted
    // to the day just picked.
    birth_->datePicked = hv::guarded(this, [this] {
        showAgeAndSeniority();
        queryGiftMoney();
    });
    for (const auto& f : {giftType, spoIsGroupTxt, spoWorkNoTxt, spoNameTxt, spoIdenTxt, marrayDateTxt,
                          birth_->babyBreakDate, birth_->babyName, birth_->birthCertificateNo})
        f->setDelegate(me);

    const CaptionedRows fieldRows({.lineHeight = kGiftLine});
    typeCell_ = fieldRows.stack({{"", giftType}});
    groupCell_ = fieldRows.stack({{"", spoIsGroupTxt}});
    spoWorkNoCell_ = fieldRows.stack({{"", spoWorkNoTxt}});
    spoInfoCell_ = fieldRows.stack({{"", spoNameTxt}, {"", spoIdenTxt}});
    marryDateCell_ = fieldRows.stack({{"", marrayDateTxt}});

    // From here the order matters: declareFields binds widgets that must already exist, the birth
    // section's among them, and layoutRows reads their texts. Cleared fields leave the group
    // question unanswered, so the spouse's and the event's rows start at height 0.
    declareFields();
    useFields(fields_);
    fields_.clear();
    layoutRows();
}

void CashGiftFormViewController::declareFields() {
    using R = CashGiftApplication;
    // The wheel's order: birth first, as the member has always seen it.
    types_ = FieldChoices::fixed({{R::kBirth, kBirth}, {R::kMarriage, kMarriage}});
    answers_ = FieldChoices::fixed({{kYes, kYes}, {kNo, kNo}});
    const FieldText day = FieldText::serverDate(kGiftDay);
    // These conditions read the widgets each time they are called, so a field's rule follows the
    // answer and type shown at that moment, not those at set-up.
    auto inGroup = [this] { return spoIsGroupTxt->text() == kYes; };
    auto marriage = [this] { return marriageShown(); };
    auto birth = [this] { return birthShown(); };

    // The record holds the code and the field shows its text; types_ translates between them and
    // also supplies the wheel's rows.
    fields_.add(FieldWidget::of(giftType), &R::cashType, FieldText::byCode(types_), types_,
                FieldRule::required("禮金類型不能為空"));
    // The answer is no member of its own: a stored spouse number means "是".
    fields_.add(FieldWidget::of(spoIsGroupTxt), [](const R& r) { return std::string(r.spouseEmpNo.empty() ? kNo : kYes); },
                [](R&, const std::string&) {}, answers_, FieldRule::required("請選擇配偶是否集團員工"));
    fields_.add(FieldWidget::of(spoWorkNoTxt), &R::spouseEmpNo, FieldRule::required("配偶工號不能為空!")).onlyWhen(inGroup);
    // Name and ID carry no condition, unlike the number above: they are required for a spouse
    // outside the group too.
    fields_.add(FieldWidget::of(spoNameTxt), &R::spouseName, FieldRule::required("配偶姓名不能為空"));
    fields_.add(FieldWidget::of(spoIdenTxt), &R::spouseId, FieldRule::required("配偶身份證號不能為空"));
    fields_.add(FieldWidget::of(marrayDateTxt), &R::registDate, day, FieldRule::required("領證日期不能為空"))
        .onlyWhen(marriage);
    fields_.add(FieldWidget::of(birth_->babyBreakDate), &R::childrenBirthDate, day,
                FieldRule::required("小孩出生日期不能為空"))
        .onlyWhen(birth);
    fields_.add(FieldWidget::of(birth_->babyName), &R::childrenName, FieldRule::required("小孩姓名不能為空"))
        .onlyWhen(birth);
    fields_.add(FieldWidget::of(birth_->birthCertificateNo), &R::childrenBirthno, FieldRule::required("生育證號不能為空"))
        .onlyWhen(birth);
}

std::vector<std::shared_ptr<hv::TableViewCell>> CashGiftFormViewController::fieldRows() {
    // The list of rows is the same for both gift types. Rows that do not apply stay in it and are
    // hidden by layoutRows, which sets their height to 0.
    return {infoCell_, typeCell_, groupCell_, spoWorkNoCell_, spoInfoCell_, marryDateCell_, birth_->row()};
}

bool CashGiftFormViewController::marriageShown() const { return giftType->text() == kMarriage; }
bool CashGiftFormViewController::birthShown() const { return giftType->text() == kBirth; }

std::string CashGiftFormViewController::typeCode() const {
    // Empty while no type is picked, which queryGiftMoney takes as the sign not to ask for an
    // amount.
    return types_->codeOf(giftType->text()).value_or("");
}

// The spouse's rows and the event's row show once the group question is answered.
void CashGiftFormViewController::layoutRows() {
    // With the answer "yes" and the marriage type, the number row gets 44, the name and ID row 88,
    // the marriage date 44 and the birth row 0. With "no" the number row falls to 0 and the others
    // keep their heights. Call this after any change to the type or the answer, as both are read
    // from the fields.
    const bool answered = !spoIsGroupTxt->text().empty();
    CaptionedRows::setHeight(*spoWorkNoCell_, spoIsGroupTxt->text() == kYes ? kGiftLine : 0);
    CaptionedRows::setHeight(*spoInfoCell_, answered ? 2 * kGiftLine : 0);
    CaptionedRows::setHeight(*marryDateCell_, answered && marriageShown() ? kGiftLine : 0);
    CaptionedRows::setHeight(*birth_->row(), answered && birthShown() ? BirthGiftSection::kHeight : 0);
    reloadRows();
}

std::optional<std::string> CashGiftFormViewController::affixGroupNo() const {
    // A new form and a stored gift without attachments both give none.
    if (!oneCashgiftApply_ || oneCashgiftApply_->appendix.empty()) return std::nullopt;
    return oneCashgiftApply_->appendix;
}

// ---- filling ----

void CashGiftFormViewController::markSpouse(bool valid) {
    // One value for all three flags. The marks and hints go whichever value it is, so stored data
    // show no ticks and an emptied form shows no crosses.
    isSpoWorkNo = isSpoName = isSpoID = valid;
    for (const auto& f : {spoWorkNoTxt, spoNameTxt, spoIdenTxt}) {
        f->setRightImgName("");
        f->hvTextAlertTextHidden();
    }
}

void CashGiftFormViewController::fillNew() {
    const User user = User::stored().value_or(User{});
    empNo_ = user.userNo;
    empSex_ = user.empSex;
    // Without this id stateBody yields null, so no state change can be built until a save has
    // returned a record.
    cashgiftApplyHId_.reset();
    fields_.clear();
    birth_->clear();
    // The flags stay false until the HR answer fills in the spouse or the fields are checked one
    // by one.
    markSpouse(false);
    giftMoney->setText(kAmountUnknown);
    showHead(ownHead());
    showState(FormStatusCode::kOpen, "開立", false);
    layoutRows();
}

void CashGiftFormViewController::fillFromRecord() {
    // Needs oneCashgiftApply_ to be set; it is dereferenced without a test.
    const CashGiftApplication& r = *oneCashgiftApply_;
    empNo_ = r.empNo;
    empSex_ = r.empSex;
    cashgiftApplyHId_ = r.cashgiftApplyHId;
    fields_.fill(r);
    // Stored values count as checked.
    birth_->markStored(true);
    markSpouse(true);
    showHead(r);
    showState(r.status, FormStatusCode::text(FormStatusCode::Place::LeaveStateBar, r.status, r.rejectReason), true);
    // Comes after fields_.fill, because the heights depend on the type and the answer just filled
    // in. The age and seniority below likewise need the event's day, and stay as they are until
    // empInfo_ has arrived.
    layoutRows();
    showAgeAndSeniority();
}

// ---- rights and changes ----

bool CashGiftFormViewController::mayChange() const {
    // A new form may be changed freely; a stored one needs both a changeable state and the
    // applicant himself.
    if (!oneCashgiftApply_) return true;
    return FormStatusCode::isChangeable(oneCashgiftApply_->status) &&
           isApplicant(oneCashgiftApply_->applyEmpNo, oneCashgiftApply_->applyEmpName);
}

bool CashGiftFormViewController::attachmentsShown() const {
    const auto& panel = photoBigView();
    // A group number alone is not enough: the panel must also hold at least one photo.
    return panel->affixGroupNo && !panel->affixGroupNo->empty() && !panel->photoItem.empty();
}

bool CashGiftFormViewController::isChanged() const {
    // A stored gift is compared by its fields; photos are not looked at on this path.
    if (oneCashgiftApply_) return fields_.differs(*oneCashgiftApply_);
    if (!hv::Text::trim(giftType->text()).empty() || !spoIsGroupTxt->text().empty() ||
        !photoBigView()->photoItem.empty())
        return true;
    // The spouse as HR knows it was filled in for the member: that alone is no change.
    const Employee hr = empInfo_.value_or(Employee{});
    // Before the HR answer arrives, the comparison is with an empty Employee, so untouched empty
    // fields still count as unchanged. Once it has filled in a spouse, changing that name, number
    // or ID counts.
    return spoWorkNoTxt->text() != hr.partnerEmpNo || spoNameTxt->text() != hr.partnerName ||
           spoIdenTxt->text() != hr.partnerIdNumber;
}

std::vector<FormFieldRule> CashGiftFormViewController::completenessRules() const {
    // A spouse name or ID marked wrong keeps both buttons off whatever the group answer.
    return {{[this] { return isSpoName && isSpoID; }, ""},
            {[this] { return spoIsGroupTxt->text() != kYes || isSpoWorkNo; }, ""},
            {[this] { return !birthShown() || birth_->complete(); }, ""},
            {[this] { return attachmentsStored(); }, ""}};
}

// ---- applicant data, age, seniority and amount ----

void CashGiftFormViewController::startLookUps() { queryPersonalInfo(); }

void CashGiftFormViewController::queryPersonalInfo() {
    ServerRequest::post("hr/personalApply_queryPersonalInfo.action")
        .send(this, &CashGiftFormViewController::personalInfoArrived)
        .orElse(&CashGiftFormViewController::reportFailure);
}

void CashGiftFormViewController::personalInfoArrived(const hv::Json& answer) {
    const hv::Json* emp = hv::jsonFind(answer, "emp");
    // Without an "emp" object nothing below runs: the form keeps its values and the performance
    // check is not asked for.
    if (!emp || !emp->is_object()) return;
    // Stored before anything else, since showAgeAndSeniority and queryGiftMoney below read
    // empInfo_ and not the answer.
    empInfo_ = hv::recordFromJson<Employee>(*emp);
    const Employee& hr = *empInfo_;
    // The placeholders are shown, never kept as the member's numbers.
    showContacts(hr.mobilePhone.empty() ? kNoData : hr.mobilePhone, hr.weChatNo.empty() ? kNoData : hr.weChatNo);
    showGrade(hr.infoLongevity);
    // A stored gift keeps the spouse saved with it; HR's spouse is a starting value for new forms.
    // The group question stays unanswered, so these values are in place before their rows are
    // shown.
    if (!oneCashgiftApply_) {
        spoWorkNoTxt->setText(hr.partnerEmpNo);
        spoNameTxt->setText(hr.partnerName);
        spoIdenTxt->setText(hr.partnerIdNumber);
        // HR's data count as checked.
        isSpoWorkNo = isSpoName = isSpoID = true;
    }
    birthdate->setText(giftServerDay(hr.datBir));
    joinGroupDate->setText(giftServerDay(hr.datGroup));
    showAgeAndSeniority();
    // A stored gift already has its type, so the amount can be asked for now that the grade id is
    // known.
    if (oneCashgiftApply_) queryGiftMoney();
    queryPrePerformance();
    btnCheck();
}

void CashGiftFormViewController::showGrade(const std::string& grade) {
    capitalPosition->setText("資位:" + grade);
}

void CashGiftFormViewController::queryPrePerformance() {
    ServerRequest::post("hr/cashgiftApply_queryPrePerformanceByEmpNo.action")
        .send(this, &CashGiftFormViewController::prePerformanceArrived)
        .orElse(&CashGiftFormViewController::reportFailure);
}

void CashGiftFormViewController::prePerformanceArrived(const hv::Json& answer) {
    // Kept as the server's text: checkInfo compares it with kYes, and recordToSend sends it on
    // unchanged.
    prePerformance_ = hv::jsonText(answer, "prePerformance");
}

void CashGiftFormViewController::queryGiftMoney() {
    const std::string code = typeCode();
    if (code.empty()) return;
    hv::Json body{{"cashType", code}};
    // The grade id goes along once HR has supplied one; until then the request carries the type
    // alone.
    if (empInfo_ && !empInfo_->idLongevity.empty()) body["idLongevity"] = empInfo_->idLongevity;
    ServerRequest::post("hr/cashgiftApply_queryCashByLongevity.action")
        .params(std::move(body))
        .send(this, &CashGiftFormViewController::giftMoneyArrived)
        .orElse(&CashGiftFormViewController::reportFailure);
}

void CashGiftFormViewController::giftMoneyArrived(const hv::Json& answer) {
    const hv::Json* cash = hv::jsonFind(answer, "cash");
    // An absent or null amount leaves the text shown before. A value that reads as 1000 is shown
    // as "1000元".
    if (cash && !cash->is_null()) giftMoney->setText(hv::jsonAsText(*cash) + "元");
}

// The day of the event the gift is for, as the form shows it now (a freshly picked day
// included, on a stored gift too).
std::optional<CashGiftRules::Day> CashGiftFormViewController::eventDay() const {
    // Callers treat an absent day differently: showAgeAndSeniority falls back to today, checkInfo
    // leaves the figures that depend on it unset, and deadlineCheck refuses.
    if (marriageShown()) return CashGiftRules::dayOf(marrayDateTxt->text());
    if (birthShown()) return birth_->birthDay();
    return std::nullopt;
}

void CashGiftFormViewController::showAgeAndSeniority() {
    auto day = eventDay();
    // Until the gift's day is chosen the member's figures stand as of today, from the
    // HR record the form looked up; choosing the day counts them to that day.
    if (!day) day = CashGiftRules::campusDay(hv::Date::now());
    if (!empInfo_) return;
    // Each figure is written on its own: if one of the two HR dates cannot be read, its line keeps
    // its text and the other is still updated.
    if (auto born = CashGiftRules::dayOf(empInfo_->datBir)) age->setText(std::to_string(CashGiftRules::completedYears(*born, *day)));
    if (auto joined = CashGiftRules::dayOf(empInfo_->datGroup))
        seniority->setText(CashGiftRules::yearsText(CashGiftRules::seniorityYears(*joined, *day), 2));
}

bool CashGiftFormViewController::checkInfo() {
    CashGiftRules::Applicant a;
    auto day = eventDay();
    const Employee hr = empInfo_.value_or(Employee{});
    auto joined = CashGiftRules::dayOf(hr.datGroup);
    auto born = CashGiftRules::dayOf(hr.datBir);
    // The cast drops the fraction, so 2.9 years count as 2. Unlike the figures on screen, these
    // are not counted to today when no event day is set.
    if (day && joined) a.seniorityYears = static_cast<int>(CashGiftRules::seniorityYears(*joined, *day));
    if (day && born) a.age = CashGiftRules::completedYears(*born, *day);
    a.performancePassed = prePerformance_ == kYes;
    // Anything that is not the birth gift is judged as a marriage gift, an unpicked type included.
    // When saving, the required rule for the type is tested before this point.
    a.marriage = !birthShown();
    a.empSex = empSex_;
    if (auto failure = CashGiftRules::eligibilityFailure(a)) {
        MixUtil::showError(*failure);
        return false;
    }
    return true;
}

bool CashGiftFormViewController::deadlineCheck() {
    const bool marriage = !birthShown();
    auto day = eventDay();
    const int months = marriage ? CashGiftRules::kMarriageMonths : CashGiftRules::kBirthMonths;
    // A day that is empty or unreadable also fails, with the same message as one that is too late.
    if (day && CashGiftRules::beforeDeadline(hv::Date::now(), *day, months)) return true;
    MixUtil::showError(marriage ? CashGiftRules::kMarriageLate : CashGiftRules::kBirthLate);
    return false;
}

// ---- fields and pickers ----

bool CashGiftFormViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    // The birth section sets the alignment and opens the picker or hint for its own fields, so
    // nothing below applies to them.
    if (birth_->owns(field)) {
        birth_->began(field, *pickerSheet());
        return true;
    }
    field.setTextAlignment(hv::TextAlignment::Left);
    // The picker's callbacks run later, so they hold the field weakly and write nothing if it is
    // gone by then.
    std::weak_ptr<hv::View> weakField = field.weak_from_this();
    auto write = [weakField](const std::string& text) {
        if (auto f = weakField.lock()) static_cast<hv::TextField&>(*f).setText(text);
    };
    if (&field == giftType.get()) {
        // The text is written before typePicked is called, because everything typePicked does
        // starts from the type shown in the field.
        pickerSheet()->offerRows(field, types_->texts(), hv::guarded(this, [this, write](std::size_t, const std::string& text) {
                                     write(text);
                                     typePicked();
                                 }));
        // The type already shown is refused and the wheel stays open.
        // The sheet is the form's own and goes with it.
        pickerSheet()->accepts = [this](const PickerSheet::Choice& choice) {
            // Compared with the field's text, which changes with each confirmed pick: after
            // switching from one type to the other, the first can be chosen again.
            if (choice.texts.empty() || choice.texts.front() != giftType->text()) return true;
            MixUtil::showError(kSameChoice);
            return false;
        };
        // The wheel stays for another pick until the person leaves the field.
        pickerSheet()->staysOpen = true;
    } else if (&field == spoIsGroupTxt.get()) {
        pickerSheet()->offerRows(field, answers_->texts(), hv::guarded(this, [this, write](std::size_t, const std::string& text) {
                                     write(text);
                                     // Runs after write, as layoutRows reads the new answer from
                                     // the field to decide which spouse rows open.
                                     layoutRows();
                                     queryGiftMoney();
                                 }));
        pickerSheet()->staysOpen = true;
    } else if (&field == marrayDateTxt.get()) {
        pickerSheet()->offerDate(
            field, hv::DatePicker::Mode::Date,
            [this, write](hv::Date picked) {
                // The picked moment becomes a day at the campus before it is written. eventDay
                // then reads it back from the field, so the two calls after this one work with the
                // new day.
                write(CashGiftRules::dayText(CashGiftRules::campusDay(picked)));
                showAgeAndSeniority();
                queryGiftMoney();
                return true;
            },
            [](hv::DatePicker& picker) {
                hv::Date now = hv::Date::now();
                const hv::Calendar calendar = CampusCalendar::calendar();
                // A year either way: on 10 May 2024 the range is 10 May 2023 to 10 May 2025. The
                // birth date's picker, in contrast, stops at today.
                picker.setMinimumDate(calendar.addingYears(now, -1));
                picker.setMaximumDate(calendar.addingYears(now, 1));
            });
    } else if (&field == spoWorkNoTxt.get()) {
        spoWorkNoTxt->hvTextAlertTextShow(kWorkNoHint, spoWorkNoCell_);
    } else if (&field == spoNameTxt.get()) {
        spoNameTxt->hvTextAlertTextShow(kNameHint, spoInfoCell_);
    } else if (&field == spoIdenTxt.get()) {
        spoIdenTxt->hvTextAlertTextShow(kIdHint, spoInfoCell_);
    }
    return true;
}

void CashGiftFormViewController::typePicked() {
    // A birth section begun but not complete starts again empty; a complete one stays.
    if (birthShown() && !birth_->complete()) birth_->clear();
    // Comes after an unfinished birth section has been emptied, so neither the rows nor the
    // figures that follow use a date that was just dropped. A switch to marriage leaves the birth
    // fields as they were, though their row is hidden.
    layoutRows();
    showAgeAndSeniority();
    queryGiftMoney();
}

bool CashGiftFormViewController::textFieldShouldReturn(hv::TextField&) {
    // Ends the editing and checks nothing itself; the checks belong to textFieldDidEndEditing.
    view()->endEditing(true);
    return true;
}

void CashGiftFormViewController::textFieldDidEndEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Right);
    if (birth_->owns(field)) {
        birth_->ended(field);
    } else if (&field == spoWorkNoTxt.get()) {
        // Leaves early because the marks depend on a server answer; each outcome of the look-up
        // calls btnCheck itself.
        return spouseEnded();
    } else if (&field == spoIdenTxt.get() && !spoIdenTxt->text().empty()) {
        // An empty ID or name does not reach its check, so its flag and mark stay as they were;
        // the required rules deal with the empty text when saving.
        isSpoID = CashGiftRules::isIdNumber(spoIdenTxt->text());
        if (isSpoID) {
            // The field is rewritten in normalised form, so what is shown is also what gets saved.
            spoIdenTxt->setText(CashGiftRules::normalisedIdNumber(spoIdenTxt->text()));
            spoIdenTxt->hvTextAlertTextHidden();
        }
        spoIdenTxt->setRightImgName(isSpoID ? "check16" : "wrong16");
    } else if (&field == spoNameTxt.get() && !spoNameTxt->text().empty()) {
        isSpoName = CashGiftRules::isChineseName(spoNameTxt->text());
        if (isSpoName) spoNameTxt->hvTextAlertTextHidden();
        spoNameTxt->setRightImgName(isSpoName ? "check16" : "wrong16");
    }
    btnCheck();
}

// ---- the spouse look-up ----

void CashGiftFormViewController::spouseEnded() {
    const std::string number = CashGiftRules::normalisedEmpNo(spoWorkNoTxt->text());
    // Written back first, so the number on screen is the one compared with the member's own and
    // sent to the server.
    spoWorkNoTxt->setText(number);
    const User user = User::stored().value_or(User{});
    if (number.empty() || number == user.userNo) {
        // Nobody to look up, or the member himself: the spouse must be typed again.
        spoWorkNoTxt->setRightImgName("wrong16");
        // Name and ID belonged to the previous number, so they are emptied together with their
        // flags.
        spoNameTxt->setText("");
        spoIdenTxt->setText("");
        isSpoWorkNo = isSpoName = isSpoID = false;
        btnCheck();
        return;
    }
    ServerRequest::post("hr/personalApply_queryPersonalInfoByEmpNo.action")
        .params(hv::Json{{"empNo", number}, {"sex", user.empSex}})
        .send(this, &CashGiftFormViewController::spouseArrived)
        .orElse(&CashGiftFormViewController::spouseFailed);
}

void CashGiftFormViewController::spouseArrived(const hv::Json& answer) {
    const hv::Json* emp = hv::jsonFind(answer, "emp");
    // Three outcomes: a spouse with an ID sets all three flags, one without an ID leaves the ID to
    // be typed, and no spouse clears name and ID and marks the number wrong.
    const bool found = emp && emp->is_object();
    spoNameTxt->setText(found ? hv::jsonText(*emp, "empName") : "");
    // The ID number comes only for a spouse HR knows as the member's; else it is typed.
    const std::string id = found ? hv::jsonText(*emp, "idNumber") : "";
    spoIdenTxt->setText(id);
    isSpoWorkNo = isSpoName = found;
    isSpoID = found && !id.empty();
    spoWorkNoTxt->setRightImgName(found ? "check16" : "wrong16");
    spoNameTxt->setRightImgName(found ? "check16" : "");
    // An ID that did not come gets no mark at all, since the member has not typed anything wrong
    // yet.
    spoIdenTxt->setRightImgName(isSpoID ? "check16" : "");
    if (found) {
        spoWorkNoTxt->hvTextAlertTextHidden();
        spoNameTxt->hvTextAlertTextHidden();
        if (isSpoID) spoIdenTxt->hvTextAlertTextHidden();
    }
    btnCheck();
}

void CashGiftFormViewController::spouseFailed(const hv::HttpError& error) {
    spoWorkNoTxt->setRightImgName("wrong16");
    // A failed request ends like a spouse not found, so values from an earlier look-up cannot stay
    // behind and count as checked.
    isSpoWorkNo = isSpoName = isSpoID = false;
    spoNameTxt->setText("");
    spoIdenTxt->setText("");
    spoNameTxt->hvTextAlertTextHidden();
    spoIdenTxt->hvTextAlertTextHidden();
    btnCheck();
    reportFailure(error);
}

// ---- saving and submitting ----

bool CashGiftFormViewController::readyToSave() {
    // Tested in order, photos, then fields, then eligibility, and the first failure ends it, so
    // the member sees one message at a time. The deadline is not tested here but on submitting.
    if (!attachmentsShown()) {
        MixUtil::showError(kPhotosFirst);
        return false;
    }
    if (auto failure = fields_.firstFailure()) {
        MixUtil::showError(*failure);
        return false;
    }
    return checkInfo();
}

bool CashGiftFormViewController::readyToSubmit() {
    // A form that was never saved has no record to submit.
    if (!oneCashgiftApply_) return false;
    if (!attachmentsShown()) {
        MixUtil::showError(kPhotosFirst);
        return false;
    }
    // The deadline comes first; if it has passed, the eligibility check does not run and shows no
    // second message.
    return deadlineCheck() && checkInfo();
}

hv::Json CashGiftFormViewController::recordToSend() {
    // Starts from the stored record, so members that no field shows travel back with their old
    // values.
    CashGiftApplication r = oneCashgiftApply_.value_or(CashGiftApplication{});
    // Until the look-up has answered, employee_ serves instead; with neither, the HR values are
    // empty.
    const Employee hr = empInfo_ ? *empInfo_ : employee_.value_or(Employee{});
    if (!oneCashgiftApply_) {
        static_cast<FormHeader&>(r) = ownHead();
        r.empSex = empSex_;
        // The member's own numbers, never the placeholders shown for missing ones.
        r.mobilePhone = hr.mobilePhone;
        r.weChatNo = hr.weChatNo;
        r.applyLongevity = hr.infoLongevity;
    }
    // The fields overwrite the copy first; the lines after it then adjust or replace what they
    // have put in.
    fields_.assemble(r);
    if (!r.spouseEmpNo.empty()) r.spouseEmpNo = CashGiftRules::normalisedEmpNo(r.spouseEmpNo);
    // A save sends the gift as open, whatever state the stored copy had.
    r.status = FormStatusCode::kOpen;
    // Both figures are read back from the labels, so the server gets what the member saw. A label
    // still empty gives 0.
    r.applyAge = std::atof(age->text().c_str());
    r.applyJobAge = std::atof(seniority->text().c_str());
    r.prePerformance = prePerformance_;
    // Without a group number in the panel, the stored one stays in the record.
    if (auto group = photoBigView()->affixGroupNo; group && !group->empty()) r.appendix = *group;
    // The grade's id from the member's own HR record (a form opened from a message has no other).
    r.applyLongevityId = hr.idLongevity;
    return hv::recordToJson(r);
}

bool CashGiftFormViewController::recordSaved(const SavedRecord& saved) {
    // With no record in the answer, the form and oneCashgiftApply_ are left untouched.
    if (!saved.stored) return false;
    CashGiftApplication stored = hv::recordFromJson<CashGiftApplication>(*saved.stored);
    oneCashgiftApply_ = stored;
    cashgiftApplyHId_ = stored.cashgiftApplyHId;
    formHeaderView()->formNoLabel->setText(stored.formNo);
    fields_.fill(stored);
    // The fields now hold what the server stored, so the birth and spouse values count as checked
    // and their marks are removed.
    birth_->markStored(true);
    markSpouse(true);
    if (stored.applyJobAge) seniority->setText(CashGiftRules::yearsText(*stored.applyJobAge, 2));
    // Turned into an integer before printing, since std::to_string would show a double 30 as
    // "30.000000".
    if (stored.applyAge) age->setText(std::to_string(hv::clampedInteger<long long>(*stored.applyAge)));
    showGrade(stored.applyLongevity);
    layoutRows();
    return true;
}

hv::Json CashGiftFormViewController::stateBody(const std::string& code) const {
    // Null until the gift has an id on the server, because a state change has nothing to refer to
    // before that.
    if (!cashgiftApplyHId_) return nullptr;
    return hv::Json{{"cashgiftApplyHId", *cashgiftApplyHId_}, {"state", code}};
}

void CashGiftFormViewController::stateChanged(const std::string& code, const hv::Json&) {
    // Other states are not handled here; this covers a gift that has gone back to open.
    if (code != FormStatusCode::kOpen) return;
    showState(FormStatusCode::kOpen, "開立", false);
    if (oneCashgiftApply_) {
        // The kept record must follow the screen, because mayChange decides from its status
        // whether the form can be edited again.
        oneCashgiftApply_->status = FormStatusCode::kOpen;
        oneCashgiftApply_->statusDesc = "開立";
    }
    reloadRows();
    btnCheck();
}

ApplicationFormFrame::HandOver CashGiftFormViewController::handOver() const {
    HandOver h;
    h.type = &FormType::cashGift();
    // Empty until the gift is stored, as the number is read from the kept record and not from the
    // header's label.
    h.formNo = oneCashgiftApply_ ? oneCashgiftApply_->formNo : "";
    h.applyHId = cashgiftApplyHId_;
    h.applyEmpNo = empNo_;
    return h;
}
