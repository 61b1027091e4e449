/*
 * Drives the password reset form. checkValidTextField checks a field by its section, and a
 * well-formed employee number leads to lookUpTelephone, a blocking request that puts the phone on
 * file or wipes the earlier one. getPhoneKey sends a code to that phone. updatePasswdSubmit goes
 * through key, network, field checks, encryption and code check in that order, and postNewPassword
 * runs only after the code has passed. The form closes itself only in the handler of the server's
 * answer.
 */
#include "account/UpdatePasswdTableViewController.h"

#include <algorithm>

#include "core/AppDelegate.h"
#include "core/BusyOverlay.h"
#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "core/RSA.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpError.h"
#include "platform/services/SmsVerification.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr const char* kPasswordBusy = "提交中，請稍後...";

// These values are the positions in .fields in viewDidLoad and the case labels in
// checkValidTextField, so the three must change together. kResetConfirm is also the upper bound in
// textFieldDidBeginEditing and has to stay the last.
enum ResetSection : std::size_t { kResetUserNo, kResetMobile, kResetCode, kResetPasswd, kResetConfirm };

constexpr const char* kResetTip =
    "溫馨提示:若您的手機號碼已變更,請聯繫A區人力資源服務中心(30165)、A區一站式(31636)、B區一站式(36546)變更您的手機號碼";

}  // namespace

UpdatePasswdTableViewController::UpdatePasswdTableViewController() { setTitle("忘記密碼"); }

void UpdatePasswdTableViewController::viewDidLoad() {
    userNoTxt = makeField("請輸入工號");
    mobilePhoneTxt = makeField("手機號碼");
    mobilePhoneTxt->setEnabled(false);
    phoneKeyTxt = makeField("請輸入4位驗證碼");
    phoneKeyTxt->setKeyboardType(hv::KeyboardType::NumberPad);
    userPasswdTxt = makeField("請輸入新密碼(6-16位)", true);
    userConfirmPasswd = makeField("請再次輸入新密碼", true);
    isInternalUser = true;
    buildForm({.fields = {userNoTxt, mobilePhoneTxt, phoneKeyTxt, userPasswdTxt, userConfirmPasswd},
               .userNoSection = kResetUserNo,
               .codeSection = kResetCode,
               .tipSection = kResetPasswd,
               .tipHeaderHeight = 40,
               .tip = kResetTip,
               .submitTitle = "提交"});
}

void UpdatePasswdTableViewController::textFieldDidBeginEditing(hv::TextField& field) {
    std::size_t section = sectionOf(field);
    // Looks the shared pointer up by section, because only a reference arrives; a section past the
    // last one gives null rather than a call to fieldAt.
    activeField = section <= kResetConfirm ? fieldAt(section) : nullptr;
}

void UpdatePasswdTableViewController::textFieldDidEndEditing(hv::TextField& field) {
    // Clears only its own entry: if the next field has already begun editing when this one ends,
    // activeField points at the new one and must stay.
    if (activeField.get() == &field) activeField.reset();
    AccountFormTableViewController::textFieldDidEndEditing(field);
}

// ---- rules -------------------------------------------------------------------------

void UpdatePasswdTableViewController::checkValidTextField(hv::TextField& field) {
    // Three digits, four asterisks and four digits, as in "138****5678", because the field shows
    // the output of updateTelephone rather than the number itself.
    static const hv::Regex masked("^\\d{3}\\*{4}\\d{4}$");
    std::size_t section = sectionOf(field);
    std::string message;
    switch (section) {
        case kResetUserNo: {
            std::string text = hv::Text::trim(field.text());
            if (isInternalUser) text = upper(text);
            // Written back trimmed and upper-cased, since getPhoneKey and postNewPassword send the
            // field's text and not this local copy.
            field.setText(text);
            // The pattern allows at most one leading letter and then one to eight digits:
            // "A1234567" passes, "AB12" and an empty text do not.
            if (!hv::Regex(userNoRegzx).matches(text)) message = "格式不正確";
            else if (AppDelegate::shared().netWorkStatus < 1) message = "沒有可用的網絡連接！";
            else message = lookUpTelephone(text);
            break;
        }
        case kResetMobile: {
            std::string text = hv::Text::trim(field.text());
            field.setText(text);
            if (!masked.matches(text)) message = "手機號碼格式不正確，請聯繫客服修改為正確手機號";
            break;
        }
        case kResetCode:
            message = codeMessage(field.text());
            break;
        case kResetPasswd:
        case kResetConfirm: {
            const std::string& other = (section == kResetPasswd ? userConfirmPasswd : userPasswdTxt)->text();
            message = passwordMessage(field.text(), other);
            break;
        }
        default:
            return;
    }
    if (message.empty()) clearMessage(section);
    else setMessage(section, message);
}

