/*
 * Gets a verification code for mobileNo and, once the typed code may go on, files the number or
 * opens the detail screen. getPhoneKey picks the road, the SMS service or the campus server, and
 * keeps the choice in isTelecomPhone_; nextBtnClick follows that choice, so the code is handled by
 * the side that sent it. Both roads meet in codeSent after sending and in codeAccepted after
 * typing, where isNew decides what comes next. mobileNo, isNew and mobileList must be set before
 * the view loads.
 */
#include "profile/mobile/ChangeMobileViewController.h"

#include "core/BusyOverlay.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Regex.h"
#include "platform/services/SmsVerification.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CountdownButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "profile/mobile/ChangeMobileDetailViewController.h"
#include "profile/mobile/MobileApplication.h"
#include "profile/model/PersonalApplyKind.h"

namespace {
constexpr const char* kZone = "86";
constexpr const char* kCodeBusy = "驗證碼獲取中...";
}  // namespace

void ChangeMobileViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle("更換手機號");
    const double width = hv::Screen::mainSize().width;
    auto root = view();
    root->setBackgroundColor(hv::Color::white());

    descLabel = std::make_shared<hv::Label>();
    descLabel->setNumberOfLines(0);
    descLabel->setFrame(hv::Rect(20, 20, width - 40, 42));
    descLabel->setText(hv::format(isNew ? "請輸入現手機號%@收到的短信驗證碼" : "請輸入原手機號%@收到的短信驗證碼", mobileNo));

    vaildCodeTxt = std::make_shared<hv::TextField>(hv::Rect(20, 72, width - 150, 36));
    vaildCodeTxt->setPlaceholder("請輸入4位驗證碼");
    vaildCodeTxt->setAccessibilityIdentifier("vaildCodeTxt");

    getKeyBtn = hv::CountdownButton::make(hv::Button::Type::System);
    getKeyBtn->setTitle(std::string("獲取驗證碼"));
    getKeyBtn->setAccessibilityIdentifier("getKeyBtn");
    getKeyBtn->setFrame(hv::Rect(width - 120, 75, 100, 30));
    getKeyBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { getPhoneKey(); }));

    nextBtn = hv::Button::buttonWithType(hv::Button::Type::System);
    nextBtn->setTitle(std::string("下一步"));
    nextBtn->setAccessibilityIdentifier("nextBtn");
    nextBtn->setFrame(hv::Rect(20, 130, width - 40, 40));
    MixUtil::setButtonType(*nextBtn);
    nextBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { nextBtnClick(); }));

    // The list type is spelled out because the four pointers have different types and need a
    // common one.
    for (hv::ViewPtr v : std::initializer_list<hv::ViewPtr>{descLabel, vaildCodeTxt, getKeyBtn, nextBtn}) root->addSubview(v);
}

// ---- the code -----------------------------------------------------------------------

void ChangeMobileViewController::getPhoneKey() {
    // Every new request starts over: if a resend on the server road fails, the flag stays false
    // and next refuses until a send succeeds.
    serverCodeSent_ = false;
    vaildCodeTxt->setText("");
    isTelecomPhone_ = MobileApplication::isServiceNumber(mobileNo);
    // Turned off against a second tap while the request runs. Each failure path below has to turn
    // it on again.
    getKeyBtn->setEnabled(false);

    if (!isTelecomPhone_) {
        ServerRequest::post(kSendPath)
            .params(hv::Json{{"telephone", mobileNo}})
            .busy(kCodeBusy)
            .send(this,
                  [this](const hv::Json& answer) {
                      serverCodeSent_ = true;
                      // For type 1 the code went by mail, so the message names the mail address
                      // from the answer instead of speaking of a text message.
                      if (hv::jsonInt(answer, "sendValidType") == 1)
                          codeSent(hv::format("驗證碼已發送至您 %@ 的郵箱，敬請查收！", hv::jsonText(answer, "validMail")));
                      else
                          codeSent("驗證碼發送成功，請等待接收！");
                  })
            .orElse([this](const hv::HttpError& error) {
                getKeyBtn->setEnabled(true);
                ErrorMessage::showError(error, false, this);
            });
        return;
    }

    // The sending limit is applied on the service road only. The button is already off here, so
    // the refusal must turn it on again before returning.
    if (!MixUtil::canOutnetSendCode(mobileNo)) {
        MixUtil::showError("對不起，每12個小時只可發送5條驗證碼！");
        getKeyBtn->setEnabled(true);
        return;
    }
    // The overlay goes with the answer, or with the callback when the screen has gone.
    auto busy = BusyOverlay::of(this, kCodeBusy)->begin();
    hv::SmsVerification::shared().getVerificationCode(
        mobileNo, kZone, hv::guarded(this, [this, busy](const hv::SmsVerificationResult& result) {
            busy->end();
            // A result that tests true carries an error; an empty one means the code was sent.
            if (result) {
                getKeyBtn->setEnabled(true);
                auto alert = std::make_shared<hv::AlertView>("短信服務", hv::format("%@", result->description),
                                                             std::weak_ptr<hv::AlertViewDelegate>(), "確定");
                alert->show();
                return;
            }
            codeSent("驗證碼已發送！");
        }));
}

