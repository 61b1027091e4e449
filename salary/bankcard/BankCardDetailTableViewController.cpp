/*
 * Runs the bank-card change form through the hooks of ApplicationFormFrame. A filling starts from
 * the stored application or from blank values and raises generation_, so that late replies to an
 * earlier filling are dropped. Personal info supplies the company code, on which the company name
 * and the bank list depend. Leaving the number or holder field updates its validity mark, and the
 * marks, the field map and the photos decide whether a save may go ahead. A save refills the form
 * from the server's copy, and a submit requires that copy to be unchanged.
 */
#include "salary/bankcard/BankCardDetailTableViewController.h"

#include "core/CodeTables.h"
#include "core/MixUtil.h"
#include "core/ServerDate.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/records/TableColumnDesc.h"
#include "core/records/User.h"
#include "forms/views/CaptionedRows.h"
#include "forms/views/FormHeaderView.h"
#include "forms/views/FormStateView.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/foundation/Record.h"
#include "platform/foundation/Regex.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "salary/bankcard/BankCardStatus.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"
#include "ui/forms/FieldChoices.h"
#include "ui/pickers/PickerSheet.h"

namespace {

constexpr const char* kBcdShownDate = "yyyy-MM-dd";
constexpr const char* kBcdBankTable = "HR_EMP_DEBIT_CARD_INFO";
constexpr double kBcdLine = 30;

std::string bcdOrNoData(const std::string& text) {
    return text.empty() ? BankCardDetailTableViewController::kNoData : text;
}

// Captioned lines one under another, 5 points inside the row's top and bottom.
const CaptionedRows kBcdRows({.captionWidth = 110, .valueLeft = 120, .lineHeight = kBcdLine, .valueRight = true});
constexpr double kBcdInset = 5;

// Open, rejected, or no state yet (a notice's record): the applicant may still change it.
bool bcdNotSubmitted(const std::string& code) { return code.empty() || code == "0" || code == "X"; }

}  // namespace

// ---- opening ----

std::optional<BankCardApplication> BankCardDetailTableViewController::applyFromValues(const hv::Json& values) {
    if (!values.is_object() || values.empty()) return std::nullopt;
    // A wrapper key that holds something other than an object gives nothing; the outer values are
    // not tried as a record in that case.
    if (const hv::Json* apply = hv::jsonFind(values, "oneBankCardApply"))
        return apply->is_object() ? std::optional(hv::recordFromJson<BankCardApplication>(*apply)) : std::nullopt;
    return hv::recordFromJson<BankCardApplication>(values);
}

ApplicationFormFrame::Options BankCardDetailTableViewController::options() const {
    // Up to eight photos are accepted here, while photosStored asks for at least three.
    return {.notice = "注:請上傳銀行卡、身份證、廠牌。",
            .checkHeadSignDept = false,
            .maxPhotoNum = 8,
            .pickerWheel = "myPicker"};
}

// A submit needs no sign-off: it sets the state to confirmed.
ApplicationFormFrame::SaveRoad BankCardDetailTableViewController::saveRoad() const {
    return {.insertPath = "hr/DebitCardApply_insertDebitCard.action",
            .updatePath = "hr/DebitCardApply_updateDebitCard.action",
            .recordKey = "debitB",
            .statePath = "hr/DebitCardApply_updateDebitCardState.action"};
}

