/*
 * Runs a login as a chain in which each step starts from the answer to the one before. The
 * button's login(Control&) reads the fields and asks the server about the device; onDeviceChecked
 * either goes on to loginSubmit or opens the SMS row and waits for a code. loginSubmit makes sure
 * there is a public key, settles the code, and calls login(), which encrypts and sends the
 * password. onLoginAnswer stores the session or passes a refusal to refusedLogin, which may repeat
 * login() once. The steps hand their results on through members such as userNo_, pk_, deviceValid_
 * and telephoneNo_, so their order matters.
 */
#include "account/LoginViewController.h"

#include <algorithm>
#include <cctype>

#include "account/LoginAnswer.h"
#include "core/AppConfig.h"
#include "core/AppDelegate.h"
#include "core/BusyOverlay.h"
#include "core/ErrorMessage.h"
#include "account/LoginClientParams.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/NetworkCheck.h"
#include "core/PublicKeyService.h"
#include "core/RSA.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/core/NotificationCenter.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpError.h"
#include "platform/services/SmsVerification.h"
#include "platform/ui/Button.h"
#include "platform/ui/CountdownButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

constexpr const char* kTelephoneFormat = "驗證碼將發送至手機：%@";
constexpr const char* kCountdownFormat = "剩余%d秒";
constexpr const char* kCountdownEnd = "点击重新获取";
constexpr const char* kCodeBusy = "驗證碼獲取中...";
constexpr const char* kLoginBusy = "登陸中,請稍後...";
// Resting y of the root view: slideView returns it here after an edit.
constexpr double kViewTop = 64;
// Follows from the frames in layoutFields: the password field starts at 86 and is 44 high, giving
// 130. Change them together.
constexpr double kFieldsBottom = 130;  // below the password field

// The root view: a touch on the background ends all editing.
class LoginBackgroundView : public hv::View {
public:
    using hv::View::View;
    void touchesBegan(hv::Point) override { endEditing(true); }
};

std::string upperTrimmed(const std::string& text) {
    std::string out = hv::Text::trim(text);
    // The unsigned char parameter matters: toupper is undefined for negative values, which plain
    // char can produce for bytes outside ASCII.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

std::shared_ptr<hv::TextField> makeField(const std::string& placeholder, const std::string& id) {
    auto field = std::make_shared<hv::TextField>();
    field->setPlaceholder(placeholder);
    field->setAccessibilityIdentifier(id);
    return field;
}

}  // namespace

void LoginViewControllerDelegate::backAndSkip(LoginViewController& login) {
    if (auto* nav = login.navigationController()) nav->popViewControllerAnimated(true);
}

LoginViewController::LoginViewController() {
    setTitle("登錄");
    setHidesBottomBarWhenPushed(true);
}

// ---- building --------------------------------------------------------------------

