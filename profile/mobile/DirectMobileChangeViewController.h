#pragma once
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace hv {
class Button;
class CountdownButton;
class Label;
class TextField;
}  // namespace hv

// Changes the login account's mobile number at once: a code from the SMS-verification
// service to the stored number proves the holder, and the server answers with the
// updated user, which replaces the stored one. Shown in a navigation stack of its own,
// it closes itself by dismissal,
// after a change or when the person leaves by 返回.
class DirectMobileChangeViewController : public hv::ViewController {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "updMobile";
    static constexpr const char* kPath = "au/changeTelphone.action";
    static constexpr int kCountdownSeconds = 60;

    DirectMobileChangeViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getPhoneKey();
    void postUpdate();

    std::shared_ptr<hv::Label> phoneMsgLabel;
    std::shared_ptr<hv::TextField> smsCodeTxt, mobileTxt;
    std::shared_ptr<hv::CountdownButton> phoneKeyBtn;
    std::shared_ptr<hv::Button> confirmBtn;
    const std::string& oldPhoneNo() const { return oldPhoneNo_; }

private:
    void changed(const hv::Json& answer);

    std::string oldPhoneNo_;
};