void BankCardDetailTableViewController::viewDidLoad() {
    ApplicationFormFrame::viewDidLoad();
    setTitle("銀行卡變更申請");
    auto me = std::dynamic_pointer_cast<BankCardDetailTableViewController>(shared_from_this());
    double w = hv::Screen::mainSize().width;

    for (auto* label : {&preBankCardNo, &preBankCardName, &preBankCardUser, &applyDate, &changeDate, &corporationLabel})
        *label = kBcdRows.valueLabel();
    changeDate->setText(kAfterApproval);

    auto field = [&](const char* id, const char* caption) {
        auto f = std::make_shared<FormTextField>(hv::Rect(15, 0, w - 30, kBcdLine));
        f->setTextAlignment(hv::TextAlignment::Right);
        f->setLeftText(caption);
        f->setDelegate(me);
        f->setAccessibilityIdentifier(id);
        return f;
    };
    curBankCardNo = field("curBankCardNo", "現銀行帳號");
    curBankCardName = field("curBankCardName", "開戶銀行");
    curBankCardUser = field("curBankCardUser", "開戶姓名");
    curBankCardName->setRightImgName("arrowRight");  // the picker's arrow, shown while editable

    oldCardCell_ = kBcdRows.stack({{"原銀行帳號:", preBankCardNo}, {"原開戶銀行:", preBankCardName}, {"原開戶姓名:", preBankCardUser}},
                                  kBcdInset, kBcdInset);
    datesCell_ = kBcdRows.stack({{"申請日期:", applyDate}, {"變更生效日期:", changeDate}}, kBcdInset, kBcdInset);
    corpCell_ = kBcdRows.stack({{"所屬公司:", corporationLabel}}, kBcdInset, kBcdInset);
    // Room below for a hint line.
    curBankCell_ = kBcdRows.stack({{"", curBankCardNo}, {"", curBankCardName}, {"", curBankCardUser}}, kBcdInset, 35);

    // The map binds to the text fields, so it is declared only after they exist. reloadRows comes
    // at the end because fieldRows hands over the cells stacked above.
    declareFields();
    useFields(fields_);

    // The red link to the notes page sits on the attachment panel (once, not per filling).
    auto notes = std::make_shared<hv::Button>();
    notes->setFrame(hv::Rect(w - 195, 6, 188, 21));
    notes->setTitle("銀行卡變更申請注意事項說明");
    notes->setTitleColor(hv::Color::red());
    notes->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { needData(); }));
    photoBigView()->addSubview(notes);
    reloadRows();
}

// Ties each editable field to its record member and to the message for a missing entry. Filling,
// comparing and assembling the record go through this map, so an entry field left out here would
// be neither compared nor saved.
void BankCardDetailTableViewController::declareFields() {
    using R = BankCardApplication;
    fields_.add(FieldWidget::of(curBankCardNo), &R::currentBankCardNo, FieldRule::required("現銀行帳號未填寫"));
    // The banks a company pays into arrive once the employee's company is known.
    bankField_ = &fields_.add(FieldWidget::of(curBankCardName), &R::currentBankName, FieldRule::required("開戶銀行未選擇"));
    fields_.add(FieldWidget::of(curBankCardUser), &R::currentBankCardOwner, FieldRule::required("開戶姓名未填寫"));
}

std::vector<std::shared_ptr<hv::TableViewCell>> BankCardDetailTableViewController::fieldRows() {
    return {oldCardCell_, datesCell_, corpCell_, curBankCell_};
}

std::optional<std::string> BankCardDetailTableViewController::affixGroupNo() const {
    // An empty group number counts as none, so the caller gets either a filled-in key or nullopt.
    if (!oneBankCardApply_ || oneBankCardApply_->affixGroupNo.empty()) return std::nullopt;
    return oneBankCardApply_->affixGroupNo;
}

// ---- filling ----

void BankCardDetailTableViewController::clearMarks() {
    // The bank name is left out because its right image is the picker's arrow, not a validity
    // mark.
    for (const auto& f : {curBankCardNo, curBankCardUser}) f->setRightImgName("");
}

void BankCardDetailTableViewController::resetFields() {
    // Raised before anything is filled: a lookup sent at generation 1 finds 2 when its answer
    // comes and drops it, so it cannot overwrite the new filling.
    ++generation_;
    clearMarks();
    for (const auto& f : {curBankCardNo, curBankCardName, curBankCardUser}) f->hvTextAlertTextHidden();
    photoBigView()->setMinPhotoNum(kRequiredPhotos);
}