void LoginViewController::viewDidLoad() {
    // The root is replaced before the controls are added, because updateConstraint and
    // layoutFields work on what hangs under view().
    auto root = std::make_shared<LoginBackgroundView>(view()->frame());
    root->setBackgroundColor(hv::Color::rgb(236, 240, 247));
    setView(root);

    userNameField = makeField("請輸入工號", "userNameField");
    passwordField = makeField("請輸入密碼", "passwordField");
    passwordField->setSecureTextEntry(true);
    smsCodeTxt = makeField("請輸入驗證碼", "smsCodeTxt");
    smsCodeTxt->setKeyboardType(hv::KeyboardType::NumberPad);
    telephoneNoLabel = std::make_shared<hv::Label>();
    informMsgLabel = std::make_shared<hv::Label>();
    informMsgLabel->setNumberOfLines(0);
    informMsgLabel->setText("新設備登錄需短信驗證；手機號碼已變更請點擊下方申請變更。");
    smsCodeBtn = hv::CountdownButton::make();
    smsCodeBtn->setTitle("獲取驗證碼");
    smsCodeBtn->setAccessibilityIdentifier("smsCodeBtn");
    mobileDownTimeBtn = hv::Button::buttonWithType(hv::Button::Type::System);
    mobileDownTimeBtn->setTitle("手機號碼已變更？");
    loginBtn = hv::Button::buttonWithType(hv::Button::Type::Custom);
    loginBtn->setTitle("登錄");
    loginBtn->setAccessibilityIdentifier("loginBtn");
    auto registerBtn = hv::Button::buttonWithType(hv::Button::Type::System);
    registerBtn->setTitle("註冊新帳號");
    // This button and the next have no member of their own; layoutFields finds them by tags 1 and
    // 2.
    registerBtn->setTag(1);
    auto forgetBtn = hv::Button::buttonWithType(hv::Button::Type::System);
    forgetBtn->setTitle("忘記密碼");
    forgetBtn->setTag(2);

    for (hv::ViewPtr v : std::initializer_list<hv::ViewPtr>{userNameField, passwordField, telephoneNoLabel, smsCodeTxt,
                                                            smsCodeBtn, informMsgLabel, mobileDownTimeBtn, loginBtn,
                                                            registerBtn, forgetBtn})
        root->addSubview(v);

    // shared_from_this needs an object already owned by a shared_ptr, so this cannot move into the
    // constructor.
    for (auto* field : {userNameField.get(), passwordField.get(), smsCodeTxt.get()})
        field->setDelegate(std::dynamic_pointer_cast<hv::TextFieldDelegate>(shared_from_this()));
    setupTextField(*userNameField, "link_login_person");
    setupTextField(*passwordField, "link_login_password");
    smsCodeBtn->setClipsToBounds(true);
    smsCodeBtn->setCornerRadius(5);
    smsCodeBtn->setBorderWidth(0);
    loginBtn->setCornerRadius(10);
    loginBtn->setClipsToBounds(true);
    loginBtn->setBorderWidth(0);
    loginBtn->setBackgroundColor(hv::Color::rgb(54, 88, 168));
    loginBtn->setTitleColor(hv::Color::white());
    loginBtnConstraint.setOwner(root);

    loginBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control& c) {
        login(c);
    }));
    smsCodeBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control& c) {
        getSmsCode(c);
    }));
    mobileDownTimeBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control& c) {
        mobileDownTimeBtnClick(c);
    }));
    registerBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control& c) {
        triggerSegueWithIdentifier("register", &c);
    }));
    forgetBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control& c) {
        triggerSegueWithIdentifier("updatePasswd", &c);
    }));
    layoutFields();
}

void LoginViewController::setupTextField(hv::TextField& field, const std::string& iconName) {
    field.setBackgroundColor(hv::Color::white());
    field.setCornerRadius(10);
    field.setBorderStyle(hv::TextField::BorderStyle::None);
    // A field without a frame yet gets 44, the height layoutFields gives both fields that are set
    // up here.
    double height = field.frame().height() > 0 ? field.frame().height() : 44;
    auto left = std::make_shared<hv::View>(hv::Rect{0, 0, 43, height});
    left->setBackgroundColor(hv::Color::rgb(54, 88, 168));
    // Centres the 18-point icon in the 43-point strip: x is 12.5, and y is 13 for a height of 44.
    auto icon = std::make_shared<hv::ImageView>(hv::Rect{(43 - 18) / 2.0, (height - 18) / 2, 18, 18});
    icon->setImage(hv::Image::named(iconName));
    left->addSubview(icon);
    field.setLeftView(left);
    field.setLeftViewMode(hv::TextFieldViewMode::Always);
}

void LoginViewController::layoutFields() {
    double width = hv::Screen::bounds().width();
    // Leaves margins of 20 on both sides. On a screen 375 wide, inner is 335, so the code field
    // runs from 20 to 220 and its button from 230 to 355, with a gap of 10.
    double inner = width - 40;
    userNameField->setFrame({20, 30, inner, 44});
    passwordField->setFrame({20, 86, inner, 44});
    telephoneNoLabel->setFrame({20, kFieldsBottom + 10, inner, 21});
    smsCodeTxt->setFrame({20, kFieldsBottom + 38, inner - 135, 40});
    smsCodeBtn->setFrame({20 + inner - 125, kFieldsBottom + 38, 125, 40});
    informMsgLabel->setFrame({20, kFieldsBottom + 84, inner, 36});
    mobileDownTimeBtn->setFrame({20, kFieldsBottom + 122, inner, 30});
    // The constraint's constant is what moves the button: 130 + 21 = 151 with the SMS row hidden,
    // 130 + 175 = 305 with it shown, which clears the row's last control ending at 282.
    double top = kFieldsBottom + loginBtnConstraint.constant();
    loginBtn->setFrame({20, top, inner, 44});
    for (auto& sub : view()->subviews()) {
        // Another direct subview given tag 1 or 2 would be moved here as well, so keep those tags
        // for the two link buttons.
        if (sub->tag() == 1) sub->setFrame({20, top + 56, inner / 2, 30});
        if (sub->tag() == 2) sub->setFrame({20 + inner / 2, top + 56, inner / 2, 30});
    }
}

