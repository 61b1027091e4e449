#include "salary/bankcard/BankCardDetailTableViewController.h"

#include "core/MixUtil.h"
#include "core/CodeTables.h"
#include "core/ServerRequest.h"
#include "core/records/TableColumnDesc.h"
#include "core/records/User.h"
#include "core/RecordQuery.h"
#include "forms/views/FormHeaderView.h"
#include "forms/views/FormStateView.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpError.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "salary/bankcard/BankCardStatus.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"

namespace {

constexpr const char* kBcdServerDate = "yyyy-MM-dd'T'HH:mm:ss";
constexpr const char* kBcdShownDate = "yyyy-MM-dd";
constexpr double kBcdLine = 30;
constexpr const char* kBcdSaveMissingPhotos = "請先上傳所需圖片";

// Dates keep their wall-clock reading: read and written at UTC+0.
std::string bcdRewrite(const std::string& text, const char* from, const char* to) {
    hv::DateFormatter in(from, std::nullopt, hv::TimeZone::gmt());
    auto date = in.parse(text);
    return date ? hv::DateFormatter(to, std::nullopt, hv::TimeZone::gmt()).format(*date) : std::string();
}

std::string bcdOrNoData(const std::string& text) {
    return text.empty() ? BankCardDetailTableViewController::kNoData : text;
}

std::shared_ptr<hv::Label> bcdLabel(double y) {
    double w = hv::Screen::mainSize().width;
    auto label = std::make_shared<hv::Label>(hv::Rect(120, y, w - 135, kBcdLine));
    label->setTextAlignment(hv::TextAlignment::Right);
    return label;
}

// A cell of captioned lines, one under another.
std::shared_ptr<hv::TableViewCell> bcdCell(const std::vector<std::pair<const char*, std::shared_ptr<hv::View>>>& lines) {
    double w = hv::Screen::mainSize().width;
    auto cell = std::make_shared<hv::TableViewCell>();
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    cell->setFrame(hv::Rect(0, 0, w, kBcdLine * double(lines.size()) + 10));
    double y = 5;
    for (const auto& [caption, view] : lines) {
        if (caption && *caption) {
            auto label = std::make_shared<hv::Label>(hv::Rect(15, y, 110, kBcdLine));
            label->setText(caption);
            cell->contentView()->addSubview(label);
        }
        auto frame = view->frame();
        view->setFrame(hv::Rect(frame.x(), y, frame.width(), kBcdLine));
        cell->contentView()->addSubview(view);
        y += kBcdLine;
    }
    return cell;
}

}  // namespace

// ---- opening ----

std::optional<BankCardApplication> BankCardDetailTableViewController::applyFromValues(const hv::Json& values) {
    if (!values.is_object() || values.empty()) return std::nullopt;
    if (const hv::Json* apply = hv::jsonFind(values, "oneBankCardApply"))
        return apply->is_object() ? std::optional(hv::recordFromJson<BankCardApplication>(*apply)) : std::nullopt;
    return hv::recordFromJson<BankCardApplication>(values);
}

ApplicationFormFrame::Options BankCardDetailTableViewController::options() const {
    Options o;
    o.notice = "注:請上傳銀行卡、身份證、廠牌。";
    o.maxPhotoNum = 8;
    o.checkHeadSignDept = false;
    return o;
}

