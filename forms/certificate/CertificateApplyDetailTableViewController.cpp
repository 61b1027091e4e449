#include "forms/certificate/CertificateApplyDetailTableViewController.h"

#include <array>
#include <utility>

#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/records/TableColumnDesc.h"
#include "core/records/User.h"
#include "forms/input/ReasonLimit.h"
#include "forms/model/FormStatusCode.h"
#include "forms/model/FormType.h"
#include "forms/views/FormHeaderView.h"
#include "forms/views/FormStateView.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpError.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"

namespace {

constexpr double kCerRowHeight = 44;
constexpr double kCerReasonRowHeight = 60;
constexpr const char* kCerServerDate = "yyyy-MM-dd'T'HH:mm:ss";
constexpr const char* kCerShownDate = "yyyy年MM月dd日";
constexpr const char* kCerTable = "HR_CERTIFICATE_APPLY_B";

constexpr std::array<std::pair<const char*, const char*>, 6> kCerMarriage = {{
    {"A", "初婚"}, {"B", "再婚"}, {"C", "復婚"}, {"D", "離婚"}, {"E", "喪偶"}, {"F", "未婚"},
}};

std::string cerMarriageText(const std::string& code) {
    for (auto [c, text] : kCerMarriage)
        if (code == c) return text;
    return {};
}
std::optional<std::string> cerMarriageCode(const std::string& text) {
    for (auto [c, t] : kCerMarriage)
        if (text == t) return std::string(c);
    return std::nullopt;
}
std::string cerSexText(const std::string& code) { return code == "1" ? "男" : code == "0" ? "女" : ""; }
std::string cerSexCode(const std::string& text) { return text == "男" ? "1" : "0"; }

hv::DateFormatter cerFormatter(const char* pattern) {
    return hv::DateFormatter(pattern, std::nullopt, hv::TimeZone::gmt());
}
std::string cerShown(const std::string& serverDate) {
    auto d = cerFormatter(kCerServerDate).parse(serverDate);
    return d ? cerFormatter(kCerShownDate).format(*d) : std::string();
}
std::string cerServer(const std::string& shown) {
    auto d = cerFormatter(kCerShownDate).parse(shown);
    return d ? cerFormatter(kCerServerDate).format(*d) : std::string();
}
std::string cerText(const std::shared_ptr<FormTextField>& f) { return f->text(); }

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

std::shared_ptr<hv::TableViewCell> cerCell() {
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Value1);
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    cell->setFrame(hv::Rect(0, 0, hv::Screen::mainSize().width, kCerRowHeight));
    return cell;
}

// Stacks the fields in a block cell, one row each, with a caption where the field has none.
void cerStack(const std::shared_ptr<hv::TableViewCell>& cell,
              const std::vector<std::pair<std::string, std::shared_ptr<FormTextField>>>& rows) {
    double y = 0, w = hv::Screen::mainSize().width;
    for (const auto& [caption, field] : rows) {
        if (!caption.empty()) {
            auto label = std::make_shared<hv::Label>(hv::Rect(15, y, 100, kCerRowHeight));
            label->setText(caption);
            cell->contentView()->addSubview(label);
            field->setFrame(hv::Rect(115, y, w - 130, kCerRowHeight));
        } else {
            field->setFrame(hv::Rect(15, y, w - 30, kCerRowHeight));
        }
        cell->contentView()->addSubview(field);
        y += kCerRowHeight;
    }
}

bool cerHolds(const hv::TableViewCellPtr& cell, const hv::View* view) {
    return cell && view && view->superview() == cell->contentView().get();
}

}  // namespace

// ---- opening ----

void CertificateApplyDetailTableViewController::setOneCerApplyB(const CertificateApplication& record) {
    oneCerApplyB_ = record;
}

ApplicationFormFrame::Options CertificateApplyDetailTableViewController::options() const {
    Options o;
    o.notice = "注:需上傳本人廠牌,結婚證,戶口本本人頁,身份證照片";
    o.checkHeadSignDept = false;
    o.rejectedStateAsRejected = false;
    o.maxPhotoNum = 5;
    return o;
}