void LoginViewController::viewDidLayoutSubviews() { layoutFields(); }

void LoginViewController::viewWillAppear(bool) {
    userNameField->setText(hv::UserDefaults::standard().stringForKey("lastUserNo").value_or(""));
    passwordField->setText("");
    // Each appearance starts with the SMS row hidden; only an answer from the device check opens
    // it.
    updateConstraint(true);
    // Asked for early so that the key may already be there when the user submits. With a key in
    // hand this does nothing.
    queryPk(2);
    auto& center = hv::NotificationCenter::defaultCenter();
    // This method runs at each appearance, so the earlier observers go first; otherwise they would
    // pile up with each return to the screen.
    center.removeObserver(this, hv::Keyboard::WillShowNotification);
    center.removeObserver(this, hv::Keyboard::WillHideNotification);
    std::weak_ptr<const void> owner = shared_from_this();
    center.addObserver(hv::Keyboard::WillShowNotification, hv::guarded(this, [this](const hv::Notification& note) {
        kbHeight_ = hv::Keyboard::frameFromUserInfo(note.userInfo, hv::Keyboard::FrameEndKey).height();
    }), owner);
    center.addObserver(hv::Keyboard::WillHideNotification, [](const hv::Notification&) {}, owner);
}

// ---- the public key ------------------------------------------------------------------

void LoginViewController::queryPk(int mode) {
    // A key is kept for the life of the screen until refusedLogin clears it.
    if (pk_) return;
    if (!NetworkCheck::isReachable()) return;
    if (mode == 2) {
        // Returns at once; pk_ stays empty until the answer arrives, so callers that need the key
        // right away use the waiting mode.
        PublicKeyService::fetch(*this, [this](const std::string& key) { pk_ = key; });
        return;
    }
    // The submit waits for the key; a bounded wait keeps a dead server from hanging the screen.
    if (auto key = PublicKeyService::fetchNow(kKeyFetchTimeout)) pk_ = *key;
}

// ---- the login button ---------------------------------------------------------------

void LoginViewController::login(hv::Control&) {
    if (!NetworkCheck::isReachable(NetworkCheck::kMessageExclaimed)) return;
    view()->endEditing(true);
    // Read after editing has ended and normalised again here, so a number such as " a123 " is sent
    // as "A123". The password below is taken exactly as typed.
    userNo_ = upperTrimmed(userNameField->text());
    userNameField->setText(userNo_);  // the field shows the number as it is sent
    passwd_ = passwordField->text();
    if (userNo_.empty() || passwd_.empty()) {
        MixUtil::showError("請填寫好工號和密碼再登陸！");
        return;
    }
    // The password goes with the login only, where it is tried once.
    ServerRequest::post("login/validUserDevice.action")
        .params(hv::Json{{"userNo", userNo_}, {"clientImeiNo", hv::Device::identifierForVendor()}})
        .busy("驗證設備中...")
        .send(this, &LoginViewController::onDeviceChecked)
        .orElse([this](const hv::HttpError& error) {
                ErrorMessage::showError(error, false, this);
                // A failed check falls back to the compact layout, even if an earlier answer had
                // opened the SMS row.
                updateConstraint(true);
                userNameField->resignFirstResponder();
                passwordField->resignFirstResponder();
            });
}

void LoginViewController::onDeviceChecked(const hv::Json& answer) {
    deviceValid_ = hv::jsonBool(answer, "deviceValid");
    // Only the production server asks for a code; any other server never does.
    if (!AppConfig::shared().isProductionServer(AppDelegate::shared().baseUrlStr)) deviceValid_ = true;
    // A recognised device hides the SMS row and an unrecognised one shows it, so the flag is
    // passed on unchanged.
    updateConstraint(deviceValid_);
    if (deviceValid_) {
        loginSubmit();
        return;
    }
    // An answer without a number clears the one from an earlier check, so a code is not requested
    // for a number that belonged to another employee number. getSmsCode then refuses until there
    // is one.
    if (answer.is_object() && answer.contains("telphone") && !answer["telphone"].is_null())
        telephoneNo_ = hv::jsonText(answer, "telphone");
    else
        telephoneNo_.reset();
    showTelephoneLabel();
    // The first press on an unrecognised device normally stops here. The user then fetches and
    // types a code and presses again; the device check is repeated, and this time the flow goes on
    // to loginSubmit.
    if (smsCodeTxt->text().empty()) {
        MixUtil::showError("請輸入驗證碼後再登陸！");
        return;
    }
    loginSubmit();
}