void BankCardDetailTableViewController::fillFromRecord() {
    resetFields();
    BankCardApplication& a = *oneBankCardApply_;
    // The stored record carries the replaced card's values itself, so a card looked up for a new
    // form no longer applies.
    oldCard_.reset();
    preBankCardNo->setText(bcdOrNoData(a.previousBankCardNo));
    preBankCardName->setText(bcdOrNoData(a.previousBankName));
    preBankCardUser->setText(bcdOrNoData(a.previousBankCardOwner));
    fields_.fill(a);
    const std::string& code = a.debitCardApplyStatus;
    // With an empty, "0" or "X" status the creation date is shown; any other code, such as "1",
    // shows the date of application.
    applyDate->setText(ServerDate(bcdNotSubmitted(code) ? a.createDate : a.applyDate).day());
    std::string valid = ServerDate(a.validDate).day();
    changeDate->setText(valid.empty() ? kAfterApproval : valid);
    // Kept apart from the record because stateBody sends it and readyToSubmit refuses while it is
    // 0.
    applyHID_ = a.debitCardApplyHId;
    // Since a refers to the held record, the signed-in user's number and name overwrite empNo and
    // empName there, and the next save sends them as well.
    if (auto user = User::stored()) {
        a.empNo = user->userNo;
        a.empName = user->userName;
    }
    formHeaderView()->viewWithFormHeader(a);
    formStateView()->viewWithFormState(code, BankCardStatus::description(a), false);
    isBankNo_ = isBankUser_ = true;  // what was stored counts as valid
}

void BankCardDetailTableViewController::fillNew() {
    resetFields();
    fields_.clear();
    // A throwaway record that only feeds the header; recordToSave builds the one that is sent.
    BankCardApplication temp;
    if (auto user = User::stored()) {
        temp.setCreater(user->userNo);
        temp.setCreaterName(user->userName);
        temp.empNo = user->userNo;
        temp.empName = user->userName;
    }
    formHeaderView()->viewWithFormHeader(temp);
    formStateView()->viewWithFormState("0", "開立", false);
    applyHID_ = 0;
    applyDate->setText(ServerDate::now().day());
    changeDate->setText(kAfterApproval);
    // Nothing has been typed yet, so completenessRules cannot pass until both fields have been
    // left with a valid entry.
    isBankNo_ = isBankUser_ = false;
}

void BankCardDetailTableViewController::startLookUps() {
    queryPersonalInfo();
    // A stored application already names the card it replaces, so only a new form has to ask for
    // it.
    if (!hasRecord()) queryOldCards();
}

void BankCardDetailTableViewController::queryPersonalInfo() {
    unsigned asked = generation_;
    ServerRequest::post("hr/personalApply_queryPersonalInfo.action")
        .send(this, [this, asked](const hv::Json& answer) {
            if (asked == generation_) personalInfoArrived(answer);
        })
        .orElse(&BankCardDetailTableViewController::reportFailure);
}

void BankCardDetailTableViewController::personalInfoArrived(const hv::Json& answer) {
    // A reply whose emp is missing or not an object is read as an empty object, so the two lookups
    // at the end still run.
    const hv::Json* emp = hv::jsonFind(answer, "emp");
    hv::Json none = hv::Json::object();
    const hv::Json& e = emp && emp->is_object() ? *emp : none;
    // The placeholder is shown; the values kept (and sent) are the real ones.
    mobilePhone_ = hv::jsonText(e, "mobilePhone");
    wechatNo_ = hv::jsonText(e, "weChatNo");
    corporation_ = hv::jsonText(e, "corporation");
    formHeaderView()->telLabel->setText(bcdOrNoData(mobilePhone_));
    formHeaderView()->weChatLabel->setText(bcdOrNoData(wechatNo_));
    // Both lookups read corporation_, so they have to follow its assignment above.
    queryCorporation();
    queryBanks();
}

void BankCardDetailTableViewController::queryCorporation() {
    CodeTables::shared().get("PD_EMPLOYEE", "CORPORATION", this, &BankCardDetailTableViewController::corporationsArrived,
                             &BankCardDetailTableViewController::lookUpFailed);
}

void BankCardDetailTableViewController::corporationsArrived(const CodeTables::Entries& entries) {
    // When no entry matches the company code, the label keeps the text it had.
    if (auto name = TableColumnDesc::descriptionOf(entries, corporation_)) corporationLabel->setText(bcdOrNoData(*name));
}