void CertificateApplyDetailTableViewController::viewDidLoad() {
    ApplicationFormFrame::viewDidLoad();
    setTitle("證明開立申請");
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
    for (const auto& f : listFields()) f->setRightImgName("arrowRight");
    for (auto* f : {&marryDate, &babyBirthday}) (*f)->setRightImgName("arrowRight");
    for (const auto& f : {cerType, applyReasonTF, marryCondition, marryDate, coupleName, coupleSex, coupleID,
                          coupleCompany, babyName, babySex, babyCerType, babyID, babyBirthday})
        f->setDelegate(me);
    applyReasonTF->setHidden(true);
    babyCerType->setText(kBirthPermit);

    applyReason = std::make_shared<FormTextView>(hv::Rect(15, 0, w - 30, kCerReasonRowHeight));
    applyReason->leftLabel()->setText("申請原因:");
    applyReason->setTextViewFont(hv::Font::systemFontOfSize(13));
    applyReason->setDelegate(me);
    applyReason->textView()->setAccessibilityIdentifier("applyReason");
    corporationLabel = std::make_shared<hv::Label>(hv::Rect(115, 0, w - 130, kCerRowHeight));
    corporationLabel->setTextAlignment(hv::TextAlignment::Right);

    typeCell_ = cerCell();
    typeCell_->contentView()->addSubview(cerType);
    textCell_ = cerCell();
    textCell_->setFrame(hv::Rect(0, 0, w, kCerReasonRowHeight));
    textCell_->contentView()->addSubview(applyReason);
    textCell_->contentView()->addSubview(applyReasonTF);
    coupleCell_ = cerCell();
    cerStack(coupleCell_, {{"婚姻狀況", marryCondition}, {"登記日期", marryDate}, {"配偶姓名", coupleName},
                           {"配偶性別", coupleSex}, {"配偶身份證號", coupleID}, {"", coupleCompany}});
    babyCell_ = cerCell();
    cerStack(babyCell_, {{"小孩姓名", babyName}, {"小孩性別", babySex}, {"證件類型", babyCerType},
                         {"證件號碼", babyID}, {"", babyBirthday}});
    corpCell_ = cerCell();
    corpCell_->textLabel()->setText("所屬公司:");
    corpCell_->contentView()->addSubview(corporationLabel);

    // The date picker with its bar, and the button pair of the list pickers.
    std::weak_ptr<hv::ViewController> weak = weak_from_this();
    auto self = [weak] { return std::dynamic_pointer_cast<CertificateApplyDetailTableViewController>(weak.lock()); };
    auto makeButton = [&](const char* title, double x, bool check) {
        auto b = std::make_shared<hv::Button>();
        b->setTitle(title);
        b->setFrame(hv::Rect(x, 8, 50, 30));
        b->addTarget(hv::ControlEvent::TouchUpInside, [self, check](hv::Control&) {
            if (auto form = self()) check ? form->checkBtnClick() : form->cancelBtnClick();
        });
        return b;
    };
    myDatePicker_ = std::make_shared<hv::DatePicker>(hv::Rect(0, 0, w, 274));
    myDatePicker_->setDatePickerMode(hv::DatePicker::Mode::Date);
    myBar_ = std::make_shared<hv::View>(hv::Rect(0, 0, w, 44));
    myBar_->addSubview(makeButton("取消", 20, false));
    myBar_->addSubview(makeButton("確定", w - 70, true));
    listPanel_ = std::make_shared<hv::View>(hv::Rect(0, 0, w, 300));
    listPanel_->setBackgroundColor(hv::Color::white());
    listPanel_->addSubview(makeButton("取消", 20, false));
    listPanel_->addSubview(makeButton("確定", w - 70, true));
    layoutBlocks();
}

std::vector<std::shared_ptr<hv::TableViewCell>> CertificateApplyDetailTableViewController::fieldRows() {
    return {typeCell_, textCell_, coupleCell_, babyCell_, corpCell_};
}