void BankCardDetailTableViewController::viewDidLoad() {
    ApplicationFormFrame::viewDidLoad();
    setTitle("銀行卡變更申請");
    auto me = std::dynamic_pointer_cast<BankCardDetailTableViewController>(shared_from_this());
    double w = hv::Screen::mainSize().width;

    preBankCardNo = bcdLabel(0);
    preBankCardName = bcdLabel(0);
    preBankCardUser = bcdLabel(0);
    applyDate = bcdLabel(0);
    changeDate = bcdLabel(0);
    corporationLabel = bcdLabel(0);
    changeDate->setText(kAfterApproval);

    auto field = [&](const char* id) {
        auto f = std::make_shared<FormTextField>(hv::Rect(15, 0, w - 30, kBcdLine));
        f->setTextAlignment(hv::TextAlignment::Right);
        f->setDelegate(me);
        f->setAccessibilityIdentifier(id);
        return f;
    };
    curBankCardNo = field("curBankCardNo");
    curBankCardName = field("curBankCardName");
    curBankCardUser = field("curBankCardUser");

    oldCardCell_ = bcdCell({{"原銀行帳號:", preBankCardNo}, {"原開戶銀行:", preBankCardName}, {"原開戶姓名:", preBankCardUser}});
    datesCell_ = bcdCell({{"申請日期:", applyDate}, {"變更生效日期:", changeDate}});
    corpCell_ = bcdCell({{"所屬公司:", corporationLabel}});
    curBankCell_ = bcdCell({{"", curBankCardNo}, {"", curBankCardName}, {"", curBankCardUser}});
    curBankCell_->setFrame(hv::Rect(0, 0, w, kBcdLine * 3 + 40));  // room for a hint line

    // The bank picker with its bar.
    auto button = [&](const char* title, double x, bool check) {
        auto b = std::make_shared<hv::Button>();
        b->setTitle(title);
        b->setFrame(hv::Rect(x, 7, 50, 30));
        b->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this, check](hv::Control&) {
                         check ? pickerCheck() : pickerCancel();
                     }));
        return b;
    };
    toolbar_ = std::make_shared<hv::View>(hv::Rect(0, 0, w, 44));
    toolbar_->addSubview(button("取消", 10, false));
    toolbar_->addSubview(button("確定", w - 60, true));
    myPicker_ = std::make_shared<hv::PickerView>(hv::Rect(0, 0, w, 200));
    myPicker_->setDataSource(me);
    myPicker_->setDelegate(me);
    myPicker_->setAccessibilityIdentifier("myPicker");

    // The red link to the notes page sits on the attachment panel (once, not per filling).
    auto notes = std::make_shared<hv::Button>();
    notes->setFrame(hv::Rect(w - 195, 6, 188, 21));
    notes->setTitle("銀行卡變更申請注意事項說明");
    notes->setTitleColor(hv::Color::red());
    notes->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { needData(); }));
    photoBigView()->addSubview(notes);
    reloadRows();
}

std::vector<std::shared_ptr<hv::TableViewCell>> BankCardDetailTableViewController::fieldRows() {
    return {oldCardCell_, datesCell_, corpCell_, curBankCell_};
}

std::optional<std::string> BankCardDetailTableViewController::affixGroupNo() const {
    if (!oneBankCardApply_ || oneBankCardApply_->affixGroupNo.empty()) return std::nullopt;
    return oneBankCardApply_->affixGroupNo;
}

// ---- filling ----

void BankCardDetailTableViewController::resetFields() {
    ++generation_;
    for (auto* f : {&curBankCardNo, &curBankCardName, &curBankCardUser}) {
        (*f)->setText("");
        (*f)->setRightImgName("");
        (*f)->hvTextAlertTextHidden();
    }
    curBankCardNo->setLeftText("現銀行帳號");
    curBankCardName->setLeftText("開戶銀行");
    curBankCardUser->setLeftText("開戶姓名");
    photoBigView()->setMinPhotoNum(kRequiredPhotos);
}

void BankCardDetailTableViewController::fillFromRecord() {
    resetFields();
    BankCardApplication& a = *oneBankCardApply_;
    oldCard_.reset();
    preBankCardNo->setText(bcdOrNoData(a.previousBankCardNo));
    preBankCardName->setText(bcdOrNoData(a.previousBankName));
    preBankCardUser->setText(bcdOrNoData(a.previousBankCardOwner));
    curBankCardNo->setText(a.currentBankCardNo);
    curBankCardName->setText(a.currentBankName);
    curBankCardUser->setText(a.currentBankCardOwner);
    const std::string& code = a.debitCardApplyStatus;
    bool notSubmitted = code.empty() || code == "0" || code == "X";
    applyDate->setText(bcdRewrite(notSubmitted ? a.createDate : a.applyDate, kBcdServerDate, kBcdShownDate));
    std::string valid = bcdRewrite(a.validDate, kBcdServerDate, kBcdShownDate);
    changeDate->setText(valid.empty() ? kAfterApproval : valid);
    applyHID_ = a.debitCardApplyHId;
    formState_ = a.debitCardApplyStatusDesc.empty() ? BankCardStatus::description(a) : a.debitCardApplyStatusDesc;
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
    BankCardApplication temp;
    if (auto user = User::stored()) {
        temp.setCreater(user->userNo);
        temp.setCreaterName(user->userName);
        temp.empNo = user->userNo;
        temp.empName = user->userName;
    }
    formHeaderView()->viewWithFormHeader(temp);
    formStateView()->viewWithFormState("0", "開立", false);
    formState_ = "開立";
    applyHID_ = 0;
    curBankCardName->setRightImgName("arrowRight");
    applyDate->setText(hv::DateFormatter(kBcdShownDate, std::nullopt, hv::TimeZone::gmt()).format(hv::Date::now()));
    changeDate->setText(kAfterApproval);
    isBankNo_ = isBankUser_ = false;
}

