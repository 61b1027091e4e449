/*
 * Runs the application form for a certificate, from an empty or stored record through editing to
 * saving and submitting. One field map ties the widgets to the record and serves filling, change
 * tests, checks and assembly. The chosen type and reason decide which reason widget, spouse block,
 * child block and photo row show, so a change to either ends in a new layout. The opened record
 * and the last stored copy are kept apart: the first feeds rights and the next save, the second is
 * the baseline for changes. Look-ups for code tables and the applicant's data come back
 * asynchronously.
 */
#include "forms/certificate/CertificateApplyDetailTableViewController.h"

#include <utility>

#include "core/BusyOverlay.h"
#include "core/CampusCalendar.h"
#include "core/MixUtil.h"
#include "core/CodeTables.h"
#include "core/ServerRequest.h"
#include "core/records/TableColumnDesc.h"
#include "ui/fields/ReasonField.h"
#include "forms/model/FormStatusCode.h"
#include "forms/model/FormType.h"
#include "forms/views/CaptionedRows.h"
#include "forms/views/FormHeaderView.h"
#include "forms/views/FormStateView.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"
#include "ui/pickers/PickerSheet.h"

namespace {

// Also the unit for the height of the spouse and child blocks, so a change here moves rows and
// blocks together.
constexpr double kCerRowHeight = 44;
constexpr double kCerReasonRowHeight = 60;
// Shared by the field map and the date picker, so that the text a picker writes has the form the
// map is set up with, such as 2024年03月05日.
constexpr const char* kCerShownDate = "yyyy年MM月dd日";
constexpr const char* kCerTable = "HR_CERTIFICATE_APPLY_B";

// Builds one line field with margins of 15 on both sides, so a screen 375 wide gives a field of
// 345. With zeroLabel the field's own label and line vanish, because the stacked row draws the
// caption instead.
std::shared_ptr<FormTextField> cerField(const std::string& left, const std::string& placeholder, bool zeroLabel,
                                      const std::string& id) {
    auto f = std::make_shared<FormTextField>(hv::Rect(15, 0, hv::Screen::mainSize().width - 30, kCerRowHeight));
    f->setLeftText(left);
    if (zeroLabel) {
        f->setLabelSize(0, 0);
        f->lineView()->setHidden(true);
    }
    f->setPlaceholder(placeholder);
    f->setFont(hv::Font::systemFontOfSize(13));
    f->setTextAlignment(hv::TextAlignment::Right);
    f->setAccessibilityIdentifier(id);
    return f;
}

// A caption column of 100 beside the values; the fields with their own caption take the line.
const CaptionedRows kCerRows({.lineHeight = kCerRowHeight, .valueRight = true});

// True only for a direct child of the cell's content view; a view nested deeper does not count. A
// null cell or view gives false.
bool cerHolds(const hv::TableViewCellPtr& cell, const hv::View* view) {
    return cell && view && view->superview() == cell->contentView().get();
}

}  // namespace

// ---- opening ----

void CertificateApplyDetailTableViewController::setOneCerApplyB(const CertificateApplication& record) {
    // Only stores the record; the widgets change when fillFromRecord runs.
    oneCerApplyB_ = record;
}

ApplicationFormFrame::Options CertificateApplyDetailTableViewController::options() const {
    return {.notice = "注:需上傳本人廠牌,結婚證,戶口本本人頁,身份證照片",
            .checkHeadSignDept = false,
            .rejectedStateAsRejected = false,
            .maxPhotoNum = 5,
            .pickerWheel = "myPicker"};
}

// The save sets the state back to open, whose answer tells the person; a submit of any
// type but the marriage-and-birth certificate sets it to waiting.
ApplicationFormFrame::SaveRoad CertificateApplyDetailTableViewController::saveRoad() const {
    // The two success texts are empty because stateChanged reports the save once the state request
    // has answered.
    return {.insertPath = "hr/certificateApply_insertCashgiftApply.action",
            .updatePath = "hr/certificateApply_updateCertificateApply.action",
            .recordKey = "cerB",
            .insertedText = "",
            .updatedText = "",
            .statePath = "hr/certificateApply_updateCertificateApplyHState.action",
            .reopenAfterSave = true};
}

