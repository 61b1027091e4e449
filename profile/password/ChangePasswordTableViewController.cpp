/*
 * Checks the three password fields and posts the old and new passwords encrypted with the server's
 * public key. The key is fetched at the first submit that finds none: submitPwd starts the fetch
 * and returns, then keyArrived stores the key and calls submitPwd again from the top. Field checks
 * run before the key is there too, but the encryption check only counts once pk_ is set, so
 * submitPwd validates after that point.
 */
#include "profile/password/ChangePasswordTableViewController.h"

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "core/PublicKeyService.h"
#include "core/RSA.h"
#include "core/ServerRequest.h"
#include "platform/ui/NavigationController.h"

namespace {
// The values 0, 1 and 2 follow the order of the fields given to buildForm; change both together.
enum PasswordSection : std::size_t { kOldPassword, kNewPassword, kRepeatedPassword };
// The form has no code button and no tip.
constexpr std::size_t kNoSection = 99;
constexpr const char* kUnencryptable = "密碼不能包含中文或特殊字符";
}  // namespace

ChangePasswordTableViewController::ChangePasswordTableViewController() { setTitle("修改密碼"); }

void ChangePasswordTableViewController::viewDidLoad() {
    userOldPwdTxt = makeField("請輸入原密碼", true);
    userPasswdTxt = makeField("請輸入新密碼(6-16位)", true);
    userConfirmPasswd = makeField("請再次輸入新密碼", true);
    userOldPwdTxt->setAccessibilityIdentifier("userOldPwdTxt");
    userPasswdTxt->setAccessibilityIdentifier("userPasswdTxt");
    userConfirmPasswd->setAccessibilityIdentifier("userConfirmPasswd");
    buildForm({.fields = {userOldPwdTxt, userPasswdTxt, userConfirmPasswd},
               .userNoSection = kNoSection,
               .codeSection = kNoSection,
               .tipSection = kNoSection,
               .submitTitle = "提交"});
}

// A password the key cannot carry (outside Latin-1, longer than a block) is refused
// under its field, before anything is sent.
std::string ChangePasswordTableViewController::encryptionMessage(const std::string& password) const {
    // Without a key nothing can be tested yet, and an empty password is left to passwordMessage.
    if (!pk_ || password.empty()) return {};
    return RSA::encryptString(password, *pk_) ? std::string() : kUnencryptable;
}

void ChangePasswordTableViewController::checkValidTextField(hv::TextField& field) {
    const std::size_t section = sectionOf(field);
    std::string message;
    switch (section) {
        case kOldPassword:
            // The old password has no second field to compare with, so an empty text is passed.
            message = passwordMessage(field.text(), "");
            break;
        case kNewPassword:
            // The new password and its repetition are each checked against the other's present
            // text.
            message = passwordMessage(field.text(), userConfirmPasswd->text());
            break;
        case kRepeatedPassword:
            message = passwordMessage(field.text(), userPasswdTxt->text());
            break;
        default:
            return;
    }
    // The repetition is never sent, so it is not tried against the key; a rule already broken
    // keeps its own message.
    if (message.empty() && section != kRepeatedPassword) message = encryptionMessage(field.text());
    if (message.empty()) clearMessage(section);
    else setMessage(section, message);
}

void ChangePasswordTableViewController::submitPwd() {
    // A second tap during the fetch would otherwise start another one.
    if (waitingForKey_) return;
    endEditingQuietly();
    if (!pk_) {
        if (!NetworkCheck::isReachable()) {
            keyMissing();
            return;
        }
        // The submit goes on once the key is in; the app keeps answering meanwhile.
        waitingForKey_ = true;
        // The flag is raised before the fetch, and both callbacks lower it, so the form can be
        // submitted again whichever way the fetch ends.
        PublicKeyService::fetch(
            *this, [this](const std::string& key) { keyArrived(key); }, [this] { keyMissing(); });
        return;
    }
    // Comes after the key test so that encryptionMessage really tries both passwords.
    if (!checkValid()) return;
    if (!NetworkCheck::isReachable()) return;
    auto passwd = RSA::encryptString(userPasswdTxt->text(), *pk_);
    auto oldPassword = RSA::encryptString(userOldPwdTxt->text(), *pk_);
    if (!passwd || !oldPassword) return;  // refused under its field by the checks above
    // Base64 needs no escaping in a URL, so the escaped form is the text itself.
    ServerRequest::post(kPath)
        .params(hv::Json{{"oldPassword", *oldPassword}, {"passwd", *passwd}})
        .busy("提交中，請稍後...")
        .loginOnExpiry()
        .send(this, [this](const hv::Json&) {
            MixUtil::showSuccess("修改密碼成功");
            if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
        });
}

void ChangePasswordTableViewController::keyArrived(const std::string& key) {
    // Must be cleared before submitPwd is called, which would otherwise return at its first line.
    waitingForKey_ = false;
    // With the key stored, the repeated submitPwd goes past the fetch, and later submits reuse the
    // key while it stays set.
    pk_ = key;
    submitPwd();
}

void ChangePasswordTableViewController::keyMissing() {
    waitingForKey_ = false;
    MixUtil::showError("未能獲得公鑰，無法登陸！");
}