std::vector<std::shared_ptr<FormTextField>> CertificateApplyDetailTableViewController::listFields() const {
    return {cerType, applyReasonTF, marryCondition, coupleSex, babySex, babyCerType};
}
std::vector<std::shared_ptr<FormTextField>> CertificateApplyDetailTableViewController::spouseFields() const {
    return {marryCondition, marryDate, coupleName, coupleSex, coupleID, coupleCompany};
}
std::vector<std::shared_ptr<FormTextField>> CertificateApplyDetailTableViewController::childFields() const {
    return {babyName, babySex, babyCerType, babyID, babyBirthday};
}

bool CertificateApplyDetailTableViewController::spouseShown() const { return cerType->text() == kMarriageAndBirth; }
bool CertificateApplyDetailTableViewController::childShown() const {
    return !applyReasonTF->isHidden() && applyReasonTF->text() == kSecondChild;
}

std::string CertificateApplyDetailTableViewController::reasonText() const {
    return applyReason->isHidden() ? applyReasonTF->text() : applyReason->textView()->text();
}

void CertificateApplyDetailTableViewController::layoutBlocks() {
    double w = hv::Screen::mainSize().width;
    applyReason->setTextViewSize();
    double textHeight = applyReason->isHidden() ? 0 : applyReason->textViewHeight();
    textCell_->setFrame(hv::Rect(0, 0, w, textHeight >= 30 ? textHeight + 41 : kCerReasonRowHeight));
    coupleCell_->setFrame(hv::Rect(0, 0, w, spouseShown() ? 6 * kCerRowHeight : 0));
    coupleCell_->setHidden(!spouseShown());
    babyCell_->setFrame(hv::Rect(0, 0, w, childShown() ? 5 * kCerRowHeight : 0));
    babyCell_->setHidden(!childShown());
    reloadRows();
}

std::optional<double> CertificateApplyDetailTableViewController::heightForRowAtIndexPath(hv::TableView& table,
                                                                                      hv::IndexPath path) {
    if (cerHolds(cellForRowAtIndexPath(table, path), photoBigView().get())) {
        photoBigView()->setHidden(!spouseShown());
        if (!spouseShown()) return 0;
    }
    return ApplicationFormFrame::heightForRowAtIndexPath(table, path);
}

std::optional<std::string> CertificateApplyDetailTableViewController::affixGroupNo() const {
    if (!oneCerApplyB_ || oneCerApplyB_->affixNo.empty()) return std::nullopt;
    return oneCerApplyB_->affixNo;
}

// ---- filling ----

void CertificateApplyDetailTableViewController::fillNew() {
    cerB_.reset();
    applyHID_.reset();
    point1_ = point2_ = -1;
    cerType->setText("");
    applyReasonTF->setText("");
    applyReasonTF->setHidden(true);
    applyReason->setHidden(false);
    applyReason->textView()->setText("");
    applyReason->setPlaceholderText("不超過100字");
    applyReason->placehoderShow();
    clearSpouseAndChild();
    CertificateApplication head;
    if (auto user = User::stored()) {
        head.applyEmpNo = head.empNo = user->userNo;
        head.applyEmpName = head.empName = user->userName;
    }
    formHeaderView()->viewWithFormHeader(head);
    if (empInfo_) {
        formHeaderView()->telLabel->setText(empInfo_->mobilePhone.empty() ? kNoData : empInfo_->mobilePhone);
        formHeaderView()->weChatLabel->setText(empInfo_->weChatNo.empty() ? kNoData : empInfo_->weChatNo);
    }
    formStateView()->viewWithFormState("0", "開立", false);
    layoutBlocks();
}