// The order matters: the widgets must exist before the rows take them and before declareFields
// binds them, and the map must be complete before it is cleared and laid out.
void CertificateApplyDetailTableViewController::viewDidLoad() {
    ApplicationFormFrame::viewDidLoad();
    setTitle("證明開立申請");
    // The fields take this object as their delegate through a shared pointer, so the controller
    // must already be owned by one when the view loads.
    auto me = std::dynamic_pointer_cast<CertificateApplyDetailTableViewController>(shared_from_this());
    double w = hv::Screen::mainSize().width;
    const char* choose = "請點擊進行選擇";
    cerType = cerField("證明類別:", choose, false, "cerType");
    applyReasonTF = cerField("申請原因:", choose, false, "applyReasonTF");
    marryCondition = cerField("", choose, true, "marryCondition");
    marryDate = cerField("", choose, true, "marryDate");
    coupleName = cerField("", "請填寫配偶姓名", true, "coupleName");
    coupleSex = cerField("", choose, true, "coupleSex");
    coupleID = cerField("", "請填寫配偶身份證號", true, "coupleID");
    coupleCompany = cerField("配偶工作單位", "請填寫配偶工作單位", false, "coupleCompany");
    babyName = cerField("", "請輸入小孩姓名", true, "babyName");
    babySex = cerField("", choose, true, "babySex");
    babyCerType = cerField("", choose, true, "babyCerType");
    babyID = cerField("", "請輸入證件號碼", true, "babyID");
    babyBirthday = cerField("小孩出生日期", choose, false, "babyBirthday");
    // The arrow marks the fields filled from a picker; the others are typed.
    for (const auto& f : {cerType, applyReasonTF, marryCondition, marryDate, coupleSex, babySex, babyCerType, babyBirthday})
        f->setRightImgName("arrowRight");
    for (const auto& f : {cerType, applyReasonTF, marryCondition, marryDate, coupleName, coupleSex, coupleID,
                          coupleCompany, babyName, babySex, babyCerType, babyID, babyBirthday})
        f->setDelegate(me);
    // No type is chosen yet, so the form starts with the free reason, as fillNew does.
    applyReasonTF->setHidden(true);

    reason_ = ReasonField::make(hv::Rect(15, 0, w - 30, kCerReasonRowHeight),
                                {"申請原因:", "不超過100字", "applyReason", kReasonLimit});
    // The text may have grown or shrunk, so the row height is computed again before the buttons
    // are checked.
    reason_->onEnded(hv::guarded(this, [this] {
        layoutBlocks();
        btnCheck();
    }));
    applyReason = reason_->view();
    applyReason->setTextViewFont(hv::Font::systemFontOfSize(13));

    typeCell_ = CaptionedRows::row(kCerRowHeight);
    typeCell_->contentView()->addSubview(cerType);
    // Both reason widgets share this row at the same place; the code that switches the type shows
    // one and hides the other.
    textCell_ = CaptionedRows::row(kCerReasonRowHeight);
    textCell_->contentView()->addSubview(applyReason);
    textCell_->contentView()->addSubview(applyReasonTF);
    // An empty caption belongs to a field that carries its own label, here the spouse's workplace
    // and below the child's birthday.
    coupleCell_ = kCerRows.stack({{"婚姻狀況", marryCondition}, {"登記日期", marryDate}, {"配偶姓名", coupleName},
                                  {"配偶性別", coupleSex}, {"配偶身份證號", coupleID}, {"", coupleCompany}});
    babyCell_ = kCerRows.stack({{"小孩姓名", babyName}, {"小孩性別", babySex}, {"證件類型", babyCerType},
                                {"證件號碼", babyID}, {"", babyBirthday}});
    corpCell_ = CaptionedRows::row(kCerRowHeight);
    corporationLabel = kCerRows.line(*corpCell_, 0, "所屬公司:");

    declareFields();
    useFields(fields_);
    fields_.clear();
    layoutBlocks();
}