void BankCardDetailTableViewController::startLookUps() {
    queryPersonalInfo();
    if (!hasRecord()) queryOldCards();
}

void BankCardDetailTableViewController::queryPersonalInfo() {
    unsigned asked = generation_;
    ServerRequest::post("hr/personalApply_queryPersonalInfo.action")
        .send(*this,
              [this, asked](const hv::Json& answer) {
                  if (asked != generation_) return;
                  const hv::Json* emp = hv::jsonFind(answer, "emp");
                  hv::Json none = hv::Json::object();
                  const hv::Json& e = emp && emp->is_object() ? *emp : none;
                  // The placeholder is shown; the values kept (and sent) are the real ones.
                  mobilePhone_ = hv::jsonText(e, "mobilePhone");
                  wechatNo_ = hv::jsonText(e, "weChatNo");
                  corporation_ = hv::jsonText(e, "corporation");
                  formHeaderView()->telLabel->setText(bcdOrNoData(mobilePhone_));
                  formHeaderView()->weChatLabel->setText(bcdOrNoData(wechatNo_));
                  queryCorporation();
                  queryBanks();
              },
              [this](const hv::HttpError& error) { reportFailure(error); });
}

void BankCardDetailTableViewController::queryCorporation() {
    CodeTables::shared().get("PD_EMPLOYEE", "CORPORATION", this, &BankCardDetailTableViewController::corporationsArrived,
                             &BankCardDetailTableViewController::lookUpFailed);
}

void BankCardDetailTableViewController::corporationsArrived(const CodeTables::Entries& entries) {
    if (auto name = TableColumnDesc::descriptionOf(entries, corporation_)) corporationLabel->setText(bcdOrNoData(*name));
}

// The banks a company pays into are the code table of its own column.
void BankCardDetailTableViewController::queryBanks() {
    CodeTables::shared().get("HR_EMP_DEBIT_CARD_INFO", corporation_, this, &BankCardDetailTableViewController::banksArrived,
                             &BankCardDetailTableViewController::lookUpFailed);
}

void BankCardDetailTableViewController::banksArrived(const CodeTables::Entries& entries) {
    allBank_.clear();
    for (const auto& entry : entries) allBank_.push_back(entry.valueDesc);
    myPicker_->reloadAllComponents();
}

void BankCardDetailTableViewController::lookUpFailed(const hv::HttpError& error) { reportFailure(error); }

std::optional<BankCardInfo> BankCardDetailTableViewController::replacedCard(const std::vector<BankCardInfo>& cards) {
    // Pay goes to the card opened last; of cards opened the same day the later one in the reply.
    const BankCardInfo* chosen = nullptr;
    for (const auto& card : cards)
        if (!chosen || card.openAccountDate >= chosen->openAccountDate) chosen = &card;
    return chosen ? std::optional(*chosen) : std::nullopt;
}

void BankCardDetailTableViewController::queryOldCards() {
    unsigned asked = generation_;
    ServerRequest::post("hr/DebitCardApply_queryOldCards.action")
        .send(*this,
              [this, asked](const hv::Json& answer) {
                  if (asked != generation_) return;
                  oldCard_ = replacedCard(RecordQuery::listOf<BankCardInfo>(answer, "empDebitCardInfo"));
                  showOldCard(oldCard_ ? &*oldCard_ : nullptr);
                  btnCheck();
              },
              [this](const hv::HttpError& error) { reportFailure(error); });
}

void BankCardDetailTableViewController::showOldCard(const BankCardInfo* card) {
    preBankCardNo->setText(bcdOrNoData(card ? card->cardNo : ""));
    preBankCardName->setText(bcdOrNoData(card ? card->bankName : ""));
    preBankCardUser->setText(bcdOrNoData(card ? card->accountName : ""));
}

// ---- rights and modes ----