std::string UpdatePasswdTableViewController::lookUpTelephone(const std::string& userNoText) {
    auto result = ServerRequest::post("nau/queryTelByUserNo.action")
                      .form({{"userNo", userNoText}})
                      .timeout(hv::Seconds(kSyncTimeoutSeconds))
                      .sendSync();
    std::string number = result.json ? hv::jsonText(*result.json, "telphoneNo") : std::string();
    if (!number.empty()) {
        setTelephoneOnFile(number);
        mobilePhoneTxt->setText(updateTelephone(number));
        return {};
    }
    // No number from this look-up, whatever the reason: nothing of an earlier one
    // stays, or a code could go to another employee's phone.
    setTelephoneOnFile(std::nullopt);
    mobilePhoneTxt->setText("");
    // An answer without a number is taken to mean an unknown user; no JSON at all means the
    // request itself failed.
    return result.json ? "無此用戶" : "其他異常";
}

// ---- actions -------------------------------------------------------------------------

void UpdatePasswdTableViewController::getPhoneKey() {
    phoneKeyTxt->setText("");
    if (!NetworkCheck::isReachable()) return;
    if (mobilePhoneTxt->text().empty()) {
        MixUtil::showError("請先填寫手機號才能獲取驗證碼！");
        return;
    }
    sendCodeToTelephoneOnFile(userNoTxt->text());
}

void UpdatePasswdTableViewController::updatePasswdSubmit() {
    if (!pk_) queryPk(1);
    if (!pk_) {
        MixUtil::showError("未能獲得公鑰，無法登陸！");
        return;
    }
    // A key kept from an earlier attempt says nothing about the network now, so reachability is
    // tested separately.
    if (!NetworkCheck::isReachable()) return;
    endEditingQuietly();
    if (!checkValid()) return;
    // Checked before the code is used up: the request never goes without a password.
    auto encrypted = RSA::encryptString(userPasswdTxt->text(), *pk_);
    if (!encrypted) {
        MixUtil::showError("密碼含有無法加密的字符，請修改後再試！");
        return;
    }
    // One overlay from the code check to the server's answer: the request shares it.
    auto busy = BusyOverlay::of(this, kPasswordBusy)->begin();
    std::string password = *encrypted;
    checkCode(
        phoneKeyTxt->text(),
        hv::guarded(this, [this, password, busy] {
            // The request takes its own hold on the overlay before this one is released; the other
            // way round the overlay could drop in between.
            postNewPassword(password);
            busy->end();
        }),
        [busy](const hv::SmsVerificationError* error) {
            busy->end();
            // A null error is reported as a wrongly typed code; otherwise the service's code and
            // description are shown, joined by a colon.
            if (error) MixUtil::showError(hv::format("%zi:%@", error->code, error->description));
            else MixUtil::showError("驗證碼填寫有誤！");
        });
}

void UpdatePasswdTableViewController::postNewPassword(const std::string& encryptedPassword) {
    // Base64 needs no escaping in a URL, so the escaped form is the text itself.
    ServerRequest::post("nau/updateUserPasswor.action")
        .params(hv::Json{{"userNo", userNoTxt->text()}, {"passwd", encryptedPassword}, {"smsCode", phoneKeyTxt->text()}})
        .busy(kPasswordBusy)
        .send(this, [this](const hv::Json&) {
            MixUtil::showSuccess("修改成功！");
            if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
        });
}