// Binds each widget to its record member, with its choices, its rule and the condition under which
// it counts. It runs once the widgets are built; the three server lists made here get their
// entries later, in startLookUps.
void CertificateApplyDetailTableViewController::declareFields() {
    using R = CertificateApplication;
    types_ = FieldChoices::codeTable(kCerTable, "CERTIFICATE_TYPE");
    reasons_ = FieldChoices::codeTable(kCerTable, "CERTIFICATE_REASON");
    marriages_ = FieldChoices::codeTable(kCerTable, "MARRY_CONDITION");
    // The stored marriage codes; the picker offers the server's own list of texts.
    auto marriageCodes = FieldChoices::fixed(
        {{"A", "初婚"}, {"B", "再婚"}, {"C", "復婚"}, {"D", "離婚"}, {"E", "喪偶"}, {"F", "未婚"}});
    auto sexes = FieldChoices::fixed({{"1", "男"}, {"0", "女"}});
    auto documents = FieldChoices::fixed({{"", kBirthPermit}, {"", kIdCard}});
    const FieldText day = FieldText::serverDate(kCerShownDate);
    // These conditions are functions rather than stored flags, so they follow the widgets' present
    // state whenever the map asks.
    auto spouse = [this] { return spouseShown(); };
    auto child = [this] { return childShown(); };
    // The reason is picked from a list for the marriage-and-birth certificate and written
    // freely for the others; both are the same member.
    auto listReason = [this] { return !applyReasonTF->isHidden(); };
    auto freeReason = [this] { return !applyReason->isHidden(); };
    const char* noReason = "申請原因不能為空";

    // One choice fills two members: the text goes into certificateTypeDesc, which the layout
    // compares, and its code into certificateType.
    fields_.add(FieldWidget::of(cerType), &R::certificateTypeDesc, types_, FieldRule::required("證明類別不能為空"))
        .codeInto(&R::certificateType);
    fields_.add(FieldWidget::of(applyReasonTF), &R::certificateReason, reasons_, FieldRule::required(noReason))
        .onlyWhen(listReason);
    fields_.add(FieldWidget::of(applyReason), &R::certificateReason, FieldRule::required(noReason),
                FieldRule::atMost(kReasonLimit, "申請理由已超過100個字"))
        .onlyWhen(freeReason);
    // The record holds a code while the field shows a text: a stored "B" reads as 再婚 through the
    // fixed table, and the picker's rows come from marriages_.
    fields_.add(FieldWidget::of(marryCondition), &R::marryCondition, FieldText::byCode(marriageCodes), marriages_,
                FieldRule::required("請選擇婚姻狀況"))
        .onlyWhen(spouse);
    fields_.add(FieldWidget::of(marryDate), &R::registDate, day, FieldRule::required("請選擇登記日期")).onlyWhen(spouse);
    fields_.add(FieldWidget::of(coupleName), &R::partnerName, FieldRule::required("配偶姓名不能為空")).onlyWhen(spouse);
    fields_.add(FieldWidget::of(coupleSex), &R::partnerSex, FieldText::byCode(sexes), sexes,
                FieldRule::required("請選擇配偶性別"))
        .onlyWhen(spouse);
    fields_.add(FieldWidget::of(coupleID), &R::partnerIdNumber, FieldRule::required("配偶身份證號不能為空"))
        .onlyWhen(spouse);
    fields_.add(FieldWidget::of(coupleCompany), &R::partnerDepartment, FieldRule::required("配偶工作單位不能為空"))
        .onlyWhen(spouse);
    fields_.add(FieldWidget::of(babyName), &R::childName, FieldRule::required("孩子姓名不能為空")).onlyWhen(child);
    // A stored child sex the form does not know reads as a girl, as the form always showed it.
    fields_.add(FieldWidget::of(babySex), &R::childSex, FieldText::byCode(sexes).orShow("女"), sexes,
                FieldRule::required("請選擇小孩性別"))
        .onlyWhen(child);
    // The child's document: a birth permit number or an identity card number.
    fields_.add(FieldWidget::of(babyCerType),
                [](const R& r) { return std::string(r.childBirthNo.empty() ? kIdCard : kBirthPermit); },
                [](R&, const std::string&) {}, documents)
        .onlyWhen(child)
        .blank(kBirthPermit);
    // One widget serves two members, and a filled birth permit number takes precedence when
    // reading.
    fields_.add(FieldWidget::of(babyID),
                [](const R& r) { return r.childBirthNo.empty() ? r.childIdNumber : r.childBirthNo; },
                [this](R& r, const std::string& number) {
                    // The number goes into one member and the other is emptied, so switching the
                    // document type leaves no old number behind. With the permit chosen, "123"
                    // gives childBirthNo "123" and an empty childIdNumber; with the identity card
                    // it is the reverse.
                    bool permit = childShown() && babyCerType->text() == kBirthPermit;
                    r.childBirthNo = permit ? number : "";
                    r.childIdNumber = permit ? "" : number;
                },
                FieldRule::required("證件號碼不能為空"))
        .onlyWhen(child);
    fields_.add(FieldWidget::of(babyBirthday), &R::childBirthday, day, FieldRule::required("請選擇小孩出生日期"))
        .onlyWhen(child);
}

