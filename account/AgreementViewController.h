#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/ViewController.h"

namespace hv {
class Button;
class WebView;
}  // namespace hv
class AgreementViewControllerDelegate;

// The service agreement, which is also the application to join the trade union.
// Registration mode: accepting creates the account (joining the union) and logs the
// new user in; refusing ends the registration. Join-only mode (`isJoinOnly`): a
// logged-in employee joins the union and the delegate is told.
class AgreementViewController : public hv::ViewController {
public:
    AgreementViewController();

    std::shared_ptr<hv::WebView> protocalWebView;
    std::string userNo;      // registration mode
    std::string userName;
    std::string telphoneNo;  // unmasked
    std::string password;    // already encrypted by the registration form
    std::string smsCode;     // the code typed on the registration form, for the server to check
    bool isJoinOnly = false;
    std::weak_ptr<AgreementViewControllerDelegate> delegate;

    // Both buttons' action: tag 0 refuses, any other tag accepts.
    void submitRegister(int senderTag);
    // The automatic login once the account exists.
    void loginSubmit();

    // The agreement page as loaded into the web view.
    static std::string agreementHtml();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    hv::Json loginParams() const;
    void loginAnswered(const hv::Json& answer);
    void popBackToTabPage();

    std::shared_ptr<hv::Button> refuseBtn_;
    std::shared_ptr<hv::Button> acceptBtn_;
};
