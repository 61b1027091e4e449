/*
 * Runs the registration form, whose messages and code sending rest on the
 * AccountFormTableViewController base. checkValidTextField judges one field at a time, and a
 * well-formed employee number triggers a blocking look-up that fills the name and mobile fields
 * and sets the number on file. getPhoneKey asks for a code to that number. registerPost then
 * validates, makes sure of a key, encrypts the password and has the code checked, and only a code
 * that passes leads to openAgreement, which hands the collected data to the next screen. No
 * account is created here.
 */
#include "account/RegisterTableViewController.h"

#include <algorithm>

#include "core/AppDelegate.h"
#include "core/BusyOverlay.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/NetworkCheck.h"
#include "account/AgreementViewController.h"
#include "core/RSA.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpError.h"
#include "platform/services/SmsVerification.h"
#include "platform/ui/NavigationController.h"

namespace {

// The numbers follow the order of .fields in viewDidLoad, since checkValidTextField switches on
// the field's section. Reordering one without the other would apply the wrong rule to a field.
// kRegisterSections stays last so that it equals the number of sections, here 6.
enum RegisterSection : std::size_t {
    kRegisterUserNo, kRegisterEmpName, kRegisterMobile, kRegisterCode, kRegisterPasswd, kRegisterConfirm,
    kRegisterSections
};

constexpr const char* kRegisterTip =
    "溫馨提示:若您的手機號碼已變更,請聯繫A區人力資源服務中心(30165)/A區一站式(31636)/B區一站式(36546)變更您的手機號碼";
constexpr const char* kOtherError = "其他異常";

}  // namespace

RegisterTableViewController::RegisterTableViewController() { setTitle("註冊"); }

void RegisterTableViewController::viewDidLoad() {
    userNoTxt = makeField("請輸入工號");
    empNameTxt = makeField("姓名");
    empNameTxt->setEnabled(false);
    mobilePhoneTxt = makeField("手機號碼");
    mobilePhoneTxt->setEnabled(false);
    phoneKeyTxt = makeField("請輸入4位驗證碼");
    phoneKeyTxt->setKeyboardType(hv::KeyboardType::NumberPad);
    userPasswdTxt = makeField("請輸入密碼(6-16位)", true);
    userConfirmPasswd = makeField("請再次輸入密碼", true);
    buildForm({.fields = {userNoTxt, empNameTxt, mobilePhoneTxt, phoneKeyTxt, userPasswdTxt, userConfirmPasswd},
               .userNoSection = kRegisterUserNo,
               .codeSection = kRegisterCode,
               .tipSection = kRegisterCode,
               .tipHeaderHeight = 30,
               .tip = kRegisterTip,
               .submitTitle = "註冊"});
}

// ---- rules -------------------------------------------------------------------------

void RegisterTableViewController::checkValidTextField(hv::TextField& field) {
    static const hv::Regex masked("^\\d{3}\\*{4}\\d{4}$");
    std::size_t section = sectionOf(field);
    std::string message;
    switch (section) {
        case kRegisterUserNo: {
            std::string text = upper(hv::Text::trim(field.text()));
            // The normalised text goes back into the field, because getPhoneKey and openAgreement
            // later read the field itself: " ab123 " is looked up and sent on as "AB123".
            field.setText(text);
            // The cheap local tests come before the look-up, which blocks on the network. The
            // pattern puts no bound on leading letters, so the length test still matters: 13
            // letters and 8 digits match but make 21 characters.
            if (!hv::Regex(userNoRegzx).search(text)) message = "格式不正確";
            else if (hv::Text::utf16Length(text) > 20) message = "長度不能超過20位";
            else if (text.empty()) message = "不能為空";
            else if (AppDelegate::shared().netWorkStatus < 1) message = "沒有可用的網絡連接！";
            else message = lookUpEmployee(text);
            break;
        }
        case kRegisterEmpName:
            if (hv::Text::trim(field.text()).empty()) message = "不能為空";
            break;
        case kRegisterMobile:
            if (!masked.search(hv::Text::trim(field.text()))) message = "手機號碼格式不正確";
            break;
        case kRegisterCode:
            message = codeMessage(field.text());
            break;
        case kRegisterPasswd:
        case kRegisterConfirm: {
            const std::string& other = (section == kRegisterPasswd ? userConfirmPasswd : userPasswdTxt)->text();
            message = passwordMessage(field.text(), other);
            break;
        }
        default:
            return;
    }
    if (message.empty()) clearMessage(section);
    else setMessage(section, message);
}