bool BankCardDetailTableViewController::mayChange() const {
    if (!oneBankCardApply_) return true;
    // The right follows the status code: open, rejected, or none yet (a notice's record).
    const std::string& code = oneBankCardApply_->debitCardApplyStatus;
    if (!(code.empty() || code == "0" || code == "X")) return false;
    return isApplicant(oneBankCardApply_->applyEmpNo, oneBankCardApply_->applyEmpName);
}

void BankCardDetailTableViewController::setFieldsEnabled(bool enabled) {
    for (auto* f : {&curBankCardNo, &curBankCardName, &curBankCardUser}) (*f)->setEnabled(enabled);
    curBankCardName->setRightImgName(enabled ? "arrowRight" : "");
    if (!enabled) view()->endEditing(true);
}

void BankCardDetailTableViewController::applyFieldColor(hv::Color color) {
    for (auto* f : {&curBankCardNo, &curBankCardName, &curBankCardUser}) (*f)->setTextColor(color);
}

// ---- checks ----

bool BankCardDetailTableViewController::isBankCardNo(const std::string& text) {
    static const hv::Regex digits("^([0-9]{16}|[0-9]{19})$", hv::Regex::CaseInsensitive);
    return digits.matches(text);
}

bool BankCardDetailTableViewController::isChinese(const std::string& text) {
    static const hv::Regex han("^[\\x{4E00}-\\x{9FA5}]{2,20}$", hv::Regex::CaseInsensitive);
    return han.matches(text);
}

bool BankCardDetailTableViewController::fieldsFilled() const {
    return !curBankCardNo->text().empty() && !curBankCardName->text().empty() && !curBankCardUser->text().empty();
}

bool BankCardDetailTableViewController::sameAsRecord() const {
    return oneBankCardApply_ && curBankCardNo->text() == oneBankCardApply_->currentBankCardNo &&
           curBankCardName->text() == oneBankCardApply_->currentBankName &&
           curBankCardUser->text() == oneBankCardApply_->currentBankCardOwner;
}

// The notice asks for three photos (card, ID card, badge): fewer are not enough.
bool BankCardDetailTableViewController::photosStored() const {
    const auto& panel = photoBigView();
    return panel->myPhotoPoint >= kRequiredPhotos && panel->photoItem.size() >= std::size_t(kRequiredPhotos) &&
           panel->affixGroupNo && !panel->affixGroupNo->empty();
}

bool BankCardDetailTableViewController::isChanged() const {
    if (oneBankCardApply_) return !sameAsRecord();
    return !hv::Text::trim(curBankCardNo->text()).empty() || !hv::Text::trim(curBankCardName->text()).empty() ||
           !hv::Text::trim(curBankCardUser->text()).empty() || !photoBigView()->photoItem.empty();
}

std::vector<FormFieldRule> BankCardDetailTableViewController::completenessRules() const {
    return {
        {[this] { return fieldsFilled(); }, ""},
        {[this] { return isBankNo_ && isBankUser_; }, ""},
        {[this] { return photosStored(); }, ""},
    };
}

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
    field.setTextAlignment(hv::TextAlignment::Left);
    if (&field == curBankCardName.get()) {
        field.setInputView(myPicker_);
        field.setInputAccessoryView(toolbar_);
        myPicker_->reloadAllComponents();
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
    btnCheck();
}

bool BankCardDetailTableViewController::textFieldShouldReturn(hv::TextField&) {
    view()->endEditing(true);
    return true;
}

std::string BankCardDetailTableViewController::titleForRow(hv::PickerView&, std::size_t row, std::size_t) {
    return row < allBank_.size() ? allBank_[row] : std::string();
}

void BankCardDetailTableViewController::pickerCheck() {
    int row = myPicker_->selectedRowInComponent(0);
    // With no bank offered the field stays as it is.
    if (row >= 0 && std::size_t(row) < allBank_.size()) curBankCardName->setText(allBank_[row]);
    view()->endEditing(true);
}

void BankCardDetailTableViewController::pickerCancel() { view()->endEditing(true); }

// ---- notes ----

void BankCardDetailTableViewController::needData() {
    auto board = storyboard() ? storyboard() : hv::Storyboard::storyboardWithName(kStoryboard);
    auto screen = board ? board->instantiateViewControllerWithIdentifier(kNotesIdentifier) : nullptr;
    if (!screen) {
        HV_LOG("BankCardDetailTableViewController: the notes page is not built");
        return;
    }
    if (auto* nav = navigationController()) nav->pushViewController(screen, true);
}