void LoginViewController::showTelephoneLabel() {
    telephoneNoLabel->setText(hv::format(kTelephoneFormat, updateTelephone(telephoneNo_)));
}

// ---- the SMS code -----------------------------------------------------------------------

bool LoginViewController::isClientRouteNumber(const std::string& number) {
    // The tail of 7 or 8 digits fits both prefix lengths: 133 plus eight digits and 1349 plus
    // seven both make eleven. So 13312345678 takes the SMS service, while 13812345678 matches no
    // prefix and takes the server route.
    static const hv::Regex route("^(?:133|1349|153|180|181|189)\\d{7,8}$");
    return route.search(number);
}

std::string LoginViewController::updateTelephone(const std::optional<std::string>& number) {
    if (!number || number->empty()) return {};
    static const hv::Regex elevenDigits("^\\d{11}$");
    // For 13812345678 the result is 138****5678: the first three characters, four stars, then the
    // rest from index 7. Text of another shape is returned unchanged, since the cut at 7 assumes
    // eleven digits.
    if (!elevenDigits.matches(*number)) return *number;
    return number->substr(0, 3) + "****" + number->substr(7);
}

void LoginViewController::getSmsCode(hv::Control&) {
    // A code typed earlier is dropped, since the user is asking for a new one.
    smsCodeTxt->setText("");
    if (!NetworkCheck::isReachable()) return;
    if (!telephoneNo_ || telephoneNo_->empty()) {
        MixUtil::showError("請先聯繫客服維護手機號才能獲取驗證碼！");
        return;
    }
    // The route is fixed when the code is requested; loginSubmit reads this flag later to check
    // the code the same way it was sent.
    isTelecomPhone_ = isClientRouteNumber(*telephoneNo_);
    // Blocks a second request while this one runs. The failure branches of both routes enable it
    // again; on success the countdown takes over the button.
    smsCodeBtn->setEnabled(false);
    // Shared by both routes. It takes the screen as an argument and captures nothing, so the
    // callbacks can copy it and run it after this function has returned.
    auto startCountdown = [](LoginViewController& self) {
        self.smsCodeBtn->startCountdown(kCodeSeconds, kCountdownFormat, kCountdownEnd);
    };

    if (!isTelecomPhone_) {
        ServerRequest::post("nau/querySmsCode.action")
            .params(LoginClientParams::codeRequest(userNo_, *telephoneNo_))
            .busy(kCodeBusy)
            .send(this,
                [this, startCountdown](const hv::Json& answer) {
                    // Holds the digest that loginSubmit compares with the typed code, or stays
                    // empty when the server sends none.
                    validCode_ = hv::jsonText(answer, "smsCode");
                    // Ties the code to its number: if a later device check brings another number,
                    // loginSubmit no longer takes this sending as proof that a code is out.
                    codeSentTo_ = telephoneNo_;
                    // Type 1 means the code went by mail, so the message names the mailbox instead
                    // of promising a text message.
                    if (hv::jsonInt(answer, "sendValidType") == 1)
                        MixUtil::showSuccess(hv::format("驗證碼已發送至您 %@ 的郵箱，敬請查收！", hv::jsonText(answer, "validMail")));
                    else
                        MixUtil::showSuccess("驗證碼發送成功，請等待接收！");
                    startCountdown(*this);
                })
            .orElse([this](const hv::HttpError& error) {
                smsCodeBtn->setEnabled(true);
                ErrorMessage::showError(error, false, this);
            });
        return;
    }

    // The overlay goes with the answer, or with the callback when the screen has gone.
    auto busy = BusyOverlay::of(this, kCodeBusy)->begin();
    // On this route validCode_ and codeSentTo_ are left alone; the service itself checks the code
    // when loginSubmit commits it.
    hv::SmsVerification::shared().getVerificationCode(
        *telephoneNo_, kZone, hv::guarded(this, [this, startCountdown, busy](const hv::SmsVerificationResult& result) {
            busy->end();
            // A filled result is an error and an empty one means success, the reverse of what the
            // test may suggest.
            if (result) {
                smsCodeBtn->setEnabled(true);
                auto alert = std::make_shared<hv::AlertView>(
                    "短信服務", hv::format("状态码：%zi ,错误描述：%@", result->code, result->description),
                    std::dynamic_pointer_cast<hv::AlertViewDelegate>(shared_from_this()), "確定");
                alert->show();
                return;
            }
            MixUtil::showSuccess("驗證碼發送成功！");
            startCountdown(*this);
        }));
}