// The spouse and child rows stay in the list for every type; layoutBlocks folds them to height 0
// instead of removing them.
std::vector<std::shared_ptr<hv::TableViewCell>> CertificateApplyDetailTableViewController::fieldRows() {
    return {typeCell_, textCell_, coupleCell_, babyCell_, corpCell_};
}

// The fields emptied together when the type is changed away from marriage and birth; a field added
// to the spouse block belongs here too.
std::vector<std::shared_ptr<FormTextField>> CertificateApplyDetailTableViewController::spouseFields() const {
    return {marryCondition, marryDate, coupleName, coupleSex, coupleID, coupleCompany};
}
std::vector<std::shared_ptr<FormTextField>> CertificateApplyDetailTableViewController::childFields() const {
    return {babyName, babySex, babyCerType, babyID, babyBirthday};
}

// Compares the shown text, not the code, so kMarriageAndBirth must match the server's description
// exactly.
bool CertificateApplyDetailTableViewController::spouseShown() const { return cerType->text() == kMarriageAndBirth; }
bool CertificateApplyDetailTableViewController::childShown() const {
    // The visibility test is needed because the list reason keeps its text when another type hides
    // it; without it the child block could stay open under the wrong type.
    return !applyReasonTF->isHidden() && applyReasonTF->text() == kSecondChild;
}

// Empty until declareFields has made the list.
std::vector<std::string> CertificateApplyDetailTableViewController::allCertificateType() const {
    return types_ ? types_->texts() : std::vector<std::string>{};
}
// Recomputes row sizes and visibility from the present type, reason and text. It must follow each
// change of these, after the reason widgets have been switched, since childShown reads their
// visibility.
void CertificateApplyDetailTableViewController::layoutBlocks() {
    double w = hv::Screen::mainSize().width;
    // The text view is sized first, because its height is read on the next line.
    applyReason->setTextViewSize();
    double textHeight = applyReason->isHidden() ? 0 : applyReason->textViewHeight();
    // A text under 30 high keeps the standard row, a taller one adds 41 for the surroundings: 29
    // gives 60, 30 gives 71 and 50 gives 91. A hidden free reason counts as 0 and so gives 60.
    textCell_->setFrame(hv::Rect(0, 0, w, textHeight >= 30 ? textHeight + 41 : kCerReasonRowHeight));
    // Six spouse lines of 44 make 264, and the five child lines below make 220. The factors must
    // match the lines stacked in viewDidLoad, or the last ones are cut off.
    coupleCell_->setFrame(hv::Rect(0, 0, w, spouseShown() ? 6 * kCerRowHeight : 0));
    coupleCell_->setHidden(!spouseShown());
    babyCell_->setFrame(hv::Rect(0, 0, w, childShown() ? 5 * kCerRowHeight : 0));
    babyCell_->setHidden(!childShown());
    reloadRows();
}