void ChangeMobileViewController::codeSent(const std::string& message) {
    MixUtil::showSuccess(message);
    // Nothing here enables the button that getPhoneKey turned off, so this relies on the countdown
    // to give it back after its 60 seconds.
    getKeyBtn->startCountdown(kCountdownSeconds, "剩余%d秒", "点击重新获取");
}

void ChangeMobileViewController::nextBtnClick() {
    view()->endEditing(true);
    const std::string code = vaildCodeTxt->text();
    // The anchors demand exactly four digits: 0123 passes, while 123, 12345 and 12a4 are refused.
    // The expression is static, so it is built once and shared by later taps.
    static const hv::Regex fourDigits("^\\d{4}$");
    if (code.empty() || !fourDigits.matches(code)) {
        MixUtil::showError(code.empty() ? "不能為空" : "驗證碼為4位數字");
        vaildCodeTxt->becomeFirstResponder();
        return;
    }
    // The flag is false until a code is asked for, so a tap on next before that takes the server
    // branch below and is refused there by serverCodeSent_.
    if (isTelecomPhone_) {
        auto busy = BusyOverlay::of(this, "驗證碼校驗中...")->begin();
        // The code is captured by value: the answer comes later, when the field may hold something
        // else, and codeAccepted must pass on the code that was committed.
        hv::SmsVerification::shared().commitVerificationCode(
            code, mobileNo, kZone, hv::guarded(this, [this, busy, code](const hv::SmsVerificationResult& result) {
                busy->end();
                if (result) {
                    MixUtil::showError(hv::format("%zi:%@", result->code, result->description));
                    return;
                }
                codeAccepted(code);
            }));
        return;
    }
    // The server checks a code of its own when the application arrives; one never
    // asked for cannot be right.
    if (!serverCodeSent_) {
        MixUtil::showError("驗證碼填寫有誤！");
        return;
    }
    codeAccepted(code);
}

void ChangeMobileViewController::codeAccepted(const std::string& code) {
    // The new-number route ends on this screen, as the number verified is the one to be filed.
    if (isNew) {
        saveInfo(code);
        return;
    }
    // The verified number becomes the current number of the next screen, and the code travels with
    // it to be sent with the application. isEdit is off, so that screen shows no photo panel and
    // files under the stored user. The setup captures by reference and so relies on the push
    // running it before returning.
    changeMobileDetailVC = Navigator::push<ChangeMobileDetailViewController>(
        *this, PersonalApplyKind::kStoryboard, ChangeMobileDetailViewController::kIdentifier,
        [&](ChangeMobileDetailViewController& detail) {
            detail.curTelNo = mobileNo;
            detail.isEdit = false;
            detail.mobileList = mobileList;
            detail.smsCode = code;
        });
}

// ---- the new-number route files the application itself ----------------------------------

void ChangeMobileViewController::saveInfo(const std::string& code) {
    const User user = User::stored().value_or(User{});
    // The old number is passed as nullopt, since this route never asked for one; the detail screen
    // passes its curTelNo here.
    hv::Json apply = MobileApplication::application(user.userNo, user.userName, "1",
                                                    MobileApplication::changeEntry(mobileNo, std::nullopt));
    // One filing at a time: next stays off until the save has been answered.
    nextBtn->setEnabled(false);
    MobileApplication::saveAndSubmit(*this, std::move(apply), code, [this] { nextBtn->setEnabled(true); });
}