// The banks a company pays into are the code table of its own column.
void BankCardDetailTableViewController::queryBanks() {
    banks_ = FieldChoices::codeTable(kBcdBankTable, corporation_);
    // The field gets the choices object first and its rows are requested afterwards;
    // textFieldShouldBeginEditing offers whatever texts it holds when the field is tapped.
    bankField_->offers(banks_);
    banks_->ask({}, hv::guarded(this, [this](const hv::HttpError& error) { reportFailure(error); }));
}

void BankCardDetailTableViewController::lookUpFailed(const hv::HttpError& error) { reportFailure(error); }

std::optional<BankCardInfo> BankCardDetailTableViewController::replacedCard(const std::vector<BankCardInfo>& cards) {
    // Pay goes to the card opened last; of cards opened the same day the later one in the reply.
    const BankCardInfo* chosen = nullptr;
    // The >= lets a later card win a tie: for A opened 2020-01-01, then B and C both opened
    // 2021-05-01, chosen moves from A to B to C. An empty list leaves it null and the result is
    // nullopt.
    for (const auto& card : cards)
        if (!chosen || card.openAccountDate >= chosen->openAccountDate) chosen = &card;
    return chosen ? std::optional(*chosen) : std::nullopt;
}

void BankCardDetailTableViewController::queryOldCards() {
    unsigned asked = generation_;
    ServerRequest::post("hr/DebitCardApply_queryOldCards.action")
        .send(this, [this, asked](const hv::Json& answer) {
            if (asked == generation_) oldCardsArrived(answer);
        })
        .orElse(&BankCardDetailTableViewController::reportFailure);
}

void BankCardDetailTableViewController::oldCardsArrived(const hv::Json& answer) {
    oldCard_ = replacedCard(hv::recordsAt<BankCardInfo>(answer, "empDebitCardInfo"));
    showOldCard(oldCard_ ? &*oldCard_ : nullptr);
    btnCheck();
}

// A null card, which means none on file, puts the placeholder in all three labels.
void BankCardDetailTableViewController::showOldCard(const BankCardInfo* card) {
    preBankCardNo->setText(bcdOrNoData(card ? card->cardNo : ""));
    preBankCardName->setText(bcdOrNoData(card ? card->bankName : ""));
    preBankCardUser->setText(bcdOrNoData(card ? card->accountName : ""));
}

// ---- rights and modes ----

bool BankCardDetailTableViewController::mayChange() const {
    // Without a record the form is a new one, so there is no status or applicant to check.
    if (!oneBankCardApply_) return true;
    // The right follows the status code, not the text a list showed.
    if (!bcdNotSubmitted(oneBankCardApply_->debitCardApplyStatus)) return false;
    // An application that is still open or was rejected may be changed only by the person who
    // applied, matched on the number and name in the common head.
    return isApplicant(oneBankCardApply_->applyEmpNo, oneBankCardApply_->applyEmpName);
}

// ---- checks ----

bool BankCardDetailTableViewController::isBankCardNo(const std::string& text) {
    // Exactly 16 or 19 digits pass; 17 or 18 digits fail, and so does a number typed with spaces.
    // Being static, the expression is built once, on first use.
    static const hv::Regex digits("^([0-9]{16}|[0-9]{19})$", hv::Regex::CaseInsensitive);
    return digits.matches(text);
}

bool BankCardDetailTableViewController::isChinese(const std::string& text) {
    // Takes 2 to 20 characters from U+4E00 to U+9FA5 and nothing else, so a single character,
    // Latin letters or a space inside the name fail.
    static const hv::Regex han("^[\\x{4E00}-\\x{9FA5}]{2,20}$", hv::Regex::CaseInsensitive);
    return han.matches(text);
}

bool BankCardDetailTableViewController::sameAsRecord() const {
    // Compares the entries declared in declareFields, not the photos or dates. Without a record it
    // is false, so a new form does not count as unmodified.
    return oneBankCardApply_ && !fields_.differs(*oneBankCardApply_);
}

// The notice asks for three photos (card, ID card, badge): fewer are not enough.
bool BankCardDetailTableViewController::photosStored() const {
    const auto& panel = photoBigView();
    // All the conditions must hold: two photos, or three without a group number, give false. The
    // group number matters because recordToSave writes it into the application as its reference to
    // the photos.
    return panel->myPhotoPoint >= kRequiredPhotos && panel->photoItem.size() >= std::size_t(kRequiredPhotos) &&
           panel->affixGroupNo && !panel->affixGroupNo->empty();
}