// Writes the masked number to the label again once the service's error has been dismissed.
void LoginViewController::didDismissWithButtonIndex(hv::AlertView&, int) { showTelephoneLabel(); }

// ---- submitting -------------------------------------------------------------------------

void LoginViewController::loginSubmit() {
    // Each new submit may use the one key retry of refusedLogin again. Resetting this in login()
    // instead would let the retry allow itself another.
    retriedWithNewKey_ = false;
    if (!pk_) {
        // The waiting mode is needed because pk_ is tested on the next line. It can still be empty
        // when the network is down or the wait ran out.
        queryPk(1);
        if (!pk_) {
            MixUtil::showError("未能獲得公鑰，無法登陸！");
            return;
        }
    }
    // A recognised device needs no code, so the checks below are skipped.
    if (deviceValid_) {
        login();
        return;
    }
    if (isTelecomPhone_) {
        auto busy = BusyOverlay::of(this, "驗證碼校驗中...")->begin();
        // The answer comes later, so the login is started from the callback and this function
        // returns without it. Reading the number with value_or keeps an absent one from being
        // dereferenced.
        hv::SmsVerification::shared().commitVerificationCode(
            smsCodeTxt->text(), telephoneNo_.value_or(""), kZone, hv::guarded(this, [this, busy](const hv::SmsVerificationResult& result) {
                busy->end();
                if (result) {
                    MixUtil::showError(hv::format("%zi:%@", result->code, result->description));
                    return;
                }
                login();
            }));
        return;
    }
    // A server that keeps its codes to itself sends no digest: the phone compares none,
    // and the server checks the typed code that goes with the login. Without a code
    // sent to this number there is nothing to check.
    const bool checkedByServer = validCode_.empty() && codeSentTo_ && codeSentTo_ == telephoneNo_;
    // Three cases: with a digest, the MD5 of the typed code must equal it; with no digest but a
    // code sent to this very number, the login goes out and the server decides; with neither, both
    // halves are false and the error below is shown.
    if (checkedByServer || (!validCode_.empty() && MixUtil::md532(smsCodeTxt->text()) == validCode_)) {
        login();
        return;
    }
    MixUtil::showError("驗證碼輸入有誤！");
}

// Reached from loginSubmit and from the retry in refusedLogin. The password is encrypted anew on
// each call with the current pk_, so the retry picks up the new key without further work.
void LoginViewController::login() {
    // A password the key cannot carry is refused here: the request never goes out
    // with an empty or missing password.
    auto encrypted = pk_ ? RSA::encryptString(passwd_, *pk_) : std::nullopt;
    if (!encrypted) {
        MixUtil::showError("密碼含有無法加密的字符或過長，請修改後再登陸！");
        return;
    }
    hv::Json params = LoginClientParams::make(userNo_, *encrypted);
    // The key is left out altogether when the device has no push token, rather than sent empty.
    if (const auto& token = AppDelegate::shared().deviceToken; token && !token->empty())
        params["iosDeviceToken"] = *token;
    // An unrecognised device proves itself to the server with the typed code.
    if (!deviceValid_) params["smsCode"] = smsCodeTxt->text();
    ServerRequest::post("login/doLogin.action")
        .params(std::move(params))
        .busy(kLoginBusy)
        .send(this, &LoginViewController::onLoginAnswer);
}

void LoginViewController::refusedLogin(const std::string& message) {
    // A key fetched before the server changed its own makes the right password look
    // wrong: fetch it again and, when it changed, try once more with the new one.
    std::string used = pk_.value_or("");
    // Cleared before the request, so if the fetch fails or brings no key, the next submit asks for
    // one again instead of reusing the doubtful one.
    pk_.reset();
    // The message is captured by value because the lambda runs after this function, and the
    // reference it was given, are gone.
    auto refuse = [message] { MixUtil::showError(message); };
    // The login overlay stays up while the key is fetched again.
    ServerRequest::post(PublicKeyService::kPath)
        .busy(kLoginBusy)
        .send(this,
              [this, used, refuse](const hv::Json& answer) {
                  std::string pk = hv::jsonText(answer, "pk");
                  if (!pk.empty()) pk_ = pk;
                  // Say key A was used and B comes back: the flag is set and login() runs with B.
                  // If that is refused too, the flag is already true, so even a third key C ends
                  // in the message. An unchanged key ends there at once, as a repeat would only
                  // fail again.
                  if (!pk.empty() && pk != used && !retriedWithNewKey_) {
                      retriedWithNewKey_ = true;
                      login();
                      return;
                  }
                  refuse();
              })
        .orElse([refuse](const hv::HttpError&) { refuse(); });
}

