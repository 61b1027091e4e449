#pragma once
#include <memory>
#include <string>

#include "account/AccountFormTableViewController.h"

// The logged-in employee's password change: old password, new one and its repetition,
// each checked when it is left, both passwords sent encrypted with the server's key.
class ChangePasswordTableViewController : public AccountFormTableViewController {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "updMinePwd";
    static constexpr const char* kPath = "au/changeUserPass.action";

    ChangePasswordTableViewController();
    void viewDidLoad() override;

    void checkValidTextField(hv::TextField& field) override;
    void getPhoneKey() override {}
    void submitPwd();

    std::shared_ptr<hv::TextField> userOldPwdTxt, userPasswdTxt, userConfirmPasswd;

protected:
    void submitAction() override { submitPwd(); }

private:
    void keyArrived(const std::string& key);
    void keyMissing();
    // What a password the key cannot carry is told; empty when it can.
    std::string encryptionMessage(const std::string& password) const;

    // A submit waiting for the key: further taps are ignored until it is settled.
    bool waitingForKey_ = false;
};