bool BankCardDetailTableViewController::isChanged() const {
    // A stored application counts as changed when a mapped entry differs from it; a new form does
    // as soon as one entry or one photo exists.
    if (oneBankCardApply_) return !sameAsRecord();
    return fields_.anyEntered() || !photoBigView()->photoItem.empty();
}

std::vector<FormFieldRule> BankCardDetailTableViewController::requiredEntries() const {
    // The first rule's message is read while this list is built, but its condition runs when the
    // list is checked, so callers build a fresh list for each check instead of keeping one.
    return {
        {[this] { return fields_.complete(); }, fields_.firstFailure().value_or("")},
        {[this] { return photosStored(); }, "請先上傳所需圖片"},
    };
}

std::vector<FormFieldRule> BankCardDetailTableViewController::completenessRules() const {
    auto rules = requiredEntries();
    // This rule carries no message of its own; readyToSave tests the same two marks separately and
    // words each failure.
    rules.push_back({[this] { return isBankNo_ && isBankUser_; }, ""});
    return rules;
}

// The format is judged first and the comparison with the old card can only overrule it: 16 digits
// equal to the old number end with the wrong mark and isBankNo_ false. When the old number shows
// the placeholder, no valid entry can equal it.
void BankCardDetailTableViewController::checkCardNo() {
    const std::string& text = curBankCardNo->text();
    bool valid = isBankCardNo(text);
    curBankCardNo->setRightImgName(valid ? "check16" : "wrong16");
    if (valid) curBankCardNo->hvTextAlertTextHidden();
    // The new card must differ from the one it replaces.
    if (text == preBankCardNo->text()) {
        curBankCardNo->setRightImgName("wrong16");
        valid = false;
    }
    isBankNo_ = valid;
}

void BankCardDetailTableViewController::checkOwner() {
    bool valid = isChinese(curBankCardUser->text());
    curBankCardUser->setRightImgName(valid ? "check16" : "wrong16");
    if (valid) curBankCardUser->hvTextAlertTextHidden();
    isBankUser_ = valid;
}

// ---- editing ----

bool BankCardDetailTableViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    // Left-aligned while typing; textFieldDidEndEditing turns the field back to the right.
    field.setTextAlignment(hv::TextAlignment::Left);
    if (&field == curBankCardName.get()) {
        // Only the banks that have arrived are offered; with none the field stays as it is.
        pickerSheet()->offerRows(field, banks_ ? banks_->texts() : std::vector<std::string>{},
                          hv::guarded(this, [this](std::size_t, const std::string& bank) {
                              curBankCardName->setText(bank);
                          }));
    } else if (&field == curBankCardNo.get()) {
        curBankCardNo->hvTextAlertTextShow("由16或19位數字組成,且不能與原銀行帳號相同", curBankCell_);
    } else if (&field == curBankCardUser.get()) {
        curBankCardUser->hvTextAlertTextShow("由至少2位漢字組成", curBankCell_);
    }
    return true;
}

void BankCardDetailTableViewController::textFieldDidEndEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Right);
    if (&field == curBankCardNo.get()) checkCardNo();
    else if (&field == curBankCardUser.get()) checkOwner();
    // Runs after the checks, which have just set the marks that completenessRules reads.
    btnCheck();
}

bool BankCardDetailTableViewController::textFieldShouldReturn(hv::TextField&) {
    view()->endEditing(true);
    return true;
}

void BankCardDetailTableViewController::pickerCheck() { checkBtnClick(); }

void BankCardDetailTableViewController::pickerCancel() { cancelBtnClick(); }

// ---- notes ----

void BankCardDetailTableViewController::needData() {
    Navigator::push(*this, Navigator::boardOf(*this, kStoryboard), kNotesIdentifier);
}

// ---- saving and submitting ----