// ---- saving and submitting ----

// What both saving and submitting ask first, in the order the messages go.
std::vector<FormFieldRule> BankCardDetailTableViewController::requiredEntries() const {
    return {
        {[this] { return !curBankCardNo->text().empty(); }, "現銀行帳號未填寫"},
        {[this] { return !curBankCardName->text().empty(); }, "開戶銀行未選擇"},
        {[this] { return !curBankCardUser->text().empty(); }, "開戶姓名未填寫"},
        {[this] { return photosStored(); }, kBcdSaveMissingPhotos},
    };
}

void BankCardDetailTableViewController::saveBtnClick() {
    view()->endEditing(true);
    auto rules = requiredEntries();
    rules.insert(rules.end(), {
                                  {[this] { return !sameAsRecord(); }, "請修改後再保存"},
                                  {[this] { return isBankNo_; }, "銀行卡帳號是16或19位數字,且不能與原銀行帳號相同"},
                                  {[this] { return isBankUser_; }, "開戶姓名必須是漢字"},
                              });
    if (!FormFieldRule::check(rules))
        return;

    auto user = User::stored();
    bool update = hasRecord();
    BankCardApplication form;
    if (update) {
        form = *oneBankCardApply_;
    } else {
        form.setCreater(user ? user->userNo : "");
        form.setCreaterName(user ? user->userName : "");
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
    form.currentBankCardNo = curBankCardNo->text();
    form.currentBankName = curBankCardName->text();
    form.currentBankCardOwner = curBankCardUser->text();
    form.createDate = bcdRewrite(applyDate->text(), kBcdShownDate, kBcdServerDate);
    form.debitCardApplyStatus = "0";
    form.affixGroupNo = photoBigView()->affixGroupNo.value_or("");

    hv::Json body{{"debitB", hv::recordToJson(form)}};
    if (!update) body["deptNo"] = user ? user->deptNo : "";
    MixUtil::showMessage("保存中，請稍候。。。");
    unsigned asked = generation_;
    ServerRequest::post(update ? "hr/DebitCardApply_updateDebitCard.action" : "hr/DebitCardApply_insertDebitCard.action")
        .params(body)
        .send(*this,
              [this, asked, update](const hv::Json& answer) {
                  MixUtil::hideHud();
                  if (asked != generation_) return;
                  const hv::Json* saved = hv::jsonFind(answer, "debitB");
                  if (!saved || !saved->is_object()) return;
                  oneBankCardApply_ = hv::recordFromJson<BankCardApplication>(*saved);
                  fillFromRecord();
                  formStateView()->formStateLabel()->setText("開立");
                  formHeaderView()->telLabel->setText(bcdOrNoData(mobilePhone_));
                  formHeaderView()->weChatLabel->setText(bcdOrNoData(wechatNo_));
                  MixUtil::showSuccess(update ? "修改成功" : "新增信息成功");
                  enterEditMode();  // the form stays editable; save off, submit on
              },
              [this](const hv::HttpError& error) {
                  MixUtil::hideHud();
                  reportFailure(error);
              });
}

void BankCardDetailTableViewController::submitBtnClick() {
    view()->endEditing(true);
    auto rules = requiredEntries();
    rules.push_back({[this] { return hasRecord() && sameAsRecord() && applyHID_ != 0; }, "請先保存"});
    if (!FormFieldRule::check(rules))
        return;
    ServerRequest::post("hr/DebitCardApply_updateDebitCardState.action")
        .params(hv::Json{{"debitCardApplyHId", applyHID_}, {"state", "1"}})
        .send(*this,
              [this](const hv::Json&) {
                  formStateView()->formStateLabel()->setText("確認");
                  if (oneBankCardApply_) oneBankCardApply_->debitCardApplyStatus = "1";
                  MixUtil::showSuccess("提交成功");
                  for (auto* f : {&curBankCardNo, &curBankCardName, &curBankCardUser}) {
                      (*f)->setEnabled(false);
                      (*f)->setRightImgName("");
                  }
                  photoBigView()->setIsEdit(false);
                  showBtnCell(false);
                  if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
              },
              [this](const hv::HttpError& error) { reportFailure(error); });
}