std::optional<double> CertificateApplyDetailTableViewController::heightForRowAtIndexPath(hv::TableView& table,
                                                                                      hv::IndexPath path) {
    // The photo row is found by what it holds, not by its index, so it may move among the rows. It
    // shows only for the marriage-and-birth certificate, the one type that checkInfo requires
    // photos for.
    if (cerHolds(cellForRowAtIndexPath(table, path), photoBigView().get())) {
        photoBigView()->setHidden(!spouseShown());
        if (!spouseShown()) return 0;
    }
    return ApplicationFormFrame::heightForRowAtIndexPath(table, path);
}

// A missing record and an empty group number both count as having no group.
std::optional<std::string> CertificateApplyDetailTableViewController::affixGroupNo() const {
    if (!oneCerApplyB_ || oneCerApplyB_->affixNo.empty()) return std::nullopt;
    return oneCerApplyB_->affixNo;
}

// ---- filling ----

void CertificateApplyDetailTableViewController::fillNew() {
    // Without a stored copy isChanged asks whether anything was entered, instead of comparing with
    // the record shown before.
    cerB_.reset();
    applyHID_.reset();
    applyReasonTF->setHidden(true);
    applyReason->setHidden(false);
    fields_.clear();
    reason_->showHintIfBlank();
    showHead(ownHead());
    showState(FormStatusCode::kOpen, "開立", false);
    layoutBlocks();
}

void CertificateApplyDetailTableViewController::fillFromRecord() {
    // A record must have been set before this call, as the optional is dereferenced without a
    // test.
    const CertificateApplication& r = *oneCerApplyB_;
    // The type is taken from the record because the type field still shows the previous form until
    // the map fills it.
    const bool marriage = r.certificateTypeDesc == kMarriageAndBirth;
    // The map's reason conditions read this visibility, so it is set before filling.
    applyReasonTF->setHidden(!marriage);
    applyReason->setHidden(marriage);
    fields_.fill(r);
    reason_->showHintIfBlank();
    applyHID_ = r.certificateApplyHId;
    // The copy becomes the baseline that later edits are compared with.
    cerB_ = r;
    showHead(r);
    showState(r.certificateApplyStatus,
              FormStatusCode::text(FormStatusCode::Place::CertificateStateBar, r.certificateApplyStatus, r.rejectReason),
              false);
    layoutBlocks();
}

// Empties widgets only; the record keeps its old spouse and child values until the next save
// assembles it.
void CertificateApplyDetailTableViewController::clearSpouseAndChild() {
    for (const auto& f : spouseFields()) f->setText("");
    for (const auto& f : childFields()) f->setText("");
    // The loop above has just emptied the document type too, so its default is put back.
    babyCerType->setText(kBirthPermit);
}

// ---- rights and modes ----

bool CertificateApplyDetailTableViewController::mayChange() const {
    // A new form has no state or applicant to test. A stored one needs both a changeable state and
    // the person who applied.
    if (!oneCerApplyB_) return true;
    // The stored state decides, not the text a list showed last (a form opened from a message has none).
    return FormStatusCode::isChangeable(oneCerApplyB_->certificateApplyStatus) &&
           isApplicant(oneCerApplyB_->applyEmpNo, oneCerApplyB_->applyEmpName);
}

// ---- look-ups ----

void CertificateApplyDetailTableViewController::startLookUps() {
    // Independent of the lists below, so it does not hold the screen.
    queryPersonalInfo();
    // The types decide the form: the screen waits for them.
    auto busy = BusyOverlay::of(this, "")->begin();
    types_->ask([busy] { busy->end(); },
                [this, busy](const hv::HttpError& error) {
                    busy->end();
                    lookUpFailed(error);
                });
    // Success needs no action here, since the pickers read the texts from these same lists when a
    // field is opened.
    for (const auto& list : {reasons_, marriages_})
        list->ask({}, [this](const hv::HttpError& error) { lookUpFailed(error); });
}

void CertificateApplyDetailTableViewController::lookUpFailed(const hv::HttpError& error) { reportFailure(error); }

// First step of a chain: the employee's answer sets empInfo_, and only then is the company table
// asked for to turn the company code into a name.
void CertificateApplyDetailTableViewController::queryPersonalInfo() {
    ServerRequest::post("hr/personalApply_queryPersonalInfo.action")
        .send(this, &CertificateApplyDetailTableViewController::personalInfoArrived)
        .orElse(&CertificateApplyDetailTableViewController::reportFailure);
}