BankCardApplication BankCardDetailTableViewController::recordToSave() const {
    BankCardApplication form;
    // Copying the stored record keeps its ids and its previous-card values in what is sent. A new
    // form starts from a blank record, whose two ids are 0.
    if (oneBankCardApply_) {
        form = *oneBankCardApply_;
    } else {
        auto user = User::stored();
        form.setCreater(user ? user->userNo : "");
        form.setCreaterName(user ? user->userName : "");
        // The applicant of a new form also fills empNo and empName; without a stored user all of
        // these stay empty.
        form.empNo = form.creater;
        form.empName = form.createrName;
        // The card the user saw replaced, as recorded, never the placeholder.
        if (oldCard_) {
            form.previousBankCardNo = oldCard_->cardNo;
            form.previousBankName = oldCard_->bankName;
            form.previousBankCardOwner = oldCard_->accountName;
        }
    }
    form.mobilePhoneNo = mobilePhone_;
    form.weChatNo = wechatNo_;
    // Laid over the starting record, so what is on the screen replaces the stored number, bank and
    // holder.
    fields_.assemble(form);
    form.createDate = ServerDate::fromShown(applyDate->text(), kBcdShownDate).text();
    // Each save puts the application back to open, so a rejected one goes from "X" to "0" and has
    // to be submitted again.
    form.debitCardApplyStatus = "0";
    form.affixGroupNo = photoBigView()->affixGroupNo.value_or("");
    return form;
}

bool BankCardDetailTableViewController::readyToSave() {
    // Missing entries and photos come ahead of the format rules, so an empty number is reported as
    // not filled in and not as having the wrong length.
    auto rules = requiredEntries();
    rules.insert(rules.end(), {
                                  {[this] { return !sameAsRecord(); }, "請修改後再保存"},
                                  {[this] { return isBankNo_; }, "銀行卡帳號是16或19位數字,且不能與原銀行帳號相同"},
                                  {[this] { return isBankUser_; }, "開戶姓名必須是漢字"},
                              });
    return FormFieldRule::check(rules);
}

hv::Json BankCardDetailTableViewController::recordToSend() { return hv::recordToJson(recordToSave()); }

bool BankCardDetailTableViewController::recordSaved(const SavedRecord& saved) {
    // Without a record in the reply the form is left as it was, with its entries and its old id.
    if (!saved.stored) return false;
    oneBankCardApply_ = hv::recordFromJson<BankCardApplication>(*saved.stored);
    // Refilling from the server's copy takes over its id and brings the entries in line with the
    // record, which is what readyToSubmit asks for.
    fillFromRecord();
    formStateView()->formStateLabel()->setText("開立");
    // The header has just been refilled from the record, so phone and WeChat are put back from the
    // values looked up earlier.
    formHeaderView()->telLabel->setText(bcdOrNoData(mobilePhone_));
    formHeaderView()->weChatLabel->setText(bcdOrNoData(wechatNo_));
    enterEditMode();  // the form stays editable; save off, submit on
    return true;
}

bool BankCardDetailTableViewController::readyToSubmit() {
    auto rules = requiredEntries();
    // A submit sends only the id and the new state, as stateBody shows, so edits not yet saved
    // would be left behind. The entries must therefore match a stored record with a nonzero id.
    rules.push_back({[this] { return hasRecord() && sameAsRecord() && applyHID_ != 0; }, "請先保存"});
    return FormFieldRule::check(rules);
}

hv::Json BankCardDetailTableViewController::stateBody(const std::string& code) const {
    return hv::Json{{"debitCardApplyHId", applyHID_}, {"state", code}};
}

void BankCardDetailTableViewController::stateChanged(const std::string&, const hv::Json&) {
    formStateView()->formStateLabel()->setText("確認");
    // The held record takes the new code as well, so mayChange turns false for it: "1" is not one
    // of the codes that still allow changes.
    if (oneBankCardApply_) oneBankCardApply_->debitCardApplyStatus = "1";
    MixUtil::showSuccess("提交成功");
    // Entries, photos and buttons are locked before closing, so nothing more can be edited while
    // the screen goes away.
    fields_.setEditable(false);
    clearMarks();
    photoBigView()->setIsEdit(false);
    showBtnCell(false);
    close();
}