void CertificateApplyDetailTableViewController::fillFromRecord() {
    const CertificateApplication& r = *oneCerApplyB_;
    point1_ = point2_ = -1;
    cerType->setText(r.certificateTypeDesc);
    clearSpouseAndChild();
    if (r.certificateTypeDesc == kMarriageAndBirth) {
        applyReasonTF->setHidden(false);
        applyReasonTF->setText(r.certificateReason);
        applyReason->setHidden(true);
        applyReason->textView()->setText("");
        if (auto text = cerMarriageText(r.marryCondition); !text.empty()) marryCondition->setText(text);
        marryDate->setText(cerShown(r.registDate));
        coupleName->setText(r.partnerName);
        if (auto sex = cerSexText(r.partnerSex); !sex.empty()) coupleSex->setText(sex);
        coupleID->setText(r.partnerIdNumber);
        coupleCompany->setText(r.partnerDepartment);
        if (r.certificateReason == kSecondChild) {
            bool idCard = r.childBirthNo.empty();
            babyID->setText(idCard ? r.childIdNumber : r.childBirthNo);
            babyCerType->setText(idCard ? kIdCard : kBirthPermit);
            babyName->setText(r.childName);
            babySex->setText(r.childSex == "1" ? "男" : "女");
            babyBirthday->setText(cerShown(r.childBirthday));
        }
    } else {
        applyReasonTF->setHidden(true);
        applyReasonTF->setText("");
        applyReason->setHidden(false);
        applyReason->textView()->setText(r.certificateReason);
        applyReason->placehoderHidden();
    }
    applyHID_ = r.certificateApplyHId;
    cerB_ = r;
    formHeaderView()->viewWithFormHeader(r);
    std::string state = FormStatusCode::text(FormStatusCode::Place::CertificateStateBar, r.certificateApplyStatus,
                                             r.rejectReason);
    formStateView()->viewWithFormState(r.certificateApplyStatus, state, false);
    layoutBlocks();
}

void CertificateApplyDetailTableViewController::clearSpouseAndChild() {
    for (const auto& f : spouseFields()) f->setText("");
    for (const auto& f : childFields()) f->setText("");
    babyCerType->setText(kBirthPermit);
}

// ---- rights and modes ----

bool CertificateApplyDetailTableViewController::mayChange() const {
    if (!oneCerApplyB_) return true;
    // The stored state decides, not the text a list showed last (a form opened from a message has none).
    return FormStatusCode::isChangeable(oneCerApplyB_->certificateApplyStatus) &&
           isApplicant(oneCerApplyB_->applyEmpNo, oneCerApplyB_->applyEmpName);
}

void CertificateApplyDetailTableViewController::setFieldsEnabled(bool enabled) {
    for (const auto& f : {cerType, applyReasonTF, marryCondition, marryDate, coupleName, coupleSex, coupleID,
                          coupleCompany, babyName, babySex, babyCerType, babyID, babyBirthday})
        f->setEnabled(enabled);
    for (const auto& f : listFields()) f->setRightImgName(enabled ? "arrowRight" : "");
    marryDate->setRightImgName(enabled ? "arrowRight" : "");
    babyBirthday->setRightImgName(enabled ? "arrowRight" : "");
    if (enabled) applyReason->textViewEdit();
    else applyReason->textViewUnEdit();
    if (!enabled) view()->endEditing(true);
}

void CertificateApplyDetailTableViewController::applyFieldColor(hv::Color color) {
    for (const auto& f : {cerType, applyReasonTF, marryCondition, marryDate, coupleName, coupleSex, coupleID,
                          coupleCompany, babyName, babySex, babyCerType, babyID, babyBirthday})
        f->setTextColor(color);
    applyReason->textView()->setTextColor(color);
}

// ---- look-ups ----

void CertificateApplyDetailTableViewController::startLookUps() {
    MixUtil::showMessage("");
    queryPersonalInfo();
    queryColumnDesc("CERTIFICATE_TYPE");
    queryColumnDesc("CERTIFICATE_REASON");
    queryColumnDesc("MARRY_CONDITION");
}