void CertificateApplyDetailTableViewController::personalInfoArrived(const hv::Json& answer) {
    const hv::Json* emp = hv::jsonFind(answer, "emp");
    // Without an employee object empInfo_ stays as it was; if it is still empty, recordToSave
    // leaves the record's own contacts and company alone.
    if (!emp || !emp->is_object()) return;
    empInfo_ = hv::recordFromJson<Employee>(*emp);
    // The placeholders are shown, never kept as the applicant's numbers.
    showContacts(empInfo_->mobilePhone.empty() ? kNoData : empInfo_->mobilePhone,
                 empInfo_->weChatNo.empty() ? kNoData : empInfo_->weChatNo);
    CodeTables::shared().get("PD_EMPLOYEE", "CORPORATION", this,
                             &CertificateApplyDetailTableViewController::corporationsArrived,
                             &CertificateApplyDetailTableViewController::lookUpFailed);
}

void CertificateApplyDetailTableViewController::corporationsArrived(const std::vector<TableColumnDesc>& entries) {
    if (!empInfo_) return;
    // A code not found in the table leaves the label untouched, while an entry with an empty
    // description shows the no-data text.
    if (auto name = TableColumnDesc::descriptionOf(entries, empInfo_->corporation))
        corporationLabel->setText(name->empty() ? kNoData : *name);
}

// ---- pickers and fields ----

bool CertificateApplyDetailTableViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    // The sheet answers later, when the field may be gone; the weak pointer keeps the answer from
    // touching a destroyed field or prolonging its life.
    std::weak_ptr<hv::View> weakField = field.weak_from_this();
    auto write = [weakField](const std::string& text) {
        if (auto f = weakField.lock()) static_cast<hv::TextField&>(*f).setText(text);
    };
    const auto* mapped = fields_.fieldOf(&field);
    if (mapped && mapped->choices()) {
        // Remembered before the pick overwrites it: textFieldDidEndEditing needs it to see which
        // type was left, and the alert to restore it on cancel.
        if (&field == cerType.get()) typeBeforePicking_ = cerType->text();
        pickerSheet()->offerRows(field, mapped->choices()->texts(),
                          [write](std::size_t, const std::string& text) { write(text); });
    } else if (&field == marryDate.get() || &field == babyBirthday.get()) {
        pickerSheet()->offerDate(field, hv::DatePicker::Mode::Date, [write](hv::Date date) {
            write(CampusCalendar::text(date, kCerShownDate));
            return true;
        });
    } else {
        // Guidance only: nothing is enforced on these texts.
        const char* hint = nullptr;
        // The hint goes with the block holding the field; the two child fields switch the cell to
        // babyCell_.
        std::shared_ptr<hv::View> cell = coupleCell_;
        if (&field == coupleName.get()) hint = "配偶姓名不能為空";
        else if (&field == coupleID.get()) hint = "請輸入15或者18位身份證號";
        else if (&field == coupleCompany.get()) hint = "配偶工作單位不能為空";
        else if (&field == babyName.get()) hint = "孩子姓名不能為空", cell = babyCell_;
        else if (&field == babyID.get())
            hint = babyCerType->text() == kIdCard ? "請輸入6位以上的身份證號" : "請輸入6位以上的生育證號", cell = babyCell_;
        if (hint) static_cast<FormTextField&>(field).hvTextAlertTextShow(hint, cell);
    }
    return true;
}

bool CertificateApplyDetailTableViewController::textFieldShouldReturn(hv::TextField&) {
    view()->endEditing(true);
    return true;
}

