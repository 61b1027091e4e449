#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace hv {
class Button;
class CountdownButton;
class Label;
class TextField;
}  // namespace hv

// The verification screen of a mobile-number change: a 4-digit code goes to the
// chosen number (from the SMS-verification service for the service's numbers, else
// from the campus server); the typed code then files the new number (new-number
// route) or leads to the application screen (current-number route). A server code is
// never checked here: the phone sends the typed code with the application and the
// server checks it.
class ChangeMobileViewController : public hv::ViewController {
public:
    static constexpr const char* kIdentifier = "changeMobileVC";
    static constexpr const char* kSendPath = "hr/personalApply_sendSmsCode.action";
    static constexpr int kCountdownSeconds = 60;

    // Set by the entry screen before the push.
    std::string mobileNo;
    bool isNew = false;
    std::vector<std::string> mobileList;

    void viewDidLoad() override;

    void getPhoneKey();
    void nextBtnClick();

    std::shared_ptr<hv::Label> descLabel;
    std::shared_ptr<hv::TextField> vaildCodeTxt;
    std::shared_ptr<hv::CountdownButton> getKeyBtn;
    std::shared_ptr<hv::Button> nextBtn;
    std::shared_ptr<hv::ViewController> changeMobileDetailVC;

private:
    void codeSent(const std::string& message);
    void codeAccepted(const std::string& code);
    void saveInfo(const std::string& code);

    bool isTelecomPhone_ = false;
    // A code was sent on the server's road during this visit.
    bool serverCodeSent_ = false;
};
