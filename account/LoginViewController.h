#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace hv {
class Button;
class Control;
class CountdownButton;
class Label;
struct HttpError;
struct SmsVerificationError;
}  // namespace hv

class LoginViewController;

// The screen that opened the login and resumes after it.
class LoginViewControllerDelegate {
public:
    virtual ~LoginViewControllerDelegate() = default;
    // Called after a successful login; an implementation removes the login screen
    // itself and goes on with what it wanted to open. Screens that do not implement it
    // get the login screen popping itself (animated), as with no delegate at all.
    virtual void backAndSkip(LoginViewController& login);
};

// The login screen: employee number and password, the server's public key, the
// device check and, on an unrecognised device of the production server, an SMS code
// on one of two routes (the server's digest or the SMS-verification service). On
// success it stores the session and hands back to its delegate.
class LoginViewController : public hv::ViewController,
                            public hv::TextFieldDelegate,
                            public hv::AlertViewDelegate {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "Login";
    static constexpr int kCodeSeconds = 60;
    static constexpr const char* kZone = "86";
    static constexpr hv::Seconds kKeyFetchTimeout{15.0};
    // The login button's distance below the fields with the SMS row hidden / shown.
    static constexpr double kButtonTopCompact = 21;
    static constexpr double kButtonTopWithSms = 175;

    LoginViewController();

    // Outlets.
    std::shared_ptr<hv::TextField> userNameField;
    std::shared_ptr<hv::TextField> passwordField;
    std::shared_ptr<hv::TextField> smsCodeTxt;
    std::shared_ptr<hv::Label> telephoneNoLabel;
    std::shared_ptr<hv::Label> informMsgLabel;
    std::shared_ptr<hv::CountdownButton> smsCodeBtn;
    std::shared_ptr<hv::Button> mobileDownTimeBtn;
    std::shared_ptr<hv::Button> loginBtn;
    hv::LayoutConstraint loginBtnConstraint{kButtonTopCompact};
    std::shared_ptr<hv::ViewController> changeMobileDetailVC;

    std::shared_ptr<LoginViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LoginViewControllerDelegate> d) { delegate_ = std::move(d); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Actions.
    void login(hv::Control& sender);       // the login button: device check first
    void getSmsCode(hv::Control& sender);  // the code button
    void mobileDownTimeBtnClick(hv::Control& sender);

    // Steps.
    // Mode 2 asks asynchronously; any other mode waits for the answer.
    void queryPk(int mode);
    void loginSubmit();
    void login();
    // Shows (NO) or hides (YES) the SMS row.
    void updateConstraint(bool hide);
    // The number with its 4th to 7th characters masked when it is eleven digits.
    static std::string updateTelephone(const std::optional<std::string>& number);
    // Whether the code for this number travels through the SMS-verification service.
    static bool isClientRouteNumber(const std::string& number);

    // State as the steps left it.
    const std::string& userNo() const { return userNo_; }
    const std::optional<std::string>& pk() const { return pk_; }
    bool deviceValid() const { return deviceValid_; }
    const std::optional<std::string>& telephoneNo() const { return telephoneNo_; }
    bool isTelecomPhone() const { return isTelecomPhone_; }
    const std::string& validCode() const { return validCode_; }
    bool isSmsRowHidden() const;

    // Text-field delegate.
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    bool textFieldShouldEndEditing(hv::TextField& field) override;
    bool textFieldShouldReturn(hv::TextField& field) override;
    // Alert delegate (the SMS service's error).
    void didDismissWithButtonIndex(hv::AlertView& alert, int buttonIndex) override;

private:
    void setupTextField(hv::TextField& field, const std::string& iconName);
    void layoutFields();
    void onDeviceChecked(const hv::Json& answer);
    void onLoginAnswer(const hv::Json& answer);
    // A refused login may have used a key the server no longer holds (it restarted):
    // the key is fetched again and, when it changed, the login tried once more with it.
    void refusedLogin(const std::string& message);
    void showTelephoneLabel();
    void slideView(double top);

    std::weak_ptr<LoginViewControllerDelegate> delegate_;
    std::string userNo_;
    std::string passwd_;
    std::optional<std::string> pk_;
    bool retriedWithNewKey_ = false;
    bool deviceValid_ = false;
    std::optional<std::string> telephoneNo_;
    bool isTelecomPhone_ = false;
    std::string validCode_;
    // The number the last server-route code went to.
    std::optional<std::string> codeSentTo_;
    double kbHeight_ = 0;
};