// Applies the consequences of the finished entry. A new type switches the reason widget and may
// discard spouse and child data, and a new reason may open or close the child block; then the
// buttons are checked.
void CertificateApplyDetailTableViewController::textFieldDidEndEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Right);
    // The cast is unchecked, so this object must be the delegate of FormTextField objects only.
    auto& asHV = static_cast<FormTextField&>(field);
    if (&field == cerType.get()) {
        if (cerType->text() == kMarriageAndBirth) {
            applyReasonTF->setHidden(false);
            applyReason->setHidden(true);
            // Otherwise the old free text would reappear if the type were changed back.
            applyReason->textView()->setText("");
        } else if (!cerType->text().empty()) {
            applyReasonTF->setHidden(true);
            applyReason->setHidden(false);
            // True only on leaving marriage and birth for another type. Going between two other
            // types leaves the hidden fields untouched.
            bool left = typeBeforePicking_ == kMarriageAndBirth && cerType->text() != typeBeforePicking_;
            const auto& panel = photoBigView();
            bool attachments = panel->affixGroupNo && !panel->photoItem.empty();
            // With attachments nothing is cleared yet: the new type already shows, but the spouse
            // and child data wait for the answer in clickedButtonAtIndex.
            if (left && attachments) {
                // Stored attachments go only when the type really changes, and only after asking.
                typeChangeAlert_ = std::make_shared<hv::AlertView>(
                    "更換證明類別將刪除已上傳的附件，是否繼續？", "",
                    std::dynamic_pointer_cast<hv::AlertViewDelegate>(shared_from_this()), "取消",
                    std::vector<std::string>{"確定"});
                typeChangeAlert_->show();
            } else if (left) {
                clearSpouseAndChild();
            }
            // These hints belong to fields whose blocks close with this type.
            for (const auto& f : {coupleName, coupleID, coupleCompany, babyID, babyName}) f->hvTextAlertTextHidden();
        }
        layoutBlocks();
    } else if (&field == applyReasonTF.get()) {
        layoutBlocks();
        if (applyReasonTF->text() == "辦理一孩證件使用") {
            babyID->hvTextAlertTextHidden();
            babyName->hvTextAlertTextHidden();
        }
    } else if (!field.text().empty()) {
        asHV.hvTextAlertTextHidden();
    }
    btnCheck();
}

// Finishes or takes back the type change begun in textFieldDidEndEditing. Alerts other than that
// one go to the base class.
void CertificateApplyDetailTableViewController::clickedButtonAtIndex(hv::AlertView& alert, int buttonIndex) {
    if (&alert != typeChangeAlert_.get()) {
        ApplicationFormFrame::clickedButtonAtIndex(alert, buttonIndex);
        return;
    }
    if (buttonIndex == alert.cancelButtonIndex()) {
        // The type stays what it was, with its data.
        cerType->setText(typeBeforePicking_);
        applyReasonTF->setHidden(false);
        applyReason->setHidden(true);
    } else {
        clearSpouseAndChild();
        photoBigView()->removeAllFile();
    }
    layoutBlocks();
    btnCheck();
}

// ---- change test and completeness ----

bool CertificateApplyDetailTableViewController::isModifyOrNot() const {
    if (!cerB_) return false;
    // A stored form without its type or reason was never complete: there is something to save.
    if (cerB_->certificateTypeDesc.empty() || cerB_->certificateReason.empty()) return false;
    return !fields_.differs(*cerB_);
}

bool CertificateApplyDetailTableViewController::isChanged() const {
    // With no stored copy any entry counts as a change. Otherwise a form saved with reason X and
    // now showing Y is changed, and setting it back to X makes it unchanged again.
    if (!cerB_) return fields_.anyEntered();
    return !isModifyOrNot();
}

bool CertificateApplyDetailTableViewController::checkInfo() const {
    // The marriage-and-birth certificate goes with its documents.
    return fields_.complete() && (!spouseShown() || !photoBigView()->photoItem.empty());
}

std::vector<FormFieldRule> CertificateApplyDetailTableViewController::completenessRules() const {
    // The rule carries no message of its own; readyToSave shows the text of the first field that
    // fails.
    return {{[this] { return checkInfo(); }, ""}};
}

// ---- saving and submitting ----