void LoginViewController::onLoginAnswer(const hv::Json& answer) {
    // Tested here before adopt, which would show the refusal straight away and leave no room for
    // the retry with a new key.
    if (!hv::jsonBool(answer, "loginSuccess")) {
        refusedLogin(hv::jsonText(answer, "loginMessage"));
        return;
    }
    if (!LoginAnswer::adopt(answer)) return;

    // The weak reference is locked for the length of the call, so the delegate outlives its own
    // backAndSkip. If it has already gone, the screen pops itself instead.
    if (auto d = delegate()) {
        d->backAndSkip(*this);
    } else if (auto* nav = navigationController()) {
        nav->popViewControllerAnimated(true);
    }
}

// ---- SMS row, mobile-number change, keyboard ----------------------------------------------

bool LoginViewController::isSmsRowHidden() const { return !telephoneNoLabel || telephoneNoLabel->isHidden(); }

void LoginViewController::updateConstraint(bool hide) {
    hv::View::animate(hv::Seconds(0.5), hv::guarded(this, [this, hide] {
        for (hv::View* v : {static_cast<hv::View*>(telephoneNoLabel.get()), static_cast<hv::View*>(informMsgLabel.get()),
                            static_cast<hv::View*>(smsCodeTxt.get()), static_cast<hv::View*>(smsCodeBtn.get()),
                            static_cast<hv::View*>(mobileDownTimeBtn.get())})
            v->setHidden(hide);
        // The constant has to be set before layoutFields, which reads it to place the login button
        // and the two links under it.
        loginBtnConstraint.setConstant(hide ? kButtonTopCompact : kButtonTopWithSms);
        layoutFields();
    }));
}

void LoginViewController::mobileDownTimeBtnClick(hv::Control&) {
    // The change form belongs to the personal-data screens; without them this stays put.
    view()->endEditing(true);
    const std::string base = AppDelegate::shared().baseUrlStr;
    // The form gets the full number, not the masked text of the label, and an empty string when
    // the device check gave none.
    hv::Json values{{"curTelNo", telephoneNo_.value_or("")},
                    {"isEdit", true},
                    {"empNo", userNo_},
                    {"upLoadRequestUrl", ServerRequest::joinUrl(base, "hr_nau/permissionImgUpload.action")},
                    {"queryAffixRequestUrl", ServerRequest::joinUrl(base, "hr_nau/queryAffix.action")},
                    {"delectRequestUrl", ServerRequest::joinUrl(base, "hr_nau/deletePermissionImg.action")}};
    changeMobileDetailVC = Navigator::push(*this, "Service", "changeMobileDetailVC", values);
}

void LoginViewController::slideView(double top) {
    // Holding the view itself, not the screen, keeps it alive until the animation block has run.
    auto root = view();
    hv::View::animate(hv::Seconds(0.3), [root, top] {
        hv::Rect f = root->frame();
        root->setFrame({f.x(), top, f.width(), f.height()});
    });
}

bool LoginViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    if (&field == smsCodeTxt.get()) {
        double screenHeight = hv::Screen::bounds().height();
        double bottom = field.frame().maxY();
        double overflow = bottom + kbHeight_ + kViewTop - (screenHeight - 20);
        if (overflow > 0) slideView(kViewTop - overflow);
    }
    return true;
}

bool LoginViewController::textFieldShouldEndEditing(hv::TextField& field) {
    // Runs for each of the three fields; for one that did not slide the view it simply sets the
    // same position again.
    slideView(kViewTop);
    if (&field == userNameField.get()) {
        // The same clean-up as in login(Control&), done on leaving the field so that the user sees
        // the number in its final form before submitting.
        userNo_ = upperTrimmed(field.text());
        field.setText(userNo_);
    }
    return true;
}

bool LoginViewController::textFieldShouldReturn(hv::TextField& field) {
    // Return only closes the keyboard; it does not submit the login.
    field.resignFirstResponder();
    return true;
}