std::string RegisterTableViewController::lookUpEmployee(const std::string& userNoText) {
    auto result = ServerRequest::post("nau/queryEmpNameByEmpNo.action")
                      .form({{"userNo", userNoText}})
                      .timeout(hv::Seconds(kSyncTimeoutSeconds))
                      .sendSync();
    // Folds the three outcomes into one number: parsed JSON counts as 200, an error gives its own
    // status, and neither gives 0. A status above 500 can therefore only come from result.error,
    // which the code below relies on.
    long status = result.json ? 200 : (result.error ? result.error->status() : 0);
    if (status >= 200 && status < 300) {
        hv::Json answer = result.json.value_or(hv::Json());
        if (!hv::jsonFind(answer, "empName")) {
            emptyEmployeeFields();
            return "無此工號";
        }
        if (hv::jsonInt(answer, "existUser") == 1) {
            emptyEmployeeFields();
            return "該用戶已註冊！";
        }
        empNameTxt->setText(hv::jsonText(answer, "empName"));
        // Must precede the next line, which reads oldTelephoneNo_. The field gets only the display
        // form, while the number on file is kept for the code and the agreement.
        setTelephoneOnFile(hv::jsonText(answer, "telphoneNo"));
        mobilePhoneTxt->setText(updateTelephone(oldTelephoneNo_));
        return {};
    }
    emptyEmployeeFields();
    // A failure such as 404, 500 or 0 gets the general message; above 500, for instance 503, the
    // server's own errormessage is shown when the body has one.
    if (status <= 500) return kOtherError;
    auto body = hv::parseJson(result.error->response->body);
    std::string text = body ? hv::jsonText(*body, "errormessage") : std::string();
    return text.empty() ? kOtherError : text;
}

void RegisterTableViewController::emptyEmployeeFields() {
    empNameTxt->setText("");
    mobilePhoneTxt->setText("");
    // No number stays on file from an earlier employee.
    setTelephoneOnFile(std::nullopt);
}

// ---- actions -------------------------------------------------------------------------

void RegisterTableViewController::getPhoneKey() {
    phoneKeyTxt->setText("");
    if (!NetworkCheck::isReachable()) return;
    if (mobilePhoneTxt->text().empty()) {
        MixUtil::showError(
            "請先聯繫A區人力資源服務中心(30165)/A區一站式(31636)/B區一站式(36546)維護手機號才能獲取驗證碼！");
        return;
    }
    sendCodeToTelephoneOnFile(userNoTxt->text());
}

void RegisterTableViewController::registerPost() {
    // The overlay stays up until the code is checked; each way out ends it.
    auto busy = BusyOverlay::of(this, "提交中，請稍後...")->begin();
    endEditingQuietly();
    if (!checkValid()) {
        busy->end();
        // validDictionary_ is keyed by the section number as text; counting up from 0 puts the
        // focus on the topmost failing field, so with 3 and 5 failing it goes to 3.
        for (std::size_t section = 0; section < kRegisterSections; ++section)
            if (validDictionary_.count(std::to_string(section))) {
                focusQuietly(section);
                break;
            }
        return;
    }
    // The password must be encryptable before the code is used up: the account is
    // never created with a missing password.
    if (!pk_) queryPk(1);
    if (!pk_) {
        busy->end();
        MixUtil::showError("未能獲得公鑰，無法登陸！");
        return;
    }
    auto encrypted = RSA::encryptString(userPasswdTxt->text(), *pk_);
    if (!encrypted) {
        busy->end();
        MixUtil::showError("密碼含有無法加密的字符，請修改後再試！");
        return;
    }
    auto open = hv::guarded(this, [this](const std::string& password) { openAgreement(password); });
    std::string password = *encrypted;
    checkCode(
        phoneKeyTxt->text(),
        [open, password, busy] {
            busy->end();
            open(password);
        },
        [busy](const hv::SmsVerificationError*) {
            busy->end();
            MixUtil::showError("驗證碼輸入有誤！");
        });
}

void RegisterTableViewController::openAgreement(const std::string& encryptedPassword) {
    Navigator::push<AgreementViewController>(*this, Navigator::boardOf(*this, "Mine"), "protocalCon", [&](auto& agreement) {
        agreement.userName = empNameTxt->text();
        agreement.userNo = userNoTxt->text();
        agreement.telphoneNo = oldTelephoneNo_.value_or("");
        // Base64 needs no escaping in a URL, so the escaped form is the text itself.
        agreement.password = encryptedPassword;
        // The server creates the account only with the code it sent to that phone.
        agreement.smsCode = phoneKeyTxt->text();
        agreement.isJoinOnly = false;
    });
}