CertificateApplication CertificateApplyDetailTableViewController::recordToSave() const {
    CertificateApplication r = oneCerApplyB_.value_or(CertificateApplication{});
    // Assigns only the FormHeader part of the new record; the certificate's own members stay at
    // their defaults.
    if (!oneCerApplyB_) static_cast<FormHeader&>(r) = ownHead();
    // A record without a group takes the one its first upload made, on update too.
    if (r.affixNo.empty()) r.affixNo = photoBigView()->affixGroupNo.value_or("");
    // If the personal data has not arrived, the record's existing values are sent rather than
    // blanks. The company is sent as its code, not the name on the label.
    if (empInfo_) {
        r.mobilePhone = empInfo_->mobilePhone;
        r.weChatNo = empInfo_->weChatNo;
        r.corpNo = empInfo_->corporation;
    }
    r.certificateApplyStatus = FormStatusCode::kOpen;
    fields_.assemble(r);
    return r;
}

// Rule failures are reported before the test for an unchanged form, so an incomplete form names
// its missing field first.
bool CertificateApplyDetailTableViewController::readyToSave() {
    if (auto failure = fields_.firstFailure()) {
        MixUtil::showError(*failure);
        return false;
    }
    // Every saved field counts: spouse or child data changed after a save can be saved again.
    if (cerB_ && isModifyOrNot()) MixUtil::showError("已經保存");
    return !(cerB_ && isModifyOrNot());
}

hv::Json CertificateApplyDetailTableViewController::recordToSend() { return hv::recordToJson(recordToSave()); }

bool CertificateApplyDetailTableViewController::recordSaved(const SavedRecord& saved) {
    // Without a returned record nothing is taken over, and both copies stay as they were.
    if (!saved.stored) return false;
    CertificateApplication stored = hv::recordFromJson<CertificateApplication>(*saved.stored);
    // Both copies move together: the next save then starts from the stored record, and the form
    // counts as unchanged against it.
    cerB_ = oneCerApplyB_ = stored;
    formHeaderView()->formNoLabel->setText(stored.certificateFormNo);
    cerType->setText(stored.certificateTypeDesc);
    // The free text is written back only while it is the visible reason.
    if (!applyReason->isHidden()) applyReason->textView()->setText(stored.certificateReason);
    // stateBody sends this id, so it has to be in place before a state request for the saved form.
    applyHID_ = stored.certificateApplyHId;
    return true;
}

hv::Json CertificateApplyDetailTableViewController::stateBody(const std::string& code) const {
    // A form without an id sends an explicit JSON null instead of dropping the key.
    return hv::Json{{"status", code}, {"certificateApplyHId", applyHID_ ? hv::Json(*applyHID_) : hv::Json(nullptr)}};
}

// Acts on the state in the server's answer, not on the one requested. A missing, non-text or
// different state changes nothing on the screen; a save keeps the form open, a submit closes it.
void CertificateApplyDetailTableViewController::stateChanged(const std::string&, const hv::Json& answer) {
    const hv::Json* s = hv::jsonFind(answer, "status");
    std::string code = s && s->is_string() ? s->get<std::string>() : "";
    if (code == FormStatusCode::kOpen) {
        showState(FormStatusCode::kOpen, "開立", false);
        MixUtil::showSuccess("保存成功");
    } else if (code == FormStatusCode::kApproved) {
        showState(FormStatusCode::kApproved, "待接單", false);
        MixUtil::showSuccess("提交成功");
        close();
    }
}

// Chooses the road of a submit: no state for marriage and birth, which is handed over with the
// data from handOver, and a direct state change for the other types.
std::optional<std::string> CertificateApplyDetailTableViewController::submittedState() const {
    if (cerType->text() == kMarriageAndBirth) return std::nullopt;  // to sign-off
    return FormStatusCode::kApproved;
}

ApplicationFormFrame::HandOver CertificateApplyDetailTableViewController::handOver() const {
    HandOver h;
    h.type = &FormType::marriageAndBirth();
    // Number and id come from the opened record, which recordSaved replaces with the stored one;
    // before a first save they are an empty text and no id.
    h.formNo = oneCerApplyB_ ? oneCerApplyB_->certificateFormNo : "";
    h.applyHId = oneCerApplyB_ ? oneCerApplyB_->certificateApplyHId : std::nullopt;
    return h;
}