void CertificateApplyDetailTableViewController::queryPersonalInfo() {
    ServerRequest::post("hr/personalApply_queryPersonalInfo.action")
        .send(*this,
              [this](const hv::Json& answer) {
                  const hv::Json* emp = hv::jsonFind(answer, "emp");
                  if (!emp || !emp->is_object()) return;
                  empInfo_ = hv::recordFromJson<Employee>(*emp);
                  // The placeholders are shown, never kept as the applicant's numbers.
                  formHeaderView()->telLabel->setText(empInfo_->mobilePhone.empty() ? kNoData : empInfo_->mobilePhone);
                  formHeaderView()->weChatLabel->setText(empInfo_->weChatNo.empty() ? kNoData : empInfo_->weChatNo);
                  qureyCorporation();
              },
              [this](const hv::HttpError& error) { reportFailure(error); });
}

void CertificateApplyDetailTableViewController::qureyCorporation() {
    ServerRequest::post(TableColumnDesc::kQueryPath)
        .params(hv::Json{{"tableName", "PD_EMPLOYEE"}, {"columnName", "CORPORATION"}})
        .send(*this,
              [this](const hv::Json& answer) {
                  if (!empInfo_) return;
                  for (const auto& entry : TableColumnDesc::entriesOf(answer))
                      if (entry.columnValue == empInfo_->corporation)
                          corporationLabel->setText(entry.valueDesc.empty() ? kNoData : entry.valueDesc);
              },
              [this](const hv::HttpError& error) { reportFailure(error); });
}

void CertificateApplyDetailTableViewController::queryColumnDesc(const std::string& column) {
    ServerRequest::post(TableColumnDesc::kQueryPath)
        .params(hv::Json{{"tableName", kCerTable}, {"columnName", column}})
        .send(*this,
              [this, column](const hv::Json& answer) {
                  std::vector<std::string> texts, codes;
                  for (const auto& entry : TableColumnDesc::entriesOf(answer)) {
                      texts.push_back(entry.valueDesc);
                      codes.push_back(entry.columnValue);
                  }
                  if (column == "CERTIFICATE_TYPE") {
                      allCertificateType_ = std::move(texts);
                      allCerTypeLetter_ = std::move(codes);
                      MixUtil::hideHud();
                  } else if (column == "CERTIFICATE_REASON") {
                      applyReasonArr_ = std::move(texts);
                      applyReasonLTRArr_ = std::move(codes);
                  } else if (column == "MARRY_CONDITION") {
                      marryConArr_ = std::move(texts);
                      marryConLTRArr_ = std::move(codes);
                  }
              },
              [this, column](const hv::HttpError& error) {
                  if (column == "CERTIFICATE_TYPE") MixUtil::hideHud();
                  reportFailure(error);
              });
}

// ---- pickers and fields ----

const std::vector<std::string>* CertificateApplyDetailTableViewController::listFor(const hv::TextField* field) const {
    if (field == cerType.get()) return &allCertificateType_;
    if (field == applyReasonTF.get()) return &applyReasonArr_;
    if (field == marryCondition.get()) return &marryConArr_;
    if (field == coupleSex.get() || field == babySex.get()) return &sexArr_;
    if (field == babyCerType.get()) return &cerTypeArr_;
    return nullptr;
}

std::size_t CertificateApplyDetailTableViewController::numberOfRowsInComponent(hv::PickerView&, std::size_t) {
    const auto* list = listFor(editing_);
    return list ? list->size() : 0;
}

std::string CertificateApplyDetailTableViewController::titleForRow(hv::PickerView&, std::size_t row, std::size_t) {
    const auto* list = listFor(editing_);
    return list && row < list->size() ? (*list)[row] : std::string();
}

bool CertificateApplyDetailTableViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    editing_ = &field;
    double w = hv::Screen::mainSize().width;
    if (listFor(&field)) {
        if (&field == cerType.get()) typeBeforePicking_ = cerType->text();
        if (myPicker_) myPicker_->removeFromSuperview();
        myPicker_ = std::make_shared<hv::PickerView>(hv::Rect(0, 30, w, 274));
        auto me = std::dynamic_pointer_cast<CertificateApplyDetailTableViewController>(shared_from_this());
        myPicker_->setDataSource(me);
        myPicker_->setDelegate(me);
        myPicker_->setAccessibilityIdentifier("myPicker");
        listPanel_->addSubview(myPicker_);
        myPicker_->reloadAllComponents();
        field.setInputView(listPanel_);
    } else if (&field == marryDate.get() || &field == babyBirthday.get()) {
        field.setInputView(myDatePicker_);
        field.setInputAccessoryView(myBar_);
    } else {
        // Guidance only: nothing is enforced on these texts.
        const char* hint = nullptr;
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

void CertificateApplyDetailTableViewController::checkBtnClick() {
    hv::TextField* f = editing_;
    const auto* list = listFor(f);
    if (list && myPicker_) {
        int row = myPicker_->selectedRowInComponent(0);
        if (row >= 0 && static_cast<std::size_t>(row) < list->size()) {
            f->setText((*list)[row]);
            if (f == cerType.get()) point1_ = row;
            if (f == marryCondition.get()) point2_ = row;
        }
    } else if (f == marryDate.get() || f == babyBirthday.get()) {
        f->setText(cerFormatter(kCerShownDate).format(myDatePicker_->date().dateByAddingTimeInterval(28800)));
    }
    view()->endEditing(true);
}

void CertificateApplyDetailTableViewController::cancelBtnClick() { view()->endEditing(true); }

bool CertificateApplyDetailTableViewController::textFieldShouldReturn(hv::TextField&) {
    view()->endEditing(true);
    return true;
}

void CertificateApplyDetailTableViewController::textFieldDidEndEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Right);
    auto& asHV = static_cast<FormTextField&>(field);
    if (&field == cerType.get()) {
        if (cerType->text() == kMarriageAndBirth) {
            applyReasonTF->setHidden(false);
            applyReason->setHidden(true);
            applyReason->textView()->setText("");
        } else if (!cerType->text().empty()) {
            applyReasonTF->setHidden(true);
            applyReason->setHidden(false);
            bool left = typeBeforePicking_ == kMarriageAndBirth && cerType->text() != typeBeforePicking_;
            const auto& panel = photoBigView();
            bool attachments = panel->affixGroupNo && !panel->photoItem.empty();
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

// ---- the free-text reason ----

void CertificateApplyDetailTableViewController::textViewDidBeginEditing(hv::TextView& view) {
    view.setScrollEnabled(true);
    view.setTextAlignment(hv::TextAlignment::Left);
}

bool CertificateApplyDetailTableViewController::shouldChangeTextInRange(hv::TextView& view, hv::Range range,
                                                                        const std::string& replacement) {
    bool allowed = ReasonLimit::shouldChange(view, range, replacement, kReasonLimit);
    if (allowed && !replacement.empty()) applyReason->placehoderHidden();
    return allowed;
}

void CertificateApplyDetailTableViewController::textViewDidChange(hv::TextView& view) {
    ReasonLimit::cut(view, kReasonLimit);
    if (hv::Text::trim(view.text()).empty()) applyReason->placehoderShow();
    else applyReason->placehoderHidden();
}

void CertificateApplyDetailTableViewController::textViewDidEndEditing(hv::TextView& view) {
    view.setScrollEnabled(false);
    view.setTextAlignment(hv::TextAlignment::Right);
    layoutBlocks();
    btnCheck();
}

// ---- change test and completeness ----

bool CertificateApplyDetailTableViewController::isModifyOrNot() const {
    if (!cerB_) return false;
    const CertificateApplication& s = *cerB_;
    if (s.certificateTypeDesc.empty() || s.certificateReason.empty()) return false;
    bool same = cerText(cerType) == s.certificateTypeDesc && cerText(marryCondition) == cerMarriageText(s.marryCondition) &&
                cerText(marryDate) == cerShown(s.registDate) && cerText(coupleName) == s.partnerName &&
                cerText(coupleID) == s.partnerIdNumber && cerText(coupleCompany) == s.partnerDepartment &&
                cerText(coupleSex) == cerSexText(s.partnerSex) && cerText(babyName) == s.childName &&
                cerText(babySex) == cerSexText(s.childSex) && cerText(babyBirthday) == cerShown(s.childBirthday) &&
                s.certificateReason == reasonText();
    if (!same) return false;
    if (babyCerType->text() == kBirthPermit) return babyID->text().empty() || babyID->text() == s.childBirthNo;
    if (babyCerType->text() == kIdCard) return babyID->text() == s.childIdNumber;
    return true;
}

bool CertificateApplyDetailTableViewController::isChanged() const {
    if (!cerB_) return !hv::Text::trim(cerType->text()).empty() || !hv::Text::trim(reasonText()).empty();
    return !isModifyOrNot();
}

bool CertificateApplyDetailTableViewController::checkInfo() const {
    if (cerType->text().empty()) return false;
    if (reasonText().empty()) return false;
    if (cerType->text() == kMarriageAndBirth) {
        for (const auto& f : {marryCondition, marryDate, coupleID, coupleSex, coupleName, coupleCompany})
            if (f->text().empty()) return false;
        if (photoBigView()->photoItem.empty()) return false;
        if (applyReasonTF->text() == kSecondChild)
            for (const auto& f : {babyID, babySex, babyName, babyBirthday})
                if (f->text().empty()) return false;
    }
    return true;
}

std::vector<FormFieldRule> CertificateApplyDetailTableViewController::completenessRules() const {
    return {{[this] { return checkInfo(); }, ""}};
}

// ---- saving and submitting ----

CertificateApplication CertificateApplyDetailTableViewController::recordToSave() const {
    CertificateApplication r = oneCerApplyB_.value_or(CertificateApplication{});
    bool stored = oneCerApplyB_.has_value();
    bool marriage = cerType->text() == kMarriageAndBirth;
    if (!stored) {
        if (auto user = User::stored()) {
            r.applyEmpNo = r.empNo = user->userNo;
            r.applyEmpName = r.empName = user->userName;
        }
        r.affixNo = photoBigView()->affixGroupNo.value_or("");
    }
    r.mobilePhone = empInfo_ ? empInfo_->mobilePhone : r.mobilePhone;
    r.weChatNo = empInfo_ ? empInfo_->weChatNo : r.weChatNo;
    r.certificateTypeDesc = cerType->text();
    if (point1_ >= 0 && static_cast<std::size_t>(point1_) < allCerTypeLetter_.size())
        r.certificateType = allCerTypeLetter_[point1_];
    r.certificateApplyStatus = FormStatusCode::kOpen;
    if (empInfo_) r.corpNo = empInfo_->corporation;
    r.certificateReason = marriage ? applyReasonTF->text() : applyReason->textView()->text();
    if (marriage) {
        if (auto code = cerMarriageCode(marryCondition->text())) r.marryCondition = *code;
        r.registDate = cerServer(marryDate->text());
        r.partnerSex = cerSexCode(coupleSex->text());
        r.partnerName = coupleName->text();
        r.partnerIdNumber = coupleID->text();
        r.partnerDepartment = coupleCompany->text();
    } else {
        r.marryCondition = r.registDate = r.partnerSex = r.partnerName = r.partnerIdNumber = r.partnerDepartment = "";
    }
    if (marriage && applyReasonTF->text() == kSecondChild) {
        r.childName = babyName->text();
        r.childSex = cerSexCode(babySex->text());
        r.childBirthday = cerServer(babyBirthday->text());
        bool permit = babyCerType->text() == kBirthPermit;
        r.childBirthNo = permit ? babyID->text() : "";
        r.childIdNumber = permit ? "" : babyID->text();
    } else {
        r.childName = r.childSex = r.childBirthday = r.childBirthNo = r.childIdNumber = "";
    }
    return r;
}

void CertificateApplyDetailTableViewController::saveBtnClick() {
    view()->endEditing(true);
    std::string trimmed = hv::Text::trim(applyReason->textView()->text());
    if (!FormFieldRule::check({
            {[this] { return !cerType->text().empty(); }, "證明類別不能為空"},
            {[&] { return !trimmed.empty() || !applyReasonTF->text().empty(); }, "申請原因不能為空"},
            {[&] { return hv::Text::utf16Length(trimmed) <= kReasonLimit; }, "申請理由已超過100個字"},
            // Every saved field counts: spouse or child data changed after a save can be saved again.
            {[this] { return !cerB_ || !isModifyOrNot(); }, "已經保存"},
        }))
        return;
    modifyOrInsertForm(recordToSave(), oneCerApplyB_.has_value());
}

void CertificateApplyDetailTableViewController::modifyOrInsertForm(const CertificateApplication& record, bool isModify) {
    hv::Json body{{"cerB", hv::recordToJson(record)}};
    if (!isModify) {
        auto user = User::stored();
        body["deptNo"] = user ? user->deptNo : "";
    }
    MixUtil::showMessage("保存中，請稍候。。。");
    ServerRequest::post(isModify ? "hr/certificateApply_updateCertificateApply.action"
                                 : "hr/certificateApply_insertCashgiftApply.action")
        .params(body)
        .send(*this,
              [this](const hv::Json& answer) {
                  MixUtil::hideHud();
                  if (const hv::Json* saved = hv::jsonFind(answer, "cerB"); saved && saved->is_object() && !saved->empty()) {
                      CertificateApplication stored = hv::recordFromJson<CertificateApplication>(*saved);
                      cerB_ = oneCerApplyB_ = stored;
                      formHeaderView()->formNoLabel->setText(stored.certificateFormNo);
                      cerType->setText(stored.certificateTypeDesc);
                      if (!applyReason->isHidden()) applyReason->textView()->setText(stored.certificateReason);
                      applyHID_ = stored.certificateApplyHId;
                      if (empInfo_) {
                          formHeaderView()->telLabel->setText(empInfo_->mobilePhone.empty() ? kNoData : empInfo_->mobilePhone);
                          formHeaderView()->weChatLabel->setText(empInfo_->weChatNo.empty() ? kNoData : empInfo_->weChatNo);
                      }
                  }
                  btnCheck();
                  updateCertificateApplyHState(FormStatusCode::kOpen);
              },
              [this](const hv::HttpError& error) {
                  MixUtil::hideHud();
                  reportFailure(error);
              });
}

void CertificateApplyDetailTableViewController::updateCertificateApplyHState(const std::string& status) {
    hv::Json body{{"status", status}};
    body["certificateApplyHId"] = applyHID_ ? hv::Json(*applyHID_) : hv::Json(nullptr);
    ServerRequest::post("hr/certificateApply_updateCertificateApplyHState.action")
        .params(body)
        .send(*this,
              [this](const hv::Json& answer) {
                  const hv::Json* s = hv::jsonFind(answer, "status");
                  std::string code = s && s->is_string() ? s->get<std::string>() : "";
                  if (code == "0") {
                      formStateView()->formStateLabel()->setText("開立");
                      MixUtil::showSuccess("保存成功");
                  } else if (code == "2") {
                      formStateView()->formStateLabel()->setText("待接單");
                      MixUtil::showSuccess("提交成功");
                      if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
                  }
              },
              [this](const hv::HttpError& error) { reportFailure(error); });
}

void CertificateApplyDetailTableViewController::submitBtnClick() {
    view()->endEditing(true);
    if (!oneCerApplyB_) return;  // the button stays off until a save
    if (cerType->text() == kMarriageAndBirth) handOverToSignOff();
    else updateCertificateApplyHState(FormStatusCode::kApproved);
}

ApplicationFormFrame::HandOver CertificateApplyDetailTableViewController::handOver() const {
    HandOver h;
    h.type = &FormType::marriageAndBirth();
    h.formNo = oneCerApplyB_ ? oneCerApplyB_->certificateFormNo : "";
    h.applyHId = oneCerApplyB_ ? oneCerApplyB_->certificateApplyHId : std::nullopt;
    h.formState = formStateView()->formStateLabel()->text();
    return h;
}
