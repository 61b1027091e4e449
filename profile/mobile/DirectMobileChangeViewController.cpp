/*
 * Changes the stored user's mobile number in one screen, without an application. viewWillAppear
 * reads the old number, getPhoneKey has the SMS service send a code to it, and postUpdate has the
 * service confirm that code before the new number goes to the campus server. The order is fixed:
 * the server request starts only inside the service's successful answer. changed then stores the
 * user record from the server and closes the screen.
 */
#include "profile/mobile/DirectMobileChangeViewController.h"

#include "core/AppDelegate.h"
#include "core/BusyOverlay.h"
#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Format.h"
#include "platform/services/SmsVerification.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CountdownButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "ui/bars/BackBarButton.h"

namespace {
constexpr const char* kServiceZone = "86";
}

// Set in the constructor so that it is in place before any push.
DirectMobileChangeViewController::DirectMobileChangeViewController() { setHidesBottomBarWhenPushed(true); }

void DirectMobileChangeViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle("修改手機號碼");
    // Shown in a stack of its own, it has no back button of the stack's: leaving without a
    // change takes it away the way a change does.
    BackBarButton::install(*this, hv::guarded(this, [this] { dismissViewControllerAnimated(true); }));
    const double width = hv::Screen::mainSize().width;
    auto root = view();
    root->setBackgroundColor(hv::Color::white());
    phoneMsgLabel = std::make_shared<hv::Label>();
    phoneMsgLabel->setFrame(hv::Rect(20, 20, width - 40, 30));
    smsCodeTxt = std::make_shared<hv::TextField>(hv::Rect(20, 60, width - 150, 36));
    smsCodeTxt->setPlaceholder("請輸入短信校驗碼");
    smsCodeTxt->setAccessibilityIdentifier("smsCodeTxt");
    phoneKeyBtn = hv::CountdownButton::make(hv::Button::Type::System);
    phoneKeyBtn->setTitle(std::string("獲取驗證碼"));
    phoneKeyBtn->setAccessibilityIdentifier("phoneKeyBtn");
    phoneKeyBtn->setFrame(hv::Rect(width - 120, 63, 100, 30));
    phoneKeyBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { getPhoneKey(); }));
    mobileTxt = std::make_shared<hv::TextField>(hv::Rect(20, 106, width - 40, 36));
    mobileTxt->setPlaceholder("請輸入新手機號碼");
    mobileTxt->setAccessibilityIdentifier("mobileTxt");
    confirmBtn = hv::Button::buttonWithType(hv::Button::Type::System);
    confirmBtn->setTitle(std::string("確定"));
    confirmBtn->setAccessibilityIdentifier("confirmBtn");
    confirmBtn->setFrame(hv::Rect(20, 160, width - 40, 40));
    confirmBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { postUpdate(); }));
    for (hv::ViewPtr v : std::initializer_list<hv::ViewPtr>{phoneMsgLabel, smsCodeTxt, phoneKeyBtn, mobileTxt, confirmBtn})
        root->addSubview(v);
}

void DirectMobileChangeViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    // Read again at each appearance, so the label and both service calls use the number stored at
    // that time. With no stored user the number comes from an empty User.
    oldPhoneNo_ = User::stored().value_or(User{}).mobilePhone;
    phoneMsgLabel->setText(hv::format("請輸入 %@ 收到的短信校驗碼", oldPhoneNo_));
}

void DirectMobileChangeViewController::getPhoneKey() {
    smsCodeTxt->setText("");
    // This test stands before the button is turned off; after it, the early return would leave the
    // button dead.
    if (!NetworkCheck::isReachable()) return;
    phoneKeyBtn->setEnabled(false);
    // The callback holds the busy mark, so the mark outlasts this method and is ended before
    // either outcome is shown.
    auto busy = BusyOverlay::of(this, "驗證碼獲取中...")->begin();
    hv::SmsVerification::shared().getVerificationCode(
        oldPhoneNo_, kServiceZone, hv::guarded(this, [this, busy](const hv::SmsVerificationResult& result) {
            busy->end();
            // A result that tests true is an error. Only then is the button turned on here; after
            // a success the countdown takes it over.
            if (result) {
                phoneKeyBtn->setEnabled(true);
                auto alert = std::make_shared<hv::AlertView>(
                    "短信服務", hv::format("状态码：%zi ,错误描述：%@", result->code, result->description),
                    std::weak_ptr<hv::AlertViewDelegate>(), "確定");
                alert->show();
                return;
            }
            MixUtil::showSuccess("驗證碼已發送至手機！");
            phoneKeyBtn->startCountdown(kCountdownSeconds, "剩余%d秒", "点击重新获取");
        }));
}

void DirectMobileChangeViewController::postUpdate() {
    view()->endEditing(true);
    // Both texts are copied now and used in the later callback, so edits made while the service is
    // checking do not change what is sent.
    const std::string code = smsCodeTxt->text();
    const std::string number = mobileTxt->text();
    // The busy mark goes with every outcome, a refusal included.
    auto busy = BusyOverlay::of(this, "提交中，請稍候。。。")->begin();
    // The code was sent to the old number, so it is committed with oldPhoneNo_; the new number
    // plays no part until the server request.
    hv::SmsVerification::shared().commitVerificationCode(
        code, oldPhoneNo_, kServiceZone,
        hv::guarded(this, [this, busy, code, number](const hv::SmsVerificationResult& result) {
            busy->end();
            // A refused code ends here with the service's error number and text, and the server is
            // not asked to change anything.
            if (result) {
                MixUtil::showError(hv::format("%zi:%@", result->code, result->description));
                return;
            }
            // The server checks the code with the service too before it changes anything.
            ServerRequest::post(kPath)
                .params(hv::Json{{"telphoneNo", number}, {"smsCode", code}})
                .busy("提交中，請稍候。。。")
                .loginOnExpiry()
                .send(this, &DirectMobileChangeViewController::changed);
        }));
}

void DirectMobileChangeViewController::changed(const hv::Json& answer) {
    // Only the server's own record replaces the stored user.
    const hv::Json* user = hv::jsonFind(answer, "loginUserInfo");
    // The department flag is read from the top level of the answer, not from inside the user
    // record. If loginUserInfo is missing or is not an object, the stored user stays as it was,
    // and the success message and the closing still follow.
    if (user && user->is_object()) AppDelegate::shared().storeLoggedInUser(*user, hv::jsonText(answer, "ownToTestDept"));
    MixUtil::showSuccess("修改電話成功！");
    dismissViewControllerAnimated(true);
}
